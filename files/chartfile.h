// Chart data files: one chart per file, one line of 23 comma-separated fields (the twelve
// tropical longitudes, SVP, JD, GST, LST and Node, then the six texts of the birth data in
// double quotes). Load, Put, the save that Quit offers and the save of a batch run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/program.h"

namespace zd {

inline constexpr int kChartFileFields = 23;

// What a chart data file holds.
struct ChartFileData {
  double positions[kBodies + 1] = {};  // entries 1..12 of Positions
  double SVP = 0, JD = 0, GST = 0, LST = 0, Node = 0;
  std::string nameNotes, timeText, dateText, latText, lonText, townText;
};

ChartFileData ChartFileDataOf(const Chart& chart);

// The file's line with its carriage return and line feed. Each number is the shortest
// decimal text that reads back to the same double (exponent letter E); each text stands
// between double quotes with its trailing blanks (a double quote or line end inside a
// text, which no typed text holds, is written as an apostrophe or a blank).
std::string ChartFileLine(const ChartFileData& data);

// One number field: blanks around it, an optional sign, digits with an optional decimal
// point (".5" too) and an optional exponent introduced by E or D (either case). Anything
// else, or a value beyond the range of a double, does not read.
bool ReadFileNumber(std::string_view field, double& value);

// Reads the 23 fields in order. A comma or a line end ends a field, so the fields may
// stand on several lines; blanks and empty lines before a field are skipped; a text that
// begins with a double quote ends at the next one. Returns false with a short reason
// ("ends before field 18", "field 3 is not a number", "field 17 (Node) is out of range")
// and leaves `out` unchanged. A line end inside a quoted text reads as a blank. The
// longitudes may be any number (the load reduces them);
// SVP and Node must lie in -360..360, JD in -1e7..1e7, GST and LST in 0..24.
bool ParseChartFile(std::string_view text, ChartFileData& out, std::string& error);

// Makes `data` the current chart, with everything derived from it: the kept name and time
// copies, the trimmed name, the sidereal and harmonic tables, the chart-computed flag and
// zodiac letter, the date, time and place numbers, T of the chart moment, an empty
// derived-chart kind and zeroed SecondPositions. With the precise ephemeris chosen the
// chart is then recomputed (RecomputeLoadedChart).
void ApplyLoadedChart(Program& p, const ChartFileData& data);

// The loaded chart computed again by `source` from its stored JD (the chart moment) and
// the place of its texts: every table and time value, the texts and name as stored, and
// chart.times.recomputedFromFile set. A place that does not read leaves the stored values.
void RecomputeLoadedChart(Program& p, PositionSource& source);

// The default directory setting without its trailing blanks ("" is the working directory).
std::string DefaultDirectory(const Settings& settings);

// A base name the program saves under: one to eight characters, none of them refused.
bool LegalBaseName(std::string_view base);
// The base name made from a text: its first eight characters, leading and trailing blanks
// removed, each refused character replaced by "_" ("_" when nothing is left).
std::string DerivedBaseName(std::string_view text);

// Load (command 13, F2): asks for a file with the selector in the default directory and
// makes it the current chart. A file that does not read is reported in a message box and
// changes nothing (the chart and the current file name stay as they were).
void LoadChartFile(Program& p);

// Save chart file: writes the current chart under the base name (in a batch run, under
// the chart's name instead) in the default directory, makes its path the current file
// name and closes the window the caller left open. The old file is replaced only once the
// new one is complete. A batch run saves thousands of files and skips the flush to disk
// of each (flush false); the replace stays atomic.
void SaveChartFile(Program& p, std::string_view baseName, bool flush = true);

// Put (command 17): the "  Save  " dialog and the save.
void PutCommand(Program& p);

// The first question of Quit: when a chart is computed and no file was loaded or saved,
// "Save data first (Y/N) ?" at row 10 in `column`. Returns true when the chart was saved
// (the program then ends at once); false when the question was not asked or answered N.
bool SaveBeforeQuit(Program& p, int column);

}  // namespace zd
