// towns2.zon: a town's zone and the nearest town's, read from any text; then the Data
// Entry dialog with local birth times and the Batch Create dialog over it.
#include "entry/townzones.h"

#include <string>

#include "fuzz/harness.h"
#include "shell/dispatch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zd;
  const std::string_view text = fuzz::Text(data, size);
  // The zone found is a line's last word, and the nearest town is a line's town part.
  for (const char* town : {"AMSTERDAM       52N22 004E53", "UTRECH          52N05 005E07",
                           "SOUTH           89S59 179W59", "BAD LINE"}) {
    const auto z = ZoneOfTown(text, town);
    if (!z) continue;
    ZD_FUZZ_CHECK(!z->zone.empty() && z->zone.find(' ') == std::string::npos);
    ZD_FUZZ_CHECK(text.find(z->zone) != std::string_view::npos);
    if (z->nearest) ZD_FUZZ_CHECK(text.find(z->nearestTown) != std::string_view::npos);
  }
  if (auto z = ZoneNearest(text, GeoPoint{-90, 180})) ZD_FUZZ_CHECK(z->nearest);

  fuzz::ClearUserFiles();
  fuzz::WriteFile("towns2.zon", text);
  fuzz::WriteFile("towns2.nec", "AMSTERDAM       52N22 004E53\r\nUTRECH          52N05 005E07\r\n");
  fuzz::WriteFile("zodiora.conf", "birth-time = local\r\n");
  fuzz::Desk desk;
  if (desk.started) {
    fuzz::Command(desk, command::kDataEntry,
                  "Anna{Enter}02:30{Enter}26/03/2023{Enter}Utrecht{Enter}ey");
    fuzz::Command(desk, command::kDataEntry,
                  "Bert{Enter}14:30{Enter}00/03/1800{Enter}Nowhere{Enter}52N00{Enter}005E00{Enter}n{Enter}y");
    fuzz::Command(desk, command::kBatchCreate,
                  "run{Enter}Carl{Enter}23:59{Enter}31/12/9999{Enter}Amsterdam{Enter}ly{Enter}");
  }
  return 0;
}
