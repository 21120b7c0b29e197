// The chart details report in its tropical and sidereal forms, and the pieces it is made
// of: the position text, the element and quality counts, the weekday and the lunar mansion.
#pragma once

#include <array>
#include <string>

#include "core/nametables.h"
#include "core/program.h"
#include "engine/chart.h"

namespace zd {

// Twelve longitudes in degrees by body index (entry 0 unused).
using PointTable = std::array<double, kBodies + 1>;

PointTable PointsOf(const double (&table)[kBodies + 1]);
PointTable PointsOf(const float (&table)[kBodies + 1]);

// A longitude split into its sign: sign index (integer part of x / 30), the whole degrees
// within the sign, the whole minutes and the whole seconds. The longitude is first brought
// into [0, 360), so the Moon's entry just outside that range and a single-precision 360
// still name a sign.
struct SignSplit {
  int sign = 0;
  int degrees = 0, minutes = 0, seconds = 0;
};
SignSplit SplitSign(double x);

// Whole part, then whole part of the fraction times 60, then of the remaining fraction
// times 60 (hours or degrees, minutes, seconds) of a value that is not negative.
struct Sexagesimal {
  int whole = 0, minutes = 0, seconds = 0;
};
Sexagesimal SplitSexagesimal(double x);

// The position text: whole degrees within the sign, a blank, the sign abbreviation, the
// minutes; degrees and minutes each three characters wide ("  5 AR 23").
std::string PositionText(const NameTables& names, double x);

// Counts of bodies by element (fire, earth, air, water) and quality (cardinal, fixed,
// mutable).
struct ElementCounts {
  int count[4][3] = {};
};
// Counts points 1 to 10, each by the sign its position text shows: the longitude is reduced
// to 0..360 first and 360 (a tiny negative longitude reduced, or a float just below 360
// rounded up) counts as 0; NaN and the infinities are not counted.
ElementCounts ElementCount(const PointTable& points);

// Weekday index 0 (Sunday) to 6 of a Julian day: the integer part of the fraction of
// (JD + 1.5) / 7 times 7, taken as floor(JD + 1.5) modulo 7 so that a whole number of days
// never falls to the day before by rounding.
int DayOfWeek(double jd);

// The lunar mansion of a longitude: k = integer part of x / 13.333; k outside 0 to 26 (a
// longitude just below 360 gives 27) has no name and gives "".
std::string AsterismOf(const NameTables& names, double x);

// What DetailsLines builds for the report.
struct DetailsContent {
  bool sidereal = false;
  std::string label;  // the second column's title (DetailsColumnTitle): the derived-chart label
  std::string lines[kBodies + 1];  // 1..12: body name, position text, two blanks, second
  ElementCounts counts;
};

// The twelve position lines and the counts for the tropical zodiac (Positions beside
// SecondPositions) or the sidereal one (SiderealPositions beside HarmonicPositions).
DetailsContent BuildDetailsLines(const Program& p, Zodiac zodiac);

// The column title of the second column, also stored as the derived-chart label:
// sidereal, the harmonic number as a number and " Amsha"; tropical, "" for a radix chart,
// "Prog:" and the age (a blank before it) after progressions, "Transits" after transits.
std::string DetailsColumnTitle(const Program& p, bool sidereal);

// Builds the lines for the zodiac letter, stores their label as the derived-chart label and
// runs ChartDetailsReport.
void DetailsLines(Program& p, Zodiac zodiac);

// The report on the sink of p.reports.sink: its window (not kept for the printer), heading,
// twelve point lines with the birth details and element counts, then the Moon and Part of
// Fortune (tropical) or the asterism and sidereal Sun (sidereal). Unless the sink is the
// document, ends with the wait for Esc. It changes no chart state: the caller stores
// content.label.
void ChartDetailsReport(Program& p, const DetailsContent& content);

// Commands 88 (tropical) and 116 (sidereal): zodiac letter, print/view question, the report.
void ChartDetailsCommand(Program& p, Zodiac zodiac);

}  // namespace zd
