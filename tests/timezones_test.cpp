// Local birth times through the time-zone database: the conversion to UT, the readings of
// skipped and doubled clock times, unknown zones, the chart mode's --zone, and --zones.
#include "platform/timezones.h"

#include <date/tz.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/chart_cli.h"
#include "tests/support/rig.h"

namespace zd {
namespace {

std::string Text(const CivilTime& t) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", t.day, t.month, t.year, t.hour,
                t.minute, t.second);
  return buf;
}

CivilTime Local(int day, int month, int year, int hour, int minute) {
  CivilTime t;
  t.day = day;
  t.month = month;
  t.year = year;
  t.hour = hour;
  t.minute = minute;
  return t;
}

// Each expected UT is the local time minus the zone's offset in force then, as the history
// of that country records it.
TEST(TimeZones, LocalTimesTurnIntoUniversalTime) {
  struct Case {
    const char* zone;
    CivilTime local;
    const char* ut;
    long offset;  // seconds
  };
  const std::vector<Case> cases = {
      // British Standard Time, 27 October 1968 to 31 October 1971: UT+1 all year.
      {"Europe/London", Local(1, 6, 1970, 12, 0), "01/06/1970 11:00:00", 3600},
      {"Europe/London", Local(1, 1, 1970, 12, 0), "01/01/1970 11:00:00", 3600},
      // British Double Summer Time, 2 April to 17 September 1944: UT+2.
      {"Europe/London", Local(1, 6, 1944, 12, 0), "01/06/1944 10:00:00", 7200},
      // Winter 1944/45 kept summer time (UT+1), not Greenwich time.
      {"Europe/London", Local(1, 1, 1945, 12, 0), "01/01/1945 11:00:00", 3600},
      // Greenwich Mean Time in a winter after 1971.
      {"Europe/London", Local(1, 1, 1990, 12, 0), "01/01/1990 12:00:00", 0},
      // Before the first rule: London's local mean time, 0:01:15 behind Greenwich.
      {"Europe/London", Local(1, 1, 1800, 12, 0), "01/01/1800 12:01:15", -75},
      // Eastern Daylight Time (UT-4) on 4 July 1976.
      {"America/New_York", Local(4, 7, 1976, 12, 0), "04/07/1976 16:00:00", -4 * 3600},
      // Eastern War Time, February 1942 to September 1945: UT-4 all year.
      {"America/New_York", Local(1, 1, 1943, 12, 0), "01/01/1943 16:00:00", -4 * 3600},
      // Amsterdam Mean Time, the Dutch legal time until 1937: UT+0:19:32.
      {"Europe/Amsterdam", Local(1, 1, 1930, 12, 0), "01/01/1930 11:40:28", 1172},
      // Japan, UT+9: the UT moment falls on the day before.
      {"Asia/Tokyo", Local(1, 1, 2000, 5, 0), "31/12/1999 20:00:00", 9 * 3600},
      // Day 0 is the last day of the month before, as the entry dialogs read it.
      {"Asia/Kolkata", Local(0, 3, 1990, 12, 0), "28/02/1990 06:30:00", 19800},
  };
  for (const Case& c : cases) {
    const LocalTimeConversion r = LocalToUniversal(c.zone, c.local);
    const std::string label = std::string(c.zone) + " " + Text(c.local);
    ASSERT_EQ(r.kind, LocalTimeKind::kUnique) << label;
    EXPECT_EQ(Text(r.earlier.ut), c.ut) << label;
    EXPECT_EQ(r.earlier.offsetSeconds, c.offset) << label;
    EXPECT_EQ(Text(r.later.ut), c.ut) << label;
  }
}

TEST(TimeZones, SkippedAndDoubledClockTimesHaveTwoReadings) {
  // Paris, last Sunday of March 2021 (the 31st was a Wednesday, so the 28th): at 02:00 CET
  // (UT+1) the clocks went to 03:00 CEST (UT+2). 02:30 read at UT+2 is 00:30 UT, at UT+1
  // 01:30 UT.
  const LocalTimeConversion gap = LocalToUniversal("Europe/Paris", Local(28, 3, 2021, 2, 30));
  EXPECT_EQ(gap.kind, LocalTimeKind::kNonexistent);
  EXPECT_EQ(Text(gap.earlier.ut), "28/03/2021 00:30:00");
  EXPECT_EQ(gap.earlier.offsetSeconds, 7200);
  EXPECT_EQ(Text(gap.later.ut), "28/03/2021 01:30:00");
  EXPECT_EQ(gap.later.offsetSeconds, 3600);

  // New York, first Sunday of November 2021 (the 1st was a Monday, so the 7th): at 02:00
  // EDT (UT-4) the clocks went back to 01:00 EST (UT-5). 01:30 came first at UT-4 (05:30
  // UT), then at UT-5 (06:30 UT).
  const LocalTimeConversion overlap =
      LocalToUniversal("America/New_York", Local(7, 11, 2021, 1, 30));
  EXPECT_EQ(overlap.kind, LocalTimeKind::kAmbiguous);
  EXPECT_EQ(Text(overlap.earlier.ut), "07/11/2021 05:30:00");
  EXPECT_EQ(overlap.earlier.abbreviation, "EDT");
  EXPECT_EQ(Text(overlap.later.ut), "07/11/2021 06:30:00");
  EXPECT_EQ(overlap.later.abbreviation, "EST");

  // A minute outside each: one reading.
  EXPECT_EQ(LocalToUniversal("Europe/Paris", Local(28, 3, 2021, 3, 0)).kind,
            LocalTimeKind::kUnique);
  EXPECT_EQ(LocalToUniversal("America/New_York", Local(7, 11, 2021, 2, 0)).kind,
            LocalTimeKind::kUnique);
}

// Zone files list transitions up to 2037; later years follow the rule that closes the file.
TEST(TimeZones, YearsAfterTheListedTransitionsFollowTheZonesRule) {
  struct Case {
    const char* zone;
    CivilTime local;
    LocalTimeKind kind;
    const char *earlier, *later;
  };
  const std::vector<Case> cases = {
      // British Summer Time (UT+1) from the last Sunday of March to the last of October.
      {"Europe/London", Local(1, 7, 2050, 12, 0), LocalTimeKind::kUnique, "01/07/2050 11:00:00",
       "01/07/2050 11:00:00"},
      {"Europe/London", Local(1, 1, 2050, 12, 0), LocalTimeKind::kUnique, "01/01/2050 12:00:00",
       "01/01/2050 12:00:00"},
      // 31 March 2050 is a Thursday: the clocks go from 01:00 to 02:00 on Sunday the 27th.
      {"Europe/London", Local(27, 3, 2050, 1, 30), LocalTimeKind::kNonexistent,
       "27/03/2050 00:30:00", "27/03/2050 01:30:00"},
      // 31 October 2050 is a Monday: back from 02:00 to 01:00 on Sunday the 30th.
      {"Europe/London", Local(30, 10, 2050, 1, 30), LocalTimeKind::kAmbiguous,
       "30/10/2050 00:30:00", "30/10/2050 01:30:00"},
      // 1 March 2040 is a Thursday: the second Sunday is the 11th; EST UT-5, EDT UT-4.
      {"America/New_York", Local(11, 3, 2040, 2, 30), LocalTimeKind::kNonexistent,
       "11/03/2040 06:30:00", "11/03/2040 07:30:00"},
      {"America/New_York", Local(4, 7, 2040, 12, 0), LocalTimeKind::kUnique, "04/07/2040 16:00:00",
       "04/07/2040 16:00:00"},
      // The southern summer: AEDT (UT+11) in January, AEST (UT+10) in July.
      {"Australia/Sydney", Local(15, 1, 2045, 12, 0), LocalTimeKind::kUnique, "15/01/2045 01:00:00",
       "15/01/2045 01:00:00"},
      {"Australia/Sydney", Local(15, 7, 2045, 12, 0), LocalTimeKind::kUnique, "15/07/2045 02:00:00",
       "15/07/2045 02:00:00"},
      // Ireland's standard time is its summer time (UT+1); winter is GMT.
      {"Europe/Dublin", Local(15, 7, 2045, 12, 0), LocalTimeKind::kUnique, "15/07/2045 11:00:00",
       "15/07/2045 11:00:00"},
      {"Europe/Dublin", Local(15, 1, 2045, 12, 0), LocalTimeKind::kUnique, "15/01/2045 12:00:00",
       "15/01/2045 12:00:00"},
      // No summer time: the last listed offset.
      {"Asia/Tokyo", Local(1, 7, 2050, 12, 0), LocalTimeKind::kUnique, "01/07/2050 03:00:00",
       "01/07/2050 03:00:00"},
  };
  for (const Case& c : cases) {
    const LocalTimeConversion r = LocalToUniversal(c.zone, c.local);
    const std::string label = std::string(c.zone) + " " + Text(c.local);
    EXPECT_EQ(r.kind, c.kind) << label;
    EXPECT_EQ(Text(r.earlier.ut), c.earlier) << label;
    EXPECT_EQ(Text(r.later.ut), c.later) << label;
  }
}

// The rule reading agrees with the listed transitions wherever both exist: every zone with
// summer time, a local time every seven hours through 2035 and every quarter of an hour in
// the four hours around each of its transitions that year.
TEST(TimeZones, TheClosingRuleAgreesWithTheListedYears) {
  std::vector<std::string> names;
  std::string error;
  ASSERT_TRUE(ZoneNamesContaining("", names, error)) << error;
  int zonesWithRules = 0, transitions = 0;
  for (const std::string& zone : names) {
    const std::string rule = ZoneFileRule(zone);
    if (rule.find(',') == std::string::npos) continue;  // no summer time
    ++zonesWithRules;
    // Local times as minutes from 1 January 2035, 00:00.
    std::vector<long> minutes;
    for (long m = 30; m < 365 * 24 * 60; m += 7 * 60) minutes.push_back(m);
    const date::time_zone* tz = date::locate_zone(zone);
    const date::sys_seconds yearStart = date::sys_days{date::year{2035} / 1 / 1};
    date::sys_info info = tz->get_info(yearStart);
    while (info.end < yearStart + date::days{365}) {
      ++transitions;
      const long local = static_cast<long>((info.end - yearStart + info.offset).count() / 60);
      for (long m = local - 120; m <= local + 120; m += 15) minutes.push_back(m);
      info = tz->get_info(info.end);
    }
    int mismatches = 0;
    for (long m : minutes) {
      if (mismatches >= 3) break;
      if (m < 0) continue;
      const CivilTime t = Local(1 + static_cast<int>(m / 1440), 1, 2035,
                                static_cast<int>(m / 60 % 24), static_cast<int>(m % 60));
      const LocalTimeConversion listed = LocalToUniversal(zone, t);
      const LocalTimeConversion byRule = LocalToUniversalByRule(rule, t);
      const bool same = listed.kind == byRule.kind &&
                        Text(listed.earlier.ut) == Text(byRule.earlier.ut) &&
                        Text(listed.later.ut) == Text(byRule.later.ut) &&
                        listed.earlier.abbreviation == byRule.earlier.abbreviation;
      if (!same) ++mismatches;
      EXPECT_TRUE(same) << zone << " " << rule << " at minute " << m << " of 2035: listed "
                        << Text(listed.earlier.ut) << " " << listed.earlier.abbreviation
                        << ", rule " << Text(byRule.earlier.ut) << " "
                        << byRule.earlier.abbreviation;
    }
  }
  EXPECT_GT(zonesWithRules, 50);
  EXPECT_GT(transitions, 2 * 50);
}

TEST(TimeZones, RulesThatDoNotReadAreRefused) {
  for (const char* rule : {"", "GMT0BST", "GMT0BST,M3.5.0", "XX0", "GMT0BST,M13.1.0,M10.5.0",
                           "GMT0BST,M3.6.0,M10.5.0", "<+01-1", "GMT0BST,M3.5.0/x,M10.5.0",
                           // numbers too long for any field (beyond a signed 64-bit integer)
                           "AAA99999999999999999999BBB,M3.5.0,M10.5.0",
                           "GMT0BST,M3.5.0/18446744073709551617,M10.5.0",
                           "AAA1:00:1000001"})
    EXPECT_EQ(LocalToUniversalByRule(rule, Local(1, 1, 2050, 12, 0)).kind,
              LocalTimeKind::kUnknownZone)
        << rule;
  // Julian days: J60 is 1 March in every year, 59 (counted from 0) is 29 February in 2048.
  EXPECT_EQ(Text(LocalToUniversalByRule("AAA0BBB,J60,J300", Local(1, 3, 2048, 12, 0)).earlier.ut),
            "01/03/2048 11:00:00");
  EXPECT_EQ(Text(LocalToUniversalByRule("AAA0BBB,59,J300", Local(29, 2, 2048, 12, 0)).earlier.ut),
            "29/02/2048 11:00:00");
  EXPECT_EQ(Text(LocalToUniversalByRule("AAA0BBB,60,J300", Local(29, 2, 2048, 12, 0)).earlier.ut),
            "29/02/2048 12:00:00");
  EXPECT_EQ(Text(LocalToUniversalByRule("<+0330>-3:30", Local(1, 7, 2050, 12, 0)).earlier.ut),
            "01/07/2050 08:30:00");
  // A rule without daylight time names its one offset.
  EXPECT_EQ(LocalToUniversalByRule("UTC0", Local(1, 7, 2050, 12, 0)).earlier.abbreviation, "UTC");
  EXPECT_EQ(LocalToUniversalByRule("<+0330>-3:30", Local(1, 7, 2050, 12, 0)).later.abbreviation,
            "+0330");
}

TEST(TimeZones, UnknownZonesAndTheNameList) {
  for (const char* name : {"Mars/Olympus", "", "europe/london", "../../etc/passwd", "London"})
    EXPECT_EQ(LocalToUniversal(name, Local(1, 1, 2000, 12, 0)).kind, LocalTimeKind::kUnknownZone)
        << name;

  std::vector<std::string> names;
  std::string error;
  ASSERT_TRUE(ZoneNamesContaining("LONDON", names, error)) << error;
  EXPECT_EQ(names, (std::vector<std::string>{"Europe/London"}));
  ASSERT_TRUE(ZoneNamesContaining("york", names, error));
  EXPECT_EQ(names, (std::vector<std::string>{"America/New_York"}));
  ASSERT_TRUE(ZoneNamesContaining("", names, error));
  EXPECT_GT(names.size(), 300u);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  for (const std::string& n : names) {
    EXPECT_NE(n, "localtime");
    EXPECT_EQ(LocalToUniversal(n, Local(1, 1, 2000, 12, 0)).kind, LocalTimeKind::kUnique) << n;
  }
  ASSERT_TRUE(ZoneNamesContaining("no such place", names, error));
  EXPECT_TRUE(names.empty());
}

// The accepted names are those the database's own source lists as zones ("Z" lines) and links
// ("L" lines): tzdata.zi of the zoneinfo folder, read here without the date library. Factory
// is a zone there, but no place.
TEST(TimeZones, TheAcceptedNamesAreTheZonesAndLinksOfTzdata) {
  std::ifstream zi("/usr/share/zoneinfo/tzdata.zi");
  if (!zi) GTEST_SKIP() << "no /usr/share/zoneinfo/tzdata.zi";
  std::set<std::string> expected;
  std::string line;
  while (std::getline(zi, line)) {
    std::istringstream words(line);
    std::string kind, first, second;
    words >> kind >> first >> second;
    if (kind == "Z") expected.insert(first);
    if (kind == "L") expected.insert(second);
  }
  expected.erase("Factory");
  std::vector<std::string> names;
  std::string error;
  ASSERT_TRUE(ZoneNamesContaining("", names, error)) << error;
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
  for (const std::string& n : expected) EXPECT_TRUE(ZoneNameAccepted(n)) << n;

  // Files of the zoneinfo folder that are no zones of their own.
  for (const char* name : {"localtime", "posixrules", "Factory", "posix/Europe/London",
                           "right/Europe/London", "right/UTC", "posix/UTC", "zone.tab",
                           "tzdata.zi", "Europe", "Europe/"}) {
    EXPECT_FALSE(ZoneNameAccepted(name)) << name;
    EXPECT_EQ(LocalToUniversal(name, Local(1, 1, 2000, 12, 0)).kind, LocalTimeKind::kUnknownZone)
        << name;
    ASSERT_TRUE(ZoneNamesContaining(name, names, error));
    EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << name;
  }
}

// The string value of "key" in a JSON line.// The string value of "key" in a JSON line.
std::string StringAfter(const std::string& json, const std::string& key) {
  const size_t at = json.find("\"" + key + "\":\"");
  if (at == std::string::npos) return "(missing)";
  const size_t start = at + key.size() + 4;
  return json.substr(start, json.find('"', start) - start);
}

std::string JsonTail(const std::string& json) {
  return json.substr(json.find("\"JD\""));
}

TEST(ChartCliZones, TheLocalTimeIsComputedAsItsUniversalTime) {
  std::string zoned, plain, error;
  // 12:00 in London on 1 June 1970 (UT+1) is the chart of 11:00 UT.
  ASSERT_TRUE(ChartJson("01/06/1970", "12:00", "51N30", "000W10", LocalZone{"Europe/London"}, 9, 0,
                        zoned, error))
      << error;
  ASSERT_TRUE(ChartJson("01/06/1970", "11:00", "51N30", "000W10", 9, 0, plain, error));
  EXPECT_EQ(zoned.rfind("{\"UT\":\"01/06/1970 11:00\",\"Zone\":\"Europe/London\",\"Offset\":1,", 0),
            0u)
      << zoned;
  EXPECT_EQ(JsonTail(zoned), JsonTail(plain));
  EXPECT_EQ(plain.find("\"UT\""), std::string::npos);  // a UT chart keeps its fields

  // Across midnight: 05:00 in Tokyo on 1 January 2000 is 20:00 UT on 31 December 1999.
  ASSERT_TRUE(ChartJson("01/01/2000", "05:00", "35N41", "139E41", LocalZone{"Asia/Tokyo"}, 9, 0,
                        zoned, error));
  ASSERT_TRUE(ChartJson("31/12/1999", "20:00", "35N41", "139E41", 9, 0, plain, error));
  EXPECT_EQ(StringAfter(zoned, "UT"), "31/12/1999 20:00");
  EXPECT_EQ(JsonTail(zoned), JsonTail(plain));

  // Seconds in the offset: 12:00 Amsterdam Mean Time is 11:40:28 UT, 11.674444... hours.
  ASSERT_TRUE(ChartJson("01/01/1930", "12:00", "52N22", "004E54", LocalZone{"Europe/Amsterdam"}, 9,
                        0, zoned, error));
  EXPECT_EQ(StringAfter(zoned, "UT"), "01/01/1930 11:40:28");
  EXPECT_NE(zoned.find("\"Offset\":0.3255555555555555"), std::string::npos) << zoned;
  const double jd = std::strtod(zoned.c_str() + zoned.find("\"JD\":") + 5, nullptr);
  // JD of 1930 January 1, 0h UT is 2425977.5; 11:40:28 is 42028 seconds of 86400.
  EXPECT_NEAR(jd, 2425977.5 + 42028.0 / 86400, 1e-8);
}

TEST(ChartCliZones, SkippedDoubledAndUnknownTimesAreRefusedUnlessAReadingIsChosen) {
  struct Case {
    const char *date, *time, *zone;
    ZoneChoice choice;
    const char* ut;     // the UT text, or null when refused
    const char* error;  // the message when refused
  };
  const std::vector<Case> cases = {
      {"28/03/2021", "02:30", "Europe/Paris", ZoneChoice::kNeither, nullptr,
       "time \"02:30\": 28/03/2021 02:30 did not exist in Europe/Paris (the clocks skipped "
       "it): --earlier reads it as 28/03/2021 00:30 UT (UT+2), --later as 28/03/2021 01:30 "
       "UT (UT+1)"},
      {"28/03/2021", "02:30", "Europe/Paris", ZoneChoice::kEarlier, "28/03/2021 00:30", ""},
      {"28/03/2021", "02:30", "Europe/Paris", ZoneChoice::kLater, "28/03/2021 01:30", ""},
      {"07/11/2021", "01:30", "America/New_York", ZoneChoice::kNeither, nullptr,
       "time \"01:30\": 07/11/2021 01:30 happened twice in America/New_York (the clocks went "
       "back): --earlier reads it as 07/11/2021 05:30 UT (UT-4), --later as 07/11/2021 06:30 "
       "UT (UT-5)"},
      {"07/11/2021", "01:30", "America/New_York", ZoneChoice::kEarlier, "07/11/2021 05:30", ""},
      {"07/11/2021", "01:30", "America/New_York", ZoneChoice::kLater, "07/11/2021 06:30", ""},
      // A unique time ignores the choice.
      {"07/11/2021", "03:30", "America/New_York", ZoneChoice::kEarlier, "07/11/2021 08:30", ""},
      {"01/01/2000", "12:00", "Mars/Olympus", ZoneChoice::kNeither, nullptr,
       "zone \"Mars/Olympus\": no such time zone (zodiora --zones PATTERN lists the names)"},
      // The time is checked before the zone is asked.
      {"01/01/2000", "25:00", "Europe/London", ZoneChoice::kNeither, nullptr,
       "time \"25:00\": hour must be 0 to 23, minute and second 0 to 59"},
  };
  for (const Case& c : cases) {
    std::string json, error;
    const bool ok = ChartJson(c.date, c.time, "48N51", "002E21", LocalZone{c.zone, c.choice}, 9, 0,
                              json, error);
    const std::string label = std::string(c.zone) + " " + c.date + " " + c.time;
    if (c.ut) {
      ASSERT_TRUE(ok) << label << ": " << error;
      EXPECT_EQ(StringAfter(json, "UT"), c.ut) << label;
    } else {
      EXPECT_FALSE(ok) << label;
      EXPECT_EQ(error, c.error) << label;
    }
  }
}

TEST(ChartCliZones, LinesOfStandardInputMayNameTheirZone) {
  test::TempDir dir;
  dir.WriteFile("in.txt",
                "01/06/1970 12:00 51N30 000W10\n"
                "01/06/1970 12:00 51N30 000W10 Europe/London\n"
                "04/07/1976 12:00 40N43 074W00 America/New_York\n"
                "01/01/2000 12:00 51N30 000W10 Mars/Olympus\n"
                "01/01/2000 12:00 51N30 000W10 Europe/London extra\n");
  std::FILE* in = std::fopen((dir.Path() + "/in.txt").c_str(), "r");
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const char* argv[] = {"zodiora", "--chart", "-", "--zone", "Asia/Kolkata"};
  EXPECT_EQ(RunChartCli(5, const_cast<char**>(argv), in, out, err), 2);
  auto all = [](std::FILE* f) {
    std::rewind(f);
    std::string s;
    for (int ch; (ch = std::fgetc(f)) != EOF;) s += static_cast<char>(ch);
    return s;
  };
  const std::string printed = all(out), messages = all(err);
  std::vector<std::string> lines;
  for (size_t at = 0, end; at < printed.size(); at = end + 1) {
    end = printed.find('\n', at);
    lines.push_back(printed.substr(at, end - at));
  }
  ASSERT_EQ(lines.size(), 3u) << printed;
  // Line 1 takes --zone (Kolkata, UT+5:30); lines 2 and 3 their own zones.
  EXPECT_EQ(StringAfter(lines[0], "UT"), "01/06/1970 06:30");
  EXPECT_EQ(StringAfter(lines[0], "Zone"), "Asia/Kolkata");
  EXPECT_EQ(StringAfter(lines[1], "UT"), "01/06/1970 11:00");
  EXPECT_EQ(StringAfter(lines[2], "UT"), "04/07/1976 16:00");
  EXPECT_EQ(messages,
            "zodiora --chart: line 4: zone \"Mars/Olympus\": no such time zone (zodiora --zones "
            "PATTERN lists the names)\n"
            "zodiora --chart: line 5: unexpected \"extra\" after the zone\n");
  std::fclose(in);
  std::fclose(out);
  std::fclose(err);
}

struct Result {
  int status = -1;
  std::string out, err;
};

Result RunBuilt(const std::string& args, const std::string& env = "") {
  test::TempDir scratch;
  const std::string command = env + " " + ZODIORA_BINARY + " " + args + " </dev/null >" +
                              scratch.Path() + "/out 2>" + scratch.Path() + "/err";
  Result r;
  const int status = std::system(command.c_str());
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = scratch.ReadFile("out");
  r.err = scratch.ReadFile("err");
  return r;
}

TEST(ChartCliZones, TheBuiltProgramTakesZoneOptionsAndListsZones) {
  Result r = RunBuilt("--chart 01/06/1944 12:00 51N30 000W10 --zone Europe/London");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(StringAfter(r.out, "UT"), "01/06/1944 10:00");

  r = RunBuilt("--chart 07/11/2021 01:30 40N43 074W00 --zone America/New_York");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--earlier reads it as 07/11/2021 05:30 UT"), std::string::npos) << r.err;
  r = RunBuilt("--chart 07/11/2021 01:30 40N43 074W00 --later --zone America/New_York");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(StringAfter(r.out, "UT"), "07/11/2021 06:30");

  struct Refusal {
    const char *args, *message;
  };
  for (const Refusal& c : std::vector<Refusal>{
           {"--chart 01/01/2000 12:00 51N30 000W10 --zone",
            "zodiora --chart: --zone needs a zone name (see zodiora --help)\n"},
           {"--chart 01/01/2000 12:00 51N30 000W10 --zone Europe/London --earlier --later",
            "zodiora --chart: --earlier and --later exclude each other\n"},
           {"--chart 01/01/2000 12:00 51N30 000W10 --earlier",
            "zodiora --chart: --earlier and --later need --zone (see zodiora --help)\n"},
           {"--zones", "zodiora --zones: needs a pattern (see zodiora --help)\n"},
           {"--zones a b", "zodiora --zones: unexpected \"b\" (see zodiora --help)\n"},
           {"--chart 01/01/2000 12:00 51N30 000W10 --zone localtime",
            "zodiora --chart: zone \"localtime\": no such time zone (zodiora --zones PATTERN "
            "lists the names)\n"},
       }) {
    r = RunBuilt(c.args);
    EXPECT_EQ(r.status, 2) << c.args;
    EXPECT_EQ(r.err, c.message) << c.args;
  }

  r = RunBuilt("--zones amsterdam");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Europe/Amsterdam\n");
  r = RunBuilt("--zones kolk");
  EXPECT_EQ(r.out, "Asia/Kolkata\n");
  r = RunBuilt("--zones Olympus");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "zodiora: no time-zone name contains \"Olympus\"\n");
}

// TZDIR is not honoured: the date library reads the system's folder whatever it says, and
// so do the rules for the years after the list. British Summer Time (UT+1) in July 2050,
// as Python's zoneinfo gives it, with TZDIR missing or naming a folder whose London is UTC.
TEST(ChartCliZones, TzdirIsNotHonoured) {
  test::TempDir fake;
  std::filesystem::create_directories(fake.Path() + "/Europe");
  std::filesystem::copy_file("/usr/share/zoneinfo/Etc/UTC", fake.Path() + "/Europe/London");
  for (const std::string& env : {std::string(), std::string("TZDIR=/nonexistent"),
                                 "TZDIR='" + fake.Path() + "'"}) {
    const Result r =
        RunBuilt("--chart 01/07/2050 12:00 51N30 000W10 --zone Europe/London", "env " + env);
    EXPECT_EQ(r.status, 0) << env << r.err;
    EXPECT_NE(r.out.find("\"Offset\":1,"), std::string::npos) << env << r.out;
    EXPECT_EQ(StringAfter(r.out, "UT"), "01/07/2050 11:00") << env;
  }
}

}  // namespace
}  // namespace zd
