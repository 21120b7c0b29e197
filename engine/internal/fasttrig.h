// Inline sine, cosine, arc tangent and arc cosine for the hot paths of the engine.
// They are the classic fdlibm polynomial kernels: within one unit in the last place of
// the C library's functions, but inlined, so that a loop of independent evaluations
// overlaps instead of waiting on one library call after another. Arguments outside the
// fast range, infinities and NaN go to the library.
//
// The degree forms convert exactly as SinDeg and CosDeg do (x * Pi / 180, the system's
// Pi), so they stand in for those with the same argument.
//
// The vector forms at the end take two (Pair) or four (Quad) arguments at once.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "engine/angles.h"

namespace zd::fast {

namespace kernel {

inline constexpr double kS1 = -1.66666666666666324348e-01, kS2 = 8.33333333332248946124e-03,
                        kS3 = -1.98412698298579493134e-04, kS4 = 2.75573137070700676789e-06,
                        kS5 = -2.50507602534068634195e-08, kS6 = 1.58969099521155010221e-10;
inline constexpr double kC1 = 4.16666666666666019037e-02, kC2 = -1.38888888888741095749e-03,
                        kC3 = 2.48015872894767294178e-05, kC4 = -2.75573143513906633035e-07,
                        kC5 = 2.08757232129817482790e-09, kC6 = -1.13596475577881948265e-11;
// pi / 2 as a 33-bit head and its tail: n * head is exact while |n| < 2^20.
inline constexpr double kHalfPiHead = 1.57079632673412561417e+00;
inline constexpr double kHalfPiTail = 6.07710050650619224932e-11;
inline constexpr double kTwoOverPi = 6.36619772367581382433e-01;
// Arguments below this many radians take the fast reduction (|n| well under 2^20).
inline constexpr double kFastLimit = 1e6;
// 1.5 * 2^52: adding and subtracting it rounds to the nearest whole number.
inline constexpr double kRound = 6755399441055744.0;

// sin and cos of |r| <= pi / 4.
inline double Sin(double r) {
  const double z = r * r;
  return r + z * r * (kS1 + z * (kS2 + z * (kS3 + z * (kS4 + z * (kS5 + z * kS6)))));
}
inline double Cos(double r) {
  const double z = r * r;
  const double p = z * (kC1 + z * (kC2 + z * (kC3 + z * (kC4 + z * (kC5 + z * kC6)))));
  const double hz = 0.5 * z, w = 1 - hz;
  return w + (((1 - w) - hz) + z * p);
}

// x = n * pi / 2 + r with |r| <= pi / 4 (a little more at the rounding edge); returns
// n mod 4.
inline unsigned Reduce(double x, double& r) {
  const double shifted = x * kTwoOverPi + kRound;
  const double n = shifted - kRound;
  r = (x - n * kHalfPiHead) - n * kHalfPiTail;
  return static_cast<unsigned>(std::bit_cast<std::uint64_t>(shifted) & 3);
}

inline constexpr double kAtanHi[4] = {4.63647609000806093515e-01, 7.85398163397448278999e-01,
                                      9.82793723247329054082e-01, 1.57079632679489655800e+00};
inline constexpr double kAtanLo[4] = {2.26987774529616870924e-17, 3.06161699786838301793e-17,
                                      1.39033110312309984516e-17, 6.12323399573676603587e-17};
inline constexpr double kAt[11] = {
    3.33333333333329318027e-01,  -1.99999999998764832476e-01, 1.42857142725034663711e-01,
    -1.11111104054623557880e-01, 9.09088713343650656196e-02,  -7.69187620504482999495e-02,
    6.66107313738753120669e-02,  -5.83357013379057348645e-02, 4.97687799461593236017e-02,
    -3.65315727442169155270e-02, 1.62858201153657823623e-02};

inline constexpr double kP0 = 1.66666666666666657415e-01, kP1 = -3.25565818622400915405e-01,
                        kP2 = 2.01212532134862925881e-01, kP3 = -4.00555345006794114027e-02,
                        kP4 = 7.91534994289814532176e-04, kP5 = 3.47933107596021167570e-05;
inline constexpr double kQ1 = -2.40339491173441421878e+00, kQ2 = 2.02094576023350569471e+00,
                        kQ3 = -6.88283971605453293030e-01, kQ4 = 7.70381505559019352791e-02;
inline constexpr double kHalfPiHi = 1.57079632679489655800e+00;
inline constexpr double kHalfPiLo = 6.12323399573676603587e-17;
inline constexpr double kTruePi = 3.14159265358979311600e+00;

inline double AcosRational(double z) {
  const double p = z * (kP0 + z * (kP1 + z * (kP2 + z * (kP3 + z * (kP4 + z * kP5)))));
  const double q = 1 + z * (kQ1 + z * (kQ2 + z * (kQ3 + z * kQ4)));
  return p / q;
}

}  // namespace kernel

// sin x, x in radians.
inline double Sin(double x) {
  if (!(std::fabs(x) < kernel::kFastLimit)) return std::sin(x);
  double r;
  switch (kernel::Reduce(x, r)) {
    case 0:
      return kernel::Sin(r);
    case 1:
      return kernel::Cos(r);
    case 2:
      return -kernel::Sin(r);
    default:
      return -kernel::Cos(r);
  }
}

// cos x, x in radians.
inline double Cos(double x) {
  if (!(std::fabs(x) < kernel::kFastLimit)) return std::cos(x);
  double r;
  switch (kernel::Reduce(x, r)) {
    case 0:
      return kernel::Cos(r);
    case 1:
      return -kernel::Sin(r);
    case 2:
      return -kernel::Cos(r);
    default:
      return kernel::Sin(r);
  }
}

// sin x and cos x together, x in radians.
inline void SinCos(double x, double& sinX, double& cosX) {
  if (!(std::fabs(x) < kernel::kFastLimit)) {
    sinX = std::sin(x);
    cosX = std::cos(x);
    return;
  }
  double r;
  const unsigned quadrant = kernel::Reduce(x, r);
  const double s = kernel::Sin(r), c = kernel::Cos(r);
  switch (quadrant) {
    case 0:
      sinX = s;
      cosX = c;
      break;
    case 1:
      sinX = c;
      cosX = -s;
      break;
    case 2:
      sinX = -s;
      cosX = -c;
      break;
    default:
      sinX = -c;
      cosX = s;
      break;
  }
}

// The same for x degrees, converted as SinDeg and CosDeg convert.
inline double SinDeg(double x) {
  return Sin(x * Pi / 180);
}
inline double CosDeg(double x) {
  return Cos(x * Pi / 180);
}
inline void SinCosDeg(double x, double& sinX, double& cosX) {
  SinCos(x * Pi / 180, sinX, cosX);
}

namespace kernel {

// atan of t for |t| <= 0.4375 plus the two-part break point id (none for id < 0).
inline double AtanTail(double t, int id) {
  const double z = t * t, w = z * z;
  const double s1 =
      z * (kAt[0] + w * (kAt[2] + w * (kAt[4] + w * (kAt[6] + w * (kAt[8] + w * kAt[10])))));
  const double s2 = w * (kAt[1] + w * (kAt[3] + w * (kAt[5] + w * (kAt[7] + w * kAt[9]))));
  if (id < 0) return t - t * (s1 + s2);
  return kAtanHi[id] - ((t * (s1 + s2) - kAtanLo[id]) - t);
}

}  // namespace kernel

// atan x, in (-pi / 2, pi / 2): the argument is moved next to one of four break points
// whose arc tangents are held in two parts, and an odd polynomial gives the rest.
inline double Atan(double x) {
  const double ax = std::fabs(x);
  if (!(ax < 7.3786976294838206e19)) return std::atan(x);  // 2^66, infinities, NaN
  if (ax < 0.4375) {
    if (ax < 3.725290298461914e-09) return x;  // 2^-28: atan x is x
    return kernel::AtanTail(x, -1);
  }
  double r;
  if (ax < 0.6875) {
    r = kernel::AtanTail((2 * ax - 1) / (2 + ax), 0);
  } else if (ax < 1.1875) {
    r = kernel::AtanTail((ax - 1) / (ax + 1), 1);
  } else if (ax < 2.4375) {
    r = kernel::AtanTail((ax - 1.5) / (1 + 1.5 * ax), 2);
  } else {
    r = kernel::AtanTail(-1 / ax, 3);
  }
  return x < 0 ? -r : r;
}

// atan(n / d), in (-pi / 2, pi / 2), with one division: the break point is chosen from
// |n| and |d| and the reduced argument formed from them directly. d must not be 0.
inline double AtanRatio(double n, double d) {
  const double an = std::fabs(n), ad = std::fabs(d);
  if (!(an < 0x1p60 * ad) || !(ad < 0x1p1000)) return std::atan(n / d);  // huge or not finite
  double r;
  if (an < 0.4375 * ad) {
    const double t = an / ad;
    r = t < 3.725290298461914e-09 ? t : kernel::AtanTail(t, -1);
  } else if (an < 0.6875 * ad) {
    r = kernel::AtanTail((2 * an - ad) / (2 * ad + an), 0);
  } else if (an < 1.1875 * ad) {
    r = kernel::AtanTail((an - ad) / (an + ad), 1);
  } else if (an < 2.4375 * ad) {
    r = kernel::AtanTail((an - 1.5 * ad) / (ad + 1.5 * an), 2);
  } else {
    r = kernel::AtanTail(-ad / an, 3);
  }
  return (n < 0) != (d < 0) ? -r : r;
}

// acos x, in [0, pi], for -1 <= x <= 1.
inline double Acos(double x) {
  using namespace kernel;
  if (std::fabs(x) < 0.5) return kHalfPiHi - (x - (kHalfPiLo - x * AcosRational(x * x)));
  if (x < 0) {
    if (!(x >= -1)) return std::acos(x);
    const double z = (1 + x) * 0.5, s = std::sqrt(z);
    return kTruePi - 2.0 * (s + (AcosRational(z) * s - kHalfPiLo));
  }
  if (!(x < 1)) return x == 1 ? 0 : std::acos(x);
  const double z = (1 - x) * 0.5, s = std::sqrt(z);
  // s split into a head with the low 32 bits cleared and a correction.
  const double head = std::bit_cast<double>(std::bit_cast<std::uint64_t>(s) & 0xffffffff00000000u);
  const double c = (z - head * head) / (s + head);
  return 2.0 * (head + (AcosRational(z) * s + c));
}

// Several arguments at once: Pair holds two doubles in an SSE2 register, Quad four (one
// AVX register, or two SSE2 registers where AVX is not enabled). Every step is the scalar
// function's own operation, lane by lane and in the same order, so each lane is bit for
// bit the scalar result compiled with the same options; arguments outside the fast range
// send the whole vector lane by lane to the scalar functions.
using Pair = double __attribute__((vector_size(16)));
using Quad = double __attribute__((vector_size(32)));

// For a function whose work is mostly Quads: compiled twice, for processors with AVX2 and
// FMA (x86-64-v3: a Quad in one register) and for any other, and chosen when the program
// loads. The engine is compiled to contract a multiplication and the addition after it
// where the processor can (CMakeLists.txt), so the first version's last bits differ from
// the second's (EngineFusesMultiplyAdds, engine/positions.h).
// Defined empty beforehand, it leaves one version for the compiler's own target. clang
// builds one version only: it checks the calling convention of each vector argument
// before inlining, and refuses a Quad passed between an AVX2 clone and the inline
// helpers below, which have no target of their own.
#ifndef ZD_VECTOR_CLONES
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && !defined(__AVX2__)
#define ZD_VECTOR_CLONES [[gnu::target_clones("arch=x86-64-v3", "default")]]
#else
#define ZD_VECTOR_CLONES
#endif
#endif

// The functions below take and return vectors by value and are always inlined, so the
// calling convention of a Quad (which AVX changes) never comes into play. GCC notes the
// change anyway, at the end of each file that compiles such a function, where no pragma
// can scope it: the build turns the note off (-Wno-psabi) for the engine library and the
// tests, the only code that includes this header.

template <class V>
struct LaneTraits;
template <>
struct LaneTraits<Pair> {
  using Bits = std::uint64_t __attribute__((vector_size(16)));
  using Mask = std::int64_t __attribute__((vector_size(16)));  // all ones or 0 per lane
  static constexpr int kLanes = 2;
};
template <>
struct LaneTraits<Quad> {
  using Bits = std::uint64_t __attribute__((vector_size(32)));
  using Mask = std::int64_t __attribute__((vector_size(32)));
  static constexpr int kLanes = 4;
};

template <class V>
concept Lanes = requires {
  LaneTraits<V>::kLanes;
};

template <Lanes V>
using BitsOf = typename LaneTraits<V>::Bits;
template <Lanes V>
using MaskOf = typename LaneTraits<V>::Mask;
template <Lanes V>
inline constexpr int kLanesOf = LaneTraits<V>::kLanes;

namespace kernel {

// The constants above as vectors, defined out of line: the compiler then takes each as
// one memory operand, where it would broadcast a vector constant it can see before every
// use.
template <Lanes V>
struct LaneConstants {
  using Bits = BitsOf<V>;
  V s1, s2, s3, s4, s5, s6;
  V c1, c2, c3, c4, c5, c6;
  V half, one, two, oneAndHalf;
  V halfPiHead, halfPiTail, twoOverPi, round, fastLimit;
  V pi, degrees;  // the system's Pi and 180
  Bits magnitudeBits, signBit, bitOne, bitTwo, bitThree;
  // Arc tangent: the polynomial, the break points and their arc tangents in two parts.
  V at[11];
  V atanHi[4], atanLo[4];
  V atanLimit, ratioLimit, ratioDenominatorLimit;  // 2^66, 2^60, 2^1000
  V breakpoint[4];                                 // 0.4375, 0.6875, 1.1875, 2.4375
  // Angle reductions.
  V zero, turn, inverseTurn, halfTurn, exactLimit;  // 0, 360, 1 / 360, 180, 2^48
  // Arc cosine: the rational function, pi / 2 in two parts and pi, and the high 32 bits
  // of a double.
  V p0, p1, p2, p3, p4, p5, q1, q2, q3, q4;
  V halfPiHi, halfPiLo, truePi;
  Bits headBits;
};
extern const LaneConstants<Pair> kPairConstants;
extern const LaneConstants<Quad> kQuadConstants;

template <Lanes V>
[[gnu::always_inline]] inline const LaneConstants<V>& Constants() {
  if constexpr (kLanesOf<V> == 2) {
    return kPairConstants;
  } else {
    return kQuadConstants;
  }
}

template <Lanes V>
[[gnu::always_inline]] inline BitsOf<V> Bits(V x) {
  return reinterpret_cast<BitsOf<V>>(x);
}
template <Lanes V>
[[gnu::always_inline]] inline V FromBits(BitsOf<V> b) {
  return reinterpret_cast<V>(b);
}

template <Lanes V>
[[gnu::always_inline]] inline bool AllSet(MaskOf<V> mask) {
#if defined(__SSE2__) && defined(__GNUC__)
  // The lanes' sign bits in one instruction (a mask lane is all ones or 0); a Quad's two
  // halves are joined first.
  using Halves = std::int64_t __attribute__((vector_size(16)));
  Halves both;
  if constexpr (kLanesOf<V> == 2) {
    both = mask;
  } else {
    both = __builtin_shufflevector(mask, mask, 0, 1) & __builtin_shufflevector(mask, mask, 2, 3);
  }
  return __builtin_ia32_movmskpd(reinterpret_cast<Pair>(both)) == 3;
#else
  std::int64_t all = mask[0];
  for (int i = 1; i < kLanesOf<V>; ++i) all &= mask[i];
  return all != 0;
#endif
}

template <Lanes V>
[[gnu::always_inline]] inline MaskOf<V> Below(V a, V b) {
  return a < b;
}

template <Lanes V>
[[gnu::always_inline]] inline V Magnitude(V x) {
  return FromBits<V>(Bits(x) & Constants<V>().magnitudeBits);
}

// a where mask is set, b elsewhere (a blend instruction where there is one).
template <Lanes V>
[[gnu::always_inline]] inline V Select(MaskOf<V> mask, V a, V b) {
  return mask ? a : b;
}

template <Lanes V>
[[gnu::always_inline]] inline V Sin(V r) {
  const LaneConstants<V>& k = Constants<V>();
  const V z = r * r;
  return r + z * r * (k.s1 + z * (k.s2 + z * (k.s3 + z * (k.s4 + z * (k.s5 + z * k.s6)))));
}

template <Lanes V>
[[gnu::always_inline]] inline V Cos(V r) {
  const LaneConstants<V>& k = Constants<V>();
  const V z = r * r;
  const V p = z * (k.c1 + z * (k.c2 + z * (k.c3 + z * (k.c4 + z * (k.c5 + z * k.c6)))));
  const V hz = k.half * z, w = k.one - hz;
  return w + (((k.one - w) - hz) + z * p);
}

template <Lanes V>
[[gnu::always_inline]] inline bool InFastRange(V x) {
  return AllSet<V>(Below(Magnitude(x), Constants<V>().fastLimit));  // false for NaN
}

// Returns the bits of n shifted into the low end of a double: their lowest two bits are
// n mod 4 (and so those of the bits plus one are (n + 1) mod 4), all that Pick reads.
template <Lanes V>
[[gnu::always_inline]] inline BitsOf<V> Reduce(V x, V& r) {
  const LaneConstants<V>& k = Constants<V>();
  const V shifted = x * k.twoOverPi + k.round;
  const V n = shifted - k.round;
  r = (x - n * k.halfPiHead) - n * k.halfPiTail;
  return Bits(shifted);
}

template <Lanes V>
[[gnu::always_inline]] inline V Pick(V s, V c, BitsOf<V> quadrant, BitsOf<V> signQuadrant) {
  const LaneConstants<V>& k = Constants<V>();
  // Bit 0 of the quadrant moved to the sign: negative for odd quadrants.
  const MaskOf<V> oddSign = reinterpret_cast<MaskOf<V>>(quadrant << 63);
  return FromBits<V>(Bits(Select<V>(oddSign < MaskOf<V>{}, c, s)) ^
                     ((signQuadrant & k.bitTwo) << 62));
}

template <Lanes V>
[[gnu::always_inline]] inline V Radians(V x) {
  return x * Constants<V>().pi / Constants<V>().degrees;
}

// Lane by lane, kept out of line (by reference: a Quad argument would change the calling
// convention between code with and without AVX). The callers pass copies made in the
// rare branch, so that their own vectors need not live in memory for it.
template <Lanes V>
[[gnu::noinline, gnu::cold]] void SlowSinCos(const V& x, V& sinX, V& cosX) {
  for (int i = 0; i < kLanesOf<V>; ++i) {
    double s, c;  // a vector's element cannot be bound to a reference
    fast::SinCos(x[i], s, c);
    sinX[i] = s;
    cosX[i] = c;
  }
}
template <Lanes V>
[[gnu::noinline, gnu::cold]] void SlowAtan(const V& x, V& atanX) {
  for (int i = 0; i < kLanesOf<V>; ++i) atanX[i] = fast::Atan(x[i]);
}
template <Lanes V>
[[gnu::noinline, gnu::cold]] void SlowAtanRatio(const V& n, const V& d, V& atanX) {
  for (int i = 0; i < kLanesOf<V>; ++i) atanX[i] = fast::AtanRatio(n[i], d[i]);
}

}  // namespace kernel

template <Lanes V>
[[gnu::always_inline]] inline void SinCos(V x, V& sinX, V& cosX) {
  if (!kernel::InFastRange(x)) [[unlikely]] {
    const V copy = x;
    V s, c;
    kernel::SlowSinCos(copy, s, c);
    sinX = s;
    cosX = c;
    return;
  }
  V r;
  const BitsOf<V> quadrant = kernel::Reduce(x, r);
  const V s = kernel::Sin(r), c = kernel::Cos(r);
  sinX = kernel::Pick(s, c, quadrant, quadrant);
  cosX = kernel::Pick(c, s, quadrant, quadrant + kernel::Constants<V>().bitOne);
}

template <Lanes V>
[[gnu::always_inline]] inline V Sin(V x) {
  if (!kernel::InFastRange(x)) [[unlikely]] {
    const V copy = x;
    V s, c;
    kernel::SlowSinCos(copy, s, c);
    return s;
  }
  V r;
  const BitsOf<V> quadrant = kernel::Reduce(x, r);
  return kernel::Pick(kernel::Sin(r), kernel::Cos(r), quadrant, quadrant);
}

template <Lanes V>
[[gnu::always_inline]] inline V Cos(V x) {
  if (!kernel::InFastRange(x)) [[unlikely]] {
    const V copy = x;
    V s, c;
    kernel::SlowSinCos(copy, s, c);
    return c;
  }
  V r;
  const BitsOf<V> quadrant = kernel::Reduce(x, r);
  return kernel::Pick(kernel::Cos(r), kernel::Sin(r), quadrant,
                      quadrant + kernel::Constants<V>().bitOne);
}

template <Lanes V>
[[gnu::always_inline]] inline V SinDeg(V x) {
  return Sin(kernel::Radians(x));
}
template <Lanes V>
[[gnu::always_inline]] inline V CosDeg(V x) {
  return Cos(kernel::Radians(x));
}
template <Lanes V>
[[gnu::always_inline]] inline void SinCosDeg(V x, V& sinX, V& cosX) {
  SinCos(kernel::Radians(x), sinX, cosX);
}

namespace kernel {

// AtanTail for all lanes of the reduced argument t = num / den, with the break point's
// two parts hi and lo (0 and 0 where there is none: hi - ((t s - lo) - t) is then
// exactly t - t s, and t itself for the tiny t the scalar function passes through).
template <Lanes V>
[[gnu::always_inline]] inline V AtanTail(V num, V den, V hi, V lo) {
  const LaneConstants<V>& k = Constants<V>();
  const V t = num / den;
  const V z = t * t, w = z * z;
  const V s1 =
      z * (k.at[0] + w * (k.at[2] + w * (k.at[4] + w * (k.at[6] + w * (k.at[8] + w * k.at[10])))));
  const V s2 = w * (k.at[1] + w * (k.at[3] + w * (k.at[5] + w * (k.at[7] + w * k.at[9]))));
  return hi - ((t * (s1 + s2) - lo) - t);
}

// The break point's parts from the masks of the four break points (a lane set in one
// mask is set in every wider one).
template <Lanes V>
[[gnu::always_inline]] inline void BreakPoint(const MaskOf<V> (&below)[4], V& hi, V& lo) {
  const LaneConstants<V>& k = Constants<V>();
  hi = k.atanHi[3];
  lo = k.atanLo[3];
  for (int j = 2; j >= 0; --j) {
    hi = Select(below[j + 1], k.atanHi[j], hi);
    lo = Select(below[j + 1], k.atanLo[j], lo);
  }
  hi = Select(below[0], V{}, hi);
  lo = Select(below[0], V{}, lo);
}

}  // namespace kernel

// Atan of every lane, lane by lane bit for bit that of the scalar Atan.
template <Lanes V>
[[gnu::always_inline]] inline V Atan(V x) {
  using namespace kernel;
  const LaneConstants<V>& k = Constants<V>();
  const V ax = Magnitude(x);
  if (!AllSet<V>(Below(ax, k.atanLimit))) [[unlikely]] {
    V r;
    const V copy = x;
    SlowAtan(copy, r);
    return r;
  }
  MaskOf<V> below[4];
  for (int j = 0; j < 4; ++j) below[j] = Below(ax, k.breakpoint[j]);
  // The reduced argument's numerator and denominator, from the widest case inward.
  V num = -k.one, den = ax;
  num = Select(below[3], ax - k.oneAndHalf, num);
  den = Select(below[3], k.one + k.oneAndHalf * ax, den);
  num = Select(below[2], ax - k.one, num);
  den = Select(below[2], ax + k.one, den);
  num = Select(below[1], k.two * ax - k.one, num);
  den = Select(below[1], k.two + ax, den);
  num = Select(below[0], ax, num);
  den = Select(below[0], k.one, den);
  V hi, lo;
  BreakPoint(below, hi, lo);
  const V r = AtanTail(num, den, hi, lo);
  return FromBits<V>(Bits(r) ^ (Bits(x) & k.signBit));
}

// AtanRatio of every lane, lane by lane bit for bit that of the scalar AtanRatio. Lanes
// outside `care` get no meaningful value, and cannot send the vector lane by lane.
template <Lanes V>
[[gnu::always_inline]] inline V AtanRatio(V n, V d, MaskOf<V> care = ~MaskOf<V>{}) {
  using namespace kernel;
  const LaneConstants<V>& k = Constants<V>();
  const V an = Magnitude(n), ad = Magnitude(d);
  if (!AllSet<V>((Below(an, k.ratioLimit * ad) & Below(ad, k.ratioDenominatorLimit)) | ~care))
      [[unlikely]] {
    V r;
    const V copyN = n, copyD = d;
    SlowAtanRatio(copyN, copyD, r);
    return r;
  }
  MaskOf<V> below[4];
  for (int j = 0; j < 4; ++j) below[j] = Below(an, k.breakpoint[j] * ad);
  V num = -ad, den = an;
  num = Select(below[3], an - k.oneAndHalf * ad, num);
  den = Select(below[3], ad + k.oneAndHalf * an, den);
  num = Select(below[2], an - ad, num);
  den = Select(below[2], an + ad, den);
  num = Select(below[1], k.two * an - ad, num);
  den = Select(below[1], k.two * ad + an, den);
  num = Select(below[0], an, num);
  den = Select(below[0], ad, den);
  V hi, lo;
  BreakPoint(below, hi, lo);
  const V r = AtanTail(num, den, hi, lo);
  const MaskOf<V> flip = Below(n, V{}) ^ Below(d, V{});
  return FromBits<V>(Bits(r) ^ (reinterpret_cast<BitsOf<V>>(flip) & k.signBit));
}

// Reduce360 of every lane, without branches: floor(x / 360) from the nearest whole number
// by exact comparisons, then x - n * 360 rounded once, as the scalar function forms it.
template <Lanes V>
[[gnu::always_inline]] inline V Reduce360(V x) {
  using namespace kernel;
  const LaneConstants<V>& k = Constants<V>();
  if (!AllSet<V>(Below(Magnitude(x), k.exactLimit))) [[unlikely]] {
    V r;
    for (int i = 0; i < kLanesOf<V>; ++i) r[i] = zd::Reduce360(x[i]);
    return r;
  }
  const MaskOf<V> inRange = ~Below(x, k.zero) & Below(x, k.turn);
  V n = (x * k.inverseTurn + k.round) - k.round;
  n = Select(Below(x, n * k.turn), n - k.one, n);
  n = Select(Below(x, (n + k.one) * k.turn), n, n + k.one);
  return Select(inRange, x, x - n * k.turn);
}

// FixQuadrant of every lane.
template <Lanes V>
[[gnu::always_inline]] inline V FixQuadrant(V x, V y, V a) {
  using namespace kernel;
  const LaneConstants<V>& k = Constants<V>();
  const MaskOf<V> xPositive = Below(k.zero, x), xNegative = Below(x, k.zero);
  const MaskOf<V> yPositive = Below(k.zero, y), yNegative = Below(y, k.zero);
  a = Select(xNegative & yPositive, a - k.halfTurn, a);
  a = Select(xNegative & yNegative, a + k.halfTurn, a);
  return Select(xPositive & yNegative, a + k.turn, a);
}

// Square roots of every lane, correctly rounded as std::sqrt is (and NaN below zero).
// The SSE2 instruction takes two lanes in a register; lane by lane through std::sqrt
// the vector would go through memory.
template <Lanes V>
[[gnu::always_inline]] inline V Sqrt(V x) {
#if defined(__SSE2__) && defined(__GNUC__)
  if constexpr (kLanesOf<V> == 2) {
    return __builtin_ia32_sqrtpd(x);
  } else {
    const Pair low = __builtin_ia32_sqrtpd(__builtin_shufflevector(x, x, 0, 1));
    const Pair high = __builtin_ia32_sqrtpd(__builtin_shufflevector(x, x, 2, 3));
    return __builtin_shufflevector(low, high, 0, 1, 2, 3);
  }
#else
  V r;
  for (int i = 0; i < kLanesOf<V>; ++i) r[i] = std::sqrt(x[i]);
  return r;
#endif
}

namespace kernel {

template <Lanes V>
[[gnu::always_inline]] inline V AcosRational(V z) {
  const LaneConstants<V>& k = Constants<V>();
  const V p = z * (k.p0 + z * (k.p1 + z * (k.p2 + z * (k.p3 + z * (k.p4 + z * k.p5)))));
  const V q = k.one + z * (k.q1 + z * (k.q2 + z * (k.q3 + z * k.q4)));
  return p / q;
}

template <Lanes V>
[[gnu::noinline, gnu::cold]] void SlowAcos(const V& x, V& acosX) {
  for (int i = 0; i < kLanesOf<V>; ++i) acosX[i] = fast::Acos(x[i]);
}

}  // namespace kernel

// Acos of every lane, lane by lane bit for bit that of the scalar Acos. The three ranges
// of the scalar function (|x| < 0.5, x < 0, x > 0) share one rational function of their
// own z and one square root; each range's result is formed for every lane and the lane's
// own one chosen. Lanes outside [-1, 1] or NaN send the vector to the scalar function.
template <Lanes V>
[[gnu::always_inline]] inline V Acos(V x) {
  using namespace kernel;
  const LaneConstants<V>& k = Constants<V>();
  const V ax = Magnitude(x);
  if (!AllSet<V>(ax <= k.one)) [[unlikely]] {
    V r;
    const V copy = x;
    SlowAcos(copy, r);
    return r;
  }
  const MaskOf<V> small = Below(ax, k.half), negative = Below(x, k.zero);
  // (1 + x) 0.5 for negative x and (1 - x) 0.5 for positive x are both (1 - |x|) 0.5.
  const V z = Select(small, x * x, (k.one - ax) * k.half);
  const V rational = AcosRational(z);
  const V s = Sqrt(z);
  const V head = FromBits<V>(Bits(s) & k.headBits);
  const V c = (z - head * head) / (s + head);  // not finite at z = 0, where it is not chosen
  const V nearZero = k.halfPiHi - (x - (k.halfPiLo - x * rational));
  const V belowZero = k.truePi - k.two * (s + (rational * s - k.halfPiLo));
  const V aboveZero = k.two * (head + (rational * s + c));
  const V r = Select(small, nearZero, Select(negative, belowZero, aboveZero));
  return Select(x == k.one, k.zero, r);
}

// Vectors from and to consecutive doubles in memory.
template <Lanes V>
[[gnu::always_inline]] inline V Load(const double* p) {
  V x;
  for (int i = 0; i < kLanesOf<V>; ++i) x[i] = p[i];
  return x;
}
template <Lanes V>
[[gnu::always_inline]] inline void Store(double* p, V x) {
  for (int i = 0; i < kLanesOf<V>; ++i) p[i] = x[i];
}

// The sines of N angles in degrees (N a multiple of the lanes), V's lanes at a time.
template <Lanes V, std::size_t N>
[[gnu::always_inline]] inline void SinDegs(const double (&x)[N], double (&sinX)[N]) {
  static_assert(N % kLanesOf<V> == 0);
  for (std::size_t i = 0; i < N; i += kLanesOf<V>) Store(sinX + i, SinDeg(Load<V>(x + i)));
}

// The sines and cosines of N angles in degrees, V's lanes at a time.
template <Lanes V, std::size_t N>
[[gnu::always_inline]] inline void SinCosDegs(const double (&x)[N], double (&sinX)[N],
                                              double (&cosX)[N]) {
  static_assert(N % kLanesOf<V> == 0);
  for (std::size_t i = 0; i < N; i += kLanesOf<V>) {
    V s, c;
    SinCosDeg(Load<V>(x + i), s, c);
    Store(sinX + i, s);
    Store(cosX + i, c);
  }
}

}  // namespace zd::fast
