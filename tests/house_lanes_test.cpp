// The house systems against the same formulas computed one value at a time with the
// scalar kernels, in the same order of operations: the vector lanes, their selects and
// the Placidus passes spread over the other systems must give the same bits, for
// every kind of input (both hemispheres, polar latitudes where Placidus loses cusps, a
// given sky with the precise passes and their tolerance, other pass counts). Where the
// engine runs its version with fused multiply-adds (EngineFusesMultiplyAdds) and these
// formulas are plain, the two agree to within the roundings instead; the bits are then
// checked by the builds of one plain version (clang, or -DZD_VECTOR_CLONES=).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "engine/angles.h"
#include "engine/houses.h"
#include "engine/internal/fasttrig.h"
#include "engine/positions.h"

namespace zd {
namespace {
namespace scalar {

inline double Rad(double x) {
  return Pi * x / 180;
}
inline double Deg(double x) {
  return 180 * x / Pi;
}
inline double Reduce(double x) {
  if (x >= 0 && x < 360) return x;
  return x - std::trunc(x / 360) * 360;
}

// Arc tangent of n / d put in the quadrant of the point (d, n): [0, 2 Pi).
inline double QuadrantArcTan(double n, double d) {
  if (n == 0) return d < 0 ? Pi : 0;  // atan(-0) would lose the half turn
  double c = fast::AtanRatio(n, d);   // atan(n / d)
  if (c < 0) c += Pi;
  if (n < 0) c += Pi;
  return c;
}

// The system's Pi exceeds the true pi by about 4.1e-10. Angles that the formulas shift
// by Pi carry that excess; the shortcuts below add it back so that they agree with the
// plain formulas to rounding.
constexpr double kPiExcess = Pi - 3.14159265358979323846;

// Arc cosine in [0, Pi] for -1 <= x <= 1: atan(sqrt(1 - x^2) / x), plus Pi for negative
// x, and Pi / 2 at 0. For negative x that is acos(x) - pi + Pi.
inline double ArcCos(double x) {
  if (x == 0) return Pi / 2;
  const double a = fast::Acos(x);
  return x > 0 ? a : a + kPiExcess;
}

// Values every system needs, formed once per call.
struct Sky {
  double ramc;  // degrees, as reduced (may be negative)
  double r;     // RAMC in radians
  double sinR, cosR;
  double eps;  // obliquity, degrees
  double cosEps, sinEps, tanEps;
  double tanPhi, cosPhi;  // of the latitude with its sign
};

Sky FormSky(const HouseInput& in) {
  const double lon = in.ewLetter == 'W' ? in.longitude : -in.longitude;
  const double lat = in.nsLetter == 'S' ? -in.latitude : in.latitude;
  const double T = in.T;
  Sky s;
  if (in.sky.given) {
    s.ramc = Reduce(15 * in.sky.gst - lon);
    s.eps = in.sky.obliquity;
  } else {
    s.ramc = Reduce(15 * (6.6460656 + 2400.0513 * T + 0.0000258 * T * T + in.ut) - lon);
    s.eps = 23.452294 - 0.0130125 * T;
  }
  s.r = Rad(s.ramc);
  fast::SinCos(s.r, s.sinR, s.cosR);
  fast::SinCos(Rad(s.eps), s.sinEps, s.cosEps);
  s.tanEps = s.sinEps / s.cosEps;
  double sinPhi;
  fast::SinCos(Rad(lat), sinPhi, s.cosPhi);
  s.tanPhi = sinPhi / s.cosPhi;
  return s;
}

// Per-house constants that depend on nothing but the house number, formed once.
struct HouseConstants {
  double sinH[13], cosH[13];  // of Rad(30 k + 60): offset of Regiomontanus and Morinus
  double tanA[13];            // Campanus: a = Rad(30 k + 60.000001)
  bool negativeSinA[13];
};

const HouseConstants& Constants() {
  static const HouseConstants k = [] {
    HouseConstants c{};
    for (int i = 1; i <= 12; ++i) {
      const double h = Rad(30 * i + 60);
      c.sinH[i] = std::sin(h);
      c.cosH[i] = std::cos(h);
      // 60.000001 keeps the first cusp off the tangent of an exact right angle.
      const double a = Rad(30 * i + 60.000001);
      c.tanA[i] = std::tan(a);
      c.negativeSinA[i] = std::sin(a) < 0;
    }
    return c;
  }();
  return k;
}

// The ecliptic point cut by the great circle through the north and south points of the
// horizon that lies at offset h from the meridian; sinA and cosA are of RAMC + h.
inline double HouseCircleCusp(const Sky& s, double sinA, double cosA, double sinH) {
  return Reduce(Deg(QuadrantArcTan(sinA, cosA * s.cosEps - sinH * s.tanPhi * s.sinEps)));
}

// Sine and cosine of RAMC + H from those of its parts.
void RegiomontanusAndMorinus(const Sky& s, HouseSystems& out) {
  const HouseConstants& k = Constants();
  for (int i = 1; i <= 12; ++i) {
    const double sinA = s.sinR * k.cosH[i] + s.cosR * k.sinH[i];
    const double cosA = s.cosR * k.cosH[i] - s.sinR * k.sinH[i];
    out.cusp[kRegiomontanus][i] = HouseCircleCusp(s, sinA, cosA, k.sinH[i]);
    out.cusp[kMorinus][i] = Reduce(Deg(QuadrantArcTan(sinA * s.cosEps, cosA)));
  }
}

// Campanus: the offset c = atan(tan a cos(latitude)), plus Pi when negative and again
// when sin a < 0. Its sine and cosine come from the tangent u, with the excess of each
// added Pi taken into account.
void Campanus(const Sky& s, HouseSystems& out) {
  const HouseConstants& k = Constants();
  for (int i = 1; i <= 12; ++i) {
    const double u = k.tanA[i] * s.cosPhi;
    const int turns = (u < 0) + k.negativeSinA[i];
    const double norm = 1 / std::sqrt(1 + u * u);
    double sinC = u * norm, cosC = norm;
    if (turns > 0) {
      const double shift = turns * kPiExcess;
      const double sinShifted = sinC + shift * cosC;
      cosC = cosC - shift * sinC;
      sinC = sinShifted;
      if (turns == 1) {
        sinC = -sinC;
        cosC = -cosC;
      }
    }
    const double sinA = s.sinR * cosC + s.cosR * sinC;
    const double cosA = s.cosR * cosC - s.sinR * sinC;
    out.cusp[kCampanus][i] = HouseCircleCusp(s, sinA, cosA, sinC);
  }
}

// Placidus. Each intermediate cusp comes from a semi-arc iteration with a start offset,
// a divisor and a side of the horizon, run for `passes` passes (the classic theory: 10);
// with a tolerance above 0 the passes stop once none moves a cusp by that much. A cusp
// moves at most 1 / cos(obliquity) times its hour angle, which is what is compared. The
// four iterations are independent and run side by side. Beyond the polar circles the
// cosine of the semi-arc leaves [-1, 1]: that cusp and its opposite have no value.
void Placidus(const Sky& s, double asc, double mc, int passes, double tolerance,
              HouseSystems& out) {
  struct Iteration {
    int cusp;               // 5, 6, 2, 3
    double startDeg;        // offset of the first hour angle from the RAMC
    double inverseDivisor;  // 1 / F
    bool above;             // above the horizon (cusps 11 and 12, stored as 5 and 6)
  };
  static constexpr Iteration kIterations[4] = {{5, 30, 1 / 3.0, true},
                                               {6, 60, 1 / 1.5, true},
                                               {2, 120, 1 / 1.5, false},
                                               {3, 150, 1 / 3.0, false}};

  double* cusp = out.cusp[kPlacidus];
  bool* valid = out.placidusValid;
  // Above the horizon: x = -sin H tan eps tan phi, H = RAMC + h / F.
  // Below it: x = sin H tan eps tan phi, H = RAMC + Pi - h / F.
  double h[4], base[4], side[4];
  bool ok[4];
  for (int j = 0; j < 4; ++j) {
    const Iteration& it = kIterations[j];
    h[j] = s.r + Rad(it.startDeg);
    base[j] = it.above ? s.r : s.r + Pi;
    side[j] = it.above ? -1 : 1;
    ok[j] = true;
  }
  // The four iterations advance side by side without branches, so that their
  // independent evaluations overlap.
  const double stepLimit = tolerance * s.cosEps / 180 * Pi;  // radians of hour angle
  for (int pass = 0; pass < passes; ++pass) {
    double x[4];
    for (int j = 0; j < 4; ++j) x[j] = side[j] * (fast::Sin(h[j]) * s.tanEps * s.tanPhi);
    for (int j = 0; j < 4; ++j) {
      ok[j] = ok[j] && std::fabs(x[j]) <= 1;
      x[j] = ok[j] ? x[j] : 0;  // keeps a lost iteration finite; its result is not used
    }
    double step = 0;
    for (int j = 0; j < 4; ++j) {
      const double next = base[j] - side[j] * (ArcCos(x[j]) * kIterations[j].inverseDivisor);
      if (ok[j]) step = std::fmax(step, std::fabs(next - h[j]));
      h[j] = next;
    }
    if (tolerance > 0 && step < stepLimit) break;
  }

  cusp[4] = Reduce(mc + 180);
  cusp[1] = Reduce(asc);
  valid[1] = valid[4] = true;
  for (int j = 0; j < 4; ++j) {
    const Iteration& it = kIterations[j];
    valid[it.cusp] = ok[j];
    if (!ok[j]) {
      cusp[it.cusp] = 0;
      continue;
    }
    double sinH, cosH;
    fast::SinCos(h[j], sinH, cosH);
    double lambda = fast::AtanRatio(sinH, cosH * s.cosEps);  // atan(tan H / cos eps)
    if (lambda < 0) lambda += Pi;
    if (sinH < 0) lambda += Pi;
    const double value = Deg(lambda);
    cusp[it.cusp] = it.above ? Reduce(value + 180) : value;  // 5 and 6 face 11 and 12
  }
  for (int k = 1; k <= 6; ++k) cusp[k] = Reduce(cusp[k]);
  for (int k = 7; k <= 12; ++k) {
    valid[k] = valid[k - 6];
    cusp[k] = valid[k] ? Reduce(cusp[k - 6] + 180) : 0;
  }
}

void Porphyry(double asc, double mc, HouseSystems& out) {
  double* cusp = out.cusp[kPorphyry];
  double upper = asc - mc;  // midheaven to ascendant
  if (upper < 0) upper += 360;
  for (int j = 1; j <= 2; ++j) cusp[4 + j] = Reduce(mc + 180 + j * upper / 3);
  double lower = Reduce(mc + 180) - asc;  // ascendant to the lower meridian
  if (lower < 0) lower += 360;
  cusp[1] = asc;
  for (int j = 1; j <= 3; ++j) cusp[1 + j] = Reduce(asc + j * lower / 3);
  for (int k = 7; k <= 12; ++k) cusp[k] = Reduce(cusp[k - 6] + 180);
}

void Equal(double asc, HouseSystems& out) {
  const double b = Reduce(asc - 30);
  for (int k = 1; k <= 12; ++k) out.cusp[kEqual][k] = Reduce(30 * k + b);
}


HouseAngles ScalarAngles(const HouseInput& in) {
  const Sky s = FormSky(in);
  HouseAngles angles;
  angles.ramc = s.ramc;
  angles.obliquity = s.eps;
  angles.ascendant = Reduce(Deg(QuadrantArcTan(s.cosR, -s.sinR * s.cosEps - s.tanPhi * s.sinEps)));
  double m = fast::AtanRatio(s.sinR, s.cosR * s.cosEps);  // atan(tan R / cos eps)
  if (m < 0) m += Pi;
  if (Reduce360(s.ramc) > 180) m += Pi;
  angles.midheaven = Reduce(Deg(m));
  return angles;
}

HouseSystems ScalarSystems(const HouseInput& in, double ascendant, double midheaven) {
  const Sky s = FormSky(in);
  HouseSystems out;
  RegiomontanusAndMorinus(s, out);
  Campanus(s, out);
  Placidus(s, ascendant, midheaven, in.placidusPasses, in.placidusTolerance, out);
  Porphyry(ascendant, midheaven, out);
  Equal(ascendant, out);
  return out;
}


}  // namespace scalar

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// The same bits, or (with nanAlike) both NaN: which NaN an operation passes on depends
// on how the compiler orders its operands, and the scalar formulas here are compiled
// apart from the lanes. Against the fused version: both NaN, or degrees within
// kFusedTolerance of each other (across 0 and 360 too); with nanAlike, for inputs far out
// of range whose reduction by whole turns the roundings change altogether, both NaN or
// both within [0, 360].
const bool kFused = EngineFusesMultiplyAdds();
// Far from the equator the Placidus passes magnify a rounding up to about 1e-7 degrees
// (81 degrees north); nearer the equator far less.
constexpr double kFusedTolerance = 1e-6;
bool Agree(double a, double b, bool nanAlike) {
  if (SameBits(a, b)) return true;
  if (std::isnan(a) || std::isnan(b)) return (nanAlike || kFused) && std::isnan(a) && std::isnan(b);
  if (!kFused) return false;
  if (nanAlike) return a >= 0 && a <= 360 && b >= 0 && b <= 360;
  const double d = std::fabs(a - b);
  return std::min(d, std::fabs(d - 360)) <= kFusedTolerance;
}

int CompareWithScalar(const HouseInput& in, bool nanAlike = false) {
  int mismatches = 0;
  const HouseAngles angles = ComputeHouseAngles(in);
  const HouseAngles expectedAngles = scalar::ScalarAngles(in);
  const double got[] = {angles.ascendant, angles.midheaven, angles.ramc, angles.obliquity};
  const double want[] = {expectedAngles.ascendant, expectedAngles.midheaven,
                         expectedAngles.ramc, expectedAngles.obliquity};
  for (int i = 0; i < 4; ++i) {
    if (!Agree(got[i], want[i], nanAlike)) {
      ++mismatches;
      ADD_FAILURE() << "angle " << i << " T " << in.T << " UT " << in.ut << " lat "
                    << in.latitude << in.nsLetter;
    }
  }
  // The systems from the chart's angles, from other angles (some outside [0, 360), so
  // that the reductions meet negative values and whole turns), and all in one call.
  const double ascendants[] = {expectedAngles.ascendant, 359.999, 3.25, -47.5, 1000.75};
  const double midheavens[] = {expectedAngles.midheaven, 0.5, 271.0, -400.25, -0.125};
  constexpr int kGiven = 5;
  for (int variant = 0; variant <= kGiven; ++variant) {
    const HouseSystems h =
        variant == kGiven ? ComputeHouseSystems(in)
                          : ComputeHouseSystems(in, ascendants[variant], midheavens[variant]);
    const int a = variant == kGiven ? 0 : variant;
    const HouseSystems expected = scalar::ScalarSystems(in, ascendants[a], midheavens[a]);
    for (int k = 0; k < 13; ++k) {
      // (Far out of range, the fused roundings change the RAMC itself, and with it which
      // cusps exist.)
      if (h.placidusValid[k] != expected.placidusValid[k] && !(kFused && nanAlike)) {
        ++mismatches;
        ADD_FAILURE() << "Placidus validity of cusp " << k;
      }
      for (int sys = 0; sys < kHouseSystems; ++sys) {
        if (!Agree(h.cusp[sys][k], expected.cusp[sys][k], nanAlike)) {
          ++mismatches;
          ADD_FAILURE() << std::hexfloat << "system " << sys << " cusp " << k << " variant "
                        << variant << ": " << h.cusp[sys][k] << " against "
                        << expected.cusp[sys][k] << std::defaultfloat << " T " << in.T
                        << " UT " << in.ut << " lon " << in.longitude << in.ewLetter
                        << " lat " << in.latitude << in.nsLetter << " passes "
                        << in.placidusPasses << " tolerance " << in.placidusTolerance;
        }
      }
    }
  }
  return mismatches;
}

TEST(HouseLanes, AreBitForBitTheScalarFormulas) {
  std::mt19937_64 rng(1990);
  std::uniform_real_distribution<double> unit(0, 1);
  int mismatches = 0;
  for (int i = 0; i < 40000 && mismatches < 20; ++i) {
    HouseInput in;
    in.T = -3 + 5 * unit(rng);
    in.ut = 24 * unit(rng);
    in.longitude = 180 * unit(rng);
    in.ewLetter = unit(rng) < 0.5 ? 'E' : 'W';
    switch (i % 5) {
      case 0:
        in.latitude = 60 + 30 * unit(rng);  // beyond the polar circle for some cusps
        break;
      case 1:
        in.latitude = std::floor(90 * unit(rng));  // whole degrees, 0 among them
        break;
      default:
        in.latitude = 90 * unit(rng);
    }
    in.nsLetter = unit(rng) < 0.5 ? 'N' : 'S';
    if (i % 4 == 3) {
      in.sky = {true, 24 * unit(rng), 23.43 + 0.02 * unit(rng)};
      in.placidusPasses = kPrecisePlacidusPasses;
      in.placidusTolerance = kPrecisePlacidusTolerance;
    }
    if (i % 7 == 5) {
      in.placidusPasses = i % 13;  // 0 passes too
      in.placidusTolerance = i % 3 ? 1e-7 * (i % 5) : 0;
    }
    mismatches += CompareWithScalar(in);
  }
  EXPECT_EQ(mismatches, 0);
}

// Inputs far out of range or not finite: a RAMC of whole turns beyond what the reductions
// hold exactly (from a huge sidereal time or T), a huge longitude, and NaN and infinite
// values. The hour angles then leave the sine's fast range, or are NaN, from the first
// pass on; the lanes must still agree with the scalar formulas, NaN for NaN.
TEST(HouseLanes, AgreeFarOutOfRangeAndNotFinite) {
  const double kInf = std::numeric_limits<double>::infinity();
  const double kNaN = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double gst;  // given sidereal time (hours), or -1 for none
    double T, longitude, latitude;
  };
  const Case cases[] = {
      // 15 gst - 10 whose remainder by whole turns is -2.7e8 and -1.7e10 degrees
      {1.1961864370754381e+23, 0.1, 10, 51.5}, {7.850613759724519e+24, 0.1, 10, 51.5},
      {1e19, 0.1, 10, 51.5},   {-3e19, 0.1, 10, 51.5}, {7e300, 0.1, 10, 51.5},
      {kInf, 0.1, 10, 51.5},   {kNaN, 0.1, 10, 51.5},  {-1, 1e17, 10, 51.5},
      {-1, -2e16, 10, 40},     {-1, kNaN, 10, 40},     {-1, 0.1, 1e22, 40},
      {-1, 0.1, kInf, 40},     {-1, 0.1, 10, kNaN},    {-1, 0.1, 10, kInf},
      {-1, 0.1, 10, 1e300},    {2e17, 0.1, 10, 70},
  };
  int mismatches = 0;
  for (const Case& c : cases) {
    for (int passes : {kClassicPlacidusPasses, 3, kPrecisePlacidusPasses}) {
      HouseInput in;
      in.T = c.T;
      in.ut = 7.25;
      in.longitude = c.longitude;
      in.ewLetter = 'W';
      in.latitude = c.latitude;
      in.nsLetter = 'N';
      if (c.gst != -1) in.sky = {true, c.gst, 23.44};
      in.placidusPasses = passes;
      in.placidusTolerance = passes == kPrecisePlacidusPasses ? kPrecisePlacidusTolerance : 0;
      mismatches += CompareWithScalar(in, /*nanAlike=*/true);
    }
  }
  EXPECT_EQ(mismatches, 0);
}

}  // namespace
}  // namespace zd
