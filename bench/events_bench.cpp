// The events of one chart-year (Predict): the default kinds, and every kind with the
// Moon's transits, against the same year computed as hourly charts. Target: one
// chart-year under 0.1 s on one core.
//
// Measured on the build machine (a shared virtual machine, while other builds ran; three
// repetitions, processor time): the default kinds 10.4 to 11.5 ms (about 2,000 events from
// 5,200 moments of the engine: a grid of half days, then two moments an event around the
// guess of a parabola through the grid), every kind with the Moon 40 to 42 ms (8,900
// events, 19,800 moments), the same year as 8,766 hourly charts 16.8 to 17.0 ms. With the
// precise ephemeris (the Swiss Ephemeris, about 28 microseconds a moment) the default
// kinds take 144 to 160 ms: over the target, which the classic series, the default, meets.
#include <benchmark/benchmark.h>

#include "analysis/events.h"
#include "engine/sequence.h"
#include "entry/moment_checks.h"
#include "precise/precise.h"

namespace {

zd::Chart Radix() {
  zd::Chart chart;
  zd::BirthRecord& r = chart.record;
  r.nameNotes = "Bench";
  r.dateText = "14/07/1975";
  r.timeText = "06:30";
  r.latText = "48N52";
  r.lonText = "002E20";
  zd::RecordNumbersFromTexts(r);
  chart.state.townFound = zd::TownFound::kFound;
  zd::RecordQuestions questions;
  zd::RunCalculationSequence(chart, questions, zd::SequenceOptions{});
  return chart;
}

void ChartYear(benchmark::State& state, bool allKinds) {
  const zd::Chart radix = Radix();
  const zd::PredictionSpan span = zd::PredictionYear(radix, 2026, false, zd::ClassicPositions());
  zd::EventQuery q = zd::QueryOfChart(radix, span.from, span.to, 7, 2, false);
  if (allKinds) q.kinds.moon = true;
  size_t count = 0;
  long calls = 0;
  for (auto _ : state) {
    zd::ClassicLongitudes source;
    const std::vector<zd::Event> events = zd::FindEvents(q, source);
    count = events.size();
    calls = source.calls;
    benchmark::DoNotOptimize(events.data());
  }
  state.counters["events"] = static_cast<double>(count);
  state.counters["positions"] = static_cast<double>(calls);
}

void BM_EventsChartYear(benchmark::State& state) {
  ChartYear(state, false);
}
BENCHMARK(BM_EventsChartYear)->Unit(benchmark::kMillisecond);

void BM_EventsChartYearWithMoon(benchmark::State& state) {
  ChartYear(state, true);
}
BENCHMARK(BM_EventsChartYearWithMoon)->Unit(benchmark::kMillisecond);

// The default kinds with the precise ephemeris (the Swiss Ephemeris) as the source.
void BM_EventsChartYearPrecise(benchmark::State& state) {
  const zd::Chart radix = Radix();
  zd::PreciseSource precise;
  const zd::PredictionSpan span = zd::PredictionYear(radix, 2026, false, precise);
  const zd::EventQuery q = zd::QueryOfChart(radix, span.from, span.to, 7, 2, false);
  size_t count = 0;
  for (auto _ : state) {
    zd::SourceLongitudes each(precise);
    const std::vector<zd::Event> events = zd::FindEvents(q, each);
    count = events.size();
    benchmark::DoNotOptimize(events.data());
  }
  state.counters["events"] = static_cast<double>(count);
}
BENCHMARK(BM_EventsChartYearPrecise)->Unit(benchmark::kMillisecond);

// The same year as 8,766 hourly charts through the whole calculation sequence.
void BM_HourlyChartsYear(benchmark::State& state) {
  const zd::Chart radix = Radix();
  zd::RecordQuestions questions;
  const zd::SequenceOptions options;
  for (auto _ : state) {
    zd::Chart chart = radix;
    for (int h = 0; h < 8766; ++h) {
      chart.record.day = 14 + static_cast<float>(h / 24);
      chart.record.month = chart.record.monthCopy;
      chart.record.year = 2026;
      chart.record.yearCopy = 2026;
      chart.record.ut = h % 24;
      zd::RunCalculationSequence(chart, questions, options);
      benchmark::DoNotOptimize(chart.tables);
    }
  }
}
BENCHMARK(BM_HourlyChartsYear)->Unit(benchmark::kMillisecond);

}  // namespace
