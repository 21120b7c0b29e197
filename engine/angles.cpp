#include "engine/angles.h"

#include <cmath>

namespace zd {

double SinDeg(double x) { return std::sin(x * Pi / 180); }
double CosDeg(double x) { return std::cos(x * Pi / 180); }
double RadFromDeg(double x) { return Pi * x / 180; }
double DegFromRad(double x) { return 180 * x / Pi; }

namespace {

// Every subtraction of the reduction loops is exact (the difference is a multiple of the
// argument's last place and no larger than the argument), and so is every addition but
// the last one that lifts a negative value into range. So x minus the right multiple of
// the turn, formed in one step, is the loops' result, and for a negative x the one
// rounding left is that of the final addition. Used while the turn is a multiple of the
// argument's last place by a wide margin; the loops serve any other value.
inline constexpr double kExactLimit = 0x1p48;

// x reduced by whole turns to [0, turn), for 0 <= x < kExactLimit.
inline double ReducePositive(double x, double turn, double inverseTurn) {
  if (x < turn) return x;
  double q = std::floor(x * inverseTurn);
  double r = x - q * turn;
  while (r < 0) r = x - --q * turn;
  while (r >= turn) r = x - ++q * turn;
  return r;
}

// The same for -kExactLimit < x < 0: the value congruent to x in [-turn, 0), exact,
// plus one turn.
inline double ReduceNegative(double x, double turn, double inverseTurn) {
  double q = std::floor(-x * inverseTurn);
  double y = x + q * turn;
  while (y < -turn) y = x + ++q * turn;
  while (y >= 0) y = x + --q * turn;
  return y + turn;
}

}  // namespace

double Reduce360(double x, int* steps) {
  if (!steps && std::fabs(x) < kExactLimit) {
    return x >= 0 ? ReducePositive(x, 360, 1.0 / 360) : ReduceNegative(x, 360, 1.0 / 360);
  }
  int n[6] = {0, 0, 0, 0, 0, 0};
  while (x >= 36000) { x -= 36000; ++n[0]; }
  while (x >= 3600) { x -= 3600; ++n[1]; }
  while (x >= 360) { x -= 360; ++n[2]; }
  while (x < -36000) { x += 36000; ++n[3]; }
  while (x < -3600) { x += 3600; ++n[4]; }
  while (x < 0) { x += 360; ++n[5]; }
  if (steps) {
    for (int i = 0; i < 6; ++i) steps[i] = n[i];
  }
  return x;
}

double Remainder360(double x) { return x - std::trunc(x / 360) * 360; }

double ArcSin(double x) { return std::atan(x / std::sqrt(1 - x * x)); }

double ArcCosSigned(double x) { return std::atan(std::sqrt(1 - x * x) / x); }

double ReduceHours(double h) {
  if (std::fabs(h) < kExactLimit) {
    return h >= 0 ? ReducePositive(h, 24, 1.0 / 24) : ReduceNegative(h, 24, 1.0 / 24);
  }
  while (h >= 24) h -= 24;
  while (h < 0) h += 24;
  return h;
}

void FixQuadrant(double x, double y, double& a) {
  if (x > 0 && y < 0) {
    a += 360;
  } else if (x > 0 && y > 0) {
  } else if (x < 0 && y < 0) {
    a += 180;
  } else if (x < 0 && y > 0) {
    a -= 180;
  }
}

}  // namespace zd
