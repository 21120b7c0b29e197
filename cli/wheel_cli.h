// The wheel picture mode: the chart wheel of a chart file written as a PNG picture.
//   zodiora --wheel FILE.DAT OUT.png [--sidereal] [--mode 2|9|12]
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace zd {

// The glyph set, the name tables and the settings (for the harmonic number and the default
// mode) come from the working directory when it holds them, otherwise from the first of
// the context's data folders that does. Returns 0 when the picture was written, 1 when a
// file could not be read or written; every failure is one line on the error stream.
int RunWheelMode(const Invocation& invocation, CliContext& context);

// `args` are the words after "--wheel" (tests): a refused command line is status 2.
int RunWheelCli(const std::vector<std::string>& args, const std::vector<std::string>& dataDirs,
                std::FILE* err);

}  // namespace zd
