// The ephemeris every chart of the workstation is computed with, and what the program says
// about it.
#pragma once

#include <string>
#include <string_view>

#include "core/program.h"

namespace zd {

// The preference ephemeris = precise.
bool PreciseChosen(const Program& p);

// The precise source with the preferences' node and zero point, or null for the classic
// series (the default).
PositionSource* ChartSource(const Program& p);

// The precise source's one notice (the data files are missing), in a message box the first
// time a chart meets it; nothing otherwise.
void ShowEphemerisNotice(Program& p);

// The line of the chart details report that says which ephemeris computed the chart
// ("Ephemeris: precise", with ", recomputed from the stored JD" for a loaded chart), or ""
// when neither the chart nor the program uses the precise ephemeris.
std::string EphemerisNote(const Program& p);

// Row 1, columns 71 to 77: "precise" while the precise ephemeris is chosen, else blanks.
std::string_view EphemerisMark(const Program& p);

}  // namespace zd
