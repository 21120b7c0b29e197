// zodiora.conf: read, rewritten with other values and read back to them, then the program
// started from it and the Preferences dialog saved.
#include "core/preferences.h"

#include <string>
#include <vector>

#include "fuzz/harness.h"
#include "shell/dispatch.h"
#include "shell/preferences_dialog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zd;
  const std::string_view text = fuzz::Text(data, size);
  std::vector<std::string> problems;
  const Preferences read = ParsePreferences(text, problems);
  for (size_t i = 0; i < read.chosen.size(); ++i)
    ZD_FUZZ_CHECK(read.chosen[i] >= 0 &&
                  read.chosen[i] < static_cast<int>(PreferenceTable()[i].choices.size()));
  // Every preference stepped to its next choice, written over the text: read back, the
  // values are the new ones, whatever else the text holds.
  Preferences next = read;
  for (size_t i = 0; i < next.chosen.size(); ++i)
    next.chosen[i] = (next.chosen[i] + 1) % static_cast<int>(PreferenceTable()[i].choices.size());
  std::vector<std::string> again;
  ZD_FUZZ_CHECK(ParsePreferences(PreferencesText(text, next), again) == next);

  fuzz::ClearUserFiles();
  fuzz::WriteFile(kPreferencesFile, text);
  fuzz::Desk desk;
  if (desk.started) {
    ZD_FUZZ_CHECK(desk.program.prefs == read);
    desk.keyboard.Add("{Esc}{Esc}{Esc}");
    try {
      ReportPreferenceProblems(desk.program);
    } catch (const ScriptEnded&) {
    }
    fuzz::Command(desk, command::kPreferences, "{Down}{Enter}{F10}");
    std::vector<std::string> saved;
    ParsePreferences(fuzz::ReadFile(kPreferencesFile), saved);
  }
  return 0;
}
