// The printed house table: the cusps of houses 1 to 6 of six house systems side by side.
#pragma once

#include "core/program.h"
#include "engine/houses.h"

namespace zd {

// The six systems of the current chart: the RAMC from T of the last computed chart moment
// (from JD), the UT kept for the house systems (record.houseUt) and the stored place; the
// ascendant and midheaven already in Positions 11 and 12.
HouseSystems ChartHouseSystems(const Chart& chart);

// The table on the sink of p.reports.sink (1 printer, 2 screen), in the report text colour:
// the header, an empty line, one line per house 1 to 6 (degrees, sign and minutes of each
// system at columns 8, 18, ... 58; the house number again at column 72). A Placidus cusp
// without a semi-arc (beyond the polar circles) shows "--". Then the wait for Esc.
void HouseTable(Program& p);

// Command 200: the print/view question, the output window (row 3, column 1, 14 by 74, in
// the highlight attribute; not kept when printing), then the table.
void HousesCommand(Program& p);

}  // namespace zd
