// Degree trigonometry and angle reductions shared by the whole engine.
// Every degree/radian conversion uses Pi = 3.141592654 (not the double nearest to pi):
// published positions depend on it to the last digit.
#pragma once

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
// steps, when given, receives the number of subtractions/additions per loop (6 loops).
double Reduce360(double x, int* steps = nullptr);
// x - trunc(x / 360) * 360: keeps the sign of x.
double Remainder360(double x);
// atan(x / sqrt(1 - x^2)), radians; |x| < 1.
double ArcSin(double x);
// atan(sqrt(1 - x^2) / x), radians: acos for x > 0, acos - pi for x < 0; x != 0.
double ArcCosSigned(double x);
// h brought into [0, 24) by whole days.
double ReduceHours(double h);
// Quadrant correction of a = atan(y / x) in degrees, updated in place; no change when x or y is 0.
void FixQuadrant(double x, double y, double& a);

}  // namespace zd
