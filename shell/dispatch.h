// The command dispatch: guards each command of the table, runs its handler and says what
// follows.
#pragma once

#include "core/program.h"
#include "shell/commands.h"

namespace zd {

// Checks a guard; a refusal sounds its beeps.
bool GuardAdmits(Program& p, Guard guard);

// Runs the command of a number of the table; a number outside it does nothing.
After RunCommand(Program& p, int number);

}  // namespace zd
