// interp.txt: the interpretation texts read; when they read, the interpretation of a chart
// built from them, then Predict > Western run with them in the program.
#include "analysis/interpretation.h"

#include <string>

#include "engine/sequence.h"
#include "entry/moment_checks.h"
#include "fuzz/harness.h"
#include "shell/dispatch.h"

namespace {

zd::Chart MakeChart(const char* date, const char* lat) {
  zd::Chart chart;
  zd::BirthRecord& r = chart.record;
  r.nameNotes = "Fuzz";
  r.dateText = date;
  r.timeText = "12:00";
  r.latText = lat;
  r.lonText = "010E00";
  zd::RecordNumbersFromTexts(r);
  r.houseUt = r.ut;
  chart.state.townFound = zd::TownFound::kFound;
  zd::RecordQuestions questions;
  zd::RunCalculationSequence(chart, questions, zd::SequenceOptions{});
  return chart;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zd;
  static const Chart temperate = MakeChart("01/05/1970", "45N00");
  static const Chart polar = MakeChart("21/12/1990", "78N00");
  const std::string_view text = fuzz::Text(data, size);
  TextSections texts;
  std::string error;
  const bool ok = ParseInterpretation(text, "interp.txt", texts, error);
  ZD_FUZZ_CHECK(ok == error.empty());
  if (!ok) {
    ZD_FUZZ_CHECK(error.rfind("interp.txt line ", 0) == 0);
    return 0;
  }
  for (const Chart* c : {&temperate, &polar}) {
    for (const std::string& line : InterpretationLines(*c, 7, texts)) {
      ZD_FUZZ_CHECK(line.find_first_of("\r\n") == std::string::npos);
      ZD_FUZZ_CHECK(Utf8ToCp437(line).size() <= line.size());
    }
  }

  fuzz::ClearUserFiles();
  fuzz::WriteFile("interp.txt", text);
  fuzz::Desk desk;
  if (!desk.started) return 0;
  static_cast<Chart&>(desk.program.chart) = temperate;
  desk.program.chart.computed = true;
  fuzz::Command(desk, command::kPredictWestern, "{Space}{PgDn}{End}{Esc}");
  return 0;
}
