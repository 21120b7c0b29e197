// The command-line chart mode: charts computed without the workstation and printed as
// text, JSON lines or CSV rows.
//   zodiora --chart DATE TIME LATITUDE LONGITUDE [options]
//   zodiora --chart - [options]   (one chart a line on stdin, and an optional zone)
// Each chart is three steps: its fields read and checked (cli/chart_input.h), computed
// (cli/chart_compute.h) and formatted (cli/chart_format.h).
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "cli/chart_compute.h"
#include "cli/chart_format.h"
#include "cli/chart_input.h"
#include "cli/command_line.h"

namespace zd {

// How the charts are written: --format (text on a terminal, else JSON), and for the text
// --zodiac sidereal (the sidereal column), --harmonic (the harmonic column) and --houses.
struct ChartOutput {
  ChartFormat format = ChartFormat::kJson;
  TextChoices text;
};
ChartOutput ChartOutputOf(const Invocation& invocation, std::FILE* out);

// --harmonic and --mode-letter.
ChartSettings ChartSettingsOf(const Invocation& invocation);

// The mode's handler. Returns 0 when every chart was printed, 2 when any input was refused
// (each refusal is reported on the context's error stream, naming the field; other lines go
// on), 1 when the input cannot be read or the output cannot be written (reported; the run
// ends there). Input lines are read by length: a NUL is a bad character of its line, and a
// line longer than 4096 characters is refused without being stored.
int RunChartMode(const Invocation& invocation, CliContext& context);

// The whole command line (argv[1] is "--chart") with explicit streams (tests, fuzzing): a
// refused command line is reported on err with status 2.
int RunChartCli(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err);

// One chart as the JSON line (without its line end) for the four texts, or false with
// `error` naming the field and the reason; `json` is left as it was on a refusal.
bool ChartJson(std::string_view date, std::string_view time, std::string_view latitude,
               std::string_view longitude, int harmonic, char modeLetter, std::string& json,
               std::string& error);

// The same with the time read as local civil time in zone.name (when not empty): it is
// turned into UT before the chart is computed, and the JSON begins with "UT" (the UT date
// and time, "DD/MM/YYYY HH:MM", with ":SS" when the seconds are not 0), "Zone" and
// "Offset" (local time minus UT, hours).
bool ChartJson(std::string_view date, std::string_view time, std::string_view latitude,
               std::string_view longitude, const LocalZone& zone, int harmonic, char modeLetter,
               std::string& json, std::string& error);

}  // namespace zd
