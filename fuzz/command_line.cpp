// The command line of every mode: the bytes split at NUL characters are the words after
// the program's name. Nothing is run: the parser's result is checked, and the words of a
// chart are read and checked into a moment and place as the chart mode would.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/chart_input.h"
#include "cli/command_line.h"
#include "fuzz/harness.h"

namespace {

bool Leap(int y) {
  return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zd;
  const std::string rest(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> words = {"zodiora"};
  for (size_t pos = 0; pos <= rest.size() && words.size() < 24;) {
    size_t end = rest.find('\0', pos);
    if (end == std::string::npos) end = rest.size();
    words.push_back(rest.substr(pos, end - pos));
    pos = end + 1;
  }
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  const CommandLine c = ParseCommandLine(static_cast<int>(argv.size()), argv.data());
  if (!c.ok) {
    // One line that names the mode (or the program) and points to the help.
    ZD_FUZZ_CHECK(c.message.rfind("zodiora", 0) == 0);
    const std::string tail = " (see zodiora --help)";
    ZD_FUZZ_CHECK(c.message.size() > tail.size() &&
                  c.message.compare(c.message.size() - tail.size(), tail.size(), tail) == 0);
    return 0;
  }
  const Invocation& inv = c.invocation;
  ZD_FUZZ_CHECK(inv.mode != nullptr && inv.mode->run != nullptr);
  const ModeSpec& mode = *inv.mode;
  if (mode.name == "--help" || mode.name == "--version") return 0;
  ZD_FUZZ_CHECK(inv.operands.size() >= mode.minOperands);
  ZD_FUZZ_CHECK(inv.operands.size() <= mode.maxOperands);
  for (const auto& [name, value] : inv.values) {
    const OptionSpec* o = OptionNamed(name);
    ZD_FUZZ_CHECK(o != nullptr);
    ZD_FUZZ_CHECK(o->value.empty() == value.empty());
    bool taken = IsGlobalOption(name);
    for (std::string_view t : mode.options) taken = taken || t == name;
    ZD_FUZZ_CHECK(taken);
  }
  if (mode.name != "--chart") return 0;

  // The chart's words as the chart mode reads them.
  std::vector<std::string_view> views(inv.operands.begin(), inv.operands.end());
  ChartFields fields;
  std::string error;
  if (!AssignChartWords(views.data(), views.size(), false, fields, error)) {
    ZD_FUZZ_CHECK(error.rfind("missing the ", 0) == 0 || error.rfind("unexpected \"", 0) == 0);
    return 0;
  }
  ChartInput input;
  if (!ReadChartFields(fields, input, error)) {
    ZD_FUZZ_CHECK(!error.empty());
    return 0;
  }
  static constexpr int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  ZD_FUZZ_CHECK(input.month >= 1 && input.month <= 12);
  ZD_FUZZ_CHECK(input.day >= 0 &&
                input.day <= (input.month == 2 && Leap(input.year) ? 29 : kDays[input.month]));
  ZD_FUZZ_CHECK(input.hour >= 0 && input.hour <= 23 && input.minute >= 0 && input.minute <= 59);
  ZD_FUZZ_CHECK(input.second >= 0 && input.second <= 59);
  ZD_FUZZ_CHECK(input.latitude >= 0 && input.latitude < 90);
  ZD_FUZZ_CHECK(input.longitude >= 0 && input.longitude <= 180);
  ZD_FUZZ_CHECK(input.nsLetter == 'N' || input.nsLetter == 'S');
  ZD_FUZZ_CHECK(input.ewLetter == 'E' || input.ewLetter == 'W');
  return 0;
}
