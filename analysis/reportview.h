// The reports of the Predict menu (the year's events, the Western interpretation,
// Kalachakra): the print-or-view question, then the lines on the printer or in a window
// the user scrolls, from which they can also be added to an ASCII document.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/program.h"

namespace zd {

// The lines (code page 437) that a report window shows at once.
inline constexpr int kReportRows = 19;
// The characters of a line that the window shows; longer lines are cut on the screen.
inline constexpr int kReportWidth = 74;

// The first line shown for a key in the window: Up and Down move one line, PgUp and PgDn
// a window, Home and End go to the first and the last window. Other keys leave it.
int ScrolledTop(int top, int lineCount, bool extended, uint8_t code);

// The print-or-view question; on the printer the lines are printed (one print job) and
// the print notice waits for Esc; on the screen they are shown in a window (row 2,
// column 1, 21 rows by 77 columns, double frame, shadow, highlight attribute) titled on its
// top frame, with the keys on its bottom frame: the arrows, PgUp, PgDn, Home and End scroll,
// A adds the lines to an ASCII document, Esc closes the window.
void ShowReport(Program& p, std::string_view title, const std::vector<std::string>& lines);

// The lines in the window until Esc (ShowReport's screen form, without the question).
void ViewReport(Program& p, std::string_view title, const std::vector<std::string>& lines);

// Asks "Filename" as Output ASCII does and appends the lines (as UTF-8, each ended by CR
// LF) to that document in the default directory, creating it when missing. Blank or Esc
// writes nothing. Returns the document's name, or "" when nothing was written.
std::string AddToAsciiDocument(Program& p, const std::vector<std::string>& lines);

}  // namespace zd
