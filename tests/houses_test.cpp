#include "engine/houses.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/angles.h"

namespace zd {
namespace {

constexpr double kDeg = 3.14159265358979323846 / 180;

// Difference a - b folded into (-180, 180].
double Diff(double a, double b) {
  double d = std::fmod(a - b, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

// Arc from a forward (increasing longitude) to b, in [0, 360).
double Forward(double a, double b) {
  double d = std::fmod(b - a, 360.0);
  return d < 0 ? d + 360 : d;
}

// T of a chart moment from the Julian day of 0h UT and the UT hours.
double CenturiesOfMoment(double jd0, double ut) { return (jd0 + ut / 24 - 2415020) / 36525; }

// 1990 March 1, 12:00 UT (JD of 0h 2447951.5) at 51N30 000W10.
HouseInput London1990() {
  HouseInput in;
  in.T = CenturiesOfMoment(2447951.5, 12);
  in.ut = 12;
  in.longitude = 10.0 / 60;
  in.ewLetter = 'W';
  in.latitude = 51.5;
  in.nsLetter = 'N';
  return in;
}

// The ascendant and midheaven from a modern sidereal time (mean sidereal time of the
// 1982 IAU expression) and obliquity, with the usual closed forms.
TEST(Houses, AnglesAgreeWithAnIndependentCalculation) {
  const HouseInput in = London1990();
  const double jd0 = 2447951.5, ut = 12;
  const double tu = (jd0 - 2451545.0) / 36525;
  const double gmst0 =
      (24110.54841 + 8640184.812866 * tu + 0.093104 * tu * tu - 6.2e-6 * tu * tu * tu) / 3600;
  const double lst = gmst0 + 1.00273790935 * ut - (10.0 / 60) / 15;  // hours, west
  const double ramc = std::fmod(15 * lst, 360.0) * kDeg;
  const double t2000 = (jd0 + ut / 24 - 2451545.0) / 36525;
  const double eps = (23.439291 - 0.0130042 * t2000) * kDeg;
  const double lat = 51.5 * kDeg;
  const double asc =
      std::atan2(std::cos(ramc), -(std::sin(ramc) * std::cos(eps) + std::tan(lat) * std::sin(eps)));
  const double mc = std::atan2(std::sin(ramc), std::cos(ramc) * std::cos(eps));

  const HouseAngles angles = ComputeHouseAngles(in);
  EXPECT_NEAR(Diff(angles.ascendant, asc / kDeg), 0, 0.002);
  EXPECT_NEAR(Diff(angles.midheaven, mc / kDeg), 0, 0.002);
  EXPECT_NEAR(Diff(angles.ramc, ramc / kDeg), 0, 0.001);

  const HouseSystems h = ComputeHouseSystems(in, angles.ascendant, angles.midheaven);
  EXPECT_NEAR(Diff(h.cusp[kRegiomontanus][1], asc / kDeg), 0, 0.002);
  EXPECT_NEAR(Diff(h.cusp[kRegiomontanus][1], angles.ascendant), 0, 1e-6);
  EXPECT_NEAR(Diff(h.cusp[kRegiomontanus][10], angles.midheaven), 0, 1e-6);
}

// The house formulas written out plainly, one system after another, as a reference for
// the optimised calculation: quadrant arc tangent Q(n, d) = atan(n / d), plus Pi if
// negative, plus Pi again if n < 0; arc cosine from atan(sqrt(1 - x^2) / x).
struct Reference {
  double asc, mc;
  double cusp[kHouseSystems][13];
  bool placidusValid[13];
};

double RefQ(double n, double d) {
  double c = std::atan(n / d);
  if (c < 0) c += Pi;
  if (n < 0) c += Pi;
  return c;
}

double RefArcCos(double x) {
  if (x == 0) return Pi / 2;
  double a = ArcCosSigned(x);
  if (a < 0) a += Pi;
  return a;
}

Reference ReferenceHouses(const HouseInput& in) {
  Reference out{};
  const double L = in.ewLetter == 'E' ? -in.longitude : in.longitude;
  const double phi = RadFromDeg(in.nsLetter == 'S' ? -in.latitude : in.latitude);
  const double T = in.T;
  const double ramc =
      Remainder360(15 * (6.6460656 + 2400.0513 * T + 0.0000258 * T * T + in.ut) - L);
  const double eps = RadFromDeg(23.452294 - 0.0130125 * T);
  const double ce = std::cos(eps), se = std::sin(eps), tp = std::tan(phi);
  const double R = RadFromDeg(ramc);
  const double A = Remainder360(DegFromRad(RefQ(std::cos(R), -std::sin(R) * ce - tp * se)));
  double m = std::atan(std::tan(R) / ce);
  if (m < 0) m += Pi;
  if (Reduce360(ramc) > 180) m += Pi;
  const double M = Remainder360(DegFromRad(m));
  out.asc = A;
  out.mc = M;

  for (int k = 1; k <= 12; ++k) {
    const double H = RadFromDeg(30 * k + 60);
    out.cusp[kRegiomontanus][k] = Remainder360(
        DegFromRad(RefQ(std::sin(R + H), std::cos(R + H) * ce - std::sin(H) * tp * se)));
    out.cusp[kMorinus][k] = Remainder360(DegFromRad(RefQ(std::sin(R + H) * ce, std::cos(R + H))));
    const double a = RadFromDeg(30 * k + 60.000001);
    double c = std::atan(std::tan(a) * std::cos(phi));
    if (c < 0) c += Pi;
    if (std::sin(a) < 0) c += Pi;
    out.cusp[kCampanus][k] = Remainder360(
        DegFromRad(RefQ(std::sin(R + c), std::cos(R + c) * ce - std::sin(c) * tp * se)));
  }

  double* p = out.cusp[kPlacidus];
  p[4] = Remainder360(M + 180);
  p[1] = Remainder360(A);
  for (int k = 1; k <= 12; ++k) out.placidusValid[k] = true;
  auto semiArc = [&](double s, double f, bool above, int k) {
    double H = R + RadFromDeg(s);
    for (int pass = 0; pass < 10; ++pass) {
      double x = std::sin(H) * std::tan(eps) * tp;
      if (above) x = -x;
      if (std::fabs(x) > 1) {
        out.placidusValid[k] = out.placidusValid[k + 6] = false;
        return 0.0;
      }
      const double h = RefArcCos(x);
      H = above ? R + h / f : R + Pi - h / f;
    }
    double l = std::atan(std::tan(H) / ce);
    if (l < 0) l += Pi;
    if (std::sin(H) < 0) l += Pi;
    return DegFromRad(l);
  };
  p[5] = Remainder360(semiArc(30, 3, true, 5) + 180);
  p[6] = Remainder360(semiArc(60, 1.5, true, 6) + 180);
  p[2] = semiArc(120, 1.5, false, 2);
  p[3] = semiArc(150, 3, false, 3);
  for (int k = 1; k <= 12; ++k) p[k] = Remainder360(p[k]);
  for (int k = 7; k <= 12; ++k) p[k] = Remainder360(p[k - 6] + 180);

  double* q = out.cusp[kPorphyry];
  double d = A - M;
  if (d < 0) d += 360;
  for (int j = 1; j <= 2; ++j) q[4 + j] = Remainder360(M + 180 + j * d / 3);
  double e = Remainder360(M + 180) - A;
  if (e < 0) e += 360;
  q[1] = A;
  for (int j = 1; j <= 3; ++j) q[1 + j] = Remainder360(A + j * e / 3);
  for (int k = 7; k <= 12; ++k) q[k] = Remainder360(q[k - 6] + 180);

  const double b = Remainder360(A - 30);
  for (int k = 1; k <= 12; ++k) out.cusp[kEqual][k] = Remainder360(30 * k + b);
  return out;
}

TEST(Houses, AgreeWithThePlainFormulas) {
  const double times[] = {-5, -1.5, -0.3, 0, 0.5, 0.9, 1.1};
  const double uts[] = {0, 5.5, 12, 19.75};
  const struct { double lon; char ew; } lons[] = {
      {0, 'W'}, {10.0 / 60, 'W'}, {74, 'W'}, {151.2, 'E'}, {30.5, 'E'}};
  const struct { double lat; char ns; } lats[] = {
      {0, 'N'}, {12.5, 'S'}, {33.87, 'S'}, {51.5, 'N'}, {60, 'N'}, {65, 'S'}};
  for (double T : times) {
    for (double ut : uts) {
      for (const auto& lo : lons) {
        for (const auto& la : lats) {
          const HouseInput in = {T, ut, lo.lon, lo.ew, la.lat, la.ns};
          const Reference ref = ReferenceHouses(in);
          const HouseAngles angles = ComputeHouseAngles(in);
          ASSERT_NEAR(Diff(angles.ascendant, ref.asc), 0, 1e-9);
          ASSERT_NEAR(Diff(angles.midheaven, ref.mc), 0, 1e-9);
          const HouseSystems h = ComputeHouseSystems(in, angles.ascendant, angles.midheaven);
          for (int sys = 0; sys < kHouseSystems; ++sys) {
            for (int k = 1; k <= 12; ++k) {
              ASSERT_EQ(h.placidusValid[k], ref.placidusValid[k]);
              if (sys == kPlacidus && !ref.placidusValid[k]) continue;
              ASSERT_NEAR(Diff(h.cusp[sys][k], ref.cusp[sys][k]), 0, 1e-9)
                  << "system " << sys << " cusp " << k << " T " << T << " UT " << ut
                  << " lon " << lo.lon << lo.ew << " lat " << la.lat << la.ns;
            }
          }
        }
      }
    }
  }
}

struct ChartCase {
  const char* name;
  HouseInput in;
};

// Charts on both sides of the equator and of Greenwich, before 1900, on the equator.
const ChartCase kCharts[] = {
    {"London 1990", London1990()},
    {"T 0.9 noon 51N30 000W00", {0.9, 12.0, 0, 'W', 51.5, 'N'}},
    {"before 1900, east", {-1.5, 3.25, 30.5, 'E', 40.25, 'N'}},
    {"south, east", {0.95, 20.5, 151.2, 'E', 33.87, 'S'}},
    {"equator", {0.5, 7.0, 47.0, 'W', 0, 'N'}},
    {"60 south, west", {0.3, 1.0, 68.3, 'W', 60.0, 'S'}},
};

TEST(Houses, SystemsAgreeWithTheAngles) {
  for (const ChartCase& k : kCharts) {
    SCOPED_TRACE(k.name);
    const HouseAngles angles = ComputeHouseAngles(k.in);
    const double asc = angles.ascendant, mc = angles.midheaven;
    const HouseSystems h = ComputeHouseSystems(k.in, asc, mc);

    EXPECT_NEAR(Diff(h.cusp[kRegiomontanus][1], asc), 0, 1e-6);
    EXPECT_NEAR(Diff(h.cusp[kRegiomontanus][10], mc), 0, 1e-6);
    EXPECT_NEAR(Diff(h.cusp[kCampanus][1], asc), 0, 1e-5);
    EXPECT_NEAR(Diff(h.cusp[kCampanus][10], mc), 0, 1e-5);
    EXPECT_DOUBLE_EQ(h.cusp[kPlacidus][1], asc);
    EXPECT_NEAR(Diff(h.cusp[kPlacidus][10], mc), 0, 1e-9);

    // Equal: thirty degrees apart from the ascendant.
    for (int i = 1; i <= 12; ++i) {
      EXPECT_NEAR(Diff(h.cusp[kEqual][i], asc + 30 * (i - 1)), 0, 1e-9) << "Equal " << i;
    }

    // Porphyry: cusps 2 and 3 trisect the arc from the ascendant to the lower meridian,
    // cusps 11 and 12 the arc from the midheaven to the ascendant.
    const double* p = h.cusp[kPorphyry];
    const double ic = std::fmod(mc + 180, 360.0);
    const double lower = Forward(asc, ic) / 3, upper = Forward(mc, asc) / 3;
    EXPECT_NEAR(Forward(asc, p[2]), lower, 1e-9);
    EXPECT_NEAR(Forward(p[2], p[3]), lower, 1e-9);
    EXPECT_NEAR(Forward(p[3], p[4]), lower, 1e-9);
    EXPECT_NEAR(Forward(mc, p[11]), upper, 1e-9);
    EXPECT_NEAR(Forward(p[11], p[12]), upper, 1e-9);
    EXPECT_NEAR(Forward(p[12], asc), upper, 1e-9);

    // The midheaven lies in the half circle of the RAMC, within 90 degrees of it.
    EXPECT_LT(std::fabs(Diff(mc, angles.ramc)), 90);

    EXPECT_GE(asc, 0);
    EXPECT_LT(asc, 360);
    EXPECT_GE(mc, 0);
    EXPECT_LT(mc, 360);
    for (int sys = 0; sys < kHouseSystems; ++sys) {
      for (int i = 1; i <= 12; ++i) {
        EXPECT_TRUE(h.placidusValid[i]);
        EXPECT_GE(h.cusp[sys][i], 0) << sys << " " << i;
        EXPECT_LT(h.cusp[sys][i], 360) << sys << " " << i;
        if (i > 6) {
          EXPECT_NEAR(Diff(h.cusp[sys][i], h.cusp[sys][i - 6] + 180), 0, 1e-6) << sys << " " << i;
        }
      }
      // Cusps run forward around the circle: the twelve forward steps make one turn.
      double turn = 0;
      for (int i = 1; i <= 12; ++i) turn += Forward(h.cusp[sys][i], h.cusp[sys][i % 12 + 1]);
      EXPECT_NEAR(turn, 360, 1e-6) << sys;
    }
  }
}

// On the equator the Placidus semi-arcs are all 90 degrees (arc cosine of 0), and its
// cusps fall where Regiomontanus puts them: longitudes of right ascension RAMC + 30 k.
TEST(Houses, PlacidusOnTheEquatorMatchesRegiomontanus) {
  const HouseInput in = {0.5, 7.0, 47.0, 'W', 0, 'N'};
  const HouseSystems h = ComputeHouseSystems(in);
  for (int i = 1; i <= 12; ++i) {
    ASSERT_TRUE(h.placidusValid[i]);
    EXPECT_NEAR(Diff(h.cusp[kPlacidus][i], h.cusp[kRegiomontanus][i]), 0, 1e-6) << i;
  }
}

TEST(Houses, DateBefore1900GivesNegativeRamc) {
  const HouseInput in = {-1.5, 3.25, 30.5, 'E', 40.25, 'N'};
  const HouseAngles angles = ComputeHouseAngles(in);
  EXPECT_LT(angles.ramc, 0);
  EXPECT_GT(angles.ramc, -360);
  EXPECT_NEAR(angles.obliquity, 23.452294 + 0.0130125 * 1.5, 1e-12);
}

// Beyond the polar circle: at 70N with the RAMC near 88 degrees the first pass of the
// semi-arc iteration for cusp 11 starts at hour angle 118 degrees, where
// tan(eps) tan(70) sin(118) exceeds 1: cusps 11 and 5 have no Placidus value. The other
// five systems are computed all the same.
TEST(Houses, PolarLatitudeLeavesPlacidusWithoutValue) {
  // At T = 0 and 0h UT the sidereal time is 6.6460656 h; 11.690984 W puts the RAMC at 88.
  const HouseInput in = {0, 0, 15 * 6.6460656 - 88, 'W', 70, 'N'};
  const double eps = 23.452294 * kDeg;
  ASSERT_GT(std::tan(eps) * std::tan(70 * kDeg) * std::sin(118 * kDeg), 1);

  const HouseAngles angles = ComputeHouseAngles(in);
  EXPECT_NEAR(angles.ramc, 88, 1e-9);
  const HouseSystems h = ComputeHouseSystems(in, angles.ascendant, angles.midheaven);
  EXPECT_FALSE(h.placidusValid[11]);
  EXPECT_FALSE(h.placidusValid[5]);
  for (int i : {1, 4, 7, 10}) EXPECT_TRUE(h.placidusValid[i]) << i;
  EXPECT_DOUBLE_EQ(h.cusp[kPlacidus][1], angles.ascendant);

  EXPECT_NEAR(Diff(h.cusp[kRegiomontanus][1], angles.ascendant), 0, 1e-6);
  EXPECT_NEAR(Diff(h.cusp[kRegiomontanus][10], angles.midheaven), 0, 1e-6);
  for (int sys = kRegiomontanus; sys <= kEqual; ++sys) {
    for (int i = 1; i <= 12; ++i) {
      EXPECT_TRUE(std::isfinite(h.cusp[sys][i])) << sys << " " << i;
      EXPECT_GE(h.cusp[sys][i], 0) << sys << " " << i;
      EXPECT_LT(h.cusp[sys][i], 360) << sys << " " << i;
    }
  }
}

// Equal houses for an ascendant below 30 degrees: the base ascendant - 30 is negative,
// and the cusps still come out in [0, 360).
TEST(Houses, EqualCuspsForSmallAscendant) {
  HouseInput in = London1990();
  const HouseSystems h = ComputeHouseSystems(in, 10.5, 280.25);
  const double expected[13] = {0,     10.5,  40.5,  70.5,  100.5, 130.5, 160.5,
                               190.5, 220.5, 250.5, 280.5, 310.5, 340.5};
  for (int i = 1; i <= 12; ++i) EXPECT_NEAR(h.cusp[kEqual][i], expected[i], 1e-9) << i;
}

}  // namespace
}  // namespace zd
