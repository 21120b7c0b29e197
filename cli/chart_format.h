// The third step of a command-line chart: a computed chart written as a record, in one of
// the formats a person or a program reads (docs/json.md describes them).
#pragma once

#include <string>
#include <string_view>

#include "cli/chart_compute.h"
#include "core/nametables.h"

namespace zd {

enum class ChartFormat { kText, kJson, kCsv };

// What the text form shows beyond the tropical positions.
struct TextChoices {
  bool sidereal = false;         // the sidereal column
  bool harmonic = false;         // the harmonic column
  unsigned houseSystems = 1;     // bit s: the cusps of house system s (Placidus first)
};

// The names of the house systems 0 to 5 ("Placidus" ... "Equal").
std::string_view HouseSystemName(int system);

// One JSON object on one line (without its line end), replacing `out`. A record of a
// stream or a file begins with "Line" (and "Name" from a file); a zoned chart with "UT",
// "Zone" and "Offset"; a Placidus cusp that cannot be computed (beyond the polar circles)
// is null, and so is a Placidus house number then. With an ephemeris chosen it ends with
// "Ephemeris": "classic", "precise", "precise (analytical)" or "classic (beyond the
// precise range)".
void FormatChartJson(const ComputedChart& c, std::string& out);

// The CSV header row and one chart's row (RFC 4180, each without its line end). With an
// ephemeris chosen both end with its column.
std::string CsvHeader(bool withEphemeris = false);
void FormatChartCsv(const ComputedChart& c, std::string& out);

// The table a person reads, several lines each ended.
void FormatChartText(const ComputedChart& c, const TextChoices& choices, std::string& out);

// `text` as the contents of a JSON string (quotes and backslashes escaped, control
// characters as \u00XX); `text` is UTF-8.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace zd
