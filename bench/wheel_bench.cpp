// The chart wheel: drawing one wheel into the framebuffer (target under 2 ms) and
// converting the framebuffer for the terminal (target under 20 ms).
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "files/chartfile.h"
#include "graphics/glyphs.h"
#include "graphics/wheel.h"
#include "platform/picture.h"
#include "tests/support/test_program.h"

namespace zd {
namespace {

constexpr const char* kChart =
    "340.6,215.3,320.1,296.4,286,93.2,293.6,278.4,283.9,227.2,232.5,150.8,5.5,2447952.52,"
    "1.5,2,-100.5,\"Anna Smith  \",\"00:30\",\"01/03/1990\",\"51N30\",\"000W10\","
    "\"LONDON         \"\r\n";

struct WheelProgram : test::TestProgram {
  explicit WheelProgram(int mode) {
    p.settings.harmonic = 9;
    p.settings.screenMode = mode;
    LoadGlyphSet(p, ZODIORA_SOURCE_DIR "/data");
    std::ifstream in(ZODIORA_SOURCE_DIR "/data/zd2.arr", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    ParseNameTables(text.str(), p.names);
    ChartFileData data;
    std::string error;
    ParseChartFile(kChart, data, error);
    ApplyLoadedChart(p, data);
    p.chart.state.zodiac = Zodiac::kSidereal;  // both rings
  }
  Program& p = program;
};

void BM_DrawWheel(benchmark::State& state) {
  WheelProgram w(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    DrawChartWheel(w.p);
    benchmark::DoNotOptimize(w.graphics.Pixels().data());
  }
}
BENCHMARK(BM_DrawWheel)->Arg(2)->Arg(9)->Arg(12)->Unit(benchmark::kMillisecond);

void BM_SymbolArt(benchmark::State& state) {
  WheelProgram w(12);
  DrawChartWheel(w.p);
  const int cols = static_cast<int>(state.range(0)), rows = static_cast<int>(state.range(1));
  const PictureArea area = PictureAreaFor(cols, rows, 8, 16);
  for (auto _ : state) {
    SymbolArt art = RenderSymbols(w.graphics, area, 16, 8, 16);
    benchmark::DoNotOptimize(art.cells.data());
  }
}
BENCHMARK(BM_SymbolArt)->Args({80, 25})->Args({200, 60})->Unit(benchmark::kMillisecond);

void BM_Image(benchmark::State& state) {
  WheelProgram w(12);
  DrawChartWheel(w.p);
  const PictureKind kind = static_cast<PictureKind>(state.range(0));
  const PictureArea area = PictureAreaFor(80, 25, 10, 20);
  for (auto _ : state) {
    std::string image = RenderImage(w.graphics, kind, area, 10, 20);
    benchmark::DoNotOptimize(image.data());
  }
}
BENCHMARK(BM_Image)
    ->Arg(static_cast<int>(PictureKind::kSixel))
    ->Arg(static_cast<int>(PictureKind::kKitty))
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zd
