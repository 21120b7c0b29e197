// The first step of a command-line chart: the typed words read and checked into one
// moment and place. Nothing is computed here; a refusal names the field and the reason.
#pragma once

#include <string>
#include <string_view>

#include "platform/timezones.h"

namespace zd {

// Which reading a local time takes when the clocks skipped it or showed it twice.
enum class ZoneChoice { kNeither, kEarlier, kLater };

// The zone of a local birth time: empty name for a time in UT.
struct LocalZone {
  std::string_view name;
  ZoneChoice choice = ZoneChoice::kNeither;  // kNeither: such a time is refused
};

// The texts of one chart as typed: on the command line or as the fields of a line.
struct ChartFields {
  std::string_view date, time, latitude, longitude;
  LocalZone zone;
};

// Assigns the words of a chart to its fields: DATE TIME LATITUDE LONGITUDE, or an ISO
// DATE"T"TIME as one word followed by LATITUDE LONGITUDE. When `zoneField` is true one more
// word names the zone (a line of a stream). False with `error` for a missing field
// ("missing the longitude") or a word too many (`unexpected "x"`).
bool AssignChartWords(const std::string_view* words, size_t count, bool zoneField,
                      ChartFields& fields, std::string& error);

// One checked chart moment and place.
struct ChartInput {
  int day = 0, month = 0, year = 0;      // the date in UT (day 0: the previous month's last)
  int hour = 0, minute = 0, second = 0;  // the time in UT
  double latitude = 0;                   // degrees, never negative; nsLetter the side
  char nsLetter = 'N';
  double longitude = 0;  // degrees, never negative; ewLetter the side
  char ewLetter = 'E';
  std::string latText, lonText;  // the place as the record keeps it ("51N30", "000W10")
  // A local time given with a zone: the zone's own name and the reading into UT.
  bool zoned = false;
  std::string zone;
  ZoneReading reading;
};

// Checks the fields and fills `input`, or returns false with `error` naming the field
// ("date \"31/04/1990\": no such day ..."). The forms:
//   date       DD/MM/YYYY, D/M/YYYY, YYYY-MM-DD (a signed year: -500, +0012)
//   time       HH:MM, H:MM, HH:MM:SS, H:MM:SS
//   latitude   ddXmm with X N or S (51N30), ddXmm'ss" (51N30'15", seconds kept), or
//              signed decimal degrees (51.5; north positive)
//   longitude  ddXmm or dddXmm with X E or W, with seconds as above, or signed decimal
//              degrees (-0.1667; east positive)
// A local time is turned into UT by the zone's history (its name in any letter case); a
// time in the spring gap or the autumn overlap is refused with both readings named,
// unless the zone's choice takes the earlier or the later UT moment.
bool ReadChartFields(const ChartFields& fields, ChartInput& input, std::string& error);

// The years the theory of the positions is meant for.
inline bool WithinTheoryYears(int year) {
  return year >= 1000 && year <= 3000;
}

// The warning for a year outside them (without line end).
std::string TheoryYearsWarning(int year);

// The database's name of a typed zone name, letter case ignored; false with `error` (the
// closest names when there are any: "did you mean Europe/London?") when none matches.
// A typed name is taken as it stands when the list of names cannot be read.
bool ResolveZoneName(std::string_view typed, std::string& name, std::string& error);

// "DD/MM/YYYY HH:MM", with ":SS" when the seconds are not 0.
std::string MomentText(const CivilTime& t);

}  // namespace zd
