// The workstation mode: the interactive program in its working directory.
#pragma once

#include "cli/command_line.h"

namespace zd {

// Chooses and prepares the working directory (-C DIR or the default), changes to it and
// runs the workstation with the command line's words.
int RunWorkstationMode(const Invocation& invocation, CliContext& context);

}  // namespace zd
