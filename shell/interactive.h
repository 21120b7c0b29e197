#pragma once

#include <string>
#include <vector>

#include "shell/mainscreen.h"

namespace zd {
// The workstation on the real terminal, started with the command-line words and, when
// given, a chart file loaded. Returns the exit status.
int RunInteractive(const std::vector<std::string>& words, const StartChart* chart = nullptr);
}  // namespace zd
