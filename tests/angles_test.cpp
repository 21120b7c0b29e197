#include "engine/angles.h"

#include <gtest/gtest.h>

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

TEST(Angles, QuadrantCorrectionFollowsItsCases) {
  struct Case {
    double x, y, a, expected;
  } cases[] = {{-1, 0, 0, 0}, {-1, 1, -45, -225}, {1, -1, -45, 315}, {1, 1, 45, 45}, {-1, -1, 45, 225}};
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
