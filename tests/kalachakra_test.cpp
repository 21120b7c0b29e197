// The five limbs and the Vimshottari periods against arithmetic worked by hand from the
// definitions, and the name data file.
#include "analysis/kalachakra.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/sequence.h"
#include "entry/moment_checks.h"

namespace zd {
namespace {

TEST(Kalachakra, LimbsFromTheSiderealSunAndMoon) {
  struct Case {
    double sun, moon;
    int tithi;
    bool waxing;
    int halfDay, karana, mansion, quarter, yoga;
  };
  const Case cases[] = {
      // Moon - Sun = 100: tithi 100 / 12 = 8.33 -> 9; half-day 100 / 6 = 16.7 -> 17, the
      // movable karana (17 - 2) % 7 + 1 = 2 (Balava). Moon 110 / 13.333 = 8.25 -> mansion
      // index 8 (Ashlesha), passed (110 - 106.664) / 13.333 = 0.250; 0.250 * 4 = 1.0006 ->
      // quarter 2. Sun + Moon = 120: 120 / 13.3333 = 9.0 -> yoga 10.
      {10, 110, 9, true, 17, 2, 8, 2, 10},
      // Moon - Sun = 350 - 200 = 150: tithi 12.5 -> 13; half-day 25 -> 26, (26 - 2) % 7 + 1
      // = 4 (Taitila). 350 / 13.333 = 26.25 -> index 26 (Revati), passed (350 - 346.658)
      // / 13.333 = 0.2507 -> quarter 2. Sun + Moon = 550 - 360 = 190: 14.25 -> yoga 15.
      {200, 350, 13, true, 26, 4, 26, 2, 15},
      // Moon - Sun = 5 - 300 + 360 = 65: tithi 65 / 12 = 5.4 -> 6; half-day 65 / 6 = 10.8
      // -> 11, (11 - 2) % 7 + 1 = 3 (Kaulava). Moon 5 -> index 0, passed 5 / 13.333 =
      // 0.375, * 4 = 1.5 -> quarter 2. Sun + Moon = 305: 305 / 13.3333 = 22.875 -> yoga 23.
      {300, 5, 6, true, 11, 3, 0, 2, 23},
      // Moon - Sun = 180 exactly: tithi 16, the first of the waning half; half-day 31 ->
      // (31 - 2) % 7 + 1 = 2. Moon 180 / 13.333 = 13.5003 -> index 13, passed 0.5003, * 4
      // = 2.001 -> quarter 3. Sun + Moon = 180: 13.5 -> yoga 14.
      {0, 180, 16, false, 31, 2, 13, 3, 14},
      // Moon - Sun = 359.9: tithi 30 (Amavasya), half-day 60, Naga (10).
      {0.1, 0.0, 30, false, 60, 10, 0, 1, 1},
      // Moon - Sun = 2: the first half-day, Kimstughna (11).
      {40, 42, 1, true, 1, 11, 3, 1, 7},
      // Moon - Sun = 343: half-day 343 / 6 = 57.2 -> 58, Shakuni (8); 349 -> 59,
      // Chatushpada (9) in the next case.
      {0, 343, 29, false, 58, 8, 25, 3, 26},
      {0, 349, 30, false, 59, 9, 26, 1, 27},
  };
  for (const Case& c : cases) {
    const Panchanga l = PanchangaOf(2451545.0, c.sun, c.moon);
    const std::string label = std::to_string(c.sun) + " " + std::to_string(c.moon);
    EXPECT_EQ(l.tithi, c.tithi) << label;
    EXPECT_EQ(l.waxing, c.waxing) << label;
    EXPECT_EQ(l.halfDay, c.halfDay) << label;
    EXPECT_EQ(l.karana, c.karana) << label;
    EXPECT_EQ(l.mansion, c.mansion) << label;
    EXPECT_EQ(l.quarter, c.quarter) << label;
    EXPECT_EQ(l.yoga, c.yoga) << label;
  }
  // JD 2451545.0 (1 January 2000, noon) was a Saturday.
  EXPECT_EQ(PanchangaOf(2451545.0, 0, 0).weekday, 6);
}

TEST(Kalachakra, AMoonInTheLastMinuteOfAMansion) {
  // Mansion 1 (Bharani) ends at 2 * 13.333 = 26.666. A Moon at 26.6655 (26 degrees 39.93
  // minutes) is in its last minute of arc: 26.6655 / 13.333 = 1.99996 -> index 1; passed
  // (26.6655 - 13.333) / 13.333 = 13.3325 / 13.333 = 0.999962; quarter 4. The ruler of
  // index 1 is Venus (1 % 9), 20 years, of which 20 * (1 - 0.999962) = 0.00075 years,
  // 0.00075 * 365.25 = 0.2739 days remain; then the Sun's 6 years.
  const double birth = 2451545.0;
  const Panchanga l = PanchangaOf(birth, 100, 26.6655);
  EXPECT_EQ(l.mansion, 1);
  EXPECT_EQ(l.quarter, 4);
  EXPECT_NEAR(l.mansionPassed, 13.3325 / 13.333, 1e-12);
  const std::vector<Period> p = VimshottariPeriods(birth, l);
  ASSERT_GE(p.size(), 2u);
  EXPECT_EQ(p[0].ruler, 1);
  EXPECT_NEAR(p[0].end - p[0].start, 20 * (1 - 13.3325 / 13.333) * 365.25, 1e-6);
  EXPECT_NEAR(p[0].end - birth, 0.2739, 1e-3);
  EXPECT_EQ(p[1].ruler, 2);
  EXPECT_NEAR(p[1].end - p[1].start, 6 * 365.25, 1e-6);

  // One minute later (26.6822 = 26.666 + 0.0162) the Moon is in mansion 2 (Krittika), ruled
  // by the Sun, with 0.0162 / 13.333 = 0.001215 passed: 6 * (1 - 0.001215) = 5.99271
  // years of the Sun remain.
  const Panchanga next = PanchangaOf(birth, 100, 26.6822);
  EXPECT_EQ(next.mansion, 2);
  EXPECT_EQ(next.quarter, 1);
  const std::vector<Period> q = VimshottariPeriods(birth, next);
  EXPECT_EQ(q[0].ruler, 2);
  EXPECT_NEAR((q[0].end - q[0].start) / 365.25, 6 * (1 - 0.0162 / 13.333), 1e-9);
}

TEST(Kalachakra, PeriodsRunFromBirthToOneHundredAndTwentyYears) {
  // Moon at 200: 200 / 13.333 = 15.0004 -> index 15 (Vishakha), ruled by 15 % 9 = 6,
  // Jupiter (16 years); passed (200 - 199.995) / 13.333 = 0.000375; Jupiter's balance
  // 16 * 0.999625 = 15.994 years. Then Saturn 19, Mercury 17, Ketu 7, Venus 20, Sun 6,
  // Moon 10, Mars 7, Rahu 18: 15.994 + 104 = 119.994; the tenth, Jupiter again, runs the
  // remaining 0.006 years to 120.
  const double birth = 2440000.5;
  const Panchanga l = PanchangaOf(birth, 0, 200);
  const std::vector<Period> p = VimshottariPeriods(birth, l);
  const int rulers[] = {6, 7, 8, 0, 1, 2, 3, 4, 5, 6};
  ASSERT_EQ(p.size(), 10u);
  for (size_t i = 0; i < p.size(); ++i) EXPECT_EQ(p[i].ruler, rulers[i]) << i;
  const double passed = (200 - 15 * 13.333) / 13.333;
  EXPECT_NEAR(p[0].start, birth, 1e-9);
  EXPECT_NEAR(p[0].end, birth + 16 * (1 - passed) * 365.25, 1e-6);
  EXPECT_NEAR(p[0].fullStart, birth - 16 * passed * 365.25, 1e-6);
  for (size_t i = 1; i < p.size(); ++i) EXPECT_NEAR(p[i].start, p[i - 1].end, 1e-9);
  EXPECT_NEAR(p[2].end - p[2].start, 17 * 365.25, 1e-6);
  EXPECT_NEAR(p.back().end, birth + 120 * 365.25, 1e-6);

  // Saturn's sub-periods (19 years): Saturn 19 * 19 / 120 = 3.00833 years, Mercury
  // 19 * 17 / 120 = 2.69167, Ketu 1.10833, ... the nine add up to the 19 years.
  const std::vector<Period> s = SubPeriods(p[1]);
  ASSERT_EQ(s.size(), 9u);
  EXPECT_EQ(s[0].ruler, 7);
  EXPECT_EQ(s[1].ruler, 8);
  EXPECT_EQ(s[8].ruler, 6);
  EXPECT_NEAR((s[0].end - s[0].start) / 365.25, 19.0 * 19 / 120, 1e-9);
  EXPECT_NEAR((s[1].end - s[1].start) / 365.25, 19.0 * 17 / 120, 1e-9);
  EXPECT_NEAR(s[0].start, p[1].start, 1e-9);
  EXPECT_NEAR(s[8].end, p[1].end, 1e-6);

  // The running period at birth: its sub-periods before birth are cut off. Jupiter's
  // full period began 0.006 years before birth, inside its first sub-period (Jupiter,
  // 16 * 16 / 120 = 2.1333 years), which is cut to begin at birth.
  const std::vector<Period> first = SubPeriods(p[0]);
  ASSERT_EQ(first.size(), 9u);
  EXPECT_NEAR(first[0].start, birth, 1e-9);
  EXPECT_NEAR(first[0].end, p[0].fullStart + 16.0 * 16 / 120 * 365.25, 1e-6);
}

TEST(Kalachakra, TheNameDataFile) {
  std::ifstream in(std::string(ZODIORA_SOURCE_DIR) + "/data/kalachak.txt", std::ios::binary);
  const std::string shipped{std::istreambuf_iterator<char>(in), {}};
  KalachakraNames n;
  std::string error;
  ASSERT_TRUE(ParseKalachakraNames(shipped, "kalachak.txt", n, error)) << error;
  EXPECT_EQ(n.tithi[15], "Purnima");
  EXPECT_EQ(n.tithi[30], "Amavasya");
  EXPECT_EQ(n.yoga[27], "Vaidhriti");
  EXPECT_EQ(n.karana[11], "Kimstughna");
  EXPECT_EQ(n.ruler[1], "Ketu");
  EXPECT_EQ(n.ruler[9], "Mercury");
  for (int i = 1; i <= 30; ++i) EXPECT_FALSE(n.tithi[i].empty()) << i;
  for (int i = 1; i <= 27; ++i) EXPECT_FALSE(n.yoga[i].empty()) << i;

  struct Case {
    const char* text;
    const char* error;  // "" when it reads
  };
  const Case cases[] = {
      {"[tithi]\n1 = Pratipada\n", ""},
      {"[tithi]\r\n1 = Prati\r\n  pada\r\n", ""},
      {"\xEF\xBB\xBF# comment\n[yoga]\n27 = X\n", ""},
      {"[tithi]\n31 = X\n", "k.txt line 2: unknown key \"31\" in [tithi]"},
      {"[tithi]\n01 = X\n", "k.txt line 2: unknown key \"01\" in [tithi]"},
      {"[moons]\n", "k.txt line 1: unknown section [moons]"},
      {"1 = X\n", "k.txt line 1: an entry before the first [section]"},
      {"[yoga]\n\n3 = A\n3 = B\n", "k.txt line 4: \"3\" stands twice in [yoga] (first on line 3)"},
      {"[yoga]\nVishkumbha\n", "k.txt line 2: expected \"key = text\", a [section] or a # comment"},
      {"  continued\n", "k.txt line 1: an indented line continues no entry"},
      {"[yoga\n", "k.txt line 1: a section name ends with \"]\""},
      {"[ruler]\n1 = K\xC3\n", "k.txt line 2: the text is not UTF-8"},
      {"[ruler]\n1 = K\xC0\x80\n", "k.txt line 2: the text is not UTF-8"},
      {"[ruler]\n1 = K\x01\n", "k.txt line 2: a control character"},
  };
  for (const Case& c : cases) {
    KalachakraNames got;
    std::string err;
    const bool ok = ParseKalachakraNames(c.text, "k.txt", got, err);
    EXPECT_EQ(ok, c.error[0] == '\0') << c.text;
    EXPECT_EQ(err, c.error) << c.text;
  }
  KalachakraNames got;
  ASSERT_TRUE(ParseKalachakraNames("[tithi]\r\n1 = Prati\r\n  pada\r\n", "k", got, error));
  EXPECT_EQ(got.tithi[1], "Prati pada");
  EXPECT_EQ(got.tithi[2], "");  // missing: the report shows the number
}

TEST(Kalachakra, TheBirthMomentIsTheRecordsAlsoWithProgressions) {
  Chart chart;
  BirthRecord& r = chart.record;
  r.dateText = "15/06/1985";
  r.timeText = "14:30";
  r.latText = "51N30";
  r.lonText = "000W10";
  RecordNumbersFromTexts(r);
  chart.state.townFound = TownFound::kFound;
  RecordQuestions questions;
  RunCalculationSequence(chart, questions, SequenceOptions{});
  // 15 June 1985 0h UT is JD 2446231.5 (Python: datetime(2000, 1, 1) - 5313 days), 14:30 is
  // 0.604167 of the day.
  EXPECT_NEAR(BirthMoment(chart), 2446231.5 + 14.5 / 24, 1e-9);
  EXPECT_NEAR(BirthMoment(chart), chart.times.JD, 1e-6);
  chart.times.JD += 30;  // progressions move the chart's JD, not the record
  EXPECT_NEAR(BirthMoment(chart), 2446231.5 + 14.5 / 24, 1e-9);
}

TEST(Kalachakra, Utf8NamesOnTheScreen) {
  EXPECT_EQ(Utf8ToCp437("Kṛṣṇa"), "K???a");            // letters code page 437 lacks
  EXPECT_EQ(Utf8ToCp437("Åsa Ölund é"), "\x8F" "sa \x99lund \x82");
  EXPECT_EQ(Utf8ToCp437("a\xFF" "b"), "a?b");
}

}  // namespace
}  // namespace zd
