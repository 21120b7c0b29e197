// The driver that computes the Sun, the planets Mercury to Neptune, the Moon and Pluto for
// one moment and writes them into the chart's position table.
#pragma once

#include "engine/chart.h"

namespace zd {

// Reads chart.times.JD (0h UT of the chart date), chart.times.savedUtOver24 (UT / 24) and
// chart.times.DaysSince1980. Leaves JD at the chart moment, T, T2, T3 of that moment, the
// Sun's values (sunLongitude, sunTrue, sunL, sunM as adjusted by the Moon, sunR) and
// Positions 1..10 (the Moon's entry may lie a few thousandths of a degree outside
// [0, 360): it is the reduced longitude plus the nutation). Each planet's Kepler equation
// takes exactly ten passes of E = e * 180 / Pi * sin E + M, no convergence test. No
// allocation, no failure.
void ComputePositions(Chart& chart);

}  // namespace zd
