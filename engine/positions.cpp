#include "engine/positions.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/heavies.h"
#include "engine/sat.h"
#include "engine/sunmoon.h"

namespace zd {

double SolveKepler(const ElementTables& elements, int p) {
  const double k = elements.Eccentricity[p] * 180 / Pi;
  const double m = elements.MeanAnomaly[p];
  double e = m;
  for (int i = 0; i < 10; ++i) e = k * SinDeg(e) + m;
  return e;
}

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

  PlanetElements(T, el);

  // Every perturbation is computed from the uncorrected tables before any is applied.
  const PlanetCorrections jupiter = JupiterPerturbations(T, el);
  const PerturbationArgs args = PerturbationArguments(T);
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
      eccentric[p] = k[p] * SinDeg(eccentric[p]) + el.MeanAnomaly[p];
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

    const double er = eccentric[p] / 180 * Pi;
    const double q = std::pow((1 + e) / (1 - e), 0.5);
    const double v = Reduce360(180 * std::atan(q * std::tan(er / 2)) * 2 / Pi);
    double r = (1 - std::cos(er) * e) * a;
    const double u = l + ((v - m) - node);

    const double sinU = SinDeg(u);
    double y = CosDeg(inc) * sinU;
    double x = CosDeg(u);
    double h = std::atan(y / x) * 180 / Pi;
    FixQuadrant(x, y, h);
    const double helioLongitude = node + h;
    double beta = ArcSin(sinU * SinDeg(inc)) * 180 / Pi;

    double correction = 0;
    if (p == kElUranus) {
      beta += uranus.latitude;
      r += uranus.radius;
      correction = uranus.longitude;
    } else if (p == kElNeptune) {
      r += neptune.radius;
      correction = -neptune.longitude;
    }

    const double cosBeta = CosDeg(beta);
    y = r * cosBeta * SinDeg(helioLongitude - theta);
    x = r * cosBeta * CosDeg(helioLongitude - theta) + sun.R;
    double g = std::atan(y / x) * 180 / Pi;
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
