// The derived charts' own calculations: typed years and ages, the life date and the
// progression note, and the solar return's moment checked against the chart computed for
// it.
#include "analysis/derived.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/calendar.h"
#include "engine/sequence.h"
#include "engine/sunmoon.h"
#include "entry/moment_checks.h"

namespace zd {
namespace {

TEST(TypedNumber, LettersAndALoneSignAreNotANumber) {
  struct Case {
    const char* text;
    bool whole;
    bool accepted;
    double value;
  } cases[] = {
      {"1991", true, true, 1991}, {" 19 ", true, true, 19},  {"-500", true, true, -500},
      {"+30", true, true, 30},    {"abcd", true, false, 0},  {"-   ", true, false, 0},
      {"19a1", true, false, 0},   {"1-2 ", true, false, 0},  {"19.5", true, false, 0},
      {"2.5", false, true, 2.5},  {" 30", false, true, 30},  {".5 ", false, true, .5},
      {".  ", false, false, 0},   {"1.2.", false, false, 0}, {"x  ", false, false, 0},
      {"- 3", false, true, -3},  // blanks are ignored wherever they stand
  };
  for (const Case& c : cases) {
    double value = -1;
    EXPECT_EQ(ReadTypedNumber(c.text, c.whole, value), c.accepted) << "'" << c.text << "'";
    if (c.accepted) {
      EXPECT_EQ(value, c.value) << "'" << c.text << "'";
    }
  }
}

TEST(HalfTurn, TheShorterWayRound) {
  const double cases[][2] = {{0, 0},     {1, 1},      {-1, -1},    {359, -1},  {-359, 1},
                             {180, 180}, {-180, 180}, {190, -170}, {720.5, .5}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(HalfTurn(c[0]), c[1]) << c[0];
}

// A minute of the ephemeris day stands for 365.25 / 1440 days of life.
TEST(Progressions, TheLifeDateCountsFromMidnightOrNoon) {
  const double jd0 = 2436934.5;  // 1 January 1960, 0h UT
  const double k = 365.25 / 1440;
  struct Case {
    float hour, minute;
    double days;
  } cases[] = {
      {6, 0, 360 * k},   {18, 0, -360 * k},  {0, 0, 0},       {12, 0, 0},
      {11, 59, 719 * k}, {23, 59, -719 * k}, {12, 1, -1 * k},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(LifeDate(jd0, c.hour, c.minute) - jd0, c.days, 1e-5) << c.hour << ":" << c.minute;
}

// Birth on 1 January 1960: JD0 + 30 is 31 January; the life date of a 06:00 birth is 91.31
// days on (1 April 1960), of an 18:00 birth 91.31 days back (1 October 1959, 16:30), and
// its year moves on by the age.
TEST(Progressions, TheNotePairsTheProgressedDateWithTheLifeDate) {
  const double jd0 = 2436934.5;
  struct Case {
    float hour, age;
    const char* note;
  } cases[] = {
      {12, 30, " Prog  31  1  1960= 1  1  1990"},  {6, 30, " Prog  31  1  1960= 1  4  1990"},
      {18, 30, " Prog  31  1  1960= 1  10  1989"}, {12, 2.5f, " Prog  3  1  1960= 1  1  1962.5"},
      {12, 0, " Prog  1  1  1960= 1  1  1960"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ProgressionNote(jd0, LifeDate(jd0, c.hour, 0), c.age), c.note) << c.hour;
}

// A chart computed from typed texts with the sequence, as data entry computes it.
Chart ComputedChart(const std::string& date, double ut, const std::string& lat,
                    const std::string& lon) {
  Chart chart;
  BirthRecord& r = chart.record;
  r.dateText = date;
  r.latText = lat;
  r.lonText = lon;
  const DateReading d = CheckDateText(r.dateText);
  EXPECT_TRUE(d.accepted) << date;
  r.day = d.day;
  r.month = r.monthCopy = d.month;
  r.year = r.yearCopy = d.year;
  r.ut = r.houseUt = ut;
  RecordQuestions q;
  EXPECT_EQ(RunCalculationSequence(chart, q, {}), SequenceResult::kComputed);
  return chart;
}

// The return chart, cast for the radix's day and month in the year at the hours found, has
// the radix's sidereal Sun to within the interpolation's error. One radix has its sidereal
// Sun at 0.35 degrees: its birthday starts at about 359.9 degrees and ends at 0.8 in many
// years, so the Sun passes 0 degrees between JD1 and JD2 and the radix Sun is "behind" S1
// by 359.5 degrees unless the differences are taken the shorter way round. Another radix,
// born at 00:30 UT, has returns before 0h of its birthday (negative hours) in some years.
TEST(SolarReturn, TheReturnMomentHasTheRadixSiderealSun) {
  struct Radix {
    const char* date;
    double ut;
    const char* lat;
    const char* lon;
  } radices[] = {
      {"14/04/1960", 12, "51N30", "000W10"},    // sidereal Sun near 0 degrees
      {"01/03/1990", 0.5, "41N54", "012E29"},   // the return often falls the day before
      {"29/02/1988", 18, "33S52", "151E13"},    // day 30 of February outside leap years
      {"31/12/1975", 23.5, "40N43", "074W00"},  // the day after is 32 December
  };
  int crossings = 0, negatives = 0, beyond24 = 0;
  for (const Radix& rx : radices) {
    const Chart radix = ComputedChart(rx.date, rx.ut, rx.lat, rx.lon);
    const double radixSun = radix.tables.SiderealPositions[kSun];
    for (int year = 1900; year <= 2060; year += 4) {
      for (int step = 0; step < 4; ++step) {
        const int y = year + step;
        SCOPED_TRACE(std::string(rx.date) + " in " + std::to_string(y));
        const SolarReturnMoment m = FindSolarReturn(radix.record.day, radix.record.monthCopy,
                                                    static_cast<float>(y), radixSun, false);
        if (m.s1 > 359 && m.s2 < 1) ++crossings;
        if (m.hours < 0) ++negatives;
        if (m.hours > 24) ++beyond24;
        EXPECT_NEAR(m.rate, 0.95 / 24, 0.08 / 24);  // about a degree a day
        EXPECT_GT(m.hours, -48);  // the vernal point moves a day in about 70 years
        EXPECT_LT(m.hours, 48);
        // The return chart: the date text is the radix's day and month in the year.
        std::string date = std::string(rx.date).substr(0, 6) + std::to_string(y);
        Chart ret = radix;
        BirthRecord& r = ret.record;
        r.day = radix.record.day;
        r.month = r.monthCopy = radix.record.monthCopy;
        r.year = r.yearCopy = static_cast<float>(y);
        r.ut = r.houseUt = m.hours;
        ret.times.JD = m.jd1;
        ret.state.entryMode = EntryMode::kSolarReturn;
        float month = r.month, yr = r.year, day = r.day;
        EXPECT_EQ(JulianDay(month, yr, day), m.jd1) << date;
        r.month = month;
        r.year = yr;
        RecordQuestions q;
        ASSERT_EQ(RunCalculationSequence(ret, q, {}, SequenceStart::kFromJulianDay),
                  SequenceResult::kComputed);
        EXPECT_NEAR(HalfTurn(ret.tables.SiderealPositions[kSun] - radixSun), 0, 0.01);
        EXPECT_NEAR(ret.times.JD, m.jd1 + m.hours / 24, 1e-9);
      }
    }
  }
  EXPECT_GT(crossings, 20);
  EXPECT_GT(negatives, 5);
  EXPECT_GT(beyond24, 5);
}

// Over every year from 1 to 9999 the return moment has the radix's sidereal Sun: the
// engine's apparent Sun at the moment plus the synetic vernal point of the moment (or of
// the year) minus 30, against the radix's stored single-precision value, the difference
// taken the shorter way round by this test's own arithmetic. Far from the birth year the
// vernal point has moved the return by months (about 50" a year: 111 degrees by 9999).
TEST(SolarReturn, EveryYearFromOneTo9999LandsOnTheRadixSun) {
  struct Radix {
    const char* date;
    double ut;
  } radices[] = {{"01/03/1990", 12}, {"14/04/1960", 12}, {"31/12/1975", 23.5}};
  for (const Radix& rx : radices) {
    const Chart radix = ComputedChart(rx.date, rx.ut, "51N30", "000W10");
    const float radixSun = radix.tables.SiderealPositions[kSun];
    for (bool byYear : {false, true}) {
      double worst = 0;
      int worstYear = 0;
      for (int y = 1; y <= 9999; ++y) {
        const SolarReturnMoment m = FindSolarReturn(radix, static_cast<float>(y), byYear);
        const double jd = m.jd1 + m.hours / 24;
        const double svp =
            byYear ? SvpFromYear(static_cast<float>(y)) : SyneticVernalPoint(JulianCenturies(jd)).SVP;
        double d = std::fmod(SunPosition(jd).Longitude + svp - 30 - radixSun, 360.0);
        if (d > 180) d -= 360;
        if (d <= -180) d += 360;
        if (std::abs(d) > worst || std::isnan(d)) {
          worst = std::isnan(d) ? 999 : std::abs(d);
          worstYear = y;
        }
        ASSERT_LE(m.steps, kSolarReturnSteps) << y;
      }
      EXPECT_LT(worst, 0.00001) << rx.date << (byYear ? " by year" : "") << ", worst in "
                                << worstYear;
    }
  }
}

// Born at 00:30 UT on 1 March 1990: three tropical years (3 x 365.2422 days) fall short of
// the 1096 calendar days to 1 March 1993 by 0.273 days, 6.6 hours, and the vernal point's
// 3 x 50.26" (0.042 degrees) take the Sun (about 1.0 degrees a day) another hour: the
// return comes about 0.5 - 6.6 + 1.0 = -5.1 hours from 0h of the birthday, on 28 February.
TEST(SolarReturn, AReturnBeforeTheBirthdayHasNegativeHours) {
  const Chart radix = ComputedChart("01/03/1990", 0.5, "41N54", "012E29");
  const SolarReturnMoment m =
      FindSolarReturn(1, 3, 1993, radix.tables.SiderealPositions[kSun], false);
  EXPECT_EQ(m.jd1, 2449047.5);  // 1 March 1993, 0h UT
  EXPECT_NEAR(m.hours, -5.1, 0.5);
  const CalendarDate day = JulianToDate(m.jd1 + m.hours / 24);
  EXPECT_EQ(day.month, 2);
  EXPECT_EQ(static_cast<int>(day.day), 28);
  EXPECT_EQ(day.year, 1993);
}

// Mode letter "R": the vernal point of the year, the same for both days.
TEST(SolarReturn, TheYearBasedVernalPointShiftsBothSuns) {
  const SolarReturnMoment synetic = FindSolarReturn(15, 6, 1991, 60, false);
  const SolarReturnMoment byYear = FindSolarReturn(15, 6, 1991, 60, true);
  const double shift = SvpFromYear(1991) - SyneticVernalPoint(JulianCenturies(synetic.jd1)).SVP;
  EXPECT_NEAR(byYear.s1 - synetic.s1, shift, 1e-9);
  EXPECT_NEAR(byYear.s2 - synetic.s2,
              SvpFromYear(1991) - SyneticVernalPoint(JulianCenturies(synetic.jd2)).SVP, 1e-9);
  EXPECT_EQ(byYear.jd1, synetic.jd1);
  EXPECT_EQ(byYear.jd2, synetic.jd1 + 1);
}

}  // namespace
}  // namespace zd
