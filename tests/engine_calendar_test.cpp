// Julian day, sidereal time, synetic vernal point and node.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/angles.h"
#include "engine/calendar.h"

namespace zd {
namespace {

// Expected Julian days from the integer day-number algorithm of Fliegel and Van Flandern
// for the proleptic Gregorian calendar (floor divisions), worked out separately.
TEST(Calendar, JulianDayCountsTheGregorianCalendarAndRewritesMonthAndYear) {
  struct Case {
    float day, month, year;
    double jd;
    float monthAfter, yearAfter;
  } cases[] = {
      {1, 3, 1990, 2447951.5, 3, 1990},
      {0, 1, 1900, 2415019.5, 13, 1899},  // day 0: the last day of the month before
      {1, 1, 2000, 2451544.5, 13, 1999},
      {10, 2, 1990, 2447932.5, 14, 1989},
      {0, 3, 1990, 2447950.5, 3, 1990},
      {29, 2, 1991, 2448316.5, 14, 1990},  // no such day: counts on to 1 March
      {4, 10, 1582, 2299149.5, 10, 1582},  // Gregorian even before the reform
      {31, 12, 1000, 2086666.5, 12, 1000},
      {1, 1, 0, 1721059.5, 13, -1},
      // Years before the common era: whole parts are taken downward, so these are the
      // true Gregorian days (truncation toward zero would give one day later).
      {1, 3, -1, 1720753.5, 3, -1},
      {1, 3, -500, 1538497.5, 3, -500},
  };
  for (const Case& c : cases) {
    float day = c.day, month = c.month, year = c.year;
    EXPECT_EQ(JulianDay(month, year, day), c.jd) << c.day << "/" << c.month << "/" << c.year;
    EXPECT_EQ(month, c.monthAfter);
    EXPECT_EQ(year, c.yearAfter);
    EXPECT_EQ(day, c.day);
  }
}

// Expected dates from Python's proleptic Gregorian calendar (date.fromordinal, ordinal 1 =
// JD 1721425.5), worked out separately.
// The month lengths of the Gregorian rule, and in every month from -500 to 2500 the gap
// between the Julian days of its first and of the next month's first (JulianDay is checked
// against an independent algorithm above).
TEST(Calendar, DaysInMonthFollowsTheGregorianRule) {
  struct Case {
    int month, year, days;
  } cases[] = {{2, 1900, 28}, {2, 2000, 29}, {2, 1992, 29}, {2, 1991, 28}, {2, 2100, 28},
               {2, 0, 29},    {2, -400, 29}, {2, -500, 28}, {2, -4, 29},   {4, 1990, 30},
               {12, 1990, 31}, {0, 1990, 0}, {13, 1990, 0}};
  for (const Case& c : cases) EXPECT_EQ(DaysInMonth(c.month, c.year), c.days) << c.month << "/" << c.year;
  for (int year = -500; year <= 2500; ++year)
    for (int month = 1; month <= 12; ++month) {
      float m1 = month, y1 = year, d1 = 1;
      float m2 = month == 12 ? 1 : month + 1, y2 = month == 12 ? year + 1 : year, d2 = 1;
      const double gap = JulianDay(m2, y2, d2) - JulianDay(m1, y1, d1);
      ASSERT_EQ(DaysInMonth(month, year), gap) << month << "/" << year;
    }
}

TEST(Calendar, JulianToDateGivesTheGregorianDateWithTheDaysFraction) {
  struct Case {
    double jd;
    double day;
    int month, year;
  } cases[] = {
      {2415020.0, 31.5, 12, 1899},   // the epoch of T: noon of 31 December 1899
      {2299160.5, 15, 10, 1582},     // 15 October 1582 at 0h
      {2299149.5, 4, 10, 1582},      // before the reform the Gregorian rule still holds
      {2436116.31, 4.81, 10, 1957},  // Meeus' example
      {1842713.0, 28.5, 1, 333},     // his 27.5 January 333 is a Julian date
      {2436934.5, 1, 1, 1960},      {2436964.5, 31, 1, 1960},  // thirty days later
      {2451603.5, 29, 2, 2000},                                // a leap day of a century year
  };
  for (const Case& c : cases) {
    CalendarDate d = JulianToDate(c.jd);
    EXPECT_NEAR(d.day, c.day, 1e-6) << c.jd;
    EXPECT_EQ(d.month, c.month) << c.jd;
    EXPECT_EQ(d.year, c.year) << c.jd;
  }
}

TEST(Calendar, JulianToDateUndoesJulianDay) {
  // Every tenth day from 1000 to 2600, and every day around the 1582 reform: the date of
  // JulianDay's 0h is the day itself (within the rounding of a day fraction of 0).
  auto roundTrip = [](double jd) {
    CalendarDate d = JulianToDate(jd);
    float day = static_cast<float>(d.day), month = static_cast<float>(d.month),
          year = static_cast<float>(d.year);
    EXPECT_EQ(JulianDay(month, year, day), jd) << jd;
    EXPECT_EQ(d.day, std::floor(d.day)) << jd;
  };
  for (double jd = 2086302.5; jd < 2671000; jd += 10) roundTrip(jd);
  for (double jd = 2299100.5; jd < 2299200; jd += 1) roundTrip(jd);
}

TEST(Calendar, JulianCenturiesCountFrom1900) {
  EXPECT_EQ(JulianCenturies(2415020), 0.0);
  EXPECT_EQ(JulianCenturies(2451545), 1.0);  // 36525 days later
  EXPECT_EQ(JulianCenturies(2378495), -1.0);
}

TEST(Calendar, ReferenceDateIsTheSameDayInJanuary) {
  struct Case {
    float day, month, year;
    double reference, dayCount;
  } cases[] = {
      {1, 3, 1990, 2447892.5, 59},    // 1990 January 1
      {10, 2, 1990, 2447536.5, 396},  // February: January 10 of the year before
      {15, 12, 1950, 2433296.5, 334},
  };
  for (const Case& c : cases) {
    float day = c.day, month = c.month, year = c.year;
    const double jd0 = JulianDay(month, year, day);
    const ReferenceDate ref = ReferenceDatePair(jd0, month, year, day);
    EXPECT_EQ(ref.ReferenceJulianDay, c.reference) << c.month << "/" << c.year;
    EXPECT_EQ(ref.DayCount, c.dayCount) << c.month << "/" << c.year;
  }
}

// Greenwich mean sidereal time by the IAU 1982 expression (Meeus, Astronomical
// Algorithms 12.4), in hours: an independent check of the reference-date method.
double IauGmst(double jd0, double ut) {
  const double d = jd0 + ut / 24 - 2451545.0;
  const double t = d / 36525;
  double deg = 280.46061837 + 360.98564736629 * d + 0.000387933 * t * t;
  deg = std::fmod(deg, 360.0);
  if (deg < 0) deg += 360;
  return deg / 15;
}

TEST(Calendar, GreenwichSiderealTimeAgreesWithTheIauExpression) {
  struct Case {
    float day, month, year;
    double ut;
  } cases[] = {{1, 3, 1990, 12},    {1, 3, 1990, 0},  {10, 2, 1990, 23.5},
               {15, 8, 1850, 6.25}, {1, 1, 2050, 18}, {20, 9, 1500, 3}};
  for (const Case& c : cases) {
    float day = c.day, month = c.month, year = c.year;
    const float yearCopy = c.year;
    const double jd0 = JulianDay(month, year, day);
    const ReferenceDate ref = ReferenceDatePair(jd0, month, year, day);
    const double gst = GreenwichSiderealTime(ref.ReferenceJulianDay, yearCopy, ref.DayCount, c.ut);
    EXPECT_GE(gst, 0);
    EXPECT_LT(gst, 24);
    double diff = gst - IauGmst(jd0, c.ut);
    diff -= 24 * std::round(diff / 24);
    // Newcomb's polynomial against IAU 1982: well within 4 seconds of time over 500 years.
    EXPECT_LT(std::abs(diff), 0.001) << c.day << "/" << c.month << "/" << c.year;
  }
  // 1990 March 1, 12h UT: about 22.6 hours.
  EXPECT_NEAR(GreenwichSiderealTime(2447892.5, 1990, 59, 12), 22.6, 0.01);
}

TEST(Calendar, YearCopyOnlyRoundsTheSiderealTime) {
  const double a = GreenwichSiderealTime(2447892.5, 1990, 59, 12);
  const double b = GreenwichSiderealTime(2447892.5, 1989, 59, 12);
  EXPECT_NEAR(a, b, 0.0005);
}

TEST(Calendar, LocalSiderealTimeAppliesLongitudeAndHemisphere) {
  struct Case {
    double gst, longitude;
    char ew, ns;
    double previous, lst;
  } cases[] = {
      {0.5, 15, 'W', 'N', 0, 23.5},
      {0.5, 15, 'W', 'S', 0, 11.5},
      {0.5, 15, 'E', 'N', 0, 1.5},
      {23.5, 30, 'E', 'N', 0, 1.5},
      {12, 0, 'W', 'S', 0, 0},
      {0.5, 15, 'X', 'N', 7.25, 7.25},  // no side: the previous value stays
      {0.5, 15, 'X', 'S', 30, 30},      // ... not even reduced or shifted
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(LocalSiderealTime(c.gst, c.longitude, c.ew, c.ns, c.previous), c.lst)
        << c.gst << " " << c.longitude << c.ew << " " << c.ns;
  }
}

TEST(Calendar, SyneticVernalPointAndNode) {
  struct Case {
    double T, svp, tolerance;
  } cases[] = {{0, 6.65, 0.005}, {0.5, 5.0 + 57.0 / 60, 1.0 / 60}, {0.9, 5.40, 0.005}};
  for (const Case& c : cases) {
    EXPECT_NEAR(SyneticVernalPoint(c.T).SVP, c.svp, c.tolerance) << c.T;
  }
  // (933060 - 6962911 * 0.9 + 7.5 * 0.81) / 3600 = -1481.5427, less four turns.
  const double node = SyneticVernalPoint(0.9).Node;
  EXPECT_NEAR(node, -41.5427, 0.0001);
  EXPECT_NEAR(Reduce360(node), 318.4573, 0.0001);
  // At T = 0 the node is 933060" = 259.183 degrees, positive.
  EXPECT_NEAR(SyneticVernalPoint(0).Node, 259.18333, 0.00001);
}

TEST(Calendar, SvpFromYearMovesLinearly) {
  EXPECT_NEAR(SvpFromYear(1990), 30 - 1593 * 0.013981472, 1e-9);
  EXPECT_NEAR(SvpFromYear(1990), 7.73, 0.005);
  EXPECT_NEAR(SvpFromYear(1990) - SvpFromYear(1991), 0.013981472, 1e-9);
  EXPECT_DOUBLE_EQ(SvpFromYear(397), 30);
}

}  // namespace
}  // namespace zd
