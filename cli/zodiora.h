#pragma once

namespace zd {
// The program: command-line modes, or the interactive workstation.
int Main(int argc, char** argv);
}  // namespace zd
