// Degree trigonometry and angle reductions shared by the whole engine.
// Every degree/radian conversion uses Pi = 3.141592654 (not the double nearest to pi):
// published positions depend on it to the last digit.
#pragma once

#include <cmath>
#include <cstdint>

namespace zd {

inline constexpr double Pi = 3.141592654;

// sine / cosine of x degrees: x * Pi / 180 (multiplied, then divided), then sin/cos.
double SinDeg(double x);
double CosDeg(double x);
// Pi * x / 180, radians.
inline double RadFromDeg(double x);
// 180 * x / Pi, degrees.
inline double DegFromRad(double x);
// x brought into [0, 360) by whole turns, with coarse steps of 36000 and 3600 first.
//   Given:    x       angle, degrees
//   Returned: (value) x reduced, degrees [0, 360)
//             steps   when not null, 6 entries rewritten: the number of
//                     subtractions/additions of each of the 6 loops
//   Notes:    a value of kLoopLimit or more in size is first replaced by its remainder by
//             360 (the steps count from there); NaN and the infinities give NaN.
inline constexpr double kLoopLimit = 1e9;
double Reduce360(double x, int* steps);
// The same value (see ReduceByTurns below).
inline double Reduce360(double x);
// x - trunc(x / 360) * 360: keeps the sign of x.
inline double Remainder360(double x);
// atan(x / sqrt(1 - x^2)), radians; |x| < 1.
double ArcSin(double x);
// atan(sqrt(1 - x^2) / x), radians: acos for x > 0, acos - pi for x < 0; x != 0.
double ArcCosSigned(double x);
// h brought into [0, 24) by whole days (beyond kLoopLimit, from its remainder by 24).
inline double ReduceHours(double h);
// Quadrant correction of an arc tangent.
//   Given:    x, y  the denominator and numerator the arc tangent was taken of
//             a     atan(y / x), degrees
//   Returned: a     rewritten in place: moved into the quadrant of (x, y), degrees
//   Notes:    no change when x or y is 0.
void FixQuadrant(double x, double y, double& a);

namespace detail {

// The reduction loops subtract (or add) whole turns one at a time. Every subtraction is
// exact (the difference is a multiple of the argument's last place and no larger than
// the argument), and so is every addition but the last one that lifts a negative value
// into range. So the loops leave x - n * turn, n = floor(x / turn), rounded once: exact
// for x >= 0, and for x < 0 the rounding of that last addition. This holds while the
// turn is a multiple of the argument's last place, with a wide margin below kExactLimit;
// the loops serve any other value. Values already in [0, turn) are returned as they are
// (-0 included).
inline constexpr double kExactLimit = 0x1p48;

inline double ReduceByTurns(double x, double turn, double inverseTurn, double (*loops)(double)) {
  if (x >= 0 && x < turn) return x;
  if (!(x > -kExactLimit && x < kExactLimit)) return loops(x);  // also NaN
  // floor(x / turn): the quotient truncated, one less below zero, then checked by exact
  // comparisons (a correction is needed only where the quotient rounded across a whole
  // number, or for a negative multiple of the turn).
  const double t = x * inverseTurn;
  double n = static_cast<double>(static_cast<std::int64_t>(t) - (t < 0));
  if (n * turn > x) n -= 1;
  if ((n + 1) * turn <= x) n += 1;
  return x - n * turn;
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

inline double RadFromDeg(double x) {
  return Pi * x / 180;
}

inline double DegFromRad(double x) {
  return 180 * x / Pi;
}

inline double Remainder360(double x) {
  return x - std::trunc(x / 360) * 360;
}

}  // namespace zd
