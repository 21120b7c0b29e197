// One chart computed by the classic series and by the precise ephemeris, side by side: the
// calculation sequence (positions, vernal point and node, angles, sidereal and harmonic
// tables) and the six house systems, as the command line computes them.
// A figure, not a target.
//
// Measured on the build machine (shared virtual machine, AMD EPYC), three runs: classic
// 3.6 to 4.1 microseconds a chart, precise 29 to 37 (the data files' positions of ten
// bodies, the node, the sidereal time and the nutation through the library's serialised
// calls, the classic driver beneath them for the chart's time values, and Placidus to
// convergence).
#include <benchmark/benchmark.h>

#include "bench/chart_loop.h"
#include "precise/precise.h"

namespace {

void BM_ClassicChart(benchmark::State& state) {
  zd::bench::RunSequences(state, zd::bench::Houses::kWith);
}
BENCHMARK(BM_ClassicChart);

void BM_PreciseChart(benchmark::State& state) {
  zd::PreciseSource source;
  zd::bench::RunSequences(state, zd::bench::Houses::kWith, &source);
}
BENCHMARK(BM_PreciseChart);

}  // namespace
