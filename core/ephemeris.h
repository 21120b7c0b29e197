// The ephemeris every chart of the workstation is computed with, and what the program says
// about it.
#pragma once

#include <string>

#include "core/program.h"

namespace zd {

// The precise source with the chosen node and zero point, or null for the classic series
// (the default).
PositionSource* ChartSource(const Program& p);

// The precise source's one notice (the data files are missing), in a message box the first
// time a chart meets it; nothing otherwise.
void ShowEphemerisNotice(Program& p);

// The line of the chart details report that says which ephemeris computed the chart
// ("Ephemeris: precise", with ", recomputed from the stored JD" for a loaded chart), or ""
// when neither the chart nor the program uses the precise ephemeris.
std::string EphemerisNote(const Program& p);

}  // namespace zd
