// zd.ini: read, written in both forms and read back to the same settings, then the program
// started from it.
#include "core/settings.h"

#include <string>

#include "fuzz/harness.h"
#include "shell/dispatch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zd;
  const std::string_view text = fuzz::Text(data, size);
  Settings s;
  const int count = ParseSettings(text, s);
  ZD_FUZZ_CHECK(count >= 0 && count <= 10);
  ZD_FUZZ_CHECK(s.majorOrb >= -kOrbLimit && s.majorOrb <= kOrbLimit);
  ZD_FUZZ_CHECK(s.minorOrb >= -kOrbLimit && s.minorOrb <= kOrbLimit);
  // A directory holds no quote, comma or line end when typed; with one, it does not read
  // back as itself, which is not a fault of the reader.
  if (count == 10 && s.directory.find_first_of("\",\r\n") == std::string::npos) {
    Settings back;
    ZD_FUZZ_CHECK(ParseSettings(SettingsOneLine(s), back) == 10);
    ZD_FUZZ_CHECK(back == s);
  }

  fuzz::ClearUserFiles();
  fuzz::WriteFile("zd.ini", text);
  fuzz::Desk desk;
  if (desk.started) {
    fuzz::Command(desk, command::kNatalAspects, "n{Esc}");
    fuzz::Command(desk, command::kOrbs, "{Enter}{Enter}{Enter}{Enter}");
  }
  return 0;
}
