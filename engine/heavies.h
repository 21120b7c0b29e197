// Uranus and Neptune perturbations, and Pluto. Pure functions: no state, no allocation.
//
// Reference: the Uranus and Neptune perturbation series of J. Meeus, Astronomical
// Formulae for Calculators (Willmann-Bell), on the arguments of the Jupiter and Saturn
// series (sat.h) with G and H = 2 G - S; terms in their published order. Pluto follows no
// planetary theory: fixed Keplerian orbits of epoch 1980 January 0.0, the Earth's with the
// elements of that epoch tabulated by P. Duffett-Smith, Practical Astronomy with your
// Calculator (Cambridge University Press, 3rd edition).
#pragma once

#include "engine/elements.h"
#include "engine/sat.h"

namespace zd {

// Uranus for time T (Julian centuries from JD 2415020.0): fills meanLongitude (ΔL),
// meanAnomaly (ΔM), eccentricity (Δe), semiMajorAxis (Δa), longitude (Δl, added to the
// final longitude), latitude (Δβ, added to the heliocentric latitude) and radius (Δr,
// added to the radius vector). Degrees and astronomical units; arguments never reduced.
// Reads only elements.Eccentricity[kElUranus], before its correction is added.
PlanetCorrections UranusPerturbations(double T, const ElementTables& elements);

// Neptune for time T: fills meanLongitude (ΔL), meanAnomaly (ΔM), longitude (Δl, which
// the driver SUBTRACTS from the final longitude) and radius (Δr). Reads only
// elements.Eccentricity[kElNeptune], before any correction.
PlanetCorrections NeptunePerturbations(double T, const ElementTables& elements);

// Both at once, as the two functions above give them, from the arguments the Jupiter and
// Saturn series share with them (PerturbationArguments(T), whose sines and cosines serve
// all four planets' series).
struct UranusNeptune {
  PlanetCorrections uranus, neptune;
};
UranusNeptune UranusNeptunePerturbations(const PerturbationArgs& args,
                                         const ElementTables& elements);
UranusNeptune UranusNeptunePerturbations(double T, const ElementTables& elements);

// Pluto's geocentric ecliptic longitude in [0, 360) degrees for daysSince1980 days from
// JD 2444238.5 (1980 January 0.0), from fixed Keplerian orbits of Pluto and the Earth
// without perturbations; intermediates are rounded to single precision as the method
// prescribes. Trustworthy only within about 90 years of the present.
//
// It is computed in steps, so that a caller can run Pluto's two iterations (its own
// Kepler equation in single precision, and the Earth's by Newton's method) and the rest
// beside other work: for it = PlutoStart(d), any number of PlutoPass(it), then
// PlutoOrbits(it), PlutoProjection(it) and PlutoLongitude(it) in this order.
struct PlutoState {
  // The values the method rounds to single precision are held as doubles, each exactly
  // its float.
  double plutoMeanAnomaly = 0, plutoFactor = 0;  // degrees, single precision
  double plutoAnomaly = 0;  // eccentric anomaly so far, degrees, single precision
  int plutoPasses = 0;      // at most 20
  bool plutoDone = false;
  double earthMeanRadians = 0;  // the mean anomaly (single precision in degrees) in radians
  double earthAnomaly = 0;      // eccentric anomaly so far, radians
  int earthPasses = 0;          // at most 100
  bool earthDone = false;
  // Left by PlutoOrbits: Pluto's radius vector, the Earth's longitude and distance (all
  // three single precision), and the sine of the latitude and the projected position
  // (y, x) of Pluto.
  double r = 0, le = 0, re = 0;
  double sinPsi = 0, y = 0, x = 0;
  // Left by PlutoProjection: the longitude on the ecliptic, the projected radius (single
  // precision), and the sine and cosine of the elongation from the Earth.
  double l1 = 0;
  double r1 = 0;
  double sinElong = 0, cosElong = 0;
};
PlutoState PlutoStart(float daysSince1980);
// One pass of each iteration that has not finished.
//   Given:    state  as PlutoStart or an earlier pass left it
//   Returned: state  plutoAnomaly, plutoPasses, plutoDone, earthAnomaly, earthPasses and
//                    earthDone rewritten; nothing once both iterations are done
void PlutoPass(PlutoState& state);
// The same as two calls of PlutoPass, in one call.
void PlutoTwoPasses(PlutoState& state);
// Finishes both iterations, then the true anomaly and radius vector of Pluto and the
// longitude and distance of the Earth.
//   Given:    state  after any number of PlutoPass calls (none included)
//   Returned: state  both iterations finished; r, le, re, sinPsi, y and x set
void PlutoOrbits(PlutoState& state);
// Pluto's heliocentric latitude, ecliptic longitude and projected radius.
//   Given:    state  as PlutoOrbits left it
//   Returned: state  l1, r1, sinElong and cosElong set
void PlutoProjection(PlutoState& state);
// The geocentric longitude, [0, 360) degrees.
double PlutoLongitude(const PlutoState& state);

}  // namespace zd
