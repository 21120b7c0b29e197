// A whole chart calculation. Target: the calculation sequence (positions, angles, sidereal
// and harmonic tables) under 3 microseconds; see also houses_bench.cpp.
//
// Measured on the build machine (a shared virtual machine, AMD EPYC with AVX2; timings
// vary by up to half between runs and times of day), three runs: the sequence takes 2.3
// to 2.4 microseconds (the code before the vector work: 6.4 to 6.7 in the same runs),
// ComputePositions 1.9 to 2.2, ChartJsonLine 9.0 to 9.6. The trigonometry goes four
// angles at a time (one AVX2 register, or two SSE2 ones), bit for bit the scalar
// kernels' values; the ten dependent Kepler passes run beside the perturbation series
// and the Moon's sines, Pluto's iterations beside those. The rest of the sequence (the
// place's texts, calendar, sidereal time, vernal point, ascendant and midheaven, the
// sidereal and harmonic tables) takes about 0.3 microseconds.
//
// `zodiora --chart -` over 100,000 lines (random dates 1900-2099, times and places, output
// to a file): 0.35 to 0.39 s wall time (about 1.8 s of processor time over its threads;
// one thread alone needs 1.7 s). Target under 2 s.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/houses.h"
#include "engine/positions.h"
#include "engine/sequence.h"
#include "entry/moment_checks.h"
#include "cli/chart_cli.h"

namespace {

zd::Chart London1990() {
  zd::Chart chart;
  zd::BirthRecord& r = chart.record;
  r.nameNotes = "Bench";
  r.dateText = "01/03/1990";
  r.timeText = "12:00";
  r.latText = "51N30";
  r.lonText = "000W10";
  zd::RecordNumbersFromTexts(r);
  chart.state.townFound = zd::TownFound::kFound;
  return chart;
}

// The sequence over the days of March 1990, a day a call; with `houses`, then the six
// house systems of its chart as the command line computes them (T of the computed chart,
// the house UT, the angles from the position table).
void RunSequences(benchmark::State& state, bool houses) {
  zd::Chart chart = London1990();
  zd::RecordQuestions questions;
  const zd::SequenceOptions options;
  float day = chart.record.day;
  for (auto _ : state) {
    // The sequence rewrites the working month and year; give it the entered ones again.
    chart.record.day = day;
    chart.record.month = chart.record.monthCopy;
    chart.record.year = chart.record.yearCopy;
    benchmark::DoNotOptimize(chart.record);
    zd::RunCalculationSequence(chart, questions, options);
    benchmark::DoNotOptimize(chart.tables);
    if (houses) {
      const zd::HouseSystems cusps = zd::ComputeHouseSystems(
          zd::HouseInputOf(chart, chart.times.T, chart.record.houseUt),
          chart.tables.Positions[zd::kAscendant], chart.tables.Positions[zd::kMC]);
      benchmark::DoNotOptimize(cusps);
    }
    ++day;
    if (day > 28) day = 1;
  }
}

void BM_CalculationSequence(benchmark::State& state) {
  RunSequences(state, false);
}
BENCHMARK(BM_CalculationSequence);

// The figure of the speed target: the sequence and the six house systems.
void BM_ChartWithHouses(benchmark::State& state) {
  RunSequences(state, true);
}
BENCHMARK(BM_ChartWithHouses);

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
