// Aspects between the chart points within the orbs of the settings, shown as a triangular
// grid: one line per body, one five-character cell per later body or angle.
#pragma once

#include <string>
#include <vector>

#include "analysis/details.h"
#include "core/program.h"

namespace zd {

// The separation of two longitudes: their absolute difference (not folded to the shorter
// arc) rounded to the nearest whole degree, a half to the even neighbour.
int Separation(double a, double b);

// The cell of a separation d: the text of the first matching aspect ("Co", "Op", "Sq",
// "Sq", "Tr", "Tr", "Se", "Ss", "Si", "Qi", the comparisons strict) followed by "!  " when d
// is 0, 90, 180, 270 or 360 and by three blanks otherwise; "-    " when none matches.
std::string AspectCell(int d, int majorOrb, int minorOrb);

// One aspect of the grid: the pair of points (i from 1 to 10, j after it up to 12), the
// cell's text ("Co" ... "Qi"), whether it is one of the minor-orb aspects (Se, Ss, Si, Qi)
// and whether the cell carries the exactness mark.
struct FoundAspect {
  int from = 0, to = 0;
  std::string kind;
  bool minor = false;
  bool exact = false;
  bool operator==(const FoundAspect&) const = default;
};

// Every cell of the grid that names an aspect, line by line as the grid prints them: the
// one calculation of the grid, for pictures that draw its aspects.
std::vector<FoundAspect> FindAspects(const PointTable& points, int majorOrb, int minorOrb);

// The grid on the sink `selector` (printer, screen or document): its window (row 2,
// column 1, 21 by 77, highlight attribute; not kept when printing), the heading with the
// title and both orbs, the column labels, then the lines of bodies 1 to 10 labelled with
// the body-name table. Ends with the wait for Esc unless the sink is the document.
void AspectGrid(Program& p, const std::string& title, const PointTable& points,
                ReportTarget selector);

// Commands 144 (natal: Positions, title "Radix") and 172 (harmonic: HarmonicPositions 1
// to 10 with SiderealPositions 11 and 12, title "Harmonic aspects"), after the print/view
// question.
void AspectCommand(Program& p, AspectGridKind kind);

}  // namespace zd
