#include "core/prompts.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/text.h"

namespace zd {

Ui::Ui(Program& p)
    : Ui(p.screen, p.windows, p.keyboard, p.sound, WindowAttr(p), HighlightAttr(p)) {}

void WarningBeep(const Ui& ui) {
  // A thirty-second note at 120 quarter notes a minute lasts 62.5 ms.
  ui.sound.Note(293.66, 62);
  ui.sound.Note(392.00, 62);
}

bool ChartGuard(Program& p) {
  if (!p.chart.computed) WarningBeep(p);
  return p.chart.computed;
}

bool YesNo(const Ui& ui, int row, int col, std::string_view question, uint8_t attr) {
  ui.screen.Locate(4, 1);
  ui.windows.Open(row, col, 3, static_cast<int>(question.size()) + 4, attr, 2, 2, 0);
  ui.screen.Write(row + 1, col + 2, question, attr);
  for (;;) {
    Key k = ui.keyboard.Wait();
    if (k.extended) continue;
    if (k.code == 'Y' || k.code == 'y') return true;
    if (k.code == 'N' || k.code == 'n' || k.code == ' ') return false;
  }
}

void WaitEsc(const Ui& ui) {
  for (;;) {
    Key k = ui.keyboard.Wait();
    if (!k.extended && k.code == keys::kEsc) return;
  }
}

namespace {

// The longest line of a message box: a window 77 wide centred on column 40 ends at
// column 78, the last a window may use.
constexpr size_t kMessageLine = 73;

// The text in lines of at most kMessageLine characters, broken at blanks (a word longer
// than a line is cut), "  Press <Esc>" after the last.
std::vector<std::string> MessageLines(std::string_view text) {
  static constexpr std::string_view kPress = "  Press <Esc>";
  std::vector<std::string> lines;
  while (text.size() > kMessageLine) {
    size_t cut = text.find_last_of(' ', kMessageLine);
    size_t next = cut + 1;
    if (cut == std::string_view::npos || cut == 0) cut = next = kMessageLine;
    lines.emplace_back(TrimRight(text.substr(0, cut)));
    text.remove_prefix(next);
    while (!text.empty() && text[0] == ' ') text.remove_prefix(1);
  }
  if (text.size() + kPress.size() <= kMessageLine) {
    lines.push_back(std::string(text) + std::string(kPress));
  } else {
    lines.emplace_back(text);
    lines.emplace_back(kPress.substr(2));
  }
  return lines;
}

}  // namespace

void MessageBox(const Ui& ui, std::string_view text, uint8_t attr) {
  std::vector<std::string> lines = MessageLines(text);
  // A long reason is wrapped: the box grows upward from row 15 when it would pass row 23.
  constexpr size_t kMostLines = 21;
  if (lines.size() > kMostLines) {
    lines.resize(kMostLines - 1);
    lines.emplace_back("Press <Esc>");
  }
  size_t longest = 0;
  for (const std::string& l : lines) longest = std::max(longest, l.size());
  const int height = static_cast<int>(lines.size()) + 2;
  const int width = static_cast<int>(longest) + 4;
  const int left = 40 - width / 2;
  const int top = std::min(15, 24 - height);
  bool opened = ui.windows.Open(top, left, height, width, attr, 1, 2, 0);
  for (size_t i = 0; i < lines.size(); ++i)
    ui.screen.Write(top + 1 + static_cast<int>(i), left + 2, lines[i], attr);
  WaitEsc(ui);
  if (opened) ui.windows.Close();
}

void MessageBox(const Ui& ui, std::string_view text) {
  MessageBox(ui, text, ui.windowAttr);
}

void WaitForEsc(const Ui& ui) {
  WaitEsc(ui);
  ui.windows.Close();
}

}  // namespace zd
