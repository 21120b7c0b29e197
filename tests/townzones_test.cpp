// The gazetteer's zones (towns2.zon): lines, places, the zone of a town and of the nearest
// town, the shipped file; and the calendar and offset helpers of the birth time's zone.
#include "entry/townzones.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/calendar.h"
#include "entry/birthzone.h"
#include "platform/timezones.h"

namespace zd {
namespace {

constexpr const char* kZones =
    "AMSTERDAM       52N22 004E53 Europe/Amsterdam\r\n"
    "LONDON          51N31 000W08 Europe/London\r\n"
    "BRUSSELS        50N51 004E21 Europe/Brussels\r\n"
    "SUVA            18S08 178E25 Pacific/Fiji\r\n"
    "APIA            13S50 171W46 Pacific/Apia\n"  // without its carriage return
    "COLOGNO MONZESE 45N32 009E17 Europe/Rome\r\n"
    "this line is not one\r\n"
    "\r\n";

TEST(TownZones, PlacesOfCoordinateTexts) {
  struct Case {
    const char *lat, *lon;
    bool read;
    double latitude, longitude;
  } cases[] = {
      {"52N22", "004E53", true, 52 + 22 / 60.0, 4 + 53 / 60.0},
      {"51n31", "000w08", true, 51 + 31 / 60.0, -(8 / 60.0)},
      {"18S08", "178E25", true, -(18 + 8 / 60.0), 178 + 25 / 60.0},
      {"41N54", "12E29", true, 41.9, 12 + 29 / 60.0},  // five-character longitude
      {"41N54", "12E29 ", true, 41.9, 12 + 29 / 60.0},  // as the six-wide field gives it
      {"50N75", "004E89", true, 51.25, 4 + 89 / 60.0},  // batch minutes up to 89
      {"52X22", "004E53", false, 0, 0},
      {"52N22", "004N53", false, 0, 0},
      {"52N2", "004E53", false, 0, 0},
      {"5 N22", "004E53", false, 0, 0},
      {"52N22", "", false, 0, 0},
  };
  for (const Case& c : cases) {
    const auto p = PlaceOfTexts(c.lat, c.lon);
    ASSERT_EQ(p.has_value(), c.read) << c.lat << " " << c.lon;
    if (!p) continue;
    EXPECT_NEAR(p->latitude, c.latitude, 1e-12) << c.lat;
    EXPECT_NEAR(p->longitude, c.longitude, 1e-12) << c.lon;
  }
}

TEST(TownZones, ATownsOwnLineElseTheNearestTownWithAZone) {
  struct Case {
    const char* town;
    const char* zone;  // "" none
    bool nearest;
    const char* from;  // the nearest town's line
  } cases[] = {
      {"AMSTERDAM       52N22 004E53", "Europe/Amsterdam", false, ""},
      {"AMSTERDAM       52N22 004E53   ", "Europe/Amsterdam", false, ""},  // trailing blanks
      {"APIA            13S50 171W46", "Pacific/Apia", false, ""},
      {"COLOGNO MONZESE 45N32 009E17", "Europe/Rome", false, ""},  // a name with a blank
      // Appended by the user (six characters of the name): the nearest town's zone.
      // Utrecht is about 35 km from Amsterdam and 145 km from Brussels, Antwerp 40 km from
      // Brussels and 130 km from Amsterdam.
      {"UTRECH          52N05 005E07", "Europe/Amsterdam", true,
       "AMSTERDAM       52N22 004E53"},
      {"ANTWER          51N13 004E25", "Europe/Brussels", true, "BRUSSELS        50N51 004E21"},
      // The same name at another place is another town.
      {"LONDON          42N59 081W14", "Europe/London", true, "LONDON          51N31 000W08"},
      // Across the 180th meridian: 16S 179W is about 3 degrees from Suva, 7 from Apia.
      {"NOWHER          16S00 179W00", "Pacific/Fiji", true, "SUVA            18S08 178E25"},
      {"NO PLACE", "", false, ""},
  };
  for (const Case& c : cases) {
    const auto z = ZoneOfTown(kZones, c.town);
    ASSERT_EQ(z.has_value(), *c.zone != 0) << c.town;
    if (!z) continue;
    EXPECT_EQ(z->zone, c.zone) << c.town;
    EXPECT_EQ(z->nearest, c.nearest) << c.town;
    EXPECT_EQ(z->nearestTown, c.from) << c.town;
  }
  // Without any zone nothing is found, whatever the place.
  EXPECT_FALSE(ZoneOfTown("", "UTRECH          52N05 005E07"));
  EXPECT_FALSE(ZoneNearest("bad line\r\n", GeoPoint{52, 5}));
  // Equally near: the first in file order.
  const auto tie = ZoneNearest("A               10N00 010E00 Zone/A\r\nB               10N00 010E00 Zone/B\r\n",
                               GeoPoint{10, 10});
  ASSERT_TRUE(tie);
  EXPECT_EQ(tie->zone, "Zone/A");
}

TEST(TownZones, LinesSplitAtTheirLastBlank) {
  struct Case {
    const char* line;
    const char *town, *zone;  // nullptr: not a line
  } cases[] = {
      {"AMSTERDAM       52N22 004E53 Europe/Amsterdam", "AMSTERDAM       52N22 004E53",
       "Europe/Amsterdam"},
      {"AMSTERDAM       52N22 004E53 Europe/Amsterdam  ", "AMSTERDAM       52N22 004E53",
       "Europe/Amsterdam"},
      {"ROME            41N54 12E29 Europe/Rome", "ROME            41N54 12E29", "Europe/Rome"},
      {"AMSTERDAM       52N22 004E53", nullptr, nullptr},  // a town without its zone
      {"Europe/Amsterdam", nullptr, nullptr},
      {"", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    const auto z = SplitTownZoneLine(c.line);
    ASSERT_EQ(z.has_value(), c.town != nullptr) << c.line;
    if (!z) continue;
    EXPECT_EQ(z->town, c.town);
    EXPECT_EQ(z->zone, c.zone);
  }
}

std::string ReadData(const std::string& name) {
  std::ifstream in(std::string(ZODIORA_SOURCE_DIR) + "/data/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(TownZones, TheShippedFileKeysEachTownOfTheGazetteerToAZoneOfTheDatabase) {
  const std::string towns = ReadData("towns2.nec"), zones = ReadData("towns2.zon");
  ASSERT_FALSE(zones.empty());
  std::set<std::string> lines;
  std::istringstream t(towns);
  for (std::string l; std::getline(t, l);) lines.insert(l.substr(0, l.size() - 1));
  std::set<std::string> names;
  size_t count = 0;
  std::istringstream z(zones);
  for (std::string l; std::getline(z, l); ++count) {
    ASSERT_EQ(l.back(), '\r') << l;
    l.pop_back();
    const auto split = SplitTownZoneLine(l);
    ASSERT_TRUE(split) << l;
    EXPECT_EQ(lines.count(std::string(split->town)), 1u) << l;
    names.insert(std::string(split->zone));
  }
  EXPECT_GT(count, 40000u);
  for (const std::string& name : names) {
    const LocalTimeConversion c = LocalToUniversal(name, CivilTime{2000, 1, 1, 12, 0, 0});
    if (c.kind == LocalTimeKind::kNoDatabase) GTEST_SKIP() << "no time-zone database";
    EXPECT_NE(c.kind, LocalTimeKind::kUnknownZone) << name;
  }
  // Old names are not written: the database's current ones are.
  EXPECT_EQ(names.count("Europe/Kiev"), 0u);
  EXPECT_EQ(names.count("Europe/Kyiv"), 1u);
}

TEST(ZoneHelpers, OffsetsInHoursMinutesAndSeconds) {
  const std::pair<long, const char*> cases[] = {
      {0, "+0"},         {3600, "+1"},        {-18000, "-5"},       {19800, "+5:30"},
      {20700, "+5:45"},  {-9000, "-2:30"},    {1172, "+0:19:32"},   {-75, "-0:01:15"},
      {46800, "+13"},    {-37886, "-10:31:26"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(OffsetText(seconds), text) << seconds;
}

TEST(ZoneHelpers, DaysAndMinutesAsTheEngineCountsThem) {
  // The engine's Julian day of 0h UT less that of 1 January 1970 (2440587.5), for dates
  // with the days the dialogs accept and the calendar lacks.
  const int dates[][3] = {{1970, 1, 1},  {1955, 5, 12},  {2000, 3, 1}, {1990, 3, 0},
                          {1991, 2, 29}, {2024, 2, 29},  {1582, 10, 4}, {1, 1, 1},
                          {0, 3, 1},     {-100, 2, 29},  {-999, 12, 31}, {9999, 12, 31}};
  for (const auto& d : dates) {
    float month = static_cast<float>(d[1]), year = static_cast<float>(d[0]),
          day = static_cast<float>(d[2]);
    const double jd = JulianDay(month, year, day);
    EXPECT_EQ(static_cast<double>(DaysOf(d[0], d[1], d[2])), jd - 2440587.5)
        << d[2] << "/" << d[1] << "/" << d[0];
  }
  // Minutes back to a moment: day 0 and 29 February of a common year become the
  // calendar's days.
  struct Case {
    Moment typed, calendar;
  } cases[] = {
      {{12, 5, 1955, 14, 30}, {12, 5, 1955, 14, 30}},
      {{0, 3, 1990, 0, 30}, {28, 2, 1990, 0, 30}},
      {{29, 2, 1991, 10, 0}, {1, 3, 1991, 10, 0}},
      {{29, 2, 2024, 23, 59}, {29, 2, 2024, 23, 59}},
      {{1, 1, -100, 0, 0}, {1, 1, -100, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(MomentOfMinutes(MinutesOf(c.typed)), c.calendar);
  EXPECT_EQ(MomentOfMinutes(MinutesOf({1, 3, 1990, 0, 30}) - 60), (Moment{28, 2, 1990, 23, 30}));
  // Seconds round to the nearest minute, a half upward.
  EXPECT_EQ(UtMinute(CivilTime{1800, 6, 1, 12, 1, 15}), (Moment{1, 6, 1800, 12, 1}));
  EXPECT_EQ(UtMinute(CivilTime{1800, 6, 1, 11, 40, 28}), (Moment{1, 6, 1800, 11, 40}));
  EXPECT_EQ(UtMinute(CivilTime{1999, 12, 31, 23, 59, 30}), (Moment{1, 1, 2000, 0, 0}));
  // The texts of a moment: four characters of year.
  EXPECT_EQ(DateTextOf({5, 1, 2024, 0, 0}), "05/01/2024");
  EXPECT_EQ(DateTextOf({5, 1, 900, 0, 0}), "05/01/0900");
  EXPECT_EQ(DateTextOf({5, 1, -100, 0, 0}), "05/01/-100");
  EXPECT_EQ(DateTextOf({1, 1, 10000, 0, 0}), "");
  EXPECT_EQ(TimeTextOf({1, 1, 2000, 9, 5}), "09:05");
}

}  // namespace
}  // namespace zd
