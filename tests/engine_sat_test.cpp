#include <gtest/gtest.h>

#include <cmath>

#include "engine/angles.h"
#include "engine/elements.h"
#include "engine/positions.h"
#include "engine/sat.h"
#include "tests/engine_forms.h"

namespace zd {
namespace {

double s(double deg) {
  return std::sin(deg * Pi / 180);
}
double c(double deg) {
  return std::cos(deg * Pi / 180);
}

// Element tables holding only the eccentricities of Jupiter and Saturn at T = 0; every
// other entry is left at a value no routine should read.
ElementTables EccentricitiesAtEpoch() {
  ElementTables el;
  for (double& e : el.Eccentricity) e = 1e6;
  el.Eccentricity[kElJupiter] = 0.04833475;
  el.Eccentricity[kElSaturn] = 0.05589232;
  return el;
}

TEST(JupiterSaturnArguments, FollowTheirFormulasUnreduced) {
  struct Case {
    double T;
    int index;
    double expected;
  } cases[] = {
      {0, 1, 0.1},
      {0, 2, 237.47555},
      {0, 3, 265.9165},
      {0, 4, 243.51721},
      {0, 5, 5 * 265.9165 - 2 * 237.47555},                  // 854.6314
      {0, 6, 2 * 237.47555 - 6 * 265.9165 + 3 * 243.51721},  // -389.99627
      {0, 7, 265.9165 - 237.47555},                          // 28.44095
      {0, 8, 243.51721 - 265.9165},                          // -22.39929
      {0, 9, 2 * 28.44095},
      {0, 10, 3 * 28.44095},
      {0, 11, 2 * 265.9165},
      {-1, 1, -0.1},                   // before 1850 x1 is negative
      {-1, 2, 237.47555 - 3034.9061},  // below -2700, not reduced
      {-1, 3, 265.9165 - 1222.1139},
      {1, 4, 243.51721 + 428.4677},
  };
  for (const Case& k : cases) {
    const PerturbationArgs args = PerturbationArguments(k.T);
    EXPECT_NEAR(args.x[k.index], k.expected, 1e-9) << "T " << k.T << " x" << k.index;
  }
  const PerturbationArgs epoch = PerturbationArguments(0);
  EXPECT_LT(epoch.x[6], 0);
  EXPECT_LT(epoch.x[8], 0);
}

TEST(JupiterSaturnSeries, CorrectionsAtEpoch) {
  const ElementTables el = EccentricitiesAtEpoch();
  const PlanetCorrections jupiter = JupiterPerturbations(0, el);
  EXPECT_NEAR(jupiter.meanLongitude, 0.29, 0.005);

  // With the published rows of the Saturn series (S1 row 15 cos x3 sin x7, S2 row 17
  // cos x11 cos x9) Saturn's ΔL is about -0.763 and ΔM about -2.363; the copied factors
  // gave -0.80 and -2.25.
  const PerturbationArgs args = PerturbationArguments(0);
  const double saturnL = SaturnMeanLongitude(args);
  EXPECT_NEAR(saturnL, -0.763, 0.0005);
  EXPECT_NEAR(SaturnPerihelionTerms(saturnL, args, el), -2.363, 0.0005);
}

// ΔM = ΔL - B / e: scaling e changes only the B / e part, and only the planet's own
// eccentricity entry is read.
TEST(JupiterSaturnSeries, MeanAnomalyUsesTheOwnEccentricity) {
  for (double T : {-1.0, 0.0, 0.9}) {
    ElementTables a = EccentricitiesAtEpoch();
    ElementTables b = a;
    b.Eccentricity[kElJupiter] *= 2;
    b.Eccentricity[kElSaturn] *= 2;
    const PlanetCorrections ja = JupiterPerturbations(T, a);
    const PlanetCorrections jb = JupiterPerturbations(T, b);
    EXPECT_NEAR(ja.meanLongitude - ja.meanAnomaly, 2 * (jb.meanLongitude - jb.meanAnomaly), 1e-12);
    EXPECT_DOUBLE_EQ(ja.eccentricity, jb.eccentricity);
    const PerturbationArgs args = PerturbationArguments(T);
    const double l = SaturnMeanLongitude(args);
    EXPECT_NEAR(l - SaturnPerihelionTerms(l, args, a), 2 * (l - SaturnPerihelionTerms(l, args, b)),
                1e-12);
  }
}

// The eccentricity series written out term by term, as an independent evaluation of the
// table-driven sums, for dates with negative and positive arguments.
TEST(JupiterSaturnSeries, EccentricitySeriesTermByTerm) {
  for (double T : {-1.0, 0.0, 0.9}) {
    const double x1 = T / 5 + 0.1;
    const double x3 = 265.9165 + 1222.1139 * T;
    const double x2 = 237.47555 + 3034.9061 * T;
    const double x4 = 243.51721 + 428.4677 * T;
    const double x5 = 5 * x3 - 2 * x2;
    const double x7 = x3 - x2;
    const double x8 = x4 - x3;
    const double x9 = 2 * x7, x10 = 3 * x7, x11 = 2 * x3;

    const double jupiter = 0 + (0.0001289 - 0.0000058 * x1) * c(x5) + -0.0000204 * s(x3) +
                           (0.0003606 + 0.000013 * x1 - 0.0000043 * x1 * x1) * s(x5) +
                           -0.000111 * s(x3) * s(2 * x7) + -0.0000224 * s(x3) * s(3 * x7) +
                           -0.0006764 * s(x3) * s(x7);
    // Rows 10 and 11 carry the published c0 values.
    const double saturn =
        0 + (-0.0007927 + 0.0002548 * x1 + 0.0000091 * x1 * x1) * s(x5) +
        (0.0013381 + 0.0001226 * x1 - 0.0000253 * x1 * x1) * c(x5) +
        (0.0000248 - 0.0000121 * x1) * s(2 * x5) + (-0.0000305 - 0.0000091 * x1) * c(2 * x5) +
        0.0000412 * s(x9) + 0.0012415 * s(x3) + (0.000039 - 0.0000617 * x1) * s(x3) * s(x7) +
        (0.0000165 - 0.0000204 * x1) * s(x3) * s(x9) + 0.0026599 * s(x3) * c(x7) +
        -0.0004687 * s(x3) * c(x9) + -0.000187 * s(x3) * c(x10) + -0.0000821 * s(x3) * c(4 * x7) +
        -0.0000377 * s(x3) * c(5 * x7) + 0.0000497 * s(x3) * c(2 * x8) +
        (0.0000163 - 0.0000611 * x1) * c(x3) + -0.0012696 * c(x3) * s(x7) +
        -0.00042 * c(x3) * s(x9) + -0.0001503 * c(x3) * s(x10) + -0.0000619 * c(x3) * s(4 * x7) +
        -0.0000268 * c(x3) * s(5 * x7) + (-0.0000282 - 0.0001306 * x1) * c(x3) * c(x7) +
        (-0.0000086 + 0.000023 * x1) * c(x3) * c(x9) + 0.0000461 * c(x3) * s(2 * x8) +
        -0.000035 * s(x11) + (0.0002211 - 0.0000286 * x1) * s(x11) * s(x7) +
        -0.0002208 * s(x11) * s(x9) + -0.0000568 * s(x11) * s(x10) +
        -0.0000346 * s(x11) * s(4 * x7) + (-0.000278 - 0.0000222 * x1) * s(x11) * c(x7) +
        (0.0002022 + 0.0000263 * x1) * s(x11) * c(x9) + 0.0000248 * s(x11) * c(x10) +
        0.0000242 * s(x11) * s(3 * x8) + 0.0000467 * s(x11) * c(3 * x8) + -0.000049 * c(x11) +
        (-0.0002842 - 0.0000297 * x1) * c(x11) * s(x7) +
        (0.0000128 + 0.0000226 * x1) * c(x11) * s(2 * x7) + 0.0000224 * c(x11) * s(x10) +
        (-0.0001594 + 0.0000282 * x1) * c(x11) * c(x7) +
        (0.0002162 - 0.0000207 * x1) * c(x11) * c(x9) + 0.0000561 * c(x11) * c(x10) +
        0.0000343 * c(x11) * c(4 * x7) + 0.0000469 * c(x11) * s(3 * x8) +
        -0.0000242 * c(x11) * c(3 * x8) + -0.0000205 * s(3 * x3) * s(x7) +
        0.0000262 * s(3 * x3) * s(x10) + 0.0000208 * c(3 * x3) * c(x7) +
        -0.0000271 * c(3 * x3) * c(3 * x7) + -0.0000382 * s(4 * x3) * c(3 * x7) +
        -0.0000376 * c(4 * x3) * s(3 * x7);

    EXPECT_NEAR(JupiterPerturbations(T, EccentricitiesAtEpoch()).eccentricity, jupiter, 1e-13) << T;
    EXPECT_NEAR(SaturnEccentricity(PerturbationArguments(T)), saturn, 1e-13) << T;
  }
}

// The seven series summed side by side give the values of the separate routines: to the
// last bit where the engine's code is plain, as the test's own sums are; where it fuses
// multiply-adds, to within their roundings (each correction is below 2 degrees, a sum of
// a few dozen terms whose products are rounded once instead of twice).
TEST(JupiterSaturnSeries, SideBySideSumsGiveTheSameValues) {
  const double tolerance = EngineFusesMultiplyAdds() ? 2e-15 : 0;
  for (double T : {-9.0, -1.0, 0.0, 0.9016, 2.0}) {
    const ElementTables el = EccentricitiesAtEpoch();
    const PerturbationArgs args = PerturbationArguments(T);
    const JupiterSaturn both = JupiterSaturnCorrections(args, el);
    const PlanetCorrections jupiter = JupiterPerturbations(T, el);
    EXPECT_NEAR(both.jupiter.meanLongitude, jupiter.meanLongitude, tolerance) << T;
    EXPECT_NEAR(both.jupiter.meanAnomaly, jupiter.meanAnomaly, tolerance) << T;
    EXPECT_NEAR(both.jupiter.eccentricity, jupiter.eccentricity, tolerance) << T;
    const double saturnL = SaturnMeanLongitude(args);
    EXPECT_NEAR(both.saturnDeltaL, saturnL, tolerance) << T;
    EXPECT_NEAR(both.saturnDeltaM, SaturnPerihelionTerms(saturnL, args, el), tolerance) << T;
    EXPECT_NEAR(both.saturnDeltaE, SaturnEccentricity(args), tolerance) << T;
    EXPECT_NEAR(both.saturnDeltaA, SaturnSemiMajorAxis(args), tolerance) << T;
  }
}

}  // namespace
}  // namespace zd
