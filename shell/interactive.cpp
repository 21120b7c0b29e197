#include "shell/interactive.h"

#include <cstdio>

#include "platform/terminal.h"
#include "platform/terminal_sound.h"
#include "shell/mainscreen.h"

namespace zd {

int RunInteractive(const std::vector<std::string>& words) {
  TextScreen screen;
  WindowManager windows(screen);
  CursesTerminal terminal(screen);
  TerminalSound sound;
  FileSystem fs;
  GraphicsScreen graphics;
  SpoolerPrinter printer;
  PosixInterpreter interpreter([&terminal] { terminal.Suspend(); },
                               [&terminal] { terminal.Resume(); });
  try {
    terminal.Open();
  } catch (const RunError& e) {
    std::fprintf(stderr, "zodiora: %s\n", e.what());
    return 1;
  }
  Program program(Services{screen, windows, terminal, sound, fs, graphics, interpreter, printer});
  try {
    int status = RunProgram(program, words);
    terminal.Close();
    return status;
  } catch (const FatalError& e) {
    terminal.Close();
    std::fprintf(stderr, "zodiora: %s\n", e.what());
    return 1;
  }
}

}  // namespace zd
