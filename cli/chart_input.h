// The first step of a command-line chart: the typed fields read and checked into one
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

// One checked chart moment and place.
struct ChartInput {
  int day = 0, month = 0, year = 0;      // the date in UT (day 0: the previous month's last)
  int hour = 0, minute = 0, second = 0;  // the time in UT
  double latitude = 0;                   // degrees, never negative; nsLetter the side
  char nsLetter = 'N';
  double longitude = 0;  // degrees, never negative; ewLetter the side
  char ewLetter = 'E';
  std::string latText, lonText;  // the place as the record keeps it ("51N30", "000W10")
  // A local time given with a zone: the zone and the reading that turned it into UT.
  bool zoned = false;
  std::string zone;
  ZoneReading reading;
};

// Checks the fields and fills `input`, or returns false with `error` naming the field
// ("date \"31/04/1990\": no such day ..."). A local time is turned into UT by the zone's
// history; a time in the spring gap or the autumn overlap is refused with both readings
// named, unless the zone's choice takes the earlier or the later UT moment.
bool ReadChartFields(const ChartFields& fields, ChartInput& input, std::string& error);

// "DD/MM/YYYY HH:MM", with ":SS" when the seconds are not 0.
std::string MomentText(const CivilTime& t);

}  // namespace zd
