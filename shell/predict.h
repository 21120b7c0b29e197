// The three interpretation items of the Predict menu: the year's events (Predict), the
// Western interpretation and Kalachakra. Each needs a computed chart (else the warning beep)
// and shows its report with the print-or-view question.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/events.h"
#include "core/program.h"

namespace zd {

// Predict > Predict: asks "Year?"; lists the events from that year's sidereal solar return
// to the next at the radix place (all kinds but the Moon's transits).
void PredictCommand(Program& p);

// Predict > Western: writes the interpretation of the radix as a UTF-8 text file NAME.TXT
// in the default directory (NAME from the chart file, else the chart's name) and shows it.
void WesternCommand(Program& p);

// Predict > Kalachakra: the five limbs at birth and the Vimshottari periods.
void KalachakraCommand(Program& p);

// The report lines of the year's events (code page 437) for the prediction of `year`.
std::vector<std::string> PredictionLines(Program& p, int year);

// The base name of the interpretation file: the current chart file's, else one made
// from the chart's name.
std::string InterpretationBaseName(const Program& p);

// The zone whose clock the prediction shows: with the preference birth-time = local, the
// zone of the chart's place (its town's, else the nearest town's) when the time-zone
// database knows it; nothing for UT.
std::optional<std::string> LocalZone(Program& p);

// The clock of a zone at a moment, to the minute (UT when the zone cannot say).
Minute LocalMinute(const std::string& zone, double jd);

// Today as a Julian day (UT), from the system clock.
double TodayJulianDay();

}  // namespace zd
