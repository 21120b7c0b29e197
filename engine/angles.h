// Degree trigonometry and angle reductions shared by the whole engine.
// Every degree/radian conversion uses Pi = 3.141592654 (not the double nearest to pi):
// published positions depend on it to the last digit.
#pragma once

#include <cstdint>

namespace zd {

inline constexpr double Pi = 3.141592654;

// sine / cosine of x degrees: x * Pi / 180 (multiplied, then divided), then sin/cos.
double SinDeg(double x);
double CosDeg(double x);
// Pi * x / 180, radians.
double RadFromDeg(double x);
// 180 * x / Pi, degrees.
double DegFromRad(double x);
// x brought into [0, 360) by whole turns, with coarse steps of 36000 and 3600 first.
// steps receives the number of subtractions/additions per loop (6 loops).
double Reduce360(double x, int* steps);
// The same value (see ReduceByTurns below).
inline double Reduce360(double x);
// x - trunc(x / 360) * 360: keeps the sign of x.
double Remainder360(double x);
// atan(x / sqrt(1 - x^2)), radians; |x| < 1.
double ArcSin(double x);
// atan(sqrt(1 - x^2) / x), radians: acos for x > 0, acos - pi for x < 0; x != 0.
double ArcCosSigned(double x);
// h brought into [0, 24) by whole days.
inline double ReduceHours(double h);
// Quadrant correction of a = atan(y / x) in degrees, updated in place; no change when x or y is 0.
void FixQuadrant(double x, double y, double& a);

namespace detail {

// The reduction loops subtract (or add) whole turns one at a time. Every subtraction is
// exact (the difference is a multiple of the argument's last place and no larger than
// the argument), and so is every addition but the last one that lifts a negative value
// into range. So x minus the right multiple of the turn, formed in one step, is the
// loops' result, and for a negative x the one rounding left is that of the final
// addition. This holds while the turn is a multiple of the argument's last place, with a
// wide margin below kExactLimit; the loops serve any other value.
inline constexpr double kExactLimit = 0x1p48;

inline double ReduceByTurns(double x, double turn, double inverseTurn,
                            double (*loops)(double)) {
  if (x >= 0) {
    if (x < turn) return x;
    if (!(x < kExactLimit)) return loops(x);
    // The quotient truncated (a whole number of turns), corrected if the product rounded.
    double q = static_cast<double>(static_cast<std::int64_t>(x * inverseTurn));
    double r = x - q * turn;
    while (r < 0) {
      q -= 1;
      r = x - q * turn;
    }
    while (r >= turn) {
      q += 1;
      r = x - q * turn;
    }
    return r;
  }
  if (!(x > -kExactLimit)) return loops(x);  // also NaN
  // y: the value congruent to x in [-turn, 0), exact.
  double q = static_cast<double>(static_cast<std::int64_t>(-x * inverseTurn));
  double y = x + q * turn;
  while (y < -turn) {
    q += 1;
    y = x + q * turn;
  }
  while (y >= 0) {
    q -= 1;
    y = x + q * turn;
  }
  return y + turn;
}

double Reduce360Loops(double x);
double ReduceHoursLoops(double h);

}  // namespace detail

inline double Reduce360(double x) {
  return detail::ReduceByTurns(x, 360, 1.0 / 360, detail::Reduce360Loops);
}

inline double ReduceHours(double h) {
  return detail::ReduceByTurns(h, 24, 1.0 / 24, detail::ReduceHoursLoops);
}

}  // namespace zd
