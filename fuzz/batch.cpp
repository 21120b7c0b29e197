// Batch files: every line split into its fields, then the whole file run by the Run Batch
// command (each chart computed and saved under a name of its own in the working directory).
#include "files/batch.h"

#include <filesystem>
#include <string>

#include "files/chartfile.h"
#include "fuzz/harness.h"
#include "shell/dispatch.h"

namespace {

// A text as the chart file writer puts it between its quotes.
std::string Written(std::string s) {
  for (char& c : s) {
    if (c == '"') c = '\'';
    if (c == '\r' || c == '\n') c = ' ';
  }
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zd;
  const std::string_view text = fuzz::Text(data, size);
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    const BatchLine line = SplitBatchLine(text.substr(pos, end - pos));
    if (line.ok) ZD_FUZZ_CHECK(line.nameNotes.size() == 10 && line.dateText.size() == 10);
    pos = end + 1;
  }

  fuzz::ClearUserFiles();
  fuzz::WriteFile("FUZZ.BCH", text);
  fuzz::Desk desk;
  if (!desk.started) return 0;
  std::string escapes;
  for (int i = 0; i < 64; ++i) escapes += "{Esc}";
  fuzz::Command(desk, command::kRunBatch, escapes);
  // Every chart went to a file of a legal name in the working directory.
  for (const auto& entry : std::filesystem::directory_iterator(fuzz::ScratchDir())) {
    const std::string name = entry.path().filename().string();
    if (name.size() > 4 && name.substr(name.size() - 4) == ".DAT")
      ZD_FUZZ_CHECK(LegalBaseName(name.substr(0, name.size() - 4)));
  }
  // The chart in memory is the last one saved, whole: the texts its file holds (as the
  // writer forms them).
  const std::string& saved = desk.program.files.currentFile;
  if (saved.empty()) return 0;
  ChartFileData d;
  std::string error;
  ZD_FUZZ_CHECK(ParseChartFile(fuzz::ReadFile(saved), d, error));
  const BirthRecord& r = desk.program.chart.record;
  ZD_FUZZ_CHECK(desk.program.chart.computed);
  ZD_FUZZ_CHECK(Written(r.nameNotes) == d.nameNotes && Written(r.dateText) == d.dateText &&
                Written(r.timeText) == d.timeText && Written(r.latText) == d.latText &&
                Written(r.lonText) == d.lonText);
  return 0;
}
