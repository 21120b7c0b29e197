// A whole chart calculation. Target: the calculation sequence (positions, angles, sidereal
// and harmonic tables) under 3 microseconds; see also houses_bench.cpp.
//
// Measured on the build machine (a shared virtual machine, AMD EPYC with AVX2; timings
// vary by up to a third between runs and times of day): see docs/DEVELOPING.md, "Speed",
// for the figures and how they were taken. The trigonometry goes four angles at a time
// (one AVX2 register, or two SSE2 ones), bit for bit the scalar kernels' values; the
// perturbation series of the four outer planets share one set of sines and cosines;
// the Kepler passes of all eight bodies run side by side with the Moon's sines, and
// Pluto's iterations (built for AVX2 too, its single-precision values kept in doubles)
// between the series and beside the passes. With the house systems, their Placidus
// passes run between the bodies' steps too. On a processor with FMA the engine's code
// fuses its multiply-adds (about a quarter of the time). Much of the time goes with the number of
// instructions: about 10,200 a sequence, counted with callgrind (11,200 before the last
// round of work, 15,300 before the vector forms). The rest of the sequence (the place's
// texts, calendar, sidereal time, vernal point, ascendant and midheaven, the sidereal and
// harmonic tables, four entries a vector) takes about 0.25 microseconds.
//
// `zodiora --chart -` over 100,000 lines (random dates 1900-2099, times and places, output
// to a file): 0.35 to 0.39 s wall time (about 1.8 s of processor time over its threads;
// one thread alone needs 1.7 s). Target under 2 s.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/chart_loop.h"
#include "cli/chart_cli.h"
#include "engine/positions.h"

namespace {

using zd::bench::London1990;
using zd::bench::Houses;
using zd::bench::RunSequences;

void BM_CalculationSequence(benchmark::State& state) {
  RunSequences(state, Houses::kNone);
}
BENCHMARK(BM_CalculationSequence);

// The figure of the speed target: the sequence and the six house systems, computed with
// the bodies as the command line does.
void BM_ChartWithHouses(benchmark::State& state) {
  RunSequences(state, Houses::kWith);
}
BENCHMARK(BM_ChartWithHouses);

// The same two apart, the house systems after the sequence as the house table has them.
void BM_ChartThenHouses(benchmark::State& state) {
  RunSequences(state, Houses::kAfter);
}
BENCHMARK(BM_ChartThenHouses);

void BM_ComputePositions(benchmark::State& state) {
  zd::Chart chart = London1990();
  const double jd0 = 2447951.5;
  for (auto _ : state) {
    chart.times.JD = jd0;
    chart.times.savedUtOver24 = 0.5;
    chart.times.DaysSince1980 = static_cast<float>(jd0 + 0.5 - 2444238.5);
    benchmark::DoNotOptimize(chart.times);
    zd::ComputePositions(chart);
    benchmark::DoNotOptimize(chart.tables);
  }
}
BENCHMARK(BM_ComputePositions);

// One line of the command-line mode: checks, sequence, six house systems and the JSON.
void BM_ChartJsonLine(benchmark::State& state) {
  std::string json, error;
  json.reserve(2048);
  for (auto _ : state) {
    zd::ChartJson("01/03/1990", "12:00", "51N30", "000W10", 9, 0, json, error);
    benchmark::DoNotOptimize(json.data());
  }
}
BENCHMARK(BM_ChartJsonLine);

}  // namespace
