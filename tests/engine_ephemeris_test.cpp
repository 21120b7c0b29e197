// The whole calculation against a modern ephemeris, 1000 AD to 2100 AD.
//
// Expected longitudes: PyEphem 4.1.4 (Debian python3-ephem; VSOP87 planets, ELP2000 Moon),
// body.compute(date, epoch=date), then
//   ephem.Ecliptic(ephem.Equatorial(body.g_ra, body.g_dec, epoch=date), epoch=date).lon
// the apparent geocentric ecliptic longitude referred to the equinox of the date. The
// program applies no Delta T (it takes UT as the time of its theories), so the reference
// is evaluated at the dynamical time equal to the chart's UT: date = UT - ephem.delta_t,
// iterated. Julian days are of the proleptic Gregorian calendar, as the program counts.
// tools/make_ephemeris_cases.py writes the table of cases below.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/sequence.h"
#include "entry/moment_checks.h"

namespace zd {
namespace {

struct EphemerisCase {
  const char* date;
  const char* time;
  double jd;
  double lon[10];  // Sun, Moon, Mercury .. Pluto, degrees
};

// Written by tools/make_ephemeris_cases.py from PyEphem 4.1.4.
constexpr EphemerisCase kCases[] = {
    {"15/06/1000", "06:00", 2086467.750000,
     {83.15701, 141.92704, 106.43311, 73.55689, 146.99804,
      284.95332, 61.07277, 339.79379, 266.25846, 187.51889}},
    {"01/03/1200", "18:00", 2159411.250000,
     {341.47571, 73.51318, 322.56737, 23.91121, 282.01616,
      235.72776, 338.58287, 109.17456, 345.20901, 96.66294}},
    {"20/09/1500", "00:00", 2269185.500000,
     {176.38425, 23.28577, 197.58595, 218.47665, 178.58393,
      352.99300, 65.06653, 327.00532, 284.41244, 183.46132}},
    {"04/07/1776", "15:00", 2369916.125000,
     {103.03723, 322.84210, 114.33171, 92.73799, 81.17111,
      95.86545, 194.79629, 68.90654, 172.41324, 297.56901}},
    {"31/12/1899", "12:00", 2415020.000000,
     {279.64348, 265.29737, 258.36292, 305.75268, 283.48265,
      241.03796, 267.65861, 250.11159, 85.23210, 75.26028}},
    {"21/06/1950", "03:00", 2433453.625000,
     {89.18050, 152.99938, 68.98754, 52.59492, 183.64480,
      337.39670, 163.71824, 94.81409, 194.58359, 136.40484}},
    {"01/01/1980", "00:00", 2444239.500000,
     {279.71446, 83.15005, 267.95547, 311.39675, 163.97100,
      160.19801, 176.98694, 234.04771, 260.92294, 201.60656}},
    {"01/03/1990", "12:00", 2447952.000000,
     {340.64118, 36.22261, 326.28667, 298.51017, 292.50415,
      90.84501, 292.16249, 278.79518, 284.00208, 227.75588}},
    {"01/01/2000", "12:00", 2451545.000000,
     {280.36827, 223.31477, 271.88825, 241.56498, 327.96282,
      25.25303, 40.39561, 314.80927, 303.19327, 251.45376}},
    {"10/05/2024", "20:00", 2460441.333333,
     {50.63858, 85.92296, 24.47423, 43.98214, 7.82608,
      56.43114, 347.44156, 52.95501, 359.20715, 302.08625}},
    {"11/11/2050", "07:00", 2470121.791667,
     {229.07650, 192.23612, 248.68780, 196.10955, 335.23512,
      153.38332, 303.32582, 174.43547, 57.18437, 338.49027}},
    {"28/02/2100", "23:00", 2488128.458333,
     {340.41632, 220.21637, 313.85254, 26.85591, 59.50606,
      202.44203, 206.11781, 19.38796, 166.12050, 32.70745}},
};

// Tolerances, degrees. Mean elements with their short perturbation series are good to a
// few hundredths near the present; the Moon's theory drifts away from ELP2000 over the
// centuries (0.05 degrees by 1000 AD). Pluto's fixed Keplerian orbit of 1980 is good to
// about a degree only within some 45 years of 1980 (1.4 degrees off in 1900, 1.8 in 2050,
// 7.6 in 1776), so it is checked only there.
double Tolerance(int body, double year) {
  const bool modern = year >= 1900;
  switch (body) {
    case kSun: return 0.005;
    case kMoon: return modern ? 0.005 : (year >= 1700 ? 0.01 : 0.06);
    case kPluto: return 1.0;
    default: return modern ? 0.06 : 0.08;
  }
}

TEST(Ephemeris, PositionsAgreeWithAModernTheory) {
  for (const EphemerisCase& c : kCases) {
    Chart chart;
    BirthRecord& r = chart.record;
    r.dateText = c.date;
    r.timeText = c.time;
    r.latText = "51N30";
    r.lonText = "000W10";
    const DateReading d = CheckDateText(r.dateText);
    const TimeReading t = CheckTimeText(r.timeText);
    ASSERT_TRUE(d.accepted && t.accepted);
    r.day = d.day;
    r.month = r.monthCopy = d.month;
    r.year = r.yearCopy = d.year;
    r.ut = r.houseUt = t.hour + t.minute / 60.0;
    RecordQuestions q;
    ASSERT_EQ(RunCalculationSequence(chart, q, {}), SequenceResult::kComputed);
    EXPECT_NEAR(chart.times.JD, c.jd, 1e-6) << c.date;
    for (int body = kSun; body <= kPluto; ++body) {
      if (body == kPluto && (d.year < 1950 || d.year > 2024)) continue;
      const double diff = std::remainder(chart.tables.Positions[body] - c.lon[body - 1], 360.0);
      EXPECT_LT(std::abs(diff), Tolerance(body, d.year))
          << c.date << " body " << body << " off by " << diff;
    }
  }
}

}  // namespace
}  // namespace zd
