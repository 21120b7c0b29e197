// The driver that computes the Sun, the planets Mercury to Neptune, the Moon and Pluto for
// one moment and writes them into the chart's position table.
#pragma once

#include "engine/chart.h"
#include "engine/houses.h"

namespace zd {

// The Sun, the Moon and the planets of the chart moment.
//   Given:    chart.times.JD             Julian day of 0h UT of the chart date
//             chart.times.savedUtOver24  UT / 24
//             chart.times.DaysSince1980  days from JD 2444238.5 (Pluto)
//   Returned: chart.times.JD             REWRITTEN: the Julian day of the chart moment
//             chart.times T, T2, T3      of that moment
//             the Sun's values           sunLongitude, sunTrue, sunL, sunM (as adjusted
//                                        by the Moon), sunR
//             chart.tables.Positions     entries 1..10, degrees
//   Notes:    the Moon's entry may lie a few thousandths of a degree outside [0, 360): it
//             is the reduced longitude plus the nutation. Each planet's Kepler equation
//             takes exactly ten passes of E = e * 180 / Pi * sin E + M, no convergence
//             test. No allocation, no failure.
//   Reference: the series of sunmoon.h, elements.h, sat.h and heavies.h.
void ComputePositions(Chart& chart);

// ComputePositions, and with it the chart's six house systems, as
//   ComputeHouseSystems(HouseInputOf(chart, chart.times.T, chart.record.houseUt),
//                       Positions[kAscendant], Positions[kMC])
// gives them afterwards, bit for bit, for a chart whose times.sky is not given (the
// classic sky). Quicker than the two apart: the Placidus passes, each a long chain of
// dependent steps, run between the bodies' steps.
void ComputePositionsAndHouses(Chart& chart, HouseSystems& houses);

// Whether the version of the engine's code that runs on this processor contracts a
// multiplication and the addition after it into one operation with one rounding (the
// version for AVX2 and FMA does). Its values then differ from the plain version's in
// their last bits.
bool EngineFusesMultiplyAdds();

}  // namespace zd
