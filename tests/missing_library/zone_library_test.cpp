// The time-zone conversions built to load a date library that is not there: each reports
// an unreadable database with the loader's reason, naming the library, and nothing else
// fails.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/timezones.h"

namespace zd {
namespace {

TEST(MissingZoneLibrary, EachConversionReportsTheDatabaseUnreadableAndNamesTheLibrary) {
  CivilTime t;
  t.year = 2021;
  t.month = 7;
  t.day = 1;
  t.hour = 12;
  const LocalTimeConversion toUt = LocalToUniversal("Europe/London", t);
  EXPECT_EQ(toUt.kind, LocalTimeKind::kNoDatabase);
  EXPECT_NE(toUt.reason.find(ZODIORA_DATE_TZ_LIBRARY), std::string::npos) << toUt.reason;
  // The advice names the library's package, not the database's.
  EXPECT_NE(toUt.reason.find("install libdate-tz3"), std::string::npos) << toUt.reason;
  EXPECT_EQ(toUt.reason.find("tzdata"), std::string::npos) << toUt.reason;
  const UniversalToLocalResult toLocal = UniversalToLocal("Europe/London", t);
  EXPECT_EQ(toLocal.kind, LocalTimeKind::kNoDatabase);
  EXPECT_NE(toLocal.reason.find(ZODIORA_DATE_TZ_LIBRARY), std::string::npos) << toLocal.reason;
  std::vector<std::string> names;
  std::string error;
  EXPECT_FALSE(ZoneNamesContaining("London", names, error));
  EXPECT_NE(error.find(ZODIORA_DATE_TZ_LIBRARY), std::string::npos) << error;
  EXPECT_FALSE(ZoneNameAccepted("Europe/London"));
}

}  // namespace
}  // namespace zd
