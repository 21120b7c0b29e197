// The wheel picture mode: the chart wheel of a chart file written as a PNG picture.
//   zodiora --wheel FILE.DAT OUT.png [--sidereal] [--mode 2|9|12]
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace zd {

// `args` are the words after "--wheel". The glyph set, the name tables and the settings
// (for the harmonic number and the default mode) come from the working directory when it
// holds them, otherwise from the first of `dataDirs` that does. Returns 0 when the picture
// was written, 1 when a file could not be read or written, 2 for a refused command line;
// every failure is one line on `err`.
int RunWheelCli(const std::vector<std::string>& args, const std::vector<std::string>& dataDirs,
                std::FILE* err);

}  // namespace zd
