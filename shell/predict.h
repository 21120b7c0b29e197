// The three interpretation items of the Predict menu: the year's events (Predict), the
// Western interpretation and Kalachakra. Each needs a computed chart (else the warning beep)
// and shows its report with the print-or-view question.
#pragma once

#include <string>
#include <vector>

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
std::vector<std::string> PredictionLines(const Program& p, int year);

// The base name of the interpretation file: the current chart file's, else one made
// from the chart's name.
std::string InterpretationBaseName(const Program& p);

// Today as a Julian day (UT), from the system clock.
double TodayJulianDay();

}  // namespace zd
