// The POSIX TZ rule that closes a zone file (the years after its list): read, then a few
// local times turned into UT by it.
#include <string>

#include "fuzz/harness.h"
#include "platform/timezones.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zd;
  const std::string rule(fuzz::Text(data, size));
  for (int month : {1, 3, 7, 10, 12}) {
    CivilTime local;
    local.year = 2050;
    local.month = month;
    local.day = 15;
    local.hour = 12;
    const LocalTimeConversion c = LocalToUniversalByRule(rule, local);
    ZD_FUZZ_CHECK(c.kind == LocalTimeKind::kUnknownZone || c.kind == LocalTimeKind::kUnique ||
                  c.kind == LocalTimeKind::kNonexistent || c.kind == LocalTimeKind::kAmbiguous);
    if (c.kind == LocalTimeKind::kUnknownZone) continue;
    // Each reading is the local time less its offset; the earlier one has the larger offset.
    ZD_FUZZ_CHECK(c.earlier.offsetSeconds >= c.later.offsetSeconds);
    if (c.kind == LocalTimeKind::kUnique)
      ZD_FUZZ_CHECK(c.earlier.offsetSeconds == c.later.offsetSeconds);
    ZD_FUZZ_CHECK(!c.earlier.abbreviation.empty() && !c.later.abbreviation.empty());
  }
  return 0;
}
