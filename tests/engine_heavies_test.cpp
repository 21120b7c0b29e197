#include <gtest/gtest.h>

#include <cmath>

#include "engine/angles.h"
#include "engine/elements.h"
#include "engine/heavies.h"
#include "tests/engine_forms.h"

namespace zd {
namespace {

double s(double deg) {
  return std::sin(deg * Pi / 180);
}
double c(double deg) {
  return std::cos(deg * Pi / 180);
}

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

// Every Uranus and Neptune correction written out from its formula, for dates before
// 1850 and after 1900. At T = 0 the shared angle H = 2 G - S is negative; the series take
// it, and every other argument, unreduced.
TEST(UranusNeptune, CorrectionsFollowTheirFormulas) {
  ASSERT_LT(2 * 83.76922 - 243.51721, 0);
  for (double T : {-1.0, 0.0, 0.9}) {
    SCOPED_TRACE(T);
    const double u = T / 5 + 0.1;
    const double P = 3034.9061 * T + 237.47555, Q = 1222.1139 * T + 265.9165;
    const double S = 428.4677 * T + 243.51721, G = 218.4901 * T + 83.76922;
    const double H = 2 * G - S;
    const double W = 2 * P - 6 * Q + 3 * S;
    const ElementTables el = OuterEccentricities();

    {
      const double zeta = S - P, eta = S - Q, theta = G - S;
      const PlanetCorrections got = UranusPerturbations(T, el);
      const double dL = (0.864319 - 0.001583 * u) * s(H) + (0.082222 - 0.006833 * u) * c(H) +
                        0.036017 * s(2 * H) - 0.003019 * c(2 * H) + 0.008122 * s(W);
      const double B = 0.120303 * s(H) + (0.019472 - 0.000947 * u) * c(H) + 0.006197 * s(2 * H);
      EXPECT_NEAR(got.meanLongitude, dL, 1e-12);
      EXPECT_NEAR(got.meanAnomaly, dL - B / 0.0463444, 1e-12);
      EXPECT_NEAR(got.longitude,
                  (0.010122 - 0.000988 * u) * s(S + eta) +
                      (0.002031 * u - 0.00191 * u * u - 0.038581) * c(S + eta) +
                      (0.034964 - 0.001038 * u + 0.000868 * u * u) * c(2 * S + eta) +
                      0.005594 * s(3 * theta + S) - 0.014808 * s(zeta) - 0.005794 * s(eta) +
                      0.002347 * c(eta) + 0.009872 * s(theta) + 0.008803 * s(2 * theta) -
                      0.004308 * s(3 * theta),
                  1e-12);
      EXPECT_NEAR(got.eccentricity,
                  (0.0000163 * u - 0.0003349) * s(H) + 0.0020981 * c(H) + 0.0001311 * c(2 * H),
                  1e-15);
      EXPECT_NEAR(got.semiMajorAxis, 0.003825 * c(H), 1e-15);
      EXPECT_NEAR(got.latitude,
                  (0.000458 * s(eta) - 0.000642 * c(eta) - 0.000517 * c(4 * theta)) * s(S) -
                      (0.000347 * s(eta) + 0.000853 * c(eta) + 0.000517 * s(4 * eta)) * c(S) +
                      0.000403 * (c(2 * theta) * s(2 * S) + s(2 * theta) * c(2 * S)),
                  1e-15);
      EXPECT_NEAR(got.radius,
                  (0.005795 * c(S) - 0.001165 * s(S) + 0.001388 * c(2 * S)) * s(eta) + 0.025948 +
                      0.004985 * c(zeta) +
                      (0.001351 * c(S) + 0.005702 * s(S) + 0.001388 * s(2 * S)) * c(eta) -
                      0.00123 * c(S) + 0.000904 * c(2 * theta) + 0.003354 * c(eta) +
                      0.000894 * (c(theta) - c(3 * theta)),
                  1e-14);
    }
    {
      const double zeta = G - P, eta = G - Q, theta = G - S;
      const PlanetCorrections got = NeptunePerturbations(T, el);
      const double dL =
          (0.001089 * u - 0.589833) * s(H) + (0.004658 * u - 0.056094) * c(H) - 0.024286 * s(2 * H);
      const double B = 0.024039 * s(H) - 0.025303 * c(H) + 0.006206 * s(2 * H) -
                       0.005992 * c(2 * H) * s(G) - 0.002833 * s(2 * theta) * c(G);
      EXPECT_NEAR(got.meanLongitude, dL, 1e-12);
      EXPECT_NEAR(got.meanAnomaly, dL - B / 0.00899704, 1e-11);
      EXPECT_NEAR(got.longitude,
                  0.009556 * s(zeta) - 0.005178 * s(eta) + 0.0002572 * s(2 * theta) -
                      0.002972 * c(2 * theta) * s(G) - 0.002833 * s(2 * theta) * c(G),
                  1e-14);
      EXPECT_NEAR(got.radius,
                  0.004992 * c(zeta) + 0.040596 + 0.002744 * c(eta) + 0.002044 * c(theta) +
                      0.001051 * c(2 * theta),
                  1e-15);
      // Neptune has no eccentricity, axis or latitude correction.
      EXPECT_EQ(got.eccentricity, 0);
      EXPECT_EQ(got.semiMajorAxis, 0);
      EXPECT_EQ(got.latitude, 0);
    }
  }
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

// Pluto in steps, as the positions driver runs it beside other work: passes beyond the
// ones its two iterations need change nothing, so any number of them before the rest
// gives PlutoPosition's longitude to the last bit.
TEST(Pluto, ExtraPassesLeaveTheLongitude) {
  for (float days : {-40000.0f, -3652.5f, 0.0f, 3713.5f, 36525.0f}) {
    const double whole = PlutoPosition(days);
    for (int passes : {1, 4, 13, 40}) {
      PlutoState state = PlutoStart(days);
      for (int i = 0; i < passes; ++i) PlutoPass(state);
      PlutoOrbits(state);
      PlutoProjection(state);
      EXPECT_EQ(PlutoLongitude(state), whole) << days << " after " << passes << " passes";
    }
  }
}

// PlutoTwoPasses is two PlutoPass calls: the same state after every pair, through the
// Earth's passes, Pluto's own and the ones past the end of both iterations.
TEST(Pluto, TwoPassesInOneCallAreTwoPasses) {
  for (float days : {-40000.0f, -3652.5f, 0.0f, 3713.5f, 36525.0f}) {
    PlutoState pairs = PlutoStart(days), singles = pairs;
    for (int pair = 0; pair < 14; ++pair) {
      PlutoTwoPasses(pairs);
      PlutoPass(singles);
      PlutoPass(singles);
      SCOPED_TRACE(testing::Message() << days << " pair " << pair);
      EXPECT_EQ(pairs.plutoAnomaly, singles.plutoAnomaly);
      EXPECT_EQ(pairs.plutoPasses, singles.plutoPasses);
      EXPECT_EQ(pairs.plutoDone, singles.plutoDone);
      EXPECT_EQ(pairs.earthAnomaly, singles.earthAnomaly);
      EXPECT_EQ(pairs.earthPasses, singles.earthPasses);
      EXPECT_EQ(pairs.earthDone, singles.earthDone);
    }
    EXPECT_TRUE(pairs.plutoDone && pairs.earthDone) << days;
  }
}

}  // namespace
}  // namespace zd
