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

std::string AskYear(const Ui& ui) {
  ui.windows.Open(8, 50, 3, 10, ui.windowAttr, 2, 2, 0);
  ui.screen.Write(8, 53, "Year?", ui.windowAttr);
  return EditAt(ui, 9, 53, 4);
}

void ShowSummerTimeRule(const Ui& ui, FileSystem& fs, int code, uint8_t attr,
                        std::string_view year) {
  std::string file = SummerTimeFile(code);
  std::optional<std::string> rule = FindSummerRule(fs.ReadText(file), year, file);
  ui.windows.Open(12, 2, 3, 60, attr, 1, 2, 0);
  if (rule) {
    // Only the first 57 characters fit inside the frame.
    ui.screen.Write(13, 4, std::string_view(*rule).substr(0, kRuleWidth), attr);
  } else {
    ui.screen.Write(13, 20, kNotKept, attr);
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
