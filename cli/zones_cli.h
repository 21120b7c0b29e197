// --zones PATTERN: the time-zone names that contain PATTERN, one a line.
#pragma once

#include "cli/command_line.h"

namespace zd {

// 0 when names were printed, 1 when none matches or the database cannot be read.
int RunZonesMode(const Invocation& invocation, CliContext& context);

}  // namespace zd
