// --help and --version.
#pragma once

#include <string>

#include "cli/command_line.h"

namespace zd {

// The text of --help, made from the tables of modes and options, and of --version; each
// ends in a line end.
std::string HelpText();
std::string VersionText();

// Print them on the context's output: 0, or 1 when the output cannot be written.
int RunHelpMode(const Invocation& invocation, CliContext& context);
int RunVersionMode(const Invocation& invocation, CliContext& context);

// 0 when everything written to `out` reached it, else 1 with a message on `err` (a full
// disk or a closed pipe is not success).
int Printed(std::FILE* out, std::FILE* err);

}  // namespace zd
