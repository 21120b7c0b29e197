// The command dispatch: guards each command, prepares the chart state, runs it.
#pragma once

#include "core/program.h"

namespace zd {

enum class After {
  kRestoreBar,  // restore the menu bar
  kRedraw,      // the whole main screen is redrawn
  kNothing,     // the command left the screen as it is
};

After RunCommand(Program& p, int command);

// The About box's version text.
inline constexpr const char* kVersionText = "Version 1.0";

}  // namespace zd
