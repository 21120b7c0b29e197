// The chart of the calculation benchmarks and their loop, shared by engine_bench and
// precise_bench.
#pragma once

#include <benchmark/benchmark.h>

#include "engine/houses.h"
#include "engine/sequence.h"
#include "entry/moment_checks.h"

namespace zd::bench {

// London, 1 March 1990, 12:00 UT, as typed.
inline Chart London1990() {
  Chart chart;
  BirthRecord& r = chart.record;
  r.nameNotes = "Bench";
  r.dateText = "01/03/1990";
  r.timeText = "12:00";
  r.latText = "51N30";
  r.lonText = "000W10";
  RecordNumbersFromTexts(r);
  chart.state.townFound = TownFound::kFound;
  return chart;
}

// What the loop computes besides the sequence.
enum class Houses {
  kNone,
  kAfter,  // the six house systems after the sequence, as the house table computes them
  kWith    // the six house systems with the bodies, as the command line computes them
};

// The sequence over the days of March 1990, a new day a call (so that no cache answers);
// with houses, also the six house systems of its chart (T of the computed chart, the
// house UT, the angles from the position table). `source` null: the classic series.
inline void RunSequences(benchmark::State& state, Houses houses, PositionSource* source = nullptr) {
  Chart chart = London1990();
  RecordQuestions questions;
  SequenceOptions options;
  options.source = source;
  HouseSystems with;
  if (houses == Houses::kWith) options.houses = &with;
  float day = chart.record.day;
  for (auto _ : state) {
    // The sequence rewrites the working month and year; give it the entered ones again.
    chart.record.day = day;
    chart.record.month = chart.record.monthCopy;
    chart.record.year = chart.record.yearCopy;
    benchmark::DoNotOptimize(chart.record);
    RunCalculationSequence(chart, questions, options);
    benchmark::DoNotOptimize(chart.tables);
    if (houses == Houses::kAfter) {
      const HouseSystems cusps = ComputeHouseSystems(
          HouseInputOf(chart, chart.times.T, chart.record.houseUt),
          chart.tables.Positions[kAscendant], chart.tables.Positions[kMC]);
      benchmark::DoNotOptimize(cusps);
    } else if (houses == Houses::kWith) {
      benchmark::DoNotOptimize(with);
    }
    ++day;
    if (day > 28) day = 1;
  }
}

}  // namespace zd::bench
