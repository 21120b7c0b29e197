// Glyph files: the numbers read one by one, then a whole set of such files loaded for a
// two-colour and a sixteen-colour mode and drawn in a chart wheel.
#include "graphics/glyphs.h"

#include <filesystem>
#include <string>

#include "files/chartfile.h"
#include "fuzz/harness.h"
#include "graphics/wheel.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zd;
  const std::string text(fuzz::Text(data, size));
  GlyphNumbers numbers("FUZZ.GLY", text);
  try {
    for (int i = 0; i < 40; ++i) (void)numbers.Next();
  } catch (const RunError& e) {
    ZD_FUZZ_CHECK(e.kind() == ErrorKind::kBadData);
  }

  fuzz::ClearUserFiles();
  std::filesystem::create_directory(fuzz::ScratchDir() + "/G");
  for (int k = 1; k <= kGlyphCount; ++k) {
    const std::string base(GlyphBaseName(k));
    fuzz::WriteFile("G/" + base + ".gly", text);
    fuzz::WriteFile("G/" + base + ".ega", text);
  }
  fuzz::Desk desk;
  if (!desk.started) return 0;
  ChartFileData chart;
  std::string error;
  ZD_FUZZ_CHECK(
      ParseChartFile("280.5,100.25,270,300,10,20,30,40,50,60,15.5,290.75,5.5,"
                     "2447952.52,1.5,2,-100.5,\"Anna\",\"00:30\",\"01/03/1990\","
                     "\"51N30\",\"000W10\",\"LONDON\"",
                     chart, error));
  ApplyLoadedChart(desk.program, chart);
  desk.program.chart.computed = true;
  for (int mode : {2, 9}) {
    desk.program.settings.screenMode = mode;
    try {
      LoadGlyphSet(desk.program, "G");
    } catch (const RunError& e) {
      ZD_FUZZ_CHECK(e.kind() != ErrorKind::kFatal);
      continue;
    }
    desk.program.wheel.glyphReload = false;
    desk.keyboard.Add("{Esc}{Esc}");
    try {
      DrawChartWheel(desk.program);
    } catch (const RunError&) {
    } catch (const ScriptEnded&) {
    }
  }
  return 0;
}
