// One chart computed by the classic series and by the precise ephemeris, side by side: the
// calculation sequence (positions, vernal point and node, angles, sidereal and harmonic
// tables) and the six house systems, as the house table and the command line compute them.
// A figure, not a target.
//
// Measured on the build machine (shared virtual machine, AMD EPYC), three runs: classic
// 3.6 to 4.1 microseconds a chart, precise 29 to 37 (the data files' positions of ten
// bodies, the node, the sidereal time and the nutation through the library's serialised
// calls, the classic driver beneath them for the chart's time values, and Placidus to
// convergence).
#include <benchmark/benchmark.h>

#include "engine/houses.h"
#include "engine/sequence.h"
#include "entry/moment_checks.h"
#include "precise/precise.h"

namespace {

void OneChart(benchmark::State& state, zd::PositionSource* source) {
  zd::Chart chart;
  zd::BirthRecord& r = chart.record;
  r.nameNotes = "Bench";
  r.dateText = "01/03/1990";
  r.timeText = "12:00";
  r.latText = "51N30";
  r.lonText = "000W10";
  zd::RecordNumbersFromTexts(r);
  chart.state.townFound = zd::TownFound::kFound;
  zd::RecordQuestions questions;
  zd::SequenceOptions options;
  options.source = source;
  float day = r.day;
  for (auto _ : state) {
    // A new day each time, so that nothing is answered from the library's cache.
    r.day = day;
    r.month = r.monthCopy;
    r.year = r.yearCopy;
    zd::RunCalculationSequence(chart, questions, options);
    zd::HouseSystems h = zd::ComputeHouseSystems(
        zd::HouseInputOf(chart, chart.times.T, r.houseUt), chart.tables.Positions[zd::kAscendant],
        chart.tables.Positions[zd::kMC]);
    benchmark::DoNotOptimize(h);
    benchmark::DoNotOptimize(chart.tables);
    ++day;
    if (day > 28) day = 1;
  }
}

void BM_ClassicChart(benchmark::State& state) {
  OneChart(state, nullptr);
}
BENCHMARK(BM_ClassicChart);

void BM_PreciseChart(benchmark::State& state) {
  zd::PreciseSource source;
  OneChart(state, &source);
}
BENCHMARK(BM_PreciseChart);

}  // namespace
