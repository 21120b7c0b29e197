// The command-line chart mode: compute charts without the workstation and print them as
// JSON, one object per line.
//   zodiora --chart DD/MM/YYYY HH:MM LATITUDE LONGITUDE [--harmonic N] [--mode-letter R]
//                   [--zone ZONE [--earlier | --later]]
//   zodiora --chart - [options]   (four fields per line on stdin, and an optional zone)
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace zd {

// argv[1] is "--chart". Returns 0 when every chart was printed, 2 when any input was
// refused (each refusal is reported on stderr, naming the field; other lines go on), 1
// when the input cannot be read or the output cannot be written (reported on stderr; the
// run ends there). Input lines are read by length: a NUL is a bad character of its line,
// and a line longer than 4096 characters is refused without being stored.
int RunChartCli(int argc, char** argv);

// The same with explicit streams (tests).
int RunChartCli(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err);

// One chart as the JSON line (without its line end) for the four texts, or false with
// *error naming the field and the reason.
bool ChartJson(std::string_view date, std::string_view time, std::string_view latitude,
               std::string_view longitude, int harmonic, char modeLetter, std::string& json,
               std::string& error);

// Which reading a local time takes when the clocks skipped it or showed it twice.
enum class ZoneChoice { kNeither, kEarlier, kLater };

// The zone of a local birth time: empty name for a time in UT.
struct LocalZone {
  std::string_view name;
  ZoneChoice choice = ZoneChoice::kNeither;  // kNeither: such a time is refused
};

// The same with the time read as local civil time in zone.name (when not empty): it is
// turned into UT before the chart is computed, and the JSON begins with "UT" (the UT date
// and time, "DD/MM/YYYY HH:MM", with ":SS" when the seconds are not 0), "Zone" and
// "Offset" (local time minus UT, hours). A time in the spring gap or the autumn overlap is
// refused with both readings named, unless zone.choice takes the earlier or the later UT
// moment of the two.
bool ChartJson(std::string_view date, std::string_view time, std::string_view latitude,
               std::string_view longitude, const LocalZone& zone, int harmonic, char modeLetter,
               std::string& json, std::string& error);

}  // namespace zd
