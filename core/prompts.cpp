#include "core/prompts.h"

#include <string>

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

void MessageBox(const Ui& ui, std::string_view text, uint8_t attr) {
  std::string shown = std::string(text) + "  Press <Esc>";
  int width = static_cast<int>(shown.size()) + 4;
  int left = 40 - width / 2;
  bool opened = ui.windows.Open(15, left, 3, width, attr, 1, 2, 0);
  ui.screen.Write(16, left + 2, shown, attr);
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
