#pragma once

#include <string>
#include <vector>

#include "shell/mainscreen.h"

namespace zd {
// The workstation on the real terminal, started with the command-line words, reading the
// files the working directory lacks from the installation data folder (none when empty),
// and, when given, with a chart file loaded. Returns the exit status.
int RunInteractive(const std::vector<std::string>& words, const std::string& installData,
                   const StartChart* chart = nullptr);
}  // namespace zd
