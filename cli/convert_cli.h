// --convert FILE.DAT|FILE.BCH: chart files and batch files as records of the chart format
// (--format json, the default, or csv). A chart file gives one record, of the chart as
// Files > Load takes it; a batch file one record per line, each computed.
#pragma once

#include "cli/command_line.h"

namespace zd {

// 0 when every record was written, 2 when a batch line was refused (named on the error
// stream; the other lines go on), 1 when the file cannot be read or the output written.
int RunConvertMode(const Invocation& invocation, CliContext& context);

}  // namespace zd
