// The second step of a command-line chart: a checked moment and place computed as the
// workstation computes a birth chart, with the cusps of the six house systems.
#pragma once

#include <memory>
#include <string>

#include "cli/chart_input.h"
#include "engine/chart.h"
#include "engine/houses.h"
#include "precise/precise.h"

namespace zd {

// The values of a run that apply to every chart.
struct ChartSettings {
  int harmonic = 9;     // the shipped settings' harmonic number
  char modeLetter = 0;  // 'R': the year-based synetic vernal point
  // The precise ephemeris when chosen; null: the classic series. With --ephemeris given
  // (either value) every record names the ephemeris that computed it.
  std::shared_ptr<PreciseSource> precise;
  bool namesEphemeris = false;
};

struct ComputedChart {
  bool namesEphemeris = false;  // an ephemeris was chosen: the record says which computed it
  ChartInput input;
  Chart chart;
  HouseSystems houses;
  long line = 0;         // the input line of a stream or a file; 0 for none
  std::string name;      // the chart's name and notes (UTF-8) from a file, else empty
  bool named = false;    // the record comes from a file that names it
  int harmonic = 9;      // the harmonic number of HarmonicPositions
};

// The house (1 to 12) of a longitude among the Placidus cusps: the house whose cusp it
// has passed last, counting through the zodiac; 0 when a Placidus cusp cannot be
// computed (beyond the polar circles).
int PlacidusHouse(const HouseSystems& houses, double longitude);

// The same for the points 1 to 12 of a table at once, into house[1..12].
void PlacidusHouses(const HouseSystems& houses, const double* longitudes, int* house);

// Computes `input` into `out` (whose texts keep their capacity from chart to chart), or
// returns false with `error` when the calculation does not complete.
bool ComputeChart(const ChartInput& input, const ChartSettings& settings, ComputedChart& out,
                  std::string& error);

}  // namespace zd
