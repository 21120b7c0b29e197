// kalachak.txt: the names of the Indian calendar read; when they read, Predict >
// Kalachakra run with them in the program.
#include "analysis/kalachakra.h"

#include <string>

#include "engine/sequence.h"
#include "entry/moment_checks.h"
#include "fuzz/harness.h"
#include "shell/dispatch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zd;
  const std::string_view text = fuzz::Text(data, size);
  KalachakraNames names;
  std::string error;
  const bool ok = ParseKalachakraNames(text, "kalachak.txt", names, error);
  ZD_FUZZ_CHECK(ok == error.empty());
  if (!ok) {
    ZD_FUZZ_CHECK(error.rfind("kalachak.txt line ", 0) == 0);
    return 0;
  }
  fuzz::ClearUserFiles();
  fuzz::WriteFile("kalachak.txt", text);
  fuzz::Desk desk;
  if (!desk.started) return 0;
  BirthRecord& r = desk.program.chart.record;
  r.nameNotes = "Fuzz";
  r.dateText = "01/05/1970";
  r.timeText = "12:00";
  r.latText = "45N00";
  r.lonText = "010E00";
  RecordNumbersFromTexts(r);
  desk.program.chart.state.townFound = TownFound::kFound;
  RecordQuestions questions;
  RunCalculationSequence(desk.program.chart, questions, SequenceOptions{});
  desk.program.chart.computed = true;
  for (const std::string& line : KalachakraLines(desk.program, names, 2461000.5))
    ZD_FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
  fuzz::Command(desk, command::kKalachakra, "{Space}{End}{Esc}");
  return 0;
}
