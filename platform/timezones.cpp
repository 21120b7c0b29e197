#include "platform/timezones.h"

#include <date/tz.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <stdexcept>

#include "platform/timezone_library.h"

namespace zd {
namespace {

// The database, loaded once (the library keeps it for the whole run); null with *reason
// when it cannot be read: why, and the package that brings what is missing.
const date::tzdb* Database(std::string& reason) {
  try {
    return &date::get_tzdb();
  } catch (const ZoneLibraryMissing& e) {
    reason = std::string(e.what()) + "; install libdate-tz3";
    return nullptr;
  } catch (const std::exception& e) {
    reason = std::string(e.what()) + "; install tzdata";
    return nullptr;
  }
}

char Fold(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool ContainsIgnoringCase(std::string_view text, std::string_view pattern) {
  if (pattern.empty()) return true;
  for (size_t i = 0; i + pattern.size() <= text.size(); ++i) {
    size_t k = 0;
    while (k < pattern.size() && Fold(text[i + k]) == Fold(pattern[k])) ++k;
    if (k == pattern.size()) return true;
  }
  return false;
}

// A UT second as calendar date and clock time.
CivilTime CivilOf(date::sys_seconds ut) {
  const date::sys_days day = std::chrono::floor<date::days>(ut);
  const date::year_month_day ymd{day};
  const date::hh_mm_ss<std::chrono::seconds> clock{ut - day};
  CivilTime t;
  t.year = static_cast<int>(ymd.year());
  t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  t.hour = static_cast<int>(clock.hours().count());
  t.minute = static_cast<int>(clock.minutes().count());
  t.second = static_cast<int>(clock.seconds().count());
  return t;
}

// A typed local date and time (whole minutes) as local seconds.
date::local_seconds LocalSecondsOf(const CivilTime& local) {
  const date::local_days first{date::year{local.year} /
                               date::month{static_cast<unsigned>(local.month)} / date::day{1}};
  return first + date::days{local.day - 1} + std::chrono::hours{local.hour} +
         std::chrono::minutes{local.minute};
}

ZoneReading Reading(date::local_seconds local, const date::sys_info& info) {
  ZoneReading r;
  r.offsetSeconds = static_cast<long>(info.offset.count());
  r.abbreviation = info.abbrev;
  r.ut = CivilOf(date::sys_seconds{local.time_since_epoch() - info.offset});
  return r;
}

// The rule for the years after a zone's last recorded transition. A zone file of the system
// lists transitions only up to 2037 and ends with a POSIX TZ string ("GMT0BST,M3.5.0/1,
// M10.5.0") for the years after; the date library reads only the list, so later summer
// times are taken from that string here.
struct PosixDate {
  char kind = 'M';  // 'J': day 1-365 without 29 February; 'D': day 0-365; 'M': month.week.day
  int month = 0, week = 0, weekday = 0, number = 0;
  long time = 7200;  // seconds after local midnight (may be negative or above a day)
};

struct PosixRule {
  std::string stdName, dstName;
  long stdOffset = 0, dstOffset = 0;  // local time minus UT, seconds
  bool hasDst = false;
  PosixDate start, end;
};

bool ParseName(std::string_view& s, std::string& name) {
  name.clear();
  if (!s.empty() && s[0] == '<') {
    const size_t close = s.find('>');
    if (close == std::string_view::npos) return false;
    name.assign(s.substr(1, close - 1));
    s.remove_prefix(close + 1);
  } else {
    while (!s.empty() && ((s[0] >= 'A' && s[0] <= 'Z') || (s[0] >= 'a' && s[0] <= 'z'))) {
      name += s[0];
      s.remove_prefix(1);
    }
  }
  return name.size() >= 3;
}

// A number of the rule: at most 1,000,000 (an hour field of a rule goes to 167, a day
// to 365), so that no count of digits overflows.
bool ParseNumber(std::string_view& s, long& n) {
  if (s.empty() || s[0] < '0' || s[0] > '9') return false;
  n = 0;
  while (!s.empty() && s[0] >= '0' && s[0] <= '9') {
    n = n * 10 + (s[0] - '0');
    if (n > 1000000) return false;
    s.remove_prefix(1);
  }
  return true;
}

// [+-]hh[:mm[:ss]] in seconds.
bool ParseClock(std::string_view& s, long& seconds) {
  long sign = 1;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    if (s[0] == '-') sign = -1;
    s.remove_prefix(1);
  }
  long h = 0, m = 0, sec = 0;
  if (!ParseNumber(s, h)) return false;
  if (!s.empty() && s[0] == ':') {
    s.remove_prefix(1);
    if (!ParseNumber(s, m)) return false;
    if (!s.empty() && s[0] == ':') {
      s.remove_prefix(1);
      if (!ParseNumber(s, sec)) return false;
    }
  }
  seconds = sign * (h * 3600 + m * 60 + sec);
  return true;
}

bool ParseDate(std::string_view& s, PosixDate& d) {
  long a = 0, b = 0, c = 0;
  if (!s.empty() && s[0] == 'M') {
    s.remove_prefix(1);
    if (!ParseNumber(s, a) || s.empty() || s[0] != '.') return false;
    s.remove_prefix(1);
    if (!ParseNumber(s, b) || s.empty() || s[0] != '.') return false;
    s.remove_prefix(1);
    if (!ParseNumber(s, c)) return false;
    if (a < 1 || a > 12 || b < 1 || b > 5 || c > 6) return false;
    d.kind = 'M';
    d.month = static_cast<int>(a);
    d.week = static_cast<int>(b);
    d.weekday = static_cast<int>(c);
  } else if (!s.empty() && s[0] == 'J') {
    s.remove_prefix(1);
    if (!ParseNumber(s, a) || a < 1 || a > 365) return false;
    d.kind = 'J';
    d.number = static_cast<int>(a);
  } else {
    if (!ParseNumber(s, a) || a > 365) return false;
    d.kind = 'D';
    d.number = static_cast<int>(a);
  }
  d.time = 7200;
  if (!s.empty() && s[0] == '/') {
    s.remove_prefix(1);
    if (!ParseClock(s, d.time)) return false;
  }
  return true;
}

bool ParsePosixRule(std::string_view s, PosixRule& r) {
  long offset = 0;
  if (!ParseName(s, r.stdName) || !ParseClock(s, offset)) return false;
  r.stdOffset = -offset;  // the string counts west of Greenwich as positive
  r.hasDst = false;
  if (s.empty()) return true;
  if (!ParseName(s, r.dstName)) return false;
  r.dstOffset = r.stdOffset + 3600;
  if (!s.empty() && s[0] != ',') {
    if (!ParseClock(s, offset)) return false;
    r.dstOffset = -offset;
  }
  // Zone files always give the two dates; without them the rule is not taken.
  if (s.empty() || s[0] != ',') return false;
  s.remove_prefix(1);
  if (!ParseDate(s, r.start) || s.empty() || s[0] != ',') return false;
  s.remove_prefix(1);
  if (!ParseDate(s, r.end) || !s.empty()) return false;
  r.hasDst = true;
  return true;
}

// Days from 1970-01-01 of the rule's date in year y.
long long RuleDay(const PosixDate& d, int y) {
  using namespace date;
  const sys_days jan1 = sys_days{year{y} / January / 1};
  const bool leap = year{y}.is_leap();
  if (d.kind == 'J')
    return (jan1 + days{d.number - 1 + (leap && d.number >= 60 ? 1 : 0)})
        .time_since_epoch()
        .count();
  if (d.kind == 'D') return (jan1 + days{d.number}).time_since_epoch().count();
  const year_month ym = year{y} / month{static_cast<unsigned>(d.month)};
  const sys_days first = sys_days{ym / 1};
  const unsigned wd0 = weekday{first}.c_encoding();
  long long day = 1 + (d.weekday - static_cast<int>(wd0) + 7) % 7 + 7 * (d.week - 1);
  const long long monthDays = static_cast<unsigned>(year_month_day_last{ym / date::last}.day());
  while (day > monthDays) day -= 7;
  return first.time_since_epoch().count() + day - 1;
}

// The offset in force at UT second u under the rule (with daylight time), and whether it
// is the daylight one.
long RuleOffsetAt(const PosixRule& r, long long u, bool& daylight) {
  const int y = static_cast<int>(date::year_month_day{
      date::floor<date::days>(date::sys_seconds{
          std::chrono::seconds{u}})}.year());
  struct Change {
    long long at;
    bool toDaylight;
  };
  Change changes[6];
  int n = 0;
  for (int year = y - 1; year <= y + 1; ++year) {
    // The start is given in standard time, the end in daylight time.
    changes[n++] = {RuleDay(r.start, year) * 86400 + r.start.time - r.stdOffset, true};
    changes[n++] = {RuleDay(r.end, year) * 86400 + r.end.time - r.dstOffset, false};
  }
  std::sort(changes, changes + n, [](const Change& a, const Change& b) { return a.at < b.at; });
  daylight = !changes[0].toDaylight;
  for (int i = 0; i < n && changes[i].at <= u; ++i) daylight = changes[i].toDaylight;
  return daylight ? r.dstOffset : r.stdOffset;
}

// What the zone file says beyond its list: the last transition and the POSIX rule.
struct ZoneTail {
  bool usable = false;  // the file was read and its rule has daylight time
  long long lastTransition = 0;
  std::string text;  // the rule as the file gives it
  PosixRule rule;
};

uint32_t Be32(const unsigned char* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// The folder of the zone files. The date library reads the system's folder whatever TZDIR
// says, and cannot be told otherwise; the rules after its list come from the same files.
constexpr const char* kZoneFolder = "/usr/share/zoneinfo";

ZoneTail ReadZoneTail(const std::string& name) {
  ZoneTail tail;
  std::ifstream in(std::string(kZoneFolder) + "/" + name, std::ios::binary);
  const std::string file{std::istreambuf_iterator<char>(in), {}};
  const auto* p = reinterpret_cast<const unsigned char*>(file.data());
  // Header: "TZif", version, 15 reserved bytes, six counts.
  auto blockSize = [&](size_t at, int timeSize, uint32_t* timecnt) -> size_t {
    const uint32_t isutcnt = Be32(p + at + 20), isstdcnt = Be32(p + at + 24),
                   leapcnt = Be32(p + at + 28), tcnt = Be32(p + at + 32),
                   typecnt = Be32(p + at + 36), charcnt = Be32(p + at + 40);
    *timecnt = tcnt;
    return size_t{tcnt} * timeSize + tcnt + size_t{typecnt} * 6 + charcnt +
           size_t{leapcnt} * (timeSize + 4) + isstdcnt + isutcnt;
  };
  if (file.size() < 44 || file.compare(0, 4, "TZif") != 0 || file[4] < '2') return tail;
  uint32_t timecnt = 0;
  const size_t second = 44 + blockSize(0, 4, &timecnt);
  if (file.size() < second + 44 || file.compare(second, 4, "TZif") != 0) return tail;
  const size_t data = second + 44;
  const size_t end = data + blockSize(second, 8, &timecnt);
  if (file.size() < end + 2 || file[end] != '\n') return tail;
  if (timecnt > 0) {
    const unsigned char* t = p + data + (timecnt - 1) * size_t{8};
    tail.lastTransition = static_cast<long long>((uint64_t{Be32(t)} << 32) | Be32(t + 4));
  }
  const size_t close = file.find('\n', end + 1);
  if (close == std::string::npos) return tail;
  tail.text = file.substr(end + 1, close - end - 1);
  tail.usable =
      ParsePosixRule(std::string_view(file).substr(end + 1, close - end - 1), tail.rule) &&
      tail.rule.hasDst;
  return tail;
}

// The tail of each zone asked for, read once.
const ZoneTail& TailOf(const std::string& name) {
  static std::mutex mutex;
  static std::map<std::string, ZoneTail> tails;
  std::lock_guard<std::mutex> lock(mutex);
  auto it = tails.find(name);
  if (it == tails.end()) it = tails.emplace(name, ReadZoneTail(name)).first;
  return it->second;
}

ZoneReading RuleReading(const PosixRule& r, long long localSeconds, long offset) {
  ZoneReading reading;
  reading.offsetSeconds = offset;
  reading.abbreviation = r.hasDst && offset == r.dstOffset ? r.dstName : r.stdName;
  reading.ut = CivilOf(date::sys_seconds{std::chrono::seconds{localSeconds - offset}});
  return reading;
}

// A local time under the rule: each of the two offsets that is in force at the moment it
// gives is a reading.
void ConvertByRule(const PosixRule& r, long long local, LocalTimeConversion& c) {
  bool daylight = false;
  const bool stdHolds = RuleOffsetAt(r, local - r.stdOffset, daylight) == r.stdOffset && !daylight;
  const bool dstHolds = RuleOffsetAt(r, local - r.dstOffset, daylight) == r.dstOffset && daylight;
  const ZoneReading s = RuleReading(r, local, r.stdOffset), d = RuleReading(r, local, r.dstOffset);
  if (stdHolds != dstHolds) {
    c.kind = LocalTimeKind::kUnique;
    c.earlier = c.later = stdHolds ? s : d;
    return;
  }
  c.kind = stdHolds ? LocalTimeKind::kAmbiguous : LocalTimeKind::kNonexistent;
  // The larger offset gives the earlier moment.
  c.earlier = r.dstOffset > r.stdOffset ? d : s;
  c.later = r.dstOffset > r.stdOffset ? s : d;
}

// The rule of ZoneNameAccepted without the look-up in the database.
bool NameOfItsOwn(std::string_view name) {
  return name != "localtime" && name != "posixrules" && name != "Factory" &&
         name.substr(0, 6) != "posix/" && name.substr(0, 6) != "right/";
}

}  // namespace

bool ZoneNameAccepted(std::string_view name) {
  std::string reason;
  const date::tzdb* db = Database(reason);
  if (!db || !NameOfItsOwn(name)) return false;
  const auto it = std::lower_bound(db->zones.begin(), db->zones.end(), name,
                                   [](const date::time_zone& z, std::string_view n) {
                                     return z.name() < n;
                                   });
  return it != db->zones.end() && it->name() == name;
}

LocalTimeConversion LocalToUniversal(std::string_view zone, const CivilTime& local) {
  LocalTimeConversion c;
  const date::tzdb* db = Database(c.reason);
  if (!db) {
    c.kind = LocalTimeKind::kNoDatabase;
    return c;
  }
  if (!ZoneNameAccepted(zone)) {
    c.kind = LocalTimeKind::kUnknownZone;
    return c;
  }
  const date::time_zone* tz = nullptr;
  try {
    tz = date::locate_zone(zone);
  } catch (const std::exception&) {
    c.kind = LocalTimeKind::kUnknownZone;
    return c;
  }
  const date::local_seconds moment = LocalSecondsOf(local);
  const ZoneTail& tail = TailOf(std::string(zone));
  const long long seconds = moment.time_since_epoch().count();
  if (tail.usable &&
      seconds - std::max(tail.rule.stdOffset, tail.rule.dstOffset) > tail.lastTransition) {
    ConvertByRule(tail.rule, seconds, c);
    return c;
  }
  const date::local_info info = tz->get_info(moment);
  c.earlier = Reading(moment, info.first);
  switch (info.result) {
    case date::local_info::unique:
      c.kind = LocalTimeKind::kUnique;
      c.later = c.earlier;
      return c;
    case date::local_info::nonexistent:
      c.kind = LocalTimeKind::kNonexistent;
      break;
    case date::local_info::ambiguous:
      c.kind = LocalTimeKind::kAmbiguous;
      break;
  }
  c.later = Reading(moment, info.second);
  // The larger offset gives the earlier moment.
  if (c.later.offsetSeconds > c.earlier.offsetSeconds) std::swap(c.earlier, c.later);
  return c;
}

UniversalToLocalResult UniversalToLocal(std::string_view zone, const CivilTime& ut) {
  UniversalToLocalResult r;
  const date::tzdb* db = Database(r.reason);
  if (!db) {
    r.kind = LocalTimeKind::kNoDatabase;
    return r;
  }
  const date::time_zone* tz = nullptr;
  try {
    tz = date::locate_zone(zone);
  } catch (const std::exception&) {
    return r;
  }
  // The UT moment counted as the local seconds are: whole days from the first of the month.
  const date::sys_seconds moment{LocalSecondsOf(ut).time_since_epoch()};
  const ZoneTail& tail = TailOf(std::string(zone));
  const long long seconds = moment.time_since_epoch().count();
  if (tail.usable && seconds > tail.lastTransition) {
    bool daylight = false;
    r.offsetSeconds = RuleOffsetAt(tail.rule, seconds, daylight);
    r.abbreviation = daylight ? tail.rule.dstName : tail.rule.stdName;
  } else {
    const date::sys_info info = tz->get_info(moment);
    r.offsetSeconds = static_cast<long>(info.offset.count());
    r.abbreviation = info.abbrev;
  }
  r.kind = LocalTimeKind::kUnique;
  r.local = CivilOf(moment + std::chrono::seconds{r.offsetSeconds});
  return r;
}

std::string ZoneFileRule(std::string_view zone) {
  return TailOf(std::string(zone)).text;
}

LocalTimeConversion LocalToUniversalByRule(std::string_view rule, const CivilTime& local) {
  LocalTimeConversion c;
  PosixRule r;
  if (!ParsePosixRule(rule, r)) return c;
  const long long seconds = LocalSecondsOf(local).time_since_epoch().count();
  if (!r.hasDst) {
    c.kind = LocalTimeKind::kUnique;
    c.earlier = c.later = RuleReading(r, seconds, r.stdOffset);
    return c;
  }
  ConvertByRule(r, seconds, c);
  return c;
}

bool ZoneNamesContaining(std::string_view pattern, std::vector<std::string>& names,
                         std::string& error) {
  const date::tzdb* db = Database(error);
  if (!db) return false;
  names.clear();
  for (const date::time_zone& z : db->zones) {
    const std::string_view name = z.name();
    if (ZoneNameAccepted(name) && ContainsIgnoringCase(name, pattern)) names.emplace_back(name);
  }
  std::sort(names.begin(), names.end());
  return true;
}

}  // namespace zd
