#include "engine/angles.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace zd {

TEST(Angles, ReductionsKeepTheirRanges) {
  struct Case {
    double in, reduced360, rem360;
  } cases[] = {{360, 0, 0}, {-1, 359, -1}, {-400, 320, -40}, {400, 40, 40}, {720.5, 0.5, 0.5}};
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(Reduce360(c.in), c.reduced360) << c.in;
    EXPECT_DOUBLE_EQ(Remainder360(c.in), c.rem360) << c.in;
  }
  EXPECT_DOUBLE_EQ(ReduceHours(-1), 23);
  EXPECT_DOUBLE_EQ(ReduceHours(24), 0);
}

TEST(Angles, Reduce360TakesCoarseStepsFirst) {
  int steps[6];
  double r = Reduce360(481267.8831, steps);
  EXPECT_EQ(steps[0], 13);
  EXPECT_EQ(steps[1], 3);
  EXPECT_EQ(steps[2], 6);
  EXPECT_NEAR(r, 481267.8831 - 13 * 36000 - 3 * 3600 - 6 * 360, 1e-9);
}

// Reduce360(x) forms the loops' result in one step: the same bits as the counted
// reduction, at and beside multiples of the turn, for tiny negatives (which round up to
// 360), for -0 and for large arguments. ReduceHours likewise against the loops written
// out here.
TEST(Angles, OneStepReductionsGiveTheLoopsResult) {
  const auto hoursByLoops = [](double h) {
    while (h >= 24) h -= 24;
    while (h < 0) h += 24;
    return h;
  };
  const auto same = [](double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
  };
  std::vector<double> values = {0.0,
                                -0.0,
                                360,
                                -360,
                                720,
                                -720,
                                36000,
                                -36000,
                                3600,
                                -3600,
                                359.99999999999994,
                                -1e-20,
                                -1e-300,
                                1e-300,
                                24,
                                -24,
                                48,
                                -48,
                                481267.8831,
                                -481267.8831,
                                1e9 + 0.5,
                                -1e9 - 0.5};
  std::mt19937_64 rng(360);
  std::uniform_real_distribution<double> unit(-1, 1);
  for (int i = 0; i < 20000; ++i) {
    const double turn = i % 2 ? 360 : 24;
    const double multiple = std::round(unit(rng) * 3000) * turn;
    values.push_back(multiple);
    values.push_back(std::nextafter(multiple, i % 4 < 2 ? INFINITY : -INFINITY));
    values.push_back(unit(rng) * std::exp2(unit(rng) * 24));
  }
  int mismatches = 0;
  for (double x : values) {
    int steps[6];
    const bool hoursDiffer = std::fabs(x) < 1e5 && !same(ReduceHours(x), hoursByLoops(x));
    if (!same(Reduce360(x), Reduce360(x, steps)) || hoursDiffer) {
      if (++mismatches < 10) ADD_FAILURE() << std::hexfloat << x;
    }
  }
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(Reduce360(-1e-20), 360);  // the last addition rounds, as the loop's does
  EXPECT_TRUE(std::signbit(Reduce360(-0.0)));
}

// A value no step can change (1e300 - 36000 is 1e300) once kept the loops running for
// ever. Far values reduce by their remainder: 1e300 = 360 * k + r exactly, with r from
// the exact fmod; the infinities and NaN give NaN.
TEST(Angles, ReductionsEndOnEveryValue) {
  for (double x : {1e300, -1e300, 1.7976931348623157e308, -1e20, 4e15 + 1}) {
    // The remainder keeps the sign of x; a negative one is lifted by a turn (-0 stays).
    const double r360 = std::fmod(x, 360.0), r24 = std::fmod(x, 24.0);
    const double expected360 = r360 < 0 ? r360 + 360 : r360;
    const double expected24 = r24 < 0 ? r24 + 24 : r24;
    int steps[6];
    EXPECT_EQ(Reduce360(x), expected360) << x;
    EXPECT_EQ(Reduce360(x, steps), expected360) << x;
    EXPECT_EQ(ReduceHours(x), expected24) << x;
    EXPECT_GE(Reduce360(x), 0);
    EXPECT_LT(Reduce360(x), 360);
  }
  for (double x : {INFINITY, -INFINITY, NAN}) {
    EXPECT_TRUE(std::isnan(Reduce360(x))) << x;
    EXPECT_TRUE(std::isnan(ReduceHours(x))) << x;
  }
}

TEST(Angles, QuadrantCorrectionFollowsItsCases) {
  struct Case {
    double x, y, a, expected;
  } cases[] = {
      {-1, 0, 0, 0}, {-1, 1, -45, -225}, {1, -1, -45, 315}, {1, 1, 45, 45}, {-1, -1, 45, 225}};
  for (const auto& c : cases) {
    double a = c.a;
    FixQuadrant(c.x, c.y, a);
    EXPECT_DOUBLE_EQ(a, c.expected);
  }
  EXPECT_DOUBLE_EQ(Reduce360(-225), 135);
}

TEST(Angles, UsesTheTenDigitPi) {
  EXPECT_EQ(DegFromRad(Pi), 180.0);
  double d = SinDeg(30) - 0.5;
  EXPECT_GT(std::abs(d), 1e-11);
  EXPECT_LT(std::abs(d), 1e-9);
}

}  // namespace zd
