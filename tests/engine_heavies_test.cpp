#include "engine/heavies.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/angles.h"
#include "engine/elements.h"

namespace zd {
namespace {

double s(double deg) { return std::sin(deg * Pi / 180); }
double c(double deg) { return std::cos(deg * Pi / 180); }

ElementTables OuterEccentricities() {
  ElementTables el;
  for (double& e : el.Eccentricity) e = 1e6;  // entries no routine should read
  el.Eccentricity[kElUranus] = 0.0463444;
  el.Eccentricity[kElNeptune] = 0.00899704;
  return el;
}

TEST(Pluto, LongitudeNearKnownDates) {
  struct Case {
    const char* when;
    float daysSince1980;
    double expected;
  } cases[] = {
      // 1990 March 1, 12h UT: JD 2447952.0 - 2444238.5.
      {"1990-03-01 12h", 3713.5f, 228},
      // JD 2415020.0, T = 0.
      {"1899-12-31 12h", -29218.5f, 77},
  };
  for (const Case& k : cases) {
    const double lon = PlutoPosition(k.daysSince1980);
    EXPECT_NEAR(lon, k.expected, 0.5) << k.when;
    EXPECT_GE(lon, 0) << k.when;
    EXPECT_LT(lon, 360) << k.when;
  }
}

// Pluto moves at most about 0.04 degrees a day as seen from the Earth, so a day count
// rounded to single precision far from 1980 (steps of about 0.002 days) does not show.
TEST(Pluto, SinglePrecisionDayCountDoesNotShow) {
  const float d = -29218.5f;
  const float next = std::nextafter(d, 0.0f);
  EXPECT_NEAR(PlutoPosition(next), PlutoPosition(d), 1e-3);
  EXPECT_GT(std::fabs(PlutoPosition(d + 1) - PlutoPosition(d)), 1e-4);
  EXPECT_LT(std::fabs(PlutoPosition(d + 1) - PlutoPosition(d)), 0.05);
}

// At T = 0 the shared angle H = 2 G - S is negative; the series take it unreduced.
TEST(UranusNeptune, CorrectionsAtEpoch) {
  const double u = 0.1;
  const double P = 237.47555, Q = 265.9165, S = 243.51721, G = 83.76922;
  const double H = 2 * G - S;
  ASSERT_LT(H, 0);
  const double W = 2 * P - 6 * Q + 3 * S;

  const PlanetCorrections uranus = UranusPerturbations(0, OuterEccentricities());
  EXPECT_NEAR(uranus.meanLongitude,
              (0.864319 - 0.001583 * u) * s(H) + (0.082222 - 0.006833 * u) * c(H) +
                  0.036017 * s(2 * H) - 0.003019 * c(2 * H) + 0.008122 * s(W),
              1e-12);
  EXPECT_NEAR(uranus.semiMajorAxis, 0.003825 * c(H), 1e-15);
  EXPECT_NEAR(uranus.eccentricity,
              (0.0000163 * u - 0.0003349) * s(H) + 0.0020981 * c(H) + 0.0001311 * c(2 * H),
              1e-15);

  const PlanetCorrections neptune = NeptunePerturbations(0, OuterEccentricities());
  EXPECT_NEAR(neptune.meanLongitude,
              (0.001089 * u - 0.589833) * s(H) + (0.004658 * u - 0.056094) * c(H) -
                  0.024286 * s(2 * H),
              1e-12);
  const double zeta = G - P, eta = G - Q, theta = G - S;
  EXPECT_NEAR(neptune.radius,
              0.004992 * c(zeta) + 0.040596 + 0.002744 * c(eta) + 0.002044 * c(theta) +
                  0.001051 * c(2 * theta),
              1e-15);
  // Neptune has no element corrections beyond ΔL and ΔM, and no latitude term.
  EXPECT_EQ(neptune.eccentricity, 0);
  EXPECT_EQ(neptune.semiMajorAxis, 0);
  EXPECT_EQ(neptune.latitude, 0);
}

// ΔM = ΔL - B / e with the planet's own eccentricity entry.
TEST(UranusNeptune, MeanAnomalyUsesTheOwnEccentricity) {
  for (double T : {-1.0, 0.0, 0.9}) {
    const ElementTables a = OuterEccentricities();
    ElementTables b = a;
    b.Eccentricity[kElUranus] *= 2;
    b.Eccentricity[kElNeptune] *= 2;
    using Routine = PlanetCorrections (*)(double, const ElementTables&);
    for (Routine routine : {&UranusPerturbations, &NeptunePerturbations}) {
      const PlanetCorrections ca = routine(T, a);
      const PlanetCorrections cb = routine(T, b);
      EXPECT_NEAR(ca.meanLongitude - ca.meanAnomaly, 2 * (cb.meanLongitude - cb.meanAnomaly),
                  1e-12);
      EXPECT_NE(ca.meanLongitude, ca.meanAnomaly);
      EXPECT_DOUBLE_EQ(ca.longitude, cb.longitude);
    }
  }
}

}  // namespace
}  // namespace zd
