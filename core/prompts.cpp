#include "core/prompts.h"

#include <string>

namespace zd {

void WarningBeep(Program& p) {
  // A thirty-second note at 120 quarter notes a minute lasts 62.5 ms.
  p.sound.Note(293.66, 62);
  p.sound.Note(392.00, 62);
}

bool ChartGuard(Program& p) {
  if (!p.chart.computed) WarningBeep(p);
  return p.chart.computed;
}

bool YesNo(Program& p, int row, int col, std::string_view question, uint8_t attr) {
  p.screen.Locate(4, 1);
  p.windows.Open(row, col, 3, static_cast<int>(question.size()) + 4, attr, 2, 2, 0);
  p.screen.Write(row + 1, col + 2, question, attr);
  for (;;) {
    Key k = p.keyboard.Wait();
    if (k.extended) continue;
    if (k.code == 'Y' || k.code == 'y') return true;
    if (k.code == 'N' || k.code == 'n' || k.code == ' ') return false;
  }
}

void WaitEsc(Program& p) {
  for (;;) {
    Key k = p.keyboard.Wait();
    if (!k.extended && k.code == keys::kEsc) return;
  }
}

void MessageBox(Program& p, std::string_view text, uint8_t attr) {
  std::string shown = std::string(text) + "  Press <Esc>";
  int width = static_cast<int>(shown.size()) + 4;
  int left = 40 - width / 2;
  bool opened = p.windows.Open(15, left, 3, width, attr, 1, 2, 0);
  p.screen.Write(16, left + 2, shown, attr);
  WaitEsc(p);
  if (opened) p.windows.Close();
}

void MessageBox(Program& p, std::string_view text) {
  MessageBox(p, text, WindowAttr(p));
}

void WaitForEsc(Program& p) {
  WaitEsc(p);
  p.windows.Close();
}

}  // namespace zd
