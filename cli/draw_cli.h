// The modern wheel picture mode:
//   zodiora --draw CHART.DAT OUT.svg|OUT.pdf|OUT.png|- [--theme light|dark|mono]
//           [--size PIXELS] [--zodiac tropical|sidereal] [--with OTHER.DAT]
//           [--format svg|pdf|png]
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "cli/command_line.h"

namespace zd {

// The settings (orbs, harmonic number) come from the working directory's zd.ini when there
// is one, else from the first of the context's data folders that has one, else the shipped
// ones. SVG and PNG hold the wheel in a square of --size units (pixels for PNG, default
// 800); PDF is one A4 page with the wheel, the position table and the aspect grid. Returns
// 0 when the picture was written, 1 when a file could not be read or written, 2 for a
// refused command line; every failure is one line on the error stream.
int RunDrawMode(const Invocation& invocation, CliContext& context);

// `args` are the words after "--draw" (tests and the fuzz harness).
int RunDrawCli(const std::vector<std::string>& args, const std::vector<std::string>& dataDirs,
               std::FILE* err, std::FILE* out = stdout);

}  // namespace zd
