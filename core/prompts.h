// The small operations that give every dialog the same feel.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/program.h"

namespace zd {

// What a prompt or a dialog uses: the screen, its windows, the keyboard and the sound,
// with the window and highlight attributes of the settings. A command passes its Program,
// which converts.
struct Ui {
  TextScreen& screen;
  WindowManager& windows;
  Keyboard& keyboard;
  Sound& sound;
  uint8_t windowAttr;
  uint8_t highlightAttr;
  Ui(TextScreen& s, WindowManager& w, Keyboard& k, Sound& so, uint8_t window, uint8_t highlight)
      : screen(s), windows(w), keyboard(k), sound(so), windowAttr(window),
        highlightAttr(highlight) {}
  Ui(Program& p);  // NOLINT(google-explicit-constructor): a command's program is its Ui
};

// Two notes, D then G, each about a sixteenth of a second.
void WarningBeep(const Ui& ui);
// Beeps when no chart is computed; returns whether one is.
bool ChartGuard(Program& p);
// A framed question at (row, col), answered by Y/y (true) or N/n/space (false); every other
// key is ignored. The window stays open: the caller closes it.
bool YesNo(const Ui& ui, int row, int col, std::string_view question, uint8_t attr);
// A framed message centred on column 40 at row 15, "  Press <Esc>" appended; waits for Esc.
// A text too long for one line is wrapped at blanks onto more lines.
void MessageBox(const Ui& ui, std::string_view text, uint8_t attr);
void MessageBox(const Ui& ui, std::string_view text);  // in the window attribute
// Reads keys until Esc, then closes the most recent window.
void WaitForEsc(const Ui& ui);
// Reads keys until Esc (nothing closed).
void WaitEsc(const Ui& ui);

inline uint8_t WindowAttr(const Program& p) {
  return static_cast<uint8_t>(p.settings.windowAttr);
}
inline uint8_t HighlightAttr(const Program& p) {
  return static_cast<uint8_t>(p.settings.highlightAttr);
}

}  // namespace zd
