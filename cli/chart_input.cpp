#include "cli/chart_input.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "core/text.h"
#include "engine/calendar.h"

namespace zd {

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A cursor over a field's text. The shapes are read exactly: a misplaced character is
// refused so that a typing slip in a script is reported, not silently computed as 0.
class Scan {
 public:
  explicit Scan(std::string_view t) : t_(t) {}
  bool End() const { return i_ == t_.size(); }
  bool Take(char c) {
    if (i_ < t_.size() && t_[i_] == c) {
      ++i_;
      return true;
    }
    return false;
  }
  char Peek() const { return i_ < t_.size() ? t_[i_] : '\0'; }
  char Next() { return i_ < t_.size() ? t_[i_++] : '\0'; }
  // From `least` to `most` digits as a number; false (nothing taken) for fewer.
  bool Digits(size_t least, size_t most, int& n) {
    size_t j = i_;
    n = 0;
    while (j < t_.size() && j - i_ < most && IsDigit(t_[j])) n = n * 10 + (t_[j++] - '0');
    if (j - i_ < least) return false;
    i_ = j;
    return true;
  }
  // Digits with an optional fraction ("15", "15.25") as a number.
  bool Decimal(size_t least, size_t most, double& v) {
    int whole = 0;
    if (!Digits(least, most, whole)) return false;
    v = whole;
    if (Take('.')) {
      double scale = 0.1;
      int any = 0;
      while (IsDigit(Peek())) {
        v += (Next() - '0') * scale;
        scale /= 10;
        ++any;
      }
      if (any == 0) return false;
    }
    return true;
  }

 private:
  std::string_view t_;
  size_t i_ = 0;
};

bool Signed(Scan& s, int& sign) {
  sign = 1;
  if (s.Take('-')) {
    sign = -1;
    return true;
  }
  s.Take('+');
  return true;
}

// The date forms; false when the shape is none of them.
bool DateShape(std::string_view t, int& day, int& month, int& year) {
  {
    // YYYY-MM-DD, the year signed or not.
    Scan s(t);
    int sign = 1;
    Signed(s, sign);
    if (s.Digits(4, 4, year) && s.Take('-') && s.Digits(2, 2, month) && s.Take('-') &&
        s.Digits(2, 2, day) && s.End()) {
      year *= sign;
      return true;
    }
  }
  // D/M/YYYY: one or two digits for the day and the month; four for the year, or a sign
  // and one to four.
  Scan s(t);
  if (!s.Digits(1, 2, day) || !s.Take('/') || !s.Digits(1, 2, month) || !s.Take('/'))
    return false;
  const char c = s.Peek();
  if (c == '-' || c == '+') {
    int sign = 1;
    Signed(s, sign);
    if (!s.Digits(1, 4, year)) return false;
    year *= sign;
  } else if (!s.Digits(4, 4, year)) {
    return false;
  }
  return s.End();
}

bool TimeShape(std::string_view t, int& hour, int& minute, int& second) {
  Scan s(t);
  second = 0;
  if (!s.Digits(1, 2, hour) || !s.Take(':') || !s.Digits(2, 2, minute)) return false;
  if (s.Take(':') && !s.Digits(2, 2, second)) return false;
  return s.End();
}

// A latitude or longitude: ddXmm (the degrees `degreeDigits` long or one shorter for the
// longitude), with an optional 'ss" (seconds, a fraction allowed, the closing " optional),
// or signed decimal degrees. `letters` holds the positive letter then the negative one.
// The value is signed: north and east positive.
bool AngleShape(std::string_view t, size_t leastDegreeDigits, size_t degreeDigits,
                const char* letters, double& value) {
  {
    Scan s(t);
    int sign = 1;
    Signed(s, sign);
    double v = 0;
    if (s.Peek() == '.') {
      s.Next();
      double scale = 0.1;
      int any = 0;
      while (IsDigit(s.Peek())) {
        v += (s.Next() - '0') * scale;
        scale /= 10;
        ++any;
      }
      if (any > 0 && s.End()) {
        value = sign * v;
        return true;
      }
    } else if (s.Decimal(1, 3, v) && s.End()) {
      value = sign * v;
      return true;
    }
  }
  Scan s(t);
  int degrees = 0, minutes = 0;
  if (!s.Digits(leastDegreeDigits, degreeDigits, degrees)) return false;
  const char letter = Upper(s.Next());
  if (letter != letters[0] && letter != letters[1]) return false;
  if (!s.Digits(2, 2, minutes) || minutes > 59) return false;
  double seconds = 0;
  if (s.Take('\'')) {
    if (!s.End()) {
      if (!s.Decimal(2, 2, seconds) || seconds >= 60) return false;
      s.Take('"');
    }
  }
  if (!s.End()) return false;
  value = degrees + minutes / 60.0 + seconds / 3600.0;
  if (letter == letters[1]) value = -value;
  return true;
}

void Quoted(std::string& out, std::string_view field, std::string_view text,
            std::string_view reason) {
  out.assign(field);
  out += " \"";
  out += Printable(text);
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

// Adds whole seconds (0 to 59 more than the time holds) to a civil time, carrying into the
// minutes, hours and days.
void AddSeconds(CivilTime& t, int seconds) {
  t.second += seconds;
  t.minute += t.second / 60;
  t.second %= 60;
  t.hour += t.minute / 60;
  t.minute %= 60;
  if (t.hour < 24) return;
  t.hour -= 24;
  if (++t.day <= DaysInMonth(t.month, t.year)) return;
  t.day = 1;
  if (++t.month <= 12) return;
  t.month = 1;
  ++t.year;
}

// The typed local date and time in the zone as one UT reading, or false with *error.
bool LocalToUt(const ChartFields& f, std::string_view zoneName, const CivilTime& local,
               ZoneReading& reading, std::string& error) {
  const LocalZone& zone = f.zone;
  const LocalTimeConversion c = LocalToUniversal(zoneName, local);
  switch (c.kind) {
    case LocalTimeKind::kNoDatabase:
      error = "zone: the time-zone database cannot be read (" + c.reason + ")";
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
  const std::string name(zoneName);
  std::string reason(f.date);
  reason += ' ';
  reason += f.time;
  reason += c.kind == LocalTimeKind::kNonexistent
                ? " did not exist in " + name + " (the clocks skipped it)"
                : " happened twice in " + name + " (the clocks went back)";
  reason += ": --earlier reads it as " + MomentText(c.earlier.ut) + " UT (" +
            OffsetText(c.earlier.offsetSeconds) + "), --later as " + MomentText(c.later.ut) +
            " UT (" + OffsetText(c.later.offsetSeconds) + ")";
  Quoted(error, "time", f.time, reason);
  return false;
}

std::string LowerText(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Lower(c);
  return out;
}

// The zone names of the database, once per run, with their lower-case forms.
struct ZoneNames {
  std::vector<std::string> names;
  std::unordered_map<std::string, std::string> byLower;
};

const ZoneNames& KnownZones() {
  static const ZoneNames zones = [] {
    ZoneNames z;
    std::string error;
    if (!ZoneNamesContaining("", z.names, error)) z.names.clear();
    for (const std::string& n : z.names) z.byLower.emplace(LowerText(n), n);
    return z;
  }();
  return zones;
}

size_t EditDistance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// Up to three names nearest the typed one: by the whole name or by its last part
// ("london" finds Europe/London), within a third of the typed length.
std::vector<std::string> NearestZones(std::string_view typed) {
  const std::string lower = LowerText(typed);
  const size_t limit = std::max<size_t>(2, lower.size() / 3);
  std::vector<std::pair<size_t, std::string>> near;
  for (const std::string& n : KnownZones().names) {
    const std::string l = LowerText(n);
    const size_t slash = l.rfind('/');
    size_t d = EditDistance(lower, l);
    if (slash != std::string::npos) d = std::min(d, EditDistance(lower, l.substr(slash + 1)));
    if (d <= limit) near.emplace_back(d, n);
  }
  std::stable_sort(near.begin(), near.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string> out;
  for (size_t i = 0; i < near.size() && i < 3; ++i) out.push_back(near[i].second);
  return out;
}

}  // namespace

std::string MomentText(const CivilTime& t) {
  char buf[48];
  int n = std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d", t.day, t.month, t.year, t.hour,
                        t.minute);
  if (t.second != 0) n += std::snprintf(buf + n, sizeof buf - n, ":%02d", t.second);
  return std::string(buf, static_cast<size_t>(n));
}

std::string TheoryYearsWarning(int year) {
  return "warning: the year " + std::to_string(year) +
         " is outside 1000 to 3000, where the accuracy of the positions' theory is not kept";
}

bool ResolveZoneName(std::string_view typed, std::string& name, std::string& error) {
  const ZoneNames& zones = KnownZones();
  if (zones.names.empty() || std::binary_search(zones.names.begin(), zones.names.end(), typed)) {
    name.assign(typed);
    return true;
  }
  auto it = zones.byLower.find(LowerText(typed));
  if (it != zones.byLower.end()) {
    name = it->second;
    return true;
  }
  const std::vector<std::string> near = NearestZones(typed);
  std::string reason = "no such time zone";
  for (size_t i = 0; i < near.size(); ++i) {
    reason += i == 0 ? "; did you mean " : i + 1 == near.size() ? " or " : ", ";
    reason += near[i];
  }
  if (!near.empty()) reason += "?";
  reason += " (zodiora --zones PATTERN lists the names)";
  Quoted(error, "zone", typed, reason);
  return false;
}

bool AssignChartWords(const std::string_view* words, size_t count, bool zoneField,
                      ChartFields& f, std::string& error) {
  static constexpr const char* kNames[] = {"the date", "the time", "the latitude",
                                           "the longitude"};
  size_t next = 0;
  int field = 0;
  if (count > 0) {
    // An ISO date and time in one word: YYYY-MM-DDTHH:MM[:SS].
    const std::string_view first = words[0];
    const size_t t = first.find('T');
    if (t != std::string_view::npos && first.find('-') != std::string_view::npos) {
      f.date = first.substr(0, t);
      f.time = first.substr(t + 1);
      next = 1;
      field = 2;
    }
  }
  for (; field < 4; ++field) {
    if (next >= count) {
      error = std::string("missing ") + kNames[field];
      return false;
    }
    std::string_view& target = field == 0   ? f.date
                               : field == 1 ? f.time
                               : field == 2 ? f.latitude
                                            : f.longitude;
    target = words[next++];
  }
  if (zoneField && next < count) f.zone.name = words[next++];
  if (next < count) {
    error = "unexpected \"" + Printable(words[next]) + "\" after the longitude";
    if (zoneField) error = "unexpected \"" + Printable(words[next]) + "\" after the zone";
    return false;
  }
  return true;
}

bool ReadChartFields(const ChartFields& f, ChartInput& input, std::string& error) {
  input.zoned = false;
  input.second = 0;
  int day = 0, month = 0, year = 0;
  if (!DateShape(f.date, day, month, year)) {
    Quoted(error, "date", f.date, "expected DD/MM/YYYY, D/M/YYYY or YYYY-MM-DD");
    return false;
  }
  // The dialogs accept 29 February of any year; a script gets the calendar's rule, since
  // the JD of 29/02/1900 would silently be that of 1 March.
  if (month < 1 || month > 12 || day > DaysInMonth(month, year)) {
    Quoted(error, "date", f.date,
           "no such day (month 1 to 12, day 0 to the month's last day in the Gregorian "
           "calendar)");
    return false;
  }
  int hour = 0, minute = 0, second = 0;
  if (!TimeShape(f.time, hour, minute, second)) {
    Quoted(error, "time", f.time, "expected HH:MM, H:MM or HH:MM:SS");
    return false;
  }
  if (hour > 23 || minute > 59 || second > 59) {
    Quoted(error, "time", f.time, "hour must be 0 to 23, minute and second 0 to 59");
    return false;
  }
  double lat = 0, lon = 0;
  if (!AngleShape(f.latitude, 2, 2, "NS", lat) || !(lat > -90 && lat < 90)) {
    Quoted(error, "latitude", f.latitude,
           "expected ddXmm with X N or S (51N30, 51N30'15\") or signed decimal degrees "
           "(51.5, north positive), less than 90 degrees, minutes 0 to 59");
    return false;
  }
  if (!AngleShape(f.longitude, 2, 3, "EW", lon) || !(lon >= -180 && lon <= 180)) {
    Quoted(error, "longitude", f.longitude,
           "expected ddXmm or dddXmm with X E or W (000W10, 000W10'30\") or signed decimal "
           "degrees (-0.1667, east positive), at most 180 degrees, minutes 0 to 59");
    return false;
  }
  std::string zoneName;
  if (!f.zone.name.empty() && !ResolveZoneName(f.zone.name, zoneName, error)) return false;

  input.day = day;
  input.month = month;
  input.year = year;
  input.hour = hour;
  input.minute = minute;
  input.second = second;
  input.latitude = lat < 0 ? -lat : lat;
  input.nsLetter = lat < 0 ? 'S' : 'N';
  input.longitude = lon < 0 ? -lon : lon;
  input.ewLetter = lon < 0 ? 'W' : 'E';
  // The record's texts: whole degrees and minutes (the guard keeps 10/60 at 10 minutes).
  auto dm = [](double v, int& degrees, int& minutes) {
    const double total = v * 60 + 1e-7;
    degrees = static_cast<int>(total / 60);
    minutes = std::min(59, static_cast<int>(total - degrees * 60.0));
  };
  char text[32];
  int degrees = 0, minutes = 0;
  dm(input.latitude, degrees, minutes);
  std::snprintf(text, sizeof text, "%02d%c%02d", degrees, input.nsLetter, minutes);
  input.latText.assign(text);
  dm(input.longitude, degrees, minutes);
  std::snprintf(text, sizeof text, "%03d%c%02d", degrees, input.ewLetter, minutes);
  input.lonText.assign(text);
  if (!zoneName.empty()) {
    CivilTime local;
    local.year = year;
    local.month = month;
    local.day = day;
    local.hour = hour;
    local.minute = minute;
    if (!LocalToUt(f, zoneName, local, input.reading, error)) return false;
    AddSeconds(input.reading.ut, second);
    const CivilTime& u = input.reading.ut;
    input.zoned = true;
    input.zone = zoneName;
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
