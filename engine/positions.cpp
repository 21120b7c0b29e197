#include "engine/positions.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/fasttrig.h"
#include "engine/heavies.h"
#include "engine/sat.h"
#include "engine/sunmoon.h"

namespace zd {

double SolveKepler(const ElementTables& elements, int p) {
  const double k = elements.Eccentricity[p] * 180 / Pi;
  const double m = elements.MeanAnomaly[p];
  double e = m;
  for (int i = 0; i < 10; ++i) e = k * fast::SinDeg(e) + m;
  return e;
}

namespace {

// ArcSin: atan(x / sqrt(1 - x^2)), radians.
inline double FastArcSin(double x) { return fast::Atan(x / std::sqrt(1 - x * x)); }

}  // namespace

void ComputePositions(Chart& chart, ElementTables& el) {
  ChartTimes& times = chart.times;
  double* positions = chart.tables.Positions;

  times.JD = times.JD + times.savedUtOver24;
  const SunResult sun = SunPosition(times.JD);
  times.T = sun.T;
  times.T2 = sun.T2;
  times.T3 = sun.T3;
  times.sunLongitude = sun.Longitude;
  times.sunTrue = sun.TrueLongitude;
  times.sunL = sun.L;
  times.sunM = sun.M;
  times.sunR = sun.R;
  const double T = sun.T;

  PlanetElements(T, sun.T2, sun.T3, el);

  // Every perturbation is computed from the uncorrected tables before any is applied.
  // Jupiter and Saturn share their arguments.
  const PerturbationArgs args = PerturbationArguments(T);
  const PlanetCorrections jupiter = JupiterPerturbations(args, el);
  const double saturnDeltaL = SaturnMeanLongitude(args);
  const double saturnDeltaM = SaturnPerihelionTerms(saturnDeltaL, args, el);
  const double saturnDeltaE = SaturnEccentricity(args);
  const double saturnDeltaA = SaturnSemiMajorAxis(args);
  const PlanetCorrections uranus = UranusPerturbations(T, el);
  const PlanetCorrections neptune = NeptunePerturbations(T, el);

  el.MeanAnomaly[kElJupiter] += jupiter.meanAnomaly;
  el.MeanLongitude[kElJupiter] += jupiter.meanLongitude;
  el.Eccentricity[kElJupiter] += jupiter.eccentricity;
  el.MeanAnomaly[kElSaturn] += saturnDeltaM;
  el.MeanLongitude[kElSaturn] += saturnDeltaL;
  el.Eccentricity[kElSaturn] += saturnDeltaE;
  el.SemiMajorAxis[kElSaturn] += saturnDeltaA;
  el.MeanAnomaly[kElUranus] += uranus.meanAnomaly;
  el.MeanLongitude[kElUranus] += uranus.meanLongitude;
  el.Eccentricity[kElUranus] += uranus.eccentricity;
  el.SemiMajorAxis[kElUranus] += uranus.semiMajorAxis;
  el.MeanAnomaly[kElNeptune] += neptune.meanAnomaly;
  el.MeanLongitude[kElNeptune] += neptune.meanLongitude;

  // Kepler's equation for all seven planets, pass by pass: the same ten passes per planet
  // as SolveKepler, interleaved so that the independent planets overlap in the processor.
  double eccentric[kElementPlanets + 1];
  double k[kElementPlanets + 1];
  for (int p = 1; p <= kElementPlanets; ++p) {
    k[p] = el.Eccentricity[p] * 180 / Pi;
    eccentric[p] = el.MeanAnomaly[p];
  }
  for (int pass = 0; pass < 10; ++pass) {
    for (int p = 1; p <= kElementPlanets; ++p) {
      eccentric[p] = k[p] * fast::SinDeg(eccentric[p]) + el.MeanAnomaly[p];
    }
  }

  const double theta = sun.TrueLongitude;
  for (int p = 1; p <= kElementPlanets; ++p) {
    const double l = el.MeanLongitude[p];
    const double a = el.SemiMajorAxis[p];
    const double e = el.Eccentricity[p];
    const double inc = el.Inclination[p];
    const double node = el.AscendingNode[p];
    const double m = el.MeanAnomaly[p];

    // The true anomaly 2 atan(q tan(E / 2)), the tangent taken as sine over cosine.
    const double er = eccentric[p] / 180 * Pi;
    const double q = std::sqrt((1 + e) / (1 - e));
    double sinHalf, cosHalf;
    fast::SinCos(er / 2, sinHalf, cosHalf);
    const double v = Reduce360(180 * fast::AtanRatio(q * sinHalf, cosHalf) * 2 / Pi);
    double r = (1 - fast::Cos(er) * e) * a;
    const double u = l + ((v - m) - node);

    double sinU, cosU, sinInc, cosInc;
    fast::SinCosDeg(u, sinU, cosU);
    fast::SinCosDeg(inc, sinInc, cosInc);
    double y = cosInc * sinU;
    double x = cosU;
    double h = fast::Atan(y / x) * 180 / Pi;
    FixQuadrant(x, y, h);
    const double helioLongitude = node + h;
    double beta = FastArcSin(sinU * sinInc) * 180 / Pi;

    double correction = 0;
    if (p == kElUranus) {
      beta += uranus.latitude;
      r += uranus.radius;
      correction = uranus.longitude;
    } else if (p == kElNeptune) {
      r += neptune.radius;
      correction = -neptune.longitude;
    }

    const double cosBeta = fast::CosDeg(beta);
    double sinElong, cosElong;  // of helioLongitude - theta
    fast::SinCosDeg(helioLongitude - theta, sinElong, cosElong);
    y = r * cosBeta * sinElong;
    x = r * cosBeta * cosElong + sun.R;
    double g = fast::Atan(y / x) * 180 / Pi;
    FixQuadrant(x, y, g);
    positions[p + 2] = Reduce360(g + theta + correction);
  }

  const MoonResult moon = MoonPosition(T, sun.T2, sun.T3, times.sunM, sun.L);
  positions[kMoon] = Reduce360(moon.Longitude) + moon.DeltaPsi;
  positions[kSun] = sun.Longitude;
  positions[kPluto] = PlutoPosition(times.DaysSince1980);
}

void ComputePositions(Chart& chart) {
  ElementTables elements;
  ComputePositions(chart, elements);
}

}  // namespace zd
