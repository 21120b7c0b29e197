#include "cli/zones_cli.h"

#include "cli/help_cli.h"
#include "core/text.h"
#include "platform/timezones.h"

namespace zd {

int RunZonesMode(const Invocation& invocation, CliContext& context) {
  const std::string& pattern = invocation.operands.front();
  std::vector<std::string> names;
  std::string error;
  if (!ZoneNamesContaining(pattern, names, error)) {
    std::fprintf(context.err,
                 "zodiora: the time-zone database cannot be read (%s)\n",
                 error.c_str());
    return 1;
  }
  for (const std::string& n : names) std::fprintf(context.out, "%s\n", n.c_str());
  if (names.empty()) {
    std::fprintf(context.err, "zodiora: no time-zone name contains \"%s\"\n",
                 Printable(pattern).c_str());
    return 1;
  }
  return Printed(context.out, context.err);
}

}  // namespace zd
