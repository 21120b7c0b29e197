#pragma once

#include <string>
#include <vector>

namespace zd {
// The workstation on the real terminal, started with the command-line words. Returns the
// exit status.
int RunInteractive(const std::vector<std::string>& words);
}  // namespace zd
