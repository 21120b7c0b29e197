#include "engine/internal/fasttrig.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <random>
#include <vector>

#include "engine/angles.h"

namespace zd {
namespace {

// Distance in units in the last place of the larger of the two magnitudes (at least of
// 2^-1022, so that results at zero compare sensibly).
double Ulps(double a, double b) {
  const double scale = std::max({std::fabs(a), std::fabs(b), 0x1p-1022});
  return std::fabs(a - b) / (scale * 0x1p-52);
}

// Each fast function against the C library over a range of arguments: within one unit
// in the last place for arguments the engine gives (relative to the result, and for the
// sine and cosine near their zeros relative to 1).
TEST(FastTrig, AgreesWithTheLibrary) {
  std::mt19937_64 rng(20240229);
  struct Range {
    double lo, hi;
  } ranges[] = {{-1, 1}, {-7, 7}, {-100, 100}, {-2e4, 2e4}, {-9e5, 9e5}};
  double worstSin = 0, worstCos = 0;
  for (const Range& range : ranges) {
    std::uniform_real_distribution<double> pick(range.lo, range.hi);
    for (int i = 0; i < 200000; ++i) {
      const double x = pick(rng);
      double s, c;
      fast::SinCos(x, s, c);
      EXPECT_EQ(s, fast::Sin(x));
      EXPECT_EQ(c, fast::Cos(x));
      worstSin = std::max(worstSin, std::fabs(s - std::sin(x)));
      worstCos = std::max(worstCos, std::fabs(c - std::cos(x)));
    }
  }
  EXPECT_LE(worstSin, 2.3e-16);
  EXPECT_LE(worstCos, 2.3e-16);

  std::uniform_real_distribution<double> exponent(-30, 30), unit(-1, 1);
  double worstAtan = 0, worstAcos = 0;
  for (int i = 0; i < 400000; ++i) {
    const double x = std::copysign(std::exp(exponent(rng)), unit(rng));
    worstAtan = std::max(worstAtan, Ulps(fast::Atan(x), std::atan(x)));
    double y = unit(rng);
    if (i % 3 == 0) y = std::copysign(1 - std::ldexp(std::fabs(unit(rng)), -(i % 50)), y);
    worstAcos = std::max(worstAcos, std::fabs(fast::Acos(y) - std::acos(y)));
  }
  EXPECT_LE(worstAtan, 1.0);

  double worstRatio = 0;
  for (int i = 0; i < 400000; ++i) {
    const double n = std::copysign(std::exp(exponent(rng)), unit(rng));
    const double d = std::copysign(std::exp(exponent(rng)), unit(rng));
    worstRatio = std::max(worstRatio, Ulps(fast::AtanRatio(n, d), std::atan(n / d)));
  }
  EXPECT_LE(worstRatio, 1.5);
  EXPECT_LE(worstAcos, 4.5e-16);
}

TEST(FastTrig, EdgeArguments) {
  EXPECT_EQ(fast::Sin(0), 0);
  EXPECT_EQ(fast::Cos(0), 1);
  EXPECT_EQ(fast::Atan(0), 0);
  EXPECT_EQ(fast::AtanRatio(0, 1), 0);
  EXPECT_NEAR(fast::AtanRatio(1, 0), 3.14159265358979323846 / 2, 2.3e-16);
  EXPECT_NEAR(fast::AtanRatio(-3, -3), 3.14159265358979323846 / 4, 2.3e-16);
  EXPECT_EQ(fast::Acos(1), 0);
  EXPECT_NEAR(fast::Acos(-1), 3.14159265358979323846, 4.5e-16);
  EXPECT_NEAR(fast::Acos(0), 3.14159265358979323846 / 2, 2.3e-16);
  EXPECT_NEAR(fast::Atan(INFINITY), 3.14159265358979323846 / 2, 2.3e-16);
  EXPECT_TRUE(std::isnan(fast::Sin(NAN)));
  EXPECT_TRUE(std::isnan(fast::Atan(NAN)));
  EXPECT_TRUE(std::isnan(fast::Acos(1.5)));
  // Beyond the fast range the library answers.
  EXPECT_EQ(fast::Sin(1e7), std::sin(1e7));
  // The degree forms convert as SinDeg does: same argument, so within an ulp of it.
  for (double deg : {30.0, -389.99627, 854.6314, 123456.789}) {
    EXPECT_NEAR(fast::SinDeg(deg), SinDeg(deg), 2.3e-16) << deg;
    EXPECT_NEAR(fast::CosDeg(deg), CosDeg(deg), 2.3e-16) << deg;
  }
}

// The vector forms, lane by lane against the scalar functions: the same bits, whatever
// the neighbours in the other lanes (arguments outside the fast range, NaN, zeros of
// either sign, the arc tangent's break points).
template <fast::Lanes V>
struct LaneResults {
  V sin, cos, sinBoth, cosBoth, sinDeg, cosDeg, sinDegBoth, cosDegBoth;
  V atan, atanRatio, reduced, fixed, root;
};

template <fast::Lanes V>
[[gnu::always_inline]] inline void EvaluateLanes(const V& x, const V& y, const V& a,
                                                 LaneResults<V>& r) {
  r.sin = fast::Sin(x);
  r.cos = fast::Cos(x);
  fast::SinCos(x, r.sinBoth, r.cosBoth);
  r.sinDeg = fast::SinDeg(x);
  r.cosDeg = fast::CosDeg(x);
  fast::SinCosDeg(x, r.sinDegBoth, r.cosDegBoth);
  r.atan = fast::Atan(x);
  r.atanRatio = fast::AtanRatio(x, y);
  r.reduced = fast::Reduce360(y * 1e5);
  r.fixed = fast::FixQuadrant(x, y, a);
  r.root = fast::Sqrt(y + 0.5);
}

void EvaluateQuads(const fast::Quad& x, const fast::Quad& y, const fast::Quad& a,
                   LaneResults<fast::Quad>& r) {
  EvaluateLanes(x, y, a, r);
}

#if defined(__x86_64__) && defined(__GNUC__)
// The same code compiled for AVX2, as the engine's AVX2 versions are.
[[gnu::target("avx2")]] void EvaluateQuadsAvx2(const fast::Quad& x, const fast::Quad& y,
                                               const fast::Quad& a, LaneResults<fast::Quad>& r) {
  EvaluateLanes(x, y, a, r);
}
#endif

bool SameBits(double a, double b) {
  return std::isnan(a) ? std::isnan(b)
                       : std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

template <fast::Lanes V>
int CheckLanes(const V& x, const V& y, const V& a, const LaneResults<V>& r) {
  int mismatches = 0;
  for (int i = 0; i < fast::kLanesOf<V>; ++i) {
    double sinX, cosX, sinDegX, cosDegX, fixedA = a[i];
    fast::SinCos(x[i], sinX, cosX);
    fast::SinCosDeg(x[i], sinDegX, cosDegX);
    FixQuadrant(x[i], y[i], fixedA);
    const double expected[] = {fast::Sin(x[i]),
                               fast::Cos(x[i]),
                               sinX,
                               cosX,
                               fast::SinDeg(x[i]),
                               fast::CosDeg(x[i]),
                               sinDegX,
                               cosDegX,
                               fast::Atan(x[i]),
                               fast::AtanRatio(x[i], y[i]),
                               Reduce360(y[i] * 1e5),
                               fixedA,
                               std::sqrt(y[i] + 0.5)};
    const double got[] = {r.sin[i],    r.cos[i],       r.sinBoth[i],    r.cosBoth[i],
                          r.sinDeg[i], r.cosDeg[i],    r.sinDegBoth[i], r.cosDegBoth[i],
                          r.atan[i],   r.atanRatio[i], r.reduced[i],    r.fixed[i],
                          r.root[i]};
    for (std::size_t k = 0; k < std::size(expected); ++k) {
      if (!SameBits(got[k], expected[k])) {
        ++mismatches;
        ADD_FAILURE() << "function " << k << " lane " << i << " x " << x[i] << " y " << y[i];
      }
    }
  }
  return mismatches;
}

// Arguments drawn from several kinds, so that one vector mixes them.
double LaneArgument(std::mt19937_64& rng, int kind) {
  std::uniform_real_distribution<double> unit(-1, 1), exponent(-40, 60);
  switch (kind % 8) {
    case 0:
      return std::copysign(std::exp(exponent(rng)), unit(rng));
    case 1:
      return unit(rng) * 3;
    case 2:
      return (kind / 8) % 2 ? 0.0 : -0.0;
    case 3:
      return std::copysign(0.4375 * std::exp2(std::round(unit(rng) * 6)), unit(rng));
    case 4:
      return unit(rng) * 400;
    case 5:
      return unit(rng) * 3e6;  // radians beyond the fast range
    case 6:
      return kind % 97 == 6 ? NAN : unit(rng) * 2e4;
    default:
      return 1.1875 * (kind % 3 - 1);
  }
}

TEST(FastTrig, VectorFormsAgreeLaneByLane) {
  std::mt19937_64 rng(7);
  std::uniform_real_distribution<double> unit(-1, 1);
#if defined(__x86_64__) && defined(__GNUC__)
  const bool avx2 = __builtin_cpu_supports("avx2");
#endif
  int mismatches = 0;
  for (int n = 0; n < 20000 && mismatches < 20; ++n) {
    fast::Pair px, py, pa;
    fast::Quad qx, qy, qa;
    for (int i = 0; i < 4; ++i) {
      qx[i] = LaneArgument(rng, static_cast<int>(rng() % 64));
      qy[i] = i == 3 && n % 5 == 0 ? 0 : unit(rng);  // y also feeds Reduce360 and Sqrt
      qa[i] = unit(rng) * 180;
      if (i < 2) px[i] = qx[i], py[i] = qy[i], pa[i] = qa[i];
    }
    if (n % 7 == 0) py[1] = qy[1] = 1;  // a ratio with d = 1 next to others
    LaneResults<fast::Pair> pairs;
    EvaluateLanes(px, py, pa, pairs);
    mismatches += CheckLanes(px, py, pa, pairs);
    LaneResults<fast::Quad> quads;
    EvaluateQuads(qx, qy, qa, quads);
    mismatches += CheckLanes(qx, qy, qa, quads);
#if defined(__x86_64__) && defined(__GNUC__)
    if (avx2) {
      EvaluateQuadsAvx2(qx, qy, qa, quads);
      mismatches += CheckLanes(qx, qy, qa, quads);
    }
#endif
  }
  EXPECT_EQ(mismatches, 0);
}

// The vector arc cosine against the scalar one, lane by lane: the edges of its three
// ranges and their neighbours, both zeros, tiny arguments, the ends of [-1, 1], and
// arguments outside it or NaN beside good ones (those take the lane-by-lane path).
template <fast::Lanes V>
[[gnu::always_inline]] inline void AcosOfLanes(const V& x, V& r) {
  r = fast::Acos(x);
}
void AcosOfQuads(const fast::Quad& x, fast::Quad& r) { AcosOfLanes(x, r); }
#if defined(__x86_64__) && defined(__GNUC__)
[[gnu::target("avx2")]] void AcosOfQuadsAvx2(const fast::Quad& x, fast::Quad& r) {
  AcosOfLanes(x, r);
}
#endif

template <fast::Lanes V>
int CheckAcosLanes(const V& x, const V& r) {
  int mismatches = 0;
  for (int i = 0; i < fast::kLanesOf<V>; ++i) {
    if (!SameBits(r[i], fast::Acos(x[i]))) {
      ++mismatches;
      ADD_FAILURE() << std::hexfloat << "lane " << i << " of " << fast::kLanesOf<V> << " x "
                    << x[i] << ": " << r[i] << " against " << fast::Acos(x[i]);
    }
  }
  return mismatches;
}

TEST(FastTrig, VectorAcosAgreesLaneByLane) {
  std::vector<double> edges = {0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 0x1p-28, -0x1p-28,
                               0x1p-1074, -0x1p-1074, 1e-300, 0x1p-1022, 0.25, 0.75, -0.75};
  for (double e : {1.0, 0.5}) {
    for (double sign : {1.0, -1.0}) {
      double below = sign * e, above = sign * e;
      for (int step = 0; step < 3; ++step) {
        below = std::nextafter(below, 0.0);
        above = std::nextafter(above, sign * 2);
        edges.push_back(below);  // inside the range at 1, in the outer ranges at 0.5
        edges.push_back(above);  // outside [-1, 1] at 1
      }
    }
  }
  for (int k = 1; k <= 52; k += 3) {  // toward the ends, where z = (1 - |x|) / 2 is tiny
    edges.push_back(1 - std::ldexp(1.0, -k));
    edges.push_back(std::ldexp(1.0, -k) - 1);
  }
  edges.push_back(NAN);
  edges.push_back(INFINITY);
  edges.push_back(-INFINITY);
  edges.push_back(1.5);

  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> unit(-1, 1);
  std::vector<double> sweep;
  for (int i = 0; i < 200000; ++i) {
    double x = unit(rng);
    if (i % 4 == 1) x = std::copysign(0.5 + std::ldexp(unit(rng), -(i % 40)), x);
    if (i % 4 == 2) x = std::copysign(1 - std::ldexp(std::fabs(unit(rng)), -(i % 50)), x);
    sweep.push_back(x);
  }

#if defined(__x86_64__) && defined(__GNUC__)
  const bool avx2 = __builtin_cpu_supports("avx2");
#endif
  int mismatches = 0;
  const auto check = [&](const std::vector<double>& xs, std::size_t stride) {
    const std::size_t n = xs.size();
    for (std::size_t i = 0; i < n && mismatches < 20; ++i) {
      fast::Pair px, pr;
      fast::Quad qx, qr;
      for (std::size_t j = 0; j < 4; ++j) qx[j] = xs[(i + j * stride) % n];
      px[0] = qx[0], px[1] = qx[1];
      AcosOfLanes(px, pr);
      mismatches += CheckAcosLanes(px, pr);
      AcosOfQuads(qx, qr);
      mismatches += CheckAcosLanes(qx, qr);
#if defined(__x86_64__) && defined(__GNUC__)
      if (avx2) {
        AcosOfQuadsAvx2(qx, qr);
        mismatches += CheckAcosLanes(qx, qr);
      }
#endif
    }
  };
  for (std::size_t stride : {1, 2, 5, 7, 13}) check(edges, stride);
  check(sweep, 1);
  EXPECT_EQ(mismatches, 0);

  // Outside [-1, 1] every lane still gets its own answer: NaN there, the arc cosine in
  // the good lanes beside it.
  fast::Quad mixed = {1.5, 0.5, NAN, -1}, r;
  AcosOfQuads(mixed, r);
  EXPECT_TRUE(std::isnan(r[0]));
  EXPECT_NEAR(r[1], 3.14159265358979323846 / 3, 2.3e-16);
  EXPECT_TRUE(std::isnan(r[2]));
  EXPECT_NEAR(r[3], 3.14159265358979323846, 4.5e-16);
}

}  // namespace
}  // namespace zd
