#include "engine/fasttrig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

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

}  // namespace
}  // namespace zd
