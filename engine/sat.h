// Perturbations of Jupiter and Saturn: corrections to their mean elements from the large
// mutual attraction of the two planets, as trigonometric series in a few slowly moving
// angles with coefficients quadratic in time. Pure functions: no state, no allocation.
//
// Reference: the perturbation series of Jupiter and Saturn in J. Meeus, Astronomical
// Formulae for Calculators (Willmann-Bell): arguments u = T / 5 + 0.1, P, Q, S, V, W,
// zeta, psi as below, terms in their published order.
//
// The driver forms the arguments once (PerturbationArguments) and takes every correction of
// both planets from them (JupiterSaturnCorrections), before any correction is added to
// the element tables.
#pragma once

#include "engine/elements.h"

namespace zd {

// Corrections one perturbation routine gives for one planet. Fields a routine does not
// produce stay 0. Angles in degrees, distances in astronomical units.
struct PlanetCorrections {
  double meanLongitude = 0;  // ΔL, added to MeanLongitude
  double meanAnomaly = 0;    // ΔM = ΔL - B / e, added to MeanAnomaly
  double eccentricity = 0;   // Δe, added to Eccentricity (pure number)
  double semiMajorAxis = 0;  // Δa, added to SemiMajorAxis
  double latitude = 0;       // Δβ, added to the heliocentric latitude (Uranus)
  double radius = 0;         // Δr, added to the radius vector (Uranus, Neptune)
  double longitude = 0;      // Δl, applied to the final geocentric longitude
};

// The arguments every perturbation series is built from, at time T (Julian centuries
// from JD 2415020.0): u = T / 5 + 0.1, a pure number, and the mean longitudes of Jupiter
// (P), Saturn (Q), Uranus (S) and Neptune (G), degrees, never reduced.
struct OuterMeanArguments {
  double u, P, Q, S, G;
};
constexpr OuterMeanArguments OuterMeans(double T) {
  return {T / 5 + 0.1, 3034.9061 * T + 237.47555, 1222.1139 * T + 265.9165,
          428.4677 * T + 243.51721, 218.4901 * T + 83.76922};
}

// The shared arguments x1..x11 of the Jupiter and Saturn series; x[0] is unused.
// x1 = T / 5 + 0.1 is a pure number; x2..x11 are degrees, never reduced (some are
// negative, e.g. x6 and x8 at T = 0). x12..x20 are the further arguments of the Uranus
// and Neptune series (engine/internal/heavy_tables.h), which use x1, x4, x6 and x8 too.
// Build it with PerturbationArguments: besides x it holds sinOf[i][m] and cosOf[i][m],
// the sine and cosine of m * x[i] degrees, for the multiples m the series use, so that
// each sine is taken once per chart (the entries of other multiples are not set).
inline constexpr int kPerturbationArgs = 21;
struct PerturbationArgs {
  static constexpr int kCount = kPerturbationArgs;
  double x[kPerturbationArgs] = {};
  double sinOf[kPerturbationArgs][6];
  double cosOf[kPerturbationArgs][6];
};

// x1..x20 for time T, with the sines and cosines the Jupiter, Saturn, Uranus and Neptune
// series use.
PerturbationArgs PerturbationArguments(double T);

// Jupiter's corrections (ΔL, ΔM = ΔL - B / e and Δe) and Saturn's ΔL, ΔM, Δe and Δa from
// the arguments of PerturbationArguments(T), the seven series summed side by side, each
// in its own order. Reads only elements.Eccentricity[kElJupiter] and [kElSaturn], which
// must not yet carry their corrections. Degrees, pure numbers, astronomical units.
struct JupiterSaturn {
  PlanetCorrections jupiter;
  double saturnDeltaL = 0, saturnDeltaM = 0, saturnDeltaE = 0, saturnDeltaA = 0;
};
JupiterSaturn JupiterSaturnCorrections(const PerturbationArgs& args, const ElementTables& elements);

}  // namespace zd
