// A batch run of 10,000 lines: every line computed and saved as a chart data file.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/program.h"
#include "files/batch.h"
#include "tests/support/test_program.h"

namespace zd {
namespace {

// `lines` lines spread over dates, times and places of both hemispheres, under `names`
// different names (a name met again replaces its file).
std::string BatchText(int lines, int names) {
  std::string text;
  char line[64];
  for (int i = 0; i < lines; ++i) {
    std::snprintf(line, sizeof line, "C%07d  %02d/%02d/%04d%02d:%02d%02d%c%02d%03d%c%02d\r\n",
                  i % names, 1 + i % 28, 1 + i % 12, 1900 + i % 150, i % 24, i % 60, i % 70,
                  i % 3 ? 'N' : 'S', i % 60, i % 180, i % 2 ? 'E' : 'W', i % 60);
    text += line;
  }
  return text;
}

// state.range(0): the number of different names among the 10,000 lines.
void BM_BatchRun10000(benchmark::State& state) {
  const auto old = std::filesystem::current_path();
  char templ[] = "/tmp/zdbenchXXXXXX";
  const std::string dir = mkdtemp(templ);
  std::filesystem::current_path(dir);
  std::ofstream(dir + "/run.BCH", std::ios::binary)
      << BatchText(10000, static_cast<int>(state.range(0)));

  test::TestProgram t;
  Program& p = t.program;
  p.settings.windowAttr = 31;
  p.settings.highlightAttr = 113;
  p.settings.harmonic = 9;
  p.settings.reportColour = 15;

  for (auto _ : state) {
    RunBatchFile(p);
    // Each run starts from an empty default directory.
    state.PauseTiming();
    for (const auto& name : t.fs.Find("*.DAT")) std::filesystem::remove(dir + "/" + name);
    state.ResumeTiming();
  }

  std::filesystem::current_path(old);
  std::filesystem::remove_all(dir);
}
// Every chart under its own name: 10,000 new files.
BENCHMARK(BM_BatchRun10000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
// A hundred names, each saved a hundred times: mostly replaced files.
BENCHMARK(BM_BatchRun10000)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace zd
