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

using fast::Quad;

// Lanes of the Kepler passes: the Sun in lane 0, planet p (1..7) in lane p.
constexpr int kKeplerLanes = 8;
// Lanes of the planets' positions: planet p in lane p - 1; lane 7 repeats lane 6 so that
// the lanes fill two Quads.
constexpr int kPlanetLanes = 8;

// The heliocentric and then geocentric longitude of the seven planets from their
// corrected elements and eccentric anomalies, four planets at a time, stage by stage;
// the steps are those of one planet after the other.
[[gnu::always_inline]] inline void PlanetLongitudes(const ElementTables& el,
                                                    const double (&eccentric)[kKeplerLanes],
                                                    const SunResult& sun,
                                                    const PlanetCorrections& uranus,
                                                    const PlanetCorrections& neptune,
                                                    double* positions) {
  double l[kPlanetLanes], a[kPlanetLanes], e[kPlanetLanes], inc[kPlanetLanes],
      node[kPlanetLanes], m[kPlanetLanes], anomaly[kPlanetLanes];
  for (int lane = 0; lane < kPlanetLanes; ++lane) {
    const int p = lane < kElementPlanets ? lane + 1 : kElementPlanets;
    l[lane] = el.MeanLongitude[p];
    a[lane] = el.SemiMajorAxis[p];
    e[lane] = el.Eccentricity[p];
    inc[lane] = el.Inclination[p];
    node[lane] = el.AscendingNode[p];
    m[lane] = el.MeanAnomaly[p];
    anomaly[lane] = eccentric[p];
  }

  // The true anomaly v = 2 atan(q tan(E / 2)), the tangent taken as sine over cosine; the
  // radius vector; the argument of latitude u.
  double r[kPlanetLanes], u[kPlanetLanes];
  for (int j = 0; j < kPlanetLanes; j += 4) {
    const Quad er = fast::Load<Quad>(anomaly + j) / 180 * Pi;
    const Quad ej = fast::Load<Quad>(e + j);
    const Quad q = fast::Sqrt((1 + ej) / (1 - ej));
    Quad sinHalf, cosHalf;
    fast::SinCos(er / 2, sinHalf, cosHalf);
    const Quad twoAtan = 180 * fast::AtanRatio(q * sinHalf, cosHalf) * 2 / Pi;
    Quad v;
    for (int i = 0; i < 4; ++i) v[i] = Reduce360(twoAtan[i]);
    fast::Store(r + j, (1 - fast::Cos(er) * ej) * fast::Load<Quad>(a + j));
    fast::Store(u + j, fast::Load<Quad>(l + j) +
                           ((v - fast::Load<Quad>(m + j)) - fast::Load<Quad>(node + j)));
  }

  // Heliocentric longitude and latitude (ArcSin as its arc tangent).
  double helio[kPlanetLanes], beta[kPlanetLanes];
  for (int j = 0; j < kPlanetLanes; j += 4) {
    Quad sinU, cosU, sinInc, cosInc;
    fast::SinCosDeg(fast::Load<Quad>(u + j), sinU, cosU);
    fast::SinCosDeg(fast::Load<Quad>(inc + j), sinInc, cosInc);
    const Quad y = cosInc * sinU;
    const Quad x = cosU;
    const Quad h = fast::Atan(y / x) * 180 / Pi;
    for (int i = 0; i < 4; ++i) {
      double hi = h[i];
      FixQuadrant(x[i], y[i], hi);
      helio[j + i] = node[j + i] + hi;
    }
    const Quad sinBeta = sinU * sinInc;
    fast::Store(beta + j, fast::Atan(sinBeta / fast::Sqrt(1 - sinBeta * sinBeta)) * 180 / Pi);
  }

  double correction[kPlanetLanes] = {};
  constexpr int kUranusLane = kElUranus - 1, kNeptuneLane = kElNeptune - 1;
  beta[kUranusLane] += uranus.latitude;
  r[kUranusLane] += uranus.radius;
  correction[kUranusLane] = uranus.longitude;
  r[kNeptuneLane] += neptune.radius;
  correction[kNeptuneLane] = -neptune.longitude;

  // Geocentric longitude.
  const double theta = sun.TrueLongitude;
  for (int j = 0; j < kPlanetLanes; j += 4) {
    const Quad cosBeta = fast::CosDeg(fast::Load<Quad>(beta + j));
    Quad sinElong, cosElong;  // of the heliocentric longitude - theta
    fast::SinCosDeg(fast::Load<Quad>(helio + j) - theta, sinElong, cosElong);
    const Quad rj = fast::Load<Quad>(r + j);
    const Quad y = rj * cosBeta * sinElong;
    const Quad x = rj * cosBeta * cosElong + sun.R;
    const Quad g = fast::Atan(y / x) * 180 / Pi;
    for (int i = 0; i < 4 && j + i < kElementPlanets; ++i) {
      double gi = g[i];
      FixQuadrant(x[i], y[i], gi);
      positions[j + i + 3] = Reduce360(gi + theta + correction[j + i]);
    }
  }
}

}  // namespace

ZD_VECTOR_CLONES void ComputePositions(Chart& chart, ElementTables& el) {
  ChartTimes& times = chart.times;
  double* positions = chart.tables.Positions;

  times.JD = times.JD + times.savedUtOver24;
  const SunElements sunElements = SunMeanElements(times.JD);
  const double T = sunElements.T;
  PlutoIterations pluto = PlutoStart(times.DaysSince1980);

  PlanetElements(T, sunElements.T2, sunElements.T3, el);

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

  // Kepler's equation for the Sun and the seven planets, pass by pass: the same ten
  // passes per body as SunPosition and SolveKepler, four bodies at a time, with Pluto's
  // iterations beside them, so that the independent bodies overlap in the processor.
  Quad factor[2], meanAnomaly[2], eccentric[2];
  for (int lane = 0; lane < kKeplerLanes; ++lane) {
    const bool sunLane = lane == 0;
    factor[lane / 4][lane % 4] =
        sunLane ? sunElements.keplerFactor : el.Eccentricity[lane] * 180 / Pi;
    meanAnomaly[lane / 4][lane % 4] = sunLane ? sunElements.M : el.MeanAnomaly[lane];
  }
  eccentric[0] = meanAnomaly[0];
  eccentric[1] = meanAnomaly[1];
  for (int pass = 0; pass < 10; ++pass) {
    eccentric[0] = factor[0] * fast::SinDeg(eccentric[0]) + meanAnomaly[0];
    eccentric[1] = factor[1] * fast::SinDeg(eccentric[1]) + meanAnomaly[1];
    PlutoPass(pluto);
  }
  double anomalies[kKeplerLanes];
  fast::Store(anomalies, eccentric[0]);
  fast::Store(anomalies + 4, eccentric[1]);

  const SunResult sun = SunFromAnomaly(sunElements, anomalies[0]);
  times.T = sun.T;
  times.T2 = sun.T2;
  times.T3 = sun.T3;
  times.sunLongitude = sun.Longitude;
  times.sunTrue = sun.TrueLongitude;
  times.sunL = sun.L;
  times.sunM = sun.M;
  times.sunR = sun.R;

  positions[kPluto] = PlutoFinish(pluto);
  PlanetLongitudes(el, anomalies, sun, uranus, neptune, positions);
  const MoonResult moon = MoonPosition(T, sun.T2, sun.T3, times.sunM, sun.L);
  positions[kMoon] = Reduce360(moon.Longitude) + moon.DeltaPsi;
  positions[kSun] = sun.Longitude;
}

void ComputePositions(Chart& chart) {
  ElementTables elements;
  ComputePositions(chart, elements);
}

}  // namespace zd
