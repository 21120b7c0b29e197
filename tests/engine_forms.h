// The engine's bodies one at a time, for tests only: the production code computes them
// together (the Jupiter and Saturn series side by side, the Moon and Pluto in steps spread
// over the planets' work); these put the same pieces together plainly, so that a test
// can hold each body against its published values and the production forms against these.
#pragma once

#include "engine/elements.h"
#include "engine/heavies.h"
#include "engine/internal/fasttrig.h"
#include "engine/internal/sat_tables.h"
#include "engine/internal/series.h"
#include "engine/sat.h"
#include "engine/sunmoon.h"

namespace zd {

// Jupiter: ΔL, ΔM and Δe, each series summed on its own in its published order.
inline PlanetCorrections JupiterPerturbations(const PerturbationArgs& args,
                                              const ElementTables& elements) {
  PlanetCorrections c;
  c.meanLongitude = series::Sum<sat::kJupiterLongitude>(args);
  const double b = series::Sum<sat::kJupiterB>(args);
  c.eccentricity = series::Sum<sat::kJupiterEccentricity>(args);
  c.meanAnomaly = c.meanLongitude - b / elements.Eccentricity[kElJupiter];
  return c;
}
inline PlanetCorrections JupiterPerturbations(double T, const ElementTables& elements) {
  return JupiterPerturbations(PerturbationArguments(T), elements);
}

// Saturn ΔL, ΔM = saturnDeltaL - B / e, Δe and Δa, each series on its own.
inline double SaturnMeanLongitude(const PerturbationArgs& args) {
  return series::Sum<sat::kSaturnLongitude>(args);
}
inline double SaturnPerihelionTerms(double saturnDeltaL, const PerturbationArgs& args,
                                    const ElementTables& elements) {
  return saturnDeltaL - series::Sum<sat::kSaturnB>(args) / elements.Eccentricity[kElSaturn];
}
inline double SaturnEccentricity(const PerturbationArgs& args) {
  return series::Sum<sat::kSaturnEccentricity>(args);
}
inline double SaturnSemiMajorAxis(const PerturbationArgs& args) {
  return series::Sum<sat::kSaturnSemiMajorAxis>(args);
}

// Pluto's longitude in one call: its steps with no pass of other work between them.
inline double PlutoPosition(float daysSince1980) {
  PlutoState it = PlutoStart(daysSince1980);
  PlutoOrbits(it);
  PlutoProjection(it);
  return PlutoLongitude(it);
}

// The Moon in one call; M is adjusted in place as the Moon adjusts the Sun's mean anomaly.
inline MoonResult MoonPosition(double T, double T2, double T3, double& M, double L) {
  MoonState st = MoonStart(T, T2, T3, M, L);
  MoonSines(st, 0, kMoonSineGroups);
  M = st.M;
  return MoonFinish(st);
}

// Eccentric anomaly of planet p (1..7), degrees: exactly ten passes of
// E = e * 180 / Pi * sin E + M, no convergence test, one planet at a time.
inline double SolveKepler(const ElementTables& elements, int p) {
  const double k = elements.Eccentricity[p] * 180 / Pi;
  const double m = elements.MeanAnomaly[p];
  double e = m;
  for (int i = 0; i < 10; ++i) e = k * fast::SinDeg(e) + m;
  return e;
}

}  // namespace zd
