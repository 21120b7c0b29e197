#include "platform/timezones.h"

#include <date/tz.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace zd {
namespace {

// The database, loaded once (the library keeps it for the whole run); null with *reason
// when it cannot be read.
const date::tzdb* Database(std::string& reason) {
  try {
    return &date::get_tzdb();
  } catch (const std::exception& e) {
    reason = e.what();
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

ZoneReading Reading(date::local_seconds local, const date::sys_info& info) {
  ZoneReading r;
  r.offsetSeconds = static_cast<long>(info.offset.count());
  r.abbreviation = info.abbrev;
  const date::sys_seconds ut{local.time_since_epoch() - info.offset};
  const date::sys_days day = std::chrono::floor<date::days>(ut);
  const date::year_month_day ymd{day};
  const date::hh_mm_ss<std::chrono::seconds> clock{ut - day};
  r.ut.year = static_cast<int>(ymd.year());
  r.ut.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
  r.ut.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
  r.ut.hour = static_cast<int>(clock.hours().count());
  r.ut.minute = static_cast<int>(clock.minutes().count());
  r.ut.second = static_cast<int>(clock.seconds().count());
  return r;
}

}  // namespace

LocalTimeConversion LocalToUniversal(std::string_view zone, const CivilTime& local) {
  LocalTimeConversion c;
  const date::tzdb* db = Database(c.reason);
  if (!db) {
    c.kind = LocalTimeKind::kNoDatabase;
    return c;
  }
  const date::time_zone* tz = nullptr;
  try {
    tz = date::locate_zone(zone);
  } catch (const std::exception&) {
    c.kind = LocalTimeKind::kUnknownZone;
    return c;
  }
  const date::local_days first{date::year{local.year} /
                               date::month{static_cast<unsigned>(local.month)} / date::day{1}};
  const date::local_seconds moment = first + date::days{local.day - 1} +
                                     std::chrono::hours{local.hour} +
                                     std::chrono::minutes{local.minute};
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

bool ZoneNamesContaining(std::string_view pattern, std::vector<std::string>& names,
                         std::string& error) {
  const date::tzdb* db = Database(error);
  if (!db) return false;
  names.clear();
  for (const date::time_zone& z : db->zones) {
    // Files of the zoneinfo folder that are not zones of their own: the machine's zone
    // and the placeholder zone.
    const std::string_view name = z.name();
    if (name == "localtime" || name == "posixrules" || name == "Factory") continue;
    if (ContainsIgnoringCase(name, pattern)) names.emplace_back(name);
  }
  std::sort(names.begin(), names.end());
  return true;
}

}  // namespace zd
