// Summer-time and time-zone tables: a year looked up, then the tables shown in their
// windows by the Time commands.
#include "entry/timetables.h"

#include <string>

#include "fuzz/harness.h"
#include "platform/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zd;
  const std::string text(fuzz::Text(data, size));
  for (const std::string& year : {std::string("1990"), text.substr(0, 4)}) {
    try {
      const auto rule = FindSummerRule(text, year, "bst31.NEC");
      if (rule) ZD_FUZZ_CHECK(rule->compare(0, 4, year.substr(0, 4)) == 0 || year.size() < 4);
    } catch (const RunError& e) {
      ZD_FUZZ_CHECK(e.kind() == ErrorKind::kBadData);
    }
    const TableYears years = SummerTableYears(text);
    ZD_FUZZ_CHECK(years.first.size() == years.last.size());
    ZD_FUZZ_CHECK(years.first.empty() || years.first.size() == 4);
    if (CoversYear(years, year)) ZD_FUZZ_CHECK(year >= years.first && year <= years.last);
  }

  fuzz::ClearUserFiles();
  fuzz::WriteFile("bst31.NEC", text);
  fuzz::WriteFile(kTimeZoneFile, text);
  fuzz::Desk desk(false);
  for (int step = 0; step < 2; ++step) {
    desk.keyboard.Add("{Esc}{Esc}");
    try {
      if (step == 0) {
        ShowSummerTimeRule(desk.program, desk.fs, timetable::kBritain, 31, "1990");
      } else {
        ShowTimeZoneTable(desk.program, desk.fs, 31);
      }
    } catch (const RunError&) {
    } catch (const ScriptEnded&) {
    }
  }
  return 0;
}
