// Start-up, the main screen, the main loop, the error trap and the end of the program.
#pragma once

#include <string>
#include <vector>

#include "core/program.h"
#include "core/settings_file.h"
#include "files/chartfile.h"
#include "platform/errors.h"

namespace zd {

// The mode letter from the command-line words: the first non-blank character, upper case.
std::string ModeLetterFrom(const std::vector<std::string>& words);

// A chart file to start with, already read: loaded after start-up as Files > Load would.
struct StartChart {
  std::string path;
  ChartFileData data;
};

// Runs the program from start-up to Quit. Returns the exit status (0 after Quit). A fatal
// RunError (ErrorKind::kFatal) is not trapped: it leaves RunProgram for the caller to end
// the program with its message.
int RunProgram(Program& p, const std::vector<std::string>& words,
               const StartChart* chart = nullptr);

// Start-up steps before the first drawing (settings, screen mode test, glyphs, chart reset).
void StartUp(Program& p, const std::vector<std::string>& words);
void DrawFreshMainScreen(Program& p);
void RedrawMainScreen(Program& p);
// The main loop: one pass per key (or per poll timeout) until Quit.
void MainLoop(Program& p);
void ErrorTrap(Program& p, const RunError& e);
// The Quit command's questions; sets p.run.quitting on yes.
void Quit(Program& p);

// zd2.arr into the name tables; throws a fatal RunError when missing or short.
void LoadNameTables(Program& p);

// How long one pass of the main loop waits for a key.
inline constexpr int kPollMilliseconds = 250;

}  // namespace zd
