// The date library's time-zone part loaded at the first conversion: a missing library or
// a library without its functions gives the loader's reason, and the loaded functions
// give the zone's readings (Europe/London's summer time, from Python's zoneinfo).
#include "platform/timezone_library.h"

#include <gtest/gtest.h>

#include <string>

namespace zd {
namespace {

TEST(ZoneLibrary, AMissingLibraryOrOneWithoutTheFunctionsIsReportedWithTheLoadersReason) {
  struct Case {
    const char* soname;
    std::string reasonHas;
  } cases[] = {
      // No such file: the loader names it.
      {"libzodiora-no-such-library.so.0", "libzodiora-no-such-library.so.0"},
      // A library that loads but is not the date library: the first missing function.
      {"libz.so.1", "_ZN4date8get_tzdbEv"},
  };
  for (const Case& c : cases) {
    const ZoneLibrary l = LoadZoneLibrary(c.soname);
    EXPECT_NE(l.why.find(c.reasonHas), std::string::npos) << c.soname << ": " << l.why;
    EXPECT_EQ(l.getTzdb, nullptr) << c.soname;
    EXPECT_EQ(l.locateZone, nullptr) << c.soname;
    EXPECT_EQ(l.sysInfo, nullptr) << c.soname;
    EXPECT_EQ(l.localInfo, nullptr) << c.soname;
  }
}

TEST(ZoneLibrary, TheLoadedFunctionsReadTheZones) {
  const ZoneLibrary l = LoadZoneLibrary(ZODIORA_DATE_TZ_LIBRARY);
  ASSERT_EQ(l.why, "");
  ASSERT_NE(l.getTzdb, nullptr);
  EXPECT_FALSE(l.getTzdb().zones.empty());
  const date::time_zone* london = l.locateZone("Europe/London");
  ASSERT_NE(london, nullptr);
  EXPECT_EQ(london->name(), "Europe/London");
  using date::days;
  using std::chrono::minutes;
  // 1 July 2021 00:00 UT: British Summer Time, one hour ahead.
  const date::sys_info summer = l.sysInfo(london, date::sys_days{date::year{2021} / 7 / 1});
  EXPECT_EQ(summer.offset.count(), 3600);
  EXPECT_EQ(summer.abbrev, "BST");
  // 28 March 2021 01:30 did not happen there (01:00 became 02:00); 31 October 01:30 twice.
  struct Case {
    date::local_seconds when;
    int result;
  } cases[] = {
      {date::local_days{date::year{2021} / 3 / 28} + minutes{90}, date::local_info::nonexistent},
      {date::local_days{date::year{2021} / 10 / 31} + minutes{90}, date::local_info::ambiguous},
      {date::local_days{date::year{2021} / 1 / 15} + minutes{90}, date::local_info::unique},
  };
  for (const Case& c : cases)
    EXPECT_EQ(l.localInfo(london, c.when).result, c.result)
        << c.when.time_since_epoch().count();
  const date::local_info doubled = l.localInfo(london, cases[1].when);
  EXPECT_EQ(doubled.first.offset.count(), 3600);
  EXPECT_EQ(doubled.second.offset.count(), 0);
}

}  // namespace
}  // namespace zd
