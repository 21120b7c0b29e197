// The small operations that give every dialog the same feel.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/program.h"

namespace zd {

// Two notes, D then G, each about a sixteenth of a second.
void WarningBeep(Program& p);
// Beeps when no chart is computed; returns whether one is.
bool ChartGuard(Program& p);
// A framed question at (row, col), answered by Y/y (true) or N/n/space (false); every other
// key is ignored. The window stays open: the caller closes it.
bool YesNo(Program& p, int row, int col, std::string_view question, uint8_t attr);
// A framed message centred on column 40 at row 15, "  Press <Esc>" appended; waits for Esc.
// A text too long for one line is wrapped at blanks onto more lines.
void MessageBox(Program& p, std::string_view text, uint8_t attr);
void MessageBox(Program& p, std::string_view text);  // in the window attribute
// Reads keys until Esc, then closes the most recent window.
void WaitForEsc(Program& p);
// Reads keys until Esc (nothing closed).
void WaitEsc(Program& p);

inline uint8_t WindowAttr(const Program& p) {
  return static_cast<uint8_t>(p.settings.windowAttr);
}
inline uint8_t HighlightAttr(const Program& p) {
  return static_cast<uint8_t>(p.settings.highlightAttr);
}

}  // namespace zd
