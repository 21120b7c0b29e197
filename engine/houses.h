// Ascendant, midheaven and the cusps of six house systems. Pure functions: no I/O, no
// state, no allocation.
#pragma once

#include "engine/chart.h"

namespace zd {

// Placidus' semi-arc iteration: the classic theory runs exactly ten passes; with the sky
// of a precise ephemeris it runs until a pass moves no cusp by 1e-9 degrees, at most 50.
inline constexpr int kClassicPlacidusPasses = 10;
inline constexpr int kPrecisePlacidusPasses = 50;
inline constexpr double kPrecisePlacidusTolerance = 1e-9;

// What the house calculation needs of a chart. The magnitudes and letters are taken as
// the chart stores them and are not changed.
struct HouseInput {
  double T = 0;            // Julian centuries from JD 2415020.0 of the CHART MOMENT,
                           // (JD of 0h + UT / 24 - 2415020) / 36525; with the T of 0h UT
                           // the sidereal time lags by 0.041 degrees per hour of UT
  double ut = 0;           // decimal UT hours of the chart
  double longitude = 0;    // degrees, not negative
  char ewLetter = 'E';     // 'E' or 'W'
  double latitude = 0;     // degrees, not negative
  char nsLetter = 'N';     // 'N' or 'S'
  // Given by a precise ephemeris: the apparent sidereal time and true obliquity of the
  // moment, in place of those formed from T and UT.
  MomentSky sky = {};
  // At most this many Placidus passes; with a tolerance above 0 the passes stop as soon as
  // one moves no cusp by that many degrees.
  int placidusPasses = kClassicPlacidusPasses;
  double placidusTolerance = 0;
};

struct HouseAngles {
  double ascendant = 0;  // degrees, [0, 360): Positions 11
  double midheaven = 0;  // degrees, [0, 360): Positions 12; same half circle as the RAMC
  double ramc = 0;       // right ascension of the midheaven, degrees, (-360, 360)
  double obliquity = 0;  // degrees
};

// RAMC, obliquity, ascendant and midheaven. The RAMC is formed from T, UT and the
// longitude (sidereal time at Greenwich plus the longitude), not from the chart's LST,
// which carries 12 extra hours for southern charts; with a given sky from its sidereal
// time and the longitude, and the obliquity is the given one.
HouseAngles ComputeHouseAngles(const HouseInput& in);

enum HouseSystem : int {
  kPlacidus = 0, kRegiomontanus, kCampanus, kPorphyry, kMorinus, kEqual
};
inline constexpr int kHouseSystems = 6;

// The 12 cusps of each system, cusp[system][1..12] in degrees, [0, 360); index 0 unused.
// Beyond the polar circles the Placidus semi-arc of some cusps does not exist: such a cusp
// has placidusValid[k] == false and cusp[kPlacidus][k] == 0 (shown as "--"). Cusps 1, 4, 7
// and 10 of Placidus are always valid; the other five systems always have values.
struct HouseSystems {
  double cusp[kHouseSystems][13] = {};
  bool placidusValid[13] = {};
};

// All six systems from the RAMC of `in` and the ascendant and midheaven already computed
// for the chart (Positions 11 and 12). Placidus and Porphyry build on those two values;
// Regiomontanus cusp 1 and 10 reproduce them when they came from the same input.
HouseSystems ComputeHouseSystems(const HouseInput& in, double ascendant, double midheaven);

// Convenience: the angles and all six systems of one input in one call.
HouseSystems ComputeHouseSystems(const HouseInput& in);

}  // namespace zd
