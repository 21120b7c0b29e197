// The workstation mode: the interactive program in its working directory.
//   zodiora [-C DIR] [--mode-letter L] [FILE.DAT] [MODE-LETTER]
#pragma once

#include <string_view>

#include "cli/command_line.h"

namespace zd {

// A word ending in ".DAT" in any letter case: a chart file, not a mode letter.
bool IsChartFileWord(std::string_view word);

// Reads the chart file a .DAT word names (a word naming no file, or a file that does not
// read, is refused with status 2 before anything starts), chooses and prepares the working
// directory (-C DIR or the default), changes to it and runs the workstation with the mode
// letter of the other words (--mode-letter first) and the chart loaded.
int RunWorkstationMode(const Invocation& invocation, CliContext& context);

}  // namespace zd
