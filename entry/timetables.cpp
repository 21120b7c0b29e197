#include "entry/timetables.h"

#include "core/inputfield.h"
#include "core/items.h"
#include "core/prompts.h"
#include "core/text.h"
#include "platform/errors.h"

namespace zd {

std::string SummerTimeFile(int code) {
  return "bst" + std::to_string(code) + ".NEC";
}

std::optional<std::string> FindSummerRule(std::string_view text, std::string_view year,
                                          std::string_view file) {
  std::string_view key = year.substr(0, 4);
  ItemReader reader(text);
  while (auto item = reader.Next()) {
    if (item->rfind(kEndLine, 0) == 0) return std::nullopt;
    if (std::string_view(*item).substr(0, 4) == key) return *item;
  }
  throw RunError(ErrorKind::kBadData,
                 std::string(file) + ": the end line " + kEndLine + " is missing");
}

namespace {

bool FourDigits(std::string_view s) {
  if (s.size() < 4) return false;
  for (size_t i = 0; i < 4; ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

}  // namespace

std::string NotCoveredText(std::string_view first, std::string_view last) {
  if (first.empty()) return "The table holds no years";
  return "The table covers the years " + std::string(first) + " to " + std::string(last) +
         " only";
}

TableYears SummerTableYears(std::string_view text) {
  TableYears years;
  ItemReader reader(text);
  while (auto item = reader.Next()) {
    if (item->rfind(kEndLine, 0) == 0) break;
    if (!FourDigits(*item)) continue;
    if (years.first.empty()) years.first = item->substr(0, 4);
    years.last = item->substr(0, 4);
  }
  return years;
}

bool CoversYear(const TableYears& years, std::string_view year) {
  if (years.first.empty() || year.size() != 4 || !FourDigits(year)) return false;
  return year >= years.first && year <= years.last;
}

std::string AskYear(const Ui& ui) {
  ui.windows.Open(8, 50, 3, 10, ui.windowAttr, 2, 2, 0);
  ui.screen.Write(8, 53, "Year?", ui.windowAttr);
  return EditAt(ui, 9, 53, 4);
}

void ShowSummerTimeRule(const Ui& ui, FileSystem& fs, int code, uint8_t attr,
                        std::string_view year) {
  std::string file = SummerTimeFile(code);
  const std::string text = fs.ReadText(file);
  std::optional<std::string> rule = FindSummerRule(text, year, file);
  ui.windows.Open(12, 2, 3, 60, attr, 1, 2, 0);
  if (rule) {
    // Only the first 57 characters fit inside the frame.
    ui.screen.Write(13, 4, std::string_view(*rule).substr(0, kRuleWidth), attr);
  } else if (const TableYears years = SummerTableYears(text); CoversYear(years, year)) {
    ui.screen.Write(13, 20, kNotKept, attr);
  } else {
    // "Not kept" would claim a year the table knows nothing of.
    ui.screen.Write(13, 4, NotCoveredText(years.first, years.last).substr(0, kRuleWidth), attr);
  }
  WaitForEsc(ui);
}

void ShowTimeZoneTable(const Ui& ui, FileSystem& fs, uint8_t attr) {
  ui.windows.Open(2, 1, 21, 77, attr, 2, 2, 0);
  std::string text = fs.ReadText(kTimeZoneFile);
  // One line a row from row 3; lines beyond the window's 19 rows, and characters beyond its
  // right edge, are not written, so the frame and the screen outside stay intact.
  size_t pos = 0;
  for (int row = 3; row < 3 + kTimeZoneRows && pos < text.size(); ++row) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string_view line = std::string_view(text).substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    ui.screen.Write(row, 4, line.substr(0, kTimeZoneWidth), attr);
    pos = end + 1;
  }
  WaitForEsc(ui);
}

void SummerTimeCommand(Program& p) {
  std::string year = AskYear(p);
  p.windows.Close();
  if (AllBlank(year)) return;
  ShowSummerTimeRule(p, p.fs, p.entry.timeTableCode, WindowAttr(p), year);
}

}  // namespace zd
