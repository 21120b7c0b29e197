// The second step of a command-line chart: a checked moment and place computed as the
// workstation computes a birth chart, with the cusps of the six house systems.
#pragma once

#include <string>

#include "cli/chart_input.h"
#include "engine/chart.h"
#include "engine/houses.h"

namespace zd {

// The values of a run that apply to every chart.
struct ChartSettings {
  int harmonic = 9;     // the shipped settings' harmonic number
  char modeLetter = 0;  // 'R': the year-based synetic vernal point
};

struct ComputedChart {
  ChartInput input;
  Chart chart;
  HouseSystems houses;
};

// Computes `input` into `out` (whose texts keep their capacity from chart to chart), or
// returns false with `error` when the calculation does not complete.
bool ComputeChart(const ChartInput& input, const ChartSettings& settings, ComputedChart& out,
                  std::string& error);

}  // namespace zd
