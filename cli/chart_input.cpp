#include "cli/chart_input.h"

#include <cstdio>
#include <initializer_list>

#include "core/text.h"
#include "engine/calendar.h"
#include "entry/moment_checks.h"

namespace zd {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool DigitsAt(std::string_view text, std::initializer_list<size_t> positions) {
  for (size_t p : positions) {
    if (p >= text.size() || !IsDigit(text[p])) return false;
  }
  return true;
}

// The shapes the command line takes. The entry dialogs read any text by the number rule
// (letters read as 0); here a misplaced character is refused so that a typing slip in a
// script is reported, not silently computed as 0.
bool DateShape(std::string_view t) {
  if (t.size() != 10 || t[2] != '/' || t[5] != '/' || !DigitsAt(t, {0, 1, 3, 4})) return false;
  std::string_view year = t.substr(6);
  size_t i = (year[0] == '-' || year[0] == '+') ? 1 : 0;
  for (; i < year.size(); ++i) {
    if (!IsDigit(year[i])) return false;
  }
  return IsDigit(year[3]);
}

bool TimeShape(std::string_view t) {
  return t.size() == 5 && t[2] == ':' && DigitsAt(t, {0, 1, 3, 4});
}

bool LatitudeShape(std::string_view t) {
  return t.size() == 5 && DigitsAt(t, {0, 1, 3, 4});
}

bool LongitudeShape(std::string_view t) {
  if (t.size() == 5) return DigitsAt(t, {0, 1, 3, 4});
  if (t.size() == 6) return DigitsAt(t, {0, 1, 2, 4, 5});
  return false;
}

void Quoted(std::string& out, std::string_view field, std::string_view text,
            std::string_view reason) {
  out.assign(field);
  out += " \"";
  out += text;
  out += "\": ";
  out += reason;
}

// "UT+1", "UT-4", "UT+5:30", "UT+0:19:32".
std::string OffsetText(long seconds) {
  const long a = seconds < 0 ? -seconds : seconds;
  std::string out = seconds < 0 ? "UT-" : "UT+";
  out += std::to_string(a / 3600);
  char buf[16];
  if (a % 3600 != 0) {
    std::snprintf(buf, sizeof buf, ":%02ld", a / 60 % 60);
    out += buf;
  }
  if (a % 60 != 0) {
    std::snprintf(buf, sizeof buf, ":%02ld", a % 60);
    out += buf;
  }
  return out;
}

// The typed local date and time in the zone as one UT reading, or false with *error.
bool LocalToUt(const ChartFields& f, const CivilTime& local, ZoneReading& reading,
               std::string& error) {
  const LocalZone& zone = f.zone;
  const LocalTimeConversion c = LocalToUniversal(zone.name, local);
  switch (c.kind) {
    case LocalTimeKind::kNoDatabase:
      error = "zone: the time-zone database cannot be read (" + c.reason + "; install tzdata)";
      return false;
    case LocalTimeKind::kUnknownZone:
      Quoted(error, "zone", zone.name,
             "no such time zone (zodiora --zones PATTERN lists the names)");
      return false;
    case LocalTimeKind::kUnique:
      reading = c.earlier;
      return true;
    case LocalTimeKind::kNonexistent:
    case LocalTimeKind::kAmbiguous:
      break;
  }
  if (zone.choice != ZoneChoice::kNeither) {
    reading = zone.choice == ZoneChoice::kEarlier ? c.earlier : c.later;
    return true;
  }
  std::string reason(f.date);
  reason += ' ';
  reason += f.time;
  reason += c.kind == LocalTimeKind::kNonexistent
                ? " did not exist in " + std::string(zone.name) + " (the clocks skipped it)"
                : " happened twice in " + std::string(zone.name) + " (the clocks went back)";
  reason += ": --earlier reads it as " + MomentText(c.earlier.ut) + " UT (" +
            OffsetText(c.earlier.offsetSeconds) + "), --later as " + MomentText(c.later.ut) +
            " UT (" + OffsetText(c.later.offsetSeconds) + ")";
  Quoted(error, "time", f.time, reason);
  return false;
}

}  // namespace

std::string MomentText(const CivilTime& t) {
  char buf[48];
  int n = std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d", t.day, t.month, t.year, t.hour,
                        t.minute);
  if (t.second != 0) n += std::snprintf(buf + n, sizeof buf - n, ":%02d", t.second);
  return std::string(buf, static_cast<size_t>(n));
}

bool ReadChartFields(const ChartFields& f, ChartInput& input, std::string& error) {
  input = ChartInput{};
  if (!DateShape(f.date)) {
    Quoted(error, "date", f.date, "expected DD/MM/YYYY");
    return false;
  }
  // The dialogs accept 29 February of any year; a script gets the calendar's rule, since
  // the JD of 29/02/1900 would silently be that of 1 March.
  const DateReading d = ReadDateText(f.date);
  if (!d.accepted ||
      d.day > DaysInMonth(static_cast<int>(d.month), static_cast<int>(d.year))) {
    Quoted(error, "date", f.date,
           "no such day (month 1 to 12, day 0 to the month's last day in the Gregorian "
           "calendar)");
    return false;
  }
  if (!TimeShape(f.time)) {
    Quoted(error, "time", f.time, "expected HH:MM (UT)");
    return false;
  }
  const TimeReading t = ReadTimeText(f.time);
  if (!t.accepted) {
    Quoted(error, "time", f.time, "hour must be 0 to 23 and minute 0 to 59");
    return false;
  }
  // Each shape is checked before the text is taken apart.
  const LatitudeReading lat =
      LatitudeShape(f.latitude) ? CheckLatitudeText(f.latitude) : LatitudeReading{};
  if (!lat.accepted) {
    Quoted(error, "latitude", f.latitude,
           "expected ddXmm with X N or S, degrees 0 to 89, minutes 0 to 59 (like 51N30)");
    return false;
  }
  const bool lonShape = LongitudeShape(f.longitude);
  const LongitudeReading lon = CheckLongitudeText(f.longitude, 0, ' ');
  if (!lonShape || !lon.accepted || ReadNumber(f.longitude.substr(f.longitude.size() - 2)) > 59 ||
      lon.longitude > 180) {
    Quoted(error, "longitude", f.longitude,
           "expected ddXmm or dddXmm with X E or W, at most 180 degrees, minutes 0 to 59 "
           "(like 000W10)");
    return false;
  }
  input.day = static_cast<int>(d.day);
  input.month = static_cast<int>(d.month);
  input.year = static_cast<int>(d.year);
  input.hour = static_cast<int>(t.hour);
  input.minute = static_cast<int>(t.minute);
  input.latitude = lat.latitude;
  input.nsLetter = lat.nsLetter;
  input.longitude = lon.longitude;
  input.ewLetter = lon.ewLetter;
  input.latText.assign(f.latitude);
  input.lonText.assign(f.longitude);
  if (!f.zone.name.empty()) {
    CivilTime local;
    local.year = input.year;
    local.month = input.month;
    local.day = input.day;
    local.hour = input.hour;
    local.minute = input.minute;
    if (!LocalToUt(f, local, input.reading, error)) return false;
    const CivilTime& u = input.reading.ut;
    input.zoned = true;
    input.zone.assign(f.zone.name);
    input.day = u.day;
    input.month = u.month;
    input.year = u.year;
    input.hour = u.hour;
    input.minute = u.minute;
    input.second = u.second;
  }
  return true;
}

}  // namespace zd
