// Ascendant, midheaven and the cusps of Placidus, Regiomontanus, Campanus, Porphyry,
// Morinus and Equal. Trigonometry in radians with the system's Pi; "reduce" removes
// whole turns toward zero (Remainder360), so a negative RAMC stays negative.
#include "engine/houses.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/angles.h"

namespace zd {
namespace {

// RadFromDeg, DegFromRad and Remainder360 with the same formulas, inlined for the hot
// loops. Reduce returns a value already in [0, 360) unchanged, as the formula would.
inline double Rad(double x) { return Pi * x / 180; }
inline double Deg(double x) { return 180 * x / Pi; }
inline double Reduce(double x) {
  if (x >= 0 && x < 360) return x;
  return x - std::trunc(x / 360) * 360;
}

// Sine, arc cosine and arc tangent for the hot loops (the Placidus iteration alone takes
// 40 sines and 40 arc cosines per chart): inlined polynomial kernels, the classic fdlibm
// ones, within one unit in the last place of the library functions. Being inline they
// let independent evaluations overlap.
constexpr double kS1 = -1.66666666666666324348e-01, kS2 = 8.33333333332248946124e-03,
                 kS3 = -1.98412698298579493134e-04, kS4 = 2.75573137070700676789e-06,
                 kS5 = -2.50507602534068634195e-08, kS6 = 1.58969099521155010221e-10;
constexpr double kC1 = 4.16666666666666019037e-02, kC2 = -1.38888888888741095749e-03,
                 kC3 = 2.48015872894767294178e-05, kC4 = -2.75573143513906633035e-07,
                 kC5 = 2.08757232129817482790e-09, kC6 = -1.13596475577881948265e-11;
// pi / 2 in a 33-bit head and its tail, so that n * head is exact for small n.
constexpr double kHalfPiHead = 1.57079632673412561417e+00;
constexpr double kHalfPiTail = 6.07710050650619224932e-11;
constexpr double kTwoOverPi = 6.36619772367581382433e-01;

// sin and cos of |r| <= pi / 4.
inline double SinKernel(double r) {
  const double z = r * r;
  return r + z * r * (kS1 + z * (kS2 + z * (kS3 + z * (kS4 + z * (kS5 + z * kS6)))));
}
inline double CosKernel(double r) {
  const double z = r * r;
  const double p = z * (kC1 + z * (kC2 + z * (kC3 + z * (kC4 + z * (kC5 + z * kC6)))));
  const double hz = 0.5 * z, w = 1 - hz;
  return w + (((1 - w) - hz) + z * p);
}

// sin x and cos x for the hour angles of the houses (|x| below 4 pi); larger or
// non-finite arguments go to the library.
inline void FastSinCos(double x, double& sinX, double& cosX) {
  if (!(std::fabs(x) < 64)) {
    sinX = std::sin(x);
    cosX = std::cos(x);
    return;
  }
  // Nearest whole number of quarter turns, by the 1.5 * 2^52 rounding trick.
  constexpr double kRound = 6755399441055744.0;
  const double shifted = x * kTwoOverPi + kRound;
  const double n = shifted - kRound;
  const double r = (x - n * kHalfPiHead) - n * kHalfPiTail;
  const double s = SinKernel(r), c = CosKernel(r);
  switch (std::bit_cast<std::uint64_t>(shifted) & 3) {
    case 0: sinX = s; cosX = c; break;
    case 1: sinX = c; cosX = -s; break;
    case 2: sinX = -s; cosX = -c; break;
    default: sinX = -c; cosX = s; break;
  }
}

inline double FastSin(double x) {
  if (!(std::fabs(x) < 64)) return std::sin(x);
  constexpr double kRound = 6755399441055744.0;
  const double shifted = x * kTwoOverPi + kRound;
  const double n = shifted - kRound;
  const double r = (x - n * kHalfPiHead) - n * kHalfPiTail;
  switch (std::bit_cast<std::uint64_t>(shifted) & 3) {
    case 0: return SinKernel(r);
    case 1: return CosKernel(r);
    case 2: return -SinKernel(r);
    default: return -CosKernel(r);
  }
}

// atan x: the argument is moved next to one of four break points whose arc tangents
// are held in two parts, then an odd polynomial gives the rest.
constexpr double kAtanHi[4] = {4.63647609000806093515e-01, 7.85398163397448278999e-01,
                               9.82793723247329054082e-01, 1.57079632679489655800e+00};
constexpr double kAtanLo[4] = {2.26987774529616870924e-17, 3.06161699786838301793e-17,
                               1.39033110312309984516e-17, 6.12323399573676603587e-17};
constexpr double kAt[11] = {3.33333333333329318027e-01,  -1.99999999998764832476e-01,
                            1.42857142725034663711e-01,  -1.11111104054623557880e-01,
                            9.09088713343650656196e-02,  -7.69187620504482999495e-02,
                            6.66107313738753120669e-02,  -5.83357013379057348645e-02,
                            4.97687799461593236017e-02,  -3.65315727442169155270e-02,
                            1.62858201153657823623e-02};

inline double FastAtan(double x) {
  const double ax = std::fabs(x);
  if (!(ax < 7.3786976294838206e19)) return std::atan(x);  // 2^66, infinities, NaN
  int id;
  double t;
  if (ax < 0.4375) {
    if (ax < 3.725290298461914e-09) return x;  // 2^-28
    id = -1;
    t = x;
  } else if (ax < 1.1875) {
    if (ax < 0.6875) {
      id = 0;
      t = (2 * ax - 1) / (2 + ax);
    } else {
      id = 1;
      t = (ax - 1) / (ax + 1);
    }
  } else if (ax < 2.4375) {
    id = 2;
    t = (ax - 1.5) / (1 + 1.5 * ax);
  } else {
    id = 3;
    t = -1 / ax;
  }
  const double z = t * t, w = z * z;
  const double s1 =
      z * (kAt[0] + w * (kAt[2] + w * (kAt[4] + w * (kAt[6] + w * (kAt[8] + w * kAt[10])))));
  const double s2 = w * (kAt[1] + w * (kAt[3] + w * (kAt[5] + w * (kAt[7] + w * kAt[9]))));
  if (id < 0) return t - t * (s1 + s2);
  const double r = kAtanHi[id] - ((t * (s1 + s2) - kAtanLo[id]) - t);
  return x < 0 ? -r : r;
}

constexpr double kP0 = 1.66666666666666657415e-01, kP1 = -3.25565818622400915405e-01,
                 kP2 = 2.01212532134862925881e-01, kP3 = -4.00555345006794114027e-02,
                 kP4 = 7.91534994289814532176e-04, kP5 = 3.47933107596021167570e-05;
constexpr double kQ1 = -2.40339491173441421878e+00, kQ2 = 2.02094576023350569471e+00,
                 kQ3 = -6.88283971605453293030e-01, kQ4 = 7.70381505559019352791e-02;
constexpr double kHalfPiHi = 1.57079632679489655800e+00;
constexpr double kHalfPiLo = 6.12323399573676603587e-17;
constexpr double kTruePi = 3.14159265358979311600e+00;

inline double AcosRational(double z) {
  const double p = z * (kP0 + z * (kP1 + z * (kP2 + z * (kP3 + z * (kP4 + z * kP5)))));
  const double q = 1 + z * (kQ1 + z * (kQ2 + z * (kQ3 + z * kQ4)));
  return p / q;
}

// acos x, in [0, pi], for -1 <= x <= 1.
inline double FastAcos(double x) {
  if (std::fabs(x) < 0.5) return kHalfPiHi - (x - (kHalfPiLo - x * AcosRational(x * x)));
  if (x < 0) {
    const double z = (1 + x) * 0.5, s = std::sqrt(z);
    return kTruePi - 2.0 * (s + (AcosRational(z) * s - kHalfPiLo));
  }
  if (x >= 1) return 0;
  const double z = (1 - x) * 0.5, s = std::sqrt(z);
  // s split into a head with the low 32 bits cleared and a correction.
  const double head =
      std::bit_cast<double>(std::bit_cast<std::uint64_t>(s) & 0xffffffff00000000u);
  const double c = (z - head * head) / (s + head);
  return 2.0 * (head + (AcosRational(z) * s + c));
}

// Arc tangent of n / d put in the quadrant of the point (d, n): [0, 2 Pi).
inline double QuadrantArcTan(double n, double d) {
  if (n == 0) return d < 0 ? Pi : 0;  // atan(-0) would lose the half turn
  double c = FastAtan(n / d);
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
  const double a = FastAcos(x);
  return x > 0 ? a : a + kPiExcess;
}

// Values every system needs, formed once per call.
struct Sky {
  double ramc;    // degrees, as reduced (may be negative)
  double r;       // RAMC in radians
  double sinR, cosR;
  double eps;     // obliquity, degrees
  double cosEps, sinEps, tanEps;
  double tanPhi, cosPhi;  // of the latitude with its sign
};

Sky FormSky(const HouseInput& in) {
  const double lon = in.ewLetter == 'W' ? in.longitude : -in.longitude;
  const double lat = in.nsLetter == 'S' ? -in.latitude : in.latitude;
  const double T = in.T;
  Sky s;
  s.ramc = Reduce(15 * (6.6460656 + 2400.0513 * T + 0.0000258 * T * T + in.ut) - lon);
  s.eps = 23.452294 - 0.0130125 * T;
  s.r = Rad(s.ramc);
  s.sinR = std::sin(s.r);
  s.cosR = std::cos(s.r);
  const double eps = Rad(s.eps);
  s.cosEps = std::cos(eps);
  s.sinEps = std::sin(eps);
  s.tanEps = std::tan(eps);
  const double phi = Rad(lat);
  s.tanPhi = std::tan(phi);
  s.cosPhi = std::cos(phi);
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
// a divisor and a side of the horizon, run for exactly 10 passes; the four iterations
// are independent and run side by side. Beyond the polar circles the cosine of the
// semi-arc leaves [-1, 1]: that cusp and its opposite have no value.
void Placidus(const Sky& s, double asc, double mc, HouseSystems& out) {
  struct Iteration {
    int cusp;         // 5, 6, 2, 3
    double startDeg;  // offset of the first hour angle from the RAMC
    double divisor;
    bool above;       // above the horizon (cusps 11 and 12, stored as 5 and 6)
  };
  static constexpr Iteration kIterations[4] = {
      {5, 30, 3, true}, {6, 60, 1.5, true}, {2, 120, 1.5, false}, {3, 150, 3, false}};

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
  for (int pass = 0; pass < 10; ++pass) {
    double x[4];
    for (int j = 0; j < 4; ++j) x[j] = side[j] * (FastSin(h[j]) * s.tanEps * s.tanPhi);
    for (int j = 0; j < 4; ++j) {
      ok[j] = ok[j] && std::fabs(x[j]) <= 1;
      x[j] = ok[j] ? x[j] : 0;  // keeps a lost iteration finite; its result is not used
    }
    for (int j = 0; j < 4; ++j) {
      h[j] = base[j] - side[j] * (ArcCos(x[j]) / kIterations[j].divisor);
    }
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
    FastSinCos(h[j], sinH, cosH);
    double lambda = FastAtan(sinH / cosH / s.cosEps);  // tan H / cos eps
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

}  // namespace

HouseAngles ComputeHouseAngles(const HouseInput& in) {
  const Sky s = FormSky(in);
  HouseAngles angles;
  angles.ramc = s.ramc;
  angles.obliquity = s.eps;
  angles.ascendant =
      Reduce(Deg(QuadrantArcTan(s.cosR, -s.sinR * s.cosEps - s.tanPhi * s.sinEps)));
  double m = std::atan(std::tan(s.r) / s.cosEps);
  if (m < 0) m += Pi;
  if (Reduce360(s.ramc) > 180) m += Pi;
  angles.midheaven = Reduce(Deg(m));
  return angles;
}

HouseSystems ComputeHouseSystems(const HouseInput& in, double ascendant, double midheaven) {
  const Sky s = FormSky(in);
  HouseSystems out;
  RegiomontanusAndMorinus(s, out);
  Campanus(s, out);
  Placidus(s, ascendant, midheaven, out);
  Porphyry(ascendant, midheaven, out);
  Equal(ascendant, out);
  return out;
}

HouseSystems ComputeHouseSystems(const HouseInput& in) {
  const HouseAngles angles = ComputeHouseAngles(in);
  return ComputeHouseSystems(in, angles.ascendant, angles.midheaven);
}

}  // namespace zd
