// The modern wheel of a chart with both rings: written as SVG, and as a PNG of 1200 pixels
// through cairo and pango (target under 30 ms).
#include <benchmark/benchmark.h>

#include "files/chartfile.h"
#include "graphics/modern_wheel.h"
#include "platform/cairo_drawing.h"
#include "platform/svg_drawing.h"
#include "shell/modern_chart.h"
#include "tests/support/doubles.h"

namespace zd {
namespace {

constexpr const char* kChart =
    "340.6,215.3,320.1,296.4,286,93.2,293.6,278.4,283.9,227.2,232.5,150.8,5.5,2447952.52,"
    "1.5,2,-100.5,\"Anna Smith  \",\"00:30\",\"01/03/1990\",\"51N30\",\"000W10\","
    "\"LONDON         \"\r\n";

struct ModernProgram {
  ModernProgram() {
    p.settings.harmonic = 9;
    p.settings.majorOrb = 7;
    p.settings.minorOrb = 2;
    ChartFileData data;
    std::string error;
    ParseChartFile(kChart, data, error);
    ApplyLoadedChart(p, data);
    chart = ModernChartOf(p, true);  // the sidereal wheel with its harmonic ring
  }
  TextScreen screen;
  WindowManager windows{screen};
  ScriptedKeyboard keyboard;
  RecordingSound sound;
  FileSystem fs;
  GraphicsScreen graphics;
  RecordingInterpreter interpreter;
  RecordingPrinter printer;
  Program p{Services{screen, windows, keyboard, sound, fs, graphics, interpreter, printer}};
  ModernWheelChart chart;
};

void BM_ModernWheelSvg(benchmark::State& state) {
  ModernProgram m;
  ModernWheelOptions o;
  o.size = 1200;
  for (auto _ : state) {
    SvgDrawing svg;
    WriteModernWheel(m.chart, o, svg);
    benchmark::DoNotOptimize(svg.Svg().data());
  }
}
BENCHMARK(BM_ModernWheelSvg)->Unit(benchmark::kMillisecond);

void BM_ModernWheelPng(benchmark::State& state) {
  ModernProgram m;
  ModernWheelOptions o;
  o.size = static_cast<double>(state.range(0));
  for (auto _ : state) {
    CairoDrawing png(CairoFormat::kPng);
    WriteModernWheel(m.chart, o, png);
    benchmark::DoNotOptimize(png.Bytes().data());
  }
}
BENCHMARK(BM_ModernWheelPng)->Arg(1200)->Unit(benchmark::kMillisecond);

// The whole picture of the chart: positions, retrograde marks, cusps and aspects.
void BM_ModernChartOf(benchmark::State& state) {
  ModernProgram m;
  for (auto _ : state) benchmark::DoNotOptimize(ModernChartOf(m.p, true).points[1].longitude);
}
BENCHMARK(BM_ModernChartOf)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zd
