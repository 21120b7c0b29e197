// --report KIND FILE.DAT: a report of a chart file as text (UTF-8, the characters the
// screen shows), the same lines as the workstation's report.
#pragma once

#include <string_view>

#include "cli/command_line.h"

namespace zd {

// The kinds: tropical, sidereal, houses, aspects (natal), harmonic-aspects, document (the
// three reports of the ASCII document).
bool ReportKindValue(std::string_view kind, std::string& why);

// 0 when the report was printed, 1 when the chart file or the name tables cannot be read
// or the output cannot be written.
int RunReportMode(const Invocation& invocation, CliContext& context);

}  // namespace zd
