// Mean orbital elements of the seven planets Mercury..Neptune as polynomials in T, referred
// to the mean equinox of the date. The perturbation routines add their corrections to the
// entries of Jupiter, Saturn, Uranus and Neptune before the positions are formed.
#pragma once

namespace zd {

// Planet numbers of the element tables (index 0 is never used).
enum ElementPlanet : int {
  kElMercury = 1, kElVenus, kElMars, kElJupiter, kElSaturn, kElUranus, kElNeptune
};
inline constexpr int kElementPlanets = 7;

struct ElementTables {
  double MeanLongitude[kElementPlanets + 1] = {};  // degrees, not reduced
  double SemiMajorAxis[kElementPlanets + 1] = {};  // astronomical units
  double Eccentricity[kElementPlanets + 1] = {};
  double Inclination[kElementPlanets + 1] = {};    // degrees
  double AscendingNode[kElementPlanets + 1] = {};  // degrees
  double MeanAnomaly[kElementPlanets + 1] = {};    // degrees, not reduced
};

// The mean elements of Mercury..Neptune.
//   Given:    T       Julian centuries from JD 2415020.0 (1900 January 0.5)
//   Returned: tables  entries 1..7 of all six tables REWRITTEN (entry 0 untouched):
//                     degrees (longitudes and anomaly not reduced), astronomical units,
//                     pure numbers
//   Notes:    keeps no state; the perturbations are added by the caller afterwards.
//   Reference: the mean elements referred to the mean equinox of the date of J. Meeus,
//             Astronomical Formulae for Calculators (Willmann-Bell), chapter on the
//             planets' elements.
void PlanetElements(double T, ElementTables& tables);
// The same with T^2 and T^3 (as std::pow gives them) already formed by the caller.
void PlanetElements(double T, double T2, double T3, ElementTables& tables);

}  // namespace zd
