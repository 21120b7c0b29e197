#include "engine/angles.h"

#include <cmath>

namespace zd {

double SinDeg(double x) {
  return std::sin(x * Pi / 180);
}
double CosDeg(double x) {
  return std::cos(x * Pi / 180);
}

double Reduce360(double x, int* steps) {
  int n[6] = {0, 0, 0, 0, 0, 0};
  // Far out of range (no chart reaches it) the loops would run for ages, and forever where
  // a step no longer changes x: the remainder brings it near first (infinities give NaN).
  if (!(std::fabs(x) < kLoopLimit)) x = std::fmod(x, 360.0);
  while (x >= 36000) {
    x -= 36000;
    ++n[0];
  }
  while (x >= 3600) {
    x -= 3600;
    ++n[1];
  }
  while (x >= 360) {
    x -= 360;
    ++n[2];
  }
  while (x < -36000) {
    x += 36000;
    ++n[3];
  }
  while (x < -3600) {
    x += 3600;
    ++n[4];
  }
  while (x < 0) {
    x += 360;
    ++n[5];
  }
  if (steps) {
    for (int i = 0; i < 6; ++i) steps[i] = n[i];
  }
  return x;
}

namespace detail {

double Reduce360Loops(double x) {
  return Reduce360(x, nullptr);
}

double ReduceHoursLoops(double h) {
  if (!(std::fabs(h) < kLoopLimit)) h = std::fmod(h, 24.0);
  while (h >= 24) h -= 24;
  while (h < 0) h += 24;
  return h;
}

}  // namespace detail

double ArcSin(double x) {
  return std::atan(x / std::sqrt(1 - x * x));
}

double ArcCosSigned(double x) {
  return std::atan(std::sqrt(1 - x * x) / x);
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
