#include "shell/interactive.h"

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/clickkeys.h"
#include "platform/sha256.h"
#include "platform/terminal.h"
#include "platform/terminal_sound.h"
#include "shell/mainscreen.h"

namespace zd {

int RunInteractive(const std::vector<std::string>& words, const std::string& installData,
                   const StartChart* chart) {
  TextScreen screen;
  WindowManager windows(screen);
  CursesTerminal terminal(screen);
  // ZODIORA_MOUSE=0 leaves the terminal's mouse to the terminal (selecting text, pasting).
  const char* mouse = std::getenv("ZODIORA_MOUSE");
  terminal.UseMouse(!(mouse && std::string(mouse) == "0"));
  ClickKeys keyboard(terminal);
  TerminalSound sound;
  FileSystem fs;
  if (!installData.empty()) {
    // The shipped versions' hashes: an unchanged copy of one counts as absent.
    std::set<std::string> shipped;
    try {
      shipped = ParseShippedHashes(fs.ReadText(installData + "/shipped.sha256"));
    } catch (const RunError&) {
    }
    fs.UseInstallData(installData, std::move(shipped));
  }
  GraphicsScreen graphics;
  terminal.ShowGraphics(&graphics);  // the chart wheel, while it is drawn
  SpoolerPrinter printer;
  PosixInterpreter interpreter([&terminal] { terminal.Suspend(); },
                               [&terminal] { terminal.Resume(); });
  try {
    terminal.Open();
  } catch (const RunError& e) {
    std::fprintf(stderr, "zodiora: %s\n", e.what());
    return 1;
  }
  Program program(Services{screen, windows, keyboard, sound, fs, graphics, interpreter, printer});
  keyboard.Follow(&program.run.clickRoute);
  try {
    int status = RunProgram(program, words, chart);
    terminal.Close();
    return status;
  } catch (const RunError& e) {  // only a fatal error leaves RunProgram
    terminal.Close();
    std::fprintf(stderr, "zodiora: %s\n", e.what());
    return 1;
  }
}

}  // namespace zd
