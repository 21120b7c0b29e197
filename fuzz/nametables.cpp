// zd2.arr: the name tables read, then the program started with them.
#include "core/nametables.h"

#include "fuzz/harness.h"
#include "platform/errors.h"
#include "shell/mainscreen.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zd;
  NameTables names;
  int count = 0;
  const bool complete = ParseNameTables(fuzz::Text(data, size), names, &count);
  ZD_FUZZ_CHECK(complete == (count == 95));
  for (int i = 1; i <= 12; ++i) ZD_FUZZ_CHECK(names.body[i].size() <= kBodyNameWidth);
  for (const std::string& s : names.sign) ZD_FUZZ_CHECK(s.size() <= kSignWidth);
  for (const std::string& s : names.weekday) ZD_FUZZ_CHECK(s.size() <= kWeekdayWidth);
  for (const std::string& s : names.mansion) ZD_FUZZ_CHECK(s.size() <= kMansionWidth);

  fuzz::ClearUserFiles();
  fuzz::WriteFile("zd2.arr", fuzz::Text(data, size));
  fuzz::Desk desk(false);
  try {
    DrawFreshMainScreen(desk.program);  // reads zd2.arr, as every main-screen drawing does
  } catch (const RunError& e) {
    ZD_FUZZ_CHECK(!complete && e.kind() == ErrorKind::kFatal);
  }
  return 0;
}
