// The program's command line: the mode it asks for, the working-directory option, and the
// texts of --help and --version.
#pragma once

#include <string>
#include <vector>

namespace zd {

enum class CommandMode {
  kWorkstation,  // the interactive program (the default)
  kChart,        // --chart: charts as JSON lines
  kZones,        // --zones PATTERN: the time-zone names that contain PATTERN
  kWheel,        // --wheel FILE.DAT OUT.png: a chart wheel as a PNG picture
  kDraw,         // --draw FILE.DAT OUT.svg|pdf|png: the modern wheel
  kHelp,         // --help, -h
  kVersion,      // --version
  kRefused,      // an unknown option or a missing argument (exit status 2)
};

struct CommandLine {
  CommandMode mode = CommandMode::kWorkstation;
  std::string dir;                 // -C DIR / --dir DIR; empty when not given
  std::vector<std::string> words;  // the workstation's words (the mode letter is taken from them)
  int chartIndex = 0;              // kChart: the index of "--chart" in argv
  std::string zonesPattern;        // kZones
  std::vector<std::string> wheelArgs;  // kWheel, kDraw: the words after --wheel or --draw
  std::string message;                 // kRefused: the one-line message (without line end)
};

// Reads argv. Options stand before the mode's own arguments; everything after --chart
// belongs to the chart mode, which reads its own options. "--" ends the options: what
// follows are words even when they begin with "-".
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The text of --help (every mode and option) and of --version, each ending in a line end.
const char* HelpText();
std::string VersionText();

}  // namespace zd
