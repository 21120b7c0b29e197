// `zodiora --chart -` over 100,000 lines, through the stream itself (RunChartCli with a
// file for standard input and /dev/null for standard output), on 1, 2 and 4 processors:
// the benchmark narrows its own processor affinity as `taskset -c` would, so the stream
// sees only those processors. BM_ChartStreamToPipe100000 is the same with standard output
// a pipe, read to its end by a thread outside the narrowed processors (as by `| cat`).
// BM_ChartLinesOwnWork is the charts' own work on the same lines, one after the other on
// one processor, with nothing read or written: the floor of the one-processor stream.
// BM_OneProcessorStreamsAtOnce100000 is what the machine gives any program on several
// processors: 2 or 4 one-processor streams at once, each alone on one processor, until
// the last is done. On a machine that scales, /2 and /4 take as long as
// BM_ChartStream100000/1; the stream's ratios are to be read against theirs.
#include <benchmark/benchmark.h>
#include <sched.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "cli/chart_cli.h"

namespace {

constexpr int kLines = 100000;

// The fields of line i: dates 1900-2099, times of the whole day, places of both
// hemispheres, in the forms a person writes them.
struct LineFields {
  char date[16], time[8], lat[8], lon[8];
};
LineFields FieldsOf(int i) {
  LineFields f;
  std::snprintf(f.date, sizeof f.date, "%02d/%02d/%04d", 1 + i % 28, 1 + i / 28 % 12,
                1900 + i * 7 % 200);
  std::snprintf(f.time, sizeof f.time, "%02d:%02d", i * 5 % 24, i * 13 % 60);
  std::snprintf(f.lat, sizeof f.lat, "%02d%c%02d", i * 11 % 66, i % 3 ? 'N' : 'S', i % 60);
  std::snprintf(f.lon, sizeof f.lon, "%03d%c%02d", i * 17 % 180, i % 2 ? 'E' : 'W', i * 7 % 60);
  return f;
}

std::FILE* StreamInput() {
  std::FILE* in = std::tmpfile();
  for (int i = 0; i < kLines; ++i) {
    const LineFields f = FieldsOf(i);
    std::fprintf(in, "%s %s %s %s\n", f.date, f.time, f.lat, f.lon);
  }
  std::fflush(in);
  return in;
}

// The first `count` processors of `set`, or fewer where it has fewer.
std::vector<int> FirstProcessors(const cpu_set_t& set, int count) {
  std::vector<int> cpus;
  for (int c = 0; c < CPU_SETSIZE && static_cast<int>(cpus.size()) < count; ++c) {
    if (CPU_ISSET(c, &set)) cpus.push_back(c);
  }
  return cpus;
}

// The first `count` processors of this thread's affinity; false (the affinity untouched)
// when it has fewer.
bool NarrowAffinity(int count, cpu_set_t& saved) {
  sched_getaffinity(0, sizeof saved, &saved);
  if (CPU_COUNT(&saved) < count) return false;
  cpu_set_t narrow;
  CPU_ZERO(&narrow);
  for (int c : FirstProcessors(saved, count)) CPU_SET(c, &narrow);
  sched_setaffinity(0, sizeof narrow, &narrow);
  return true;
}

// Marks the benchmark skipped for want of processors, saying how many the process has.
void SkipForProcessors(benchmark::State& state, int needed, const cpu_set_t& have) {
  state.SkipWithError(("skipped: needs " + std::to_string(needed) +
                       " processors, this process may use " + std::to_string(CPU_COUNT(&have)))
                          .c_str());
  for (auto _ : state) {
  }
}

// One `zodiora --chart -` over the lines of `in`, from their start.
void StreamOnce(std::FILE* in, std::FILE* out, std::FILE* err) {
  std::rewind(in);
  char arg0[] = "zodiora", arg1[] = "--chart", arg2[] = "-";
  char* argv[] = {arg0, arg1, arg2};
  benchmark::DoNotOptimize(zd::RunChartCli(3, argv, in, out, err));
}

// The 100,000-line stream into `out`, on the first state.range(0) processors of the
// process; skipped, saying so, where it has fewer.
void RunStreamInto(benchmark::State& state, std::FILE* out) {
  const int cpus = static_cast<int>(state.range(0));
  cpu_set_t saved;
  if (!NarrowAffinity(cpus, saved)) return SkipForProcessors(state, cpus, saved);
  std::FILE* in = StreamInput();
  std::FILE* err = std::tmpfile();
  for (auto _ : state) StreamOnce(in, out, err);
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(kLines), benchmark::Counter::kIsIterationInvariantRate);
  std::fclose(in);
  std::fclose(err);
  sched_setaffinity(0, sizeof saved, &saved);
}

// Three runs each, timed by the clock on the wall; with OnProcessors, on 1, 2 and 4.
void ThreeRuns(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
}
void OnProcessors(benchmark::internal::Benchmark* b) {
  b->Arg(1)->Arg(2)->Arg(4)->Apply(ThreeRuns);
}

// state.range(0): the processors the stream may use.
void BM_ChartStream100000(benchmark::State& state) {
  std::FILE* out = std::fopen("/dev/null", "w");
  RunStreamInto(state, out);
  std::fclose(out);
}
BENCHMARK(BM_ChartStream100000)->Apply(OnProcessors);

void BM_ChartStreamToPipe100000(benchmark::State& state) {
  int fds[2];
  if (pipe(fds) != 0) {
    state.SkipWithError("no pipe");
    return;
  }
  // Started before the narrowing, so it keeps every processor of the process.
  std::thread drain([fd = fds[0]] {
    static char buf[1 << 16];
    while (read(fd, buf, sizeof buf) > 0) {
    }
  });
  std::FILE* out = fdopen(fds[1], "w");
  RunStreamInto(state, out);
  std::fclose(out);
  drain.join();
  close(fds[0]);
}
BENCHMARK(BM_ChartStreamToPipe100000)->Apply(OnProcessors);

// state.range(0): the streams (and processors); each thread keeps to its own processor.
void BM_OneProcessorStreamsAtOnce100000(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  cpu_set_t saved;
  sched_getaffinity(0, sizeof saved, &saved);
  const std::vector<int> cpus = FirstProcessors(saved, count);
  if (static_cast<int>(cpus.size()) < count) return SkipForProcessors(state, count, saved);
  std::vector<std::FILE*> ins, outs, errs;
  for (int i = 0; i < count; ++i) {
    ins.push_back(StreamInput());
    outs.push_back(std::fopen("/dev/null", "w"));
    errs.push_back(std::tmpfile());
  }
  for (auto _ : state) {
    std::vector<std::thread> streams;
    for (int i = 0; i < count; ++i) {
      streams.emplace_back([&, i] {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(cpus[i], &one);
        sched_setaffinity(0, sizeof one, &one);
        StreamOnce(ins[i], outs[i], errs[i]);
      });
    }
    for (std::thread& t : streams) t.join();
  }
  for (int i = 0; i < count; ++i) {
    std::fclose(ins[i]);
    std::fclose(outs[i]);
    std::fclose(errs[i]);
  }
}
BENCHMARK(BM_OneProcessorStreamsAtOnce100000)->Arg(2)->Arg(4)->Apply(ThreeRuns);

void BM_ChartLinesOwnWork(benchmark::State& state) {
  cpu_set_t saved;
  NarrowAffinity(1, saved);
  std::vector<LineFields> lines(kLines);
  for (int i = 0; i < kLines; ++i) lines[i] = FieldsOf(i);
  std::string json, error;
  json.reserve(4096);
  for (auto _ : state) {
    for (const LineFields& f : lines) {
      zd::ChartJson(f.date, f.time, f.lat, f.lon, 9, 0, json, error);
      benchmark::DoNotOptimize(json.data());
    }
  }
  sched_setaffinity(0, sizeof saved, &saved);
}
BENCHMARK(BM_ChartLinesOwnWork)->Apply(ThreeRuns);

}  // namespace
