// Sun, Moon, orbital elements, Kepler's equation and the positions driver.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/angles.h"
#include "engine/chart.h"
#include "engine/elements.h"
#include "engine/positions.h"
#include "engine/sunmoon.h"
#include "tests/engine_forms.h"

namespace zd {
namespace {

constexpr double kJd1900 = 2415020.0;  // T = 0

TEST(Sun, AtTheEpochTheConstantTermsRemain) {
  const SunResult s = SunPosition(kJd1900);
  EXPECT_EQ(s.T, 0.0);
  EXPECT_EQ(s.T2, 0.0);
  EXPECT_EQ(s.T3, 0.0);
  EXPECT_EQ(s.M, 358.475833);
  EXPECT_EQ(s.L, 279.69668);
  // PyEphem 4.1.4 (VSOP87): apparent longitude 279.6435, distance 0.98327 AU at that moment.
  EXPECT_NEAR(s.Longitude, 279.6435, 0.005);
  EXPECT_NEAR(s.R, 0.98327, 0.0001);
}

TEST(Sun, TrueLongitudeIsHandedOnUnreduced) {
  const SunResult s = SunPosition(2447952.0);  // 1990 March 1, 12h
  EXPECT_GT(s.TrueLongitude, 90 * 360.0);
  EXPECT_GE(s.Longitude, 0);
  EXPECT_LT(s.Longitude, 360);
  // The final correction is at most 0.00569 + 0.00479 degrees.
  EXPECT_NEAR(Reduce360(s.TrueLongitude), s.Longitude, 0.0105);
  EXPECT_NEAR(s.R, 0.99094, 0.0001);  // PyEphem 4.1.4
  EXPECT_NEAR(s.T, (2447952.0 - kJd1900) / 36525, 1e-15);
}

// Nutation in longitude by the four largest terms of the IAU 1980 theory (Meeus,
// Astronomical Algorithms ch. 22), arc seconds; good to about half a second.
double ShortNutation(double jd) {
  const double t = (jd - 2451545.0) / 36525;
  const double omega = 125.04452 - 1934.136261 * t;
  const double l = 280.4665 + 36000.7698 * t;
  const double lm = 218.3165 + 481267.8813 * t;
  const double r = 3.14159265358979 / 180;
  return -17.20 * std::sin(omega * r) - 1.32 * std::sin(2 * l * r) - 0.23 * std::sin(2 * lm * r) +
         0.21 * std::sin(2 * omega * r);
}

TEST(Moon, StaysWithinItsBoundsAndGivesTheNutation) {
  for (double T : {-1.0, -0.5, 0.0, 0.37, 0.9, 1.0}) {
    const double jd = kJd1900 + T * 36525;
    const SunResult s = SunPosition(jd);
    double m = s.M;
    const MoonResult moon = MoonPosition(s.T, s.T2, s.T3, m, s.L);
    EXPECT_LE(std::abs(m - s.M), 0.001778) << T;
    EXPECT_GT(moon.Longitude, -9.2) << T;
    EXPECT_LT(moon.Longitude, 369.2) << T;
    EXPECT_LT(std::abs(moon.DeltaPsi), 0.0054) << T;
    EXPECT_NEAR(moon.DeltaPsi * 3600, ShortNutation(jd), 0.6) << T;
  }
}

TEST(Elements, AtTheEpochEveryEntryIsItsConstantTerm) {
  ElementTables el;
  PlanetElements(0, el);
  struct Case {
    const double* table;
    int p;
    double c0;
  } cases[] = {
      {el.MeanLongitude, kElMercury, 178.179078}, {el.MeanLongitude, kElNeptune, 84.457994},
      {el.SemiMajorAxis, kElMars, 1.5236883},     {el.SemiMajorAxis, kElUranus, 19.21814},
      {el.Eccentricity, kElJupiter, 0.04833475},  {el.Eccentricity, kElSaturn, 0.05589232},
      {el.Inclination, kElVenus, 3.393631},       {el.Inclination, kElSaturn, 2.492519},
      {el.AscendingNode, kElMars, 48.786442},     {el.AscendingNode, kElNeptune, 130.681389},
      {el.MeanAnomaly, kElMercury, 102.27938},    {el.MeanAnomaly, kElUranus, 72.64878},
  };
  for (const Case& c : cases) EXPECT_EQ(c.table[c.p], c.c0) << c.p;
}

TEST(Elements, MeanAnglesAreLeftUnreduced) {
  ElementTables el;
  PlanetElements(1, el);
  EXPECT_GT(el.MeanLongitude[kElMercury], 400 * 360.0);
  EXPECT_GT(el.MeanAnomaly[kElMercury], 400 * 360.0);
  // A century of Saturn: 266.564377 + 1223.509884 + 0.0003245 - 0.0000058.
  EXPECT_NEAR(el.MeanLongitude[kElSaturn], 1490.0745797, 1e-9);
  PlanetElements(-1, el);
  EXPECT_LT(el.MeanLongitude[kElMercury], -400 * 360.0);
  EXPECT_LT(el.MeanAnomaly[kElVenus], 0);
}

TEST(Kepler, TenPassesSolveTheEquation) {
  struct Case {
    double e, m;
  } cases[] = {{0, 123.4}, {0.0093, 40}, {0.0484, -2000.5}, {0.2056, 30}, {0.2056, 149574.8}};
  for (const Case& c : cases) {
    ElementTables el;
    el.Eccentricity[kElMercury] = c.e;
    el.MeanAnomaly[kElMercury] = c.m;
    // Newton's method in radians, converged fully, for comparison.
    const double m = c.m * Pi / 180;
    double e = m;
    for (int i = 0; i < 50; ++i) e -= (e - c.e * std::sin(e) - m) / (1 - c.e * std::cos(e));
    // Ten fixed-point passes leave at most e^10 of the first error (Mercury: ~1e-7 rad).
    EXPECT_NEAR(SolveKepler(el, kElMercury), e * 180 / Pi, 2e-5) << c.e << " " << c.m;
  }
}

Chart MomentChart(double jd0, double ut) {
  Chart chart;
  chart.times.JD = jd0;
  chart.times.savedUtOver24 = ut / 24;
  chart.times.DaysSince1980 = static_cast<float>(jd0 + ut / 24 - 2444238.5);
  return chart;
}

TEST(Positions, PlutoNearItsKnownPlaces) {
  struct Case {
    double jd0, ut, pluto;
  } cases[] = {{2415019.5, 12, 77}, {2447951.5, 12, 228}};
  for (const Case& c : cases) {
    Chart chart = MomentChart(c.jd0, c.ut);
    ComputePositions(chart);
    EXPECT_NEAR(chart.tables.Positions[kPluto], c.pluto, 0.5);
    EXPECT_DOUBLE_EQ(chart.times.JD, c.jd0 + c.ut / 24);
    EXPECT_DOUBLE_EQ(chart.times.T, (c.jd0 + c.ut / 24 - kJd1900) / 36525);
  }
}

TEST(Positions, EveryBodyIsReducedExceptTheMoonsNutation) {
  // A year and a half of days: the Moon passes 0 degrees about twenty times.
  for (int day = 0; day < 550; ++day) {
    Chart chart = MomentChart(2447892.5 + day, 5.5);
    chart.tables.Positions[kAscendant] = 11;
    chart.tables.Positions[kMC] = 12;
    ComputePositions(chart);
    const double* p = chart.tables.Positions;
    for (int k = kSun; k <= kPluto; ++k) {
      if (k == kMoon) {
        EXPECT_GT(p[k], -0.006);
        EXPECT_LT(p[k], 360.006);
      } else {
        EXPECT_GE(p[k], 0) << k;
        EXPECT_LT(p[k], 360) << k;
      }
    }
    EXPECT_EQ(p[kAscendant], 11);  // the driver leaves the angles alone
    EXPECT_EQ(p[kMC], 12);
  }
}

TEST(Positions, SunValuesAreKeptAndTheMoonAdjustsTheMeanAnomaly) {
  Chart chart = MomentChart(2447951.5, 12);
  ComputePositions(chart);
  const SunResult s = SunPosition(2447952.0);
  EXPECT_EQ(chart.tables.Positions[kSun], s.Longitude);
  EXPECT_EQ(chart.times.sunTrue, s.TrueLongitude);
  EXPECT_EQ(chart.times.sunR, s.R);
  EXPECT_NE(chart.times.sunM, s.M);
  EXPECT_NEAR(chart.times.sunM, s.M, 0.001778);
}

// The Moon in steps, its sines taken in any pieces and order, gives MoonPosition's values
// and adjusted mean anomaly to the last bit.
TEST(Moon, SinesInPiecesGiveTheSameValues) {
  for (double T : {-9.0, -1.0, 0.0, 0.9016, 2.0}) {
    double wholeM = 123.4;
    const MoonResult whole = MoonPosition(T, T * T, T * T * T, wholeM, 281.5);
    MoonState state = MoonStart(T, T * T, T * T * T, 123.4, 281.5);
    for (int group = kMoonSineGroups - 1; group >= 0; group -= 3) {
      const int first = group >= 2 ? group - 2 : 0;
      MoonSines(state, first, group - first + 1);
    }
    const MoonResult pieces = MoonFinish(state);
    EXPECT_EQ(pieces.Longitude, whole.Longitude) << T;
    EXPECT_EQ(pieces.DeltaPsi, whole.DeltaPsi) << T;
    EXPECT_EQ(state.M, wholeM) << T;
  }
}

// SunPosition is SunMeanElements, ten Kepler passes, then SunFromAnomaly; the positions
// driver runs the passes beside the planets'.
TEST(Sun, HalvesGiveTheSameValues) {
  for (double jd : {kJd1900 - 300000, kJd1900, 2447952.0, 2488070.0}) {
    const SunResult whole = SunPosition(jd);
    const SunElements elements = SunMeanElements(jd);
    double e = elements.M;
    for (int pass = 0; pass < 10; ++pass) e = elements.keplerFactor * SinDeg(e) + elements.M;
    const SunResult halves = SunFromAnomaly(elements, e);
    EXPECT_NEAR(halves.Longitude, whole.Longitude, 1e-12) << jd;
    EXPECT_NEAR(halves.R, whole.R, 1e-15) << jd;
    EXPECT_EQ(halves.M, whole.M) << jd;
    EXPECT_EQ(halves.L, whole.L) << jd;
    // The last half in two parts, the true anomaly given: the driver takes it from a lane
    // of its planets' stages. Here it is formed with the library's functions, so it agrees
    // to rounding only.
    const double er = e / 180 * Pi;
    const double v = Reduce360(
        2 * std::atan(std::sqrt((1 + elements.e) / (1 - elements.e)) * std::tan(er / 2)) * 180 /
        Pi);
    const SunResult parts = SunFromTrueAnomaly(elements, SunPeriodicTerms(elements, e), v);
    EXPECT_NEAR(parts.Longitude, whole.Longitude, 1e-11) << jd;
    EXPECT_NEAR(parts.TrueLongitude, whole.TrueLongitude, 1e-11) << jd;
    EXPECT_EQ(parts.R, whole.R) << jd;
    EXPECT_EQ(parts.M, whole.M) << jd;
  }
}

}  // namespace
}  // namespace zd
