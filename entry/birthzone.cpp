#include "entry/birthzone.h"

#include <cstdio>

#include "core/clicks.h"
#include "core/preferences.h"
#include "core/prompts.h"
#include "core/text.h"
#include "entry/moment_checks.h"

namespace zd {

namespace {

std::string Two(int n) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", n);
  return buf;
}

std::string Clock(int hour, int minute) {
  return Two(hour) + ":" + Two(minute);
}

long long DayOf(const Moment& m) {
  return DaysOf(m.year, m.month, m.day);
}

// "dd/mm " when the moment's day is not the typed one.
std::string OtherDay(const Moment& typed, const Moment& m) {
  if (DayOf(typed) == DayOf(m)) return "";
  return Two(m.day) + "/" + Two(m.month) + " ";
}

Moment MomentOfCivil(const CivilTime& t) {
  return Moment{t.day, t.month, t.year, t.hour, t.minute};
}

bool MeanTime(std::string_view abbreviation) {
  return abbreviation == "LMT";
}

// A line of `head`, the zone cut to what is left of the width, and `tail`.
std::string Fitted(const std::string& head, std::string_view zone, const std::string& tail) {
  const size_t room = kZoneWidth > head.size() + tail.size() ? kZoneWidth - head.size() - tail.size() : 0;
  return (head + std::string(zone.substr(0, room)) + tail).substr(0, kZoneWidth);
}

void ShowRow(Program& p, int row, const std::string& text) {
  p.screen.Write(row, kZoneCol, PadCut(text, kZoneWidth), WindowAttr(p));
}

// Why the zone's time cannot be used, for the check line ("" when it can).
std::string Unusable(LocalTimeKind kind, std::string_view zone, bool local) {
  const std::string then = local ? ": time is UT" : "";
  if (kind == LocalTimeKind::kNoDatabase) return "no time-zone database" + then;
  if (kind == LocalTimeKind::kUnknownZone)
    return Fitted("zone ", zone, " unknown" + then);
  return "";
}

// "E  26/03/2023 00:30 UT  UT+1 BST": one reading of a time the clocks skipped or repeated.
std::string ReadingLine(char letter, const ZoneReading& r) {
  const Moment m = UtMinute(r.ut);
  return std::string(1, letter) + "  " + DateTextOf(m) + " " + TimeTextOf(m) + " UT  UT" +
         OffsetText(r.offsetSeconds) + " " + r.abbreviation;
}

// "Earlier or later reading (E/L)?" with both readings below it: true for E, false for L,
// nothing for Esc. A click on a reading chooses it, a click outside the box is Esc.
std::optional<bool> AskEarlierOrLater(Program& p, const LocalTimeConversion& c) {
  constexpr int kTop = 17, kLeft = 22, kHeight = 5, kWidth = 40;
  const uint8_t win = WindowAttr(p);
  p.windows.Open(kTop, kLeft, kHeight, kWidth, win, 1, 2, 0);
  p.screen.Write(kTop + 1, kLeft + 2, "Earlier or later reading (E/L)?", win);
  p.screen.Write(kTop + 2, kLeft + 2, PadCut(ReadingLine('E', c.earlier), kWidth - 4), win);
  p.screen.Write(kTop + 3, kLeft + 2, PadCut(ReadingLine('L', c.later), kWidth - 4), win);
  std::optional<bool> answer;
  {
    ClickScope clicks(p, [&](int row, int col) -> std::vector<Key> {
      if (row < kTop || row >= kTop + kHeight || col < kLeft || col >= kLeft + kWidth)
        return {Key::Char(keys::kEsc)};
      if (row == kTop + 2) return {Key::Char('E')};
      if (row == kTop + 3) return {Key::Char('L')};
      return {};
    });
    for (;;) {
      const Key k = p.keyboard.Wait();
      if (k.extended) continue;
      if (k.code == 'E' || k.code == 'e') answer = true;
      if (k.code == 'L' || k.code == 'l') answer = false;
      if (answer || k.code == keys::kEsc) break;
    }
  }
  p.windows.Close();
  return answer;
}

// "UT moment right (Y/N) ?" in a box below the entry window's fields: true for Y or Enter,
// false for N or Esc (a click outside the box is Esc).
bool UtMomentRight(Program& p) {
  constexpr int kTop = 17, kLeft = 22, kHeight = 3, kWidth = 28;
  const uint8_t win = WindowAttr(p);
  p.windows.Open(kTop, kLeft, kHeight, kWidth, win, 1, 2, 0);
  p.screen.Write(kTop + 1, kLeft + 2, "UT moment right (Y/N) ?", win);
  bool right = false;
  {
    ClickScope clicks(p, [&](int row, int col) -> std::vector<Key> {
      if (row < kTop || row >= kTop + kHeight || col < kLeft || col >= kLeft + kWidth)
        return {Key::Char(keys::kEsc)};
      return {};
    });
    for (;;) {
      const Key k = p.keyboard.Wait();
      if (k.extended) continue;
      if (k.code == 'Y' || k.code == 'y' || k.code == keys::kEnter) {
        right = true;
        break;
      }
      if (k.code == 'N' || k.code == 'n' || k.code == keys::kEsc) break;
    }
  }
  p.windows.Close();
  return right;
}

}  // namespace

bool LocalBirthTimes(const Program& p) {
  return Is(p.prefs, "birth-time", "local");
}

std::optional<TownZone> ZoneOfGazetteerLine(Program& p, std::string_view line) {
  if (!p.fs.Exists(kTownZonesFile)) return std::nullopt;
  return ZoneOfTown(p.fs.ReadText(kTownZonesFile), line);
}

std::optional<TownZone> ZoneOfPlace(Program& p, const std::optional<GeoPoint>& place) {
  if (!place || !p.fs.Exists(kTownZonesFile)) return std::nullopt;
  return ZoneNearest(p.fs.ReadText(kTownZonesFile), *place);
}

std::string OffsetText(long seconds) {
  const long a = seconds < 0 ? -seconds : seconds;
  std::string out = (seconds < 0 ? "-" : "+") + std::to_string(a / 3600);
  if (a % 3600 != 0) out += ":" + Two(static_cast<int>(a / 60 % 60));
  if (a % 60 != 0) out += ":" + Two(static_cast<int>(a % 60));
  return out;
}

long long DaysOf(int year, int month, int day) {
  // Days from civil (H. Hinnant's algorithm), counted from the first of the month.
  const long long y = static_cast<long long>(year) - (month <= 2 ? 1 : 0);
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const long long yoe = y - era * 400;
  const long long doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5;
  const long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468 + (day - 1);
}

Moment MomentOfMinutes(long long minutes) {
  long long days = minutes / 1440, rest = minutes % 1440;
  if (rest < 0) {
    rest += 1440;
    --days;
  }
  const long long z = days + 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const long long doe = z - era * 146097;
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  Moment m;
  m.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  m.year = static_cast<int>(yoe + era * 400 + (m.month <= 2 ? 1 : 0));
  m.hour = static_cast<int>(rest / 60);
  m.minute = static_cast<int>(rest % 60);
  return m;
}

long long MinutesOf(const Moment& m) {
  return DayOf(m) * 1440 + m.hour * 60 + m.minute;
}

Moment UtMinute(const CivilTime& ut) {
  return MomentOfMinutes(MinutesOf(MomentOfCivil(ut)) + (ut.second >= 30 ? 1 : 0));
}

std::string UtCheckLine(const Moment& typed, const UniversalToLocalResult& local,
                        std::string_view zone) {
  const Moment l = MomentOfCivil(local.local);
  const std::string head =
      Clock(typed.hour, typed.minute) + " UT = " + OtherDay(typed, l) + Clock(l.hour, l.minute);
  if (MeanTime(local.abbreviation)) return Fitted(head + " local mean time", "", "");
  return Fitted(head + " ", zone, " " + OffsetText(local.offsetSeconds));
}

std::string LocalCheckLine(const Moment& typed, const Moment& ut, const ZoneReading& reading,
                           std::string_view zone) {
  const std::string head = Clock(typed.hour, typed.minute) + " local = " + OtherDay(typed, ut) +
                           Clock(ut.hour, ut.minute) + " UT ";
  if (MeanTime(reading.abbreviation)) return Fitted(head + "local mean time", "", "");
  return Fitted(head, zone, "");
}

std::string ZoneNote(const TownZone& zone, const ZoneReading* meanTime) {
  if (zone.nearest) return Fitted("zone of nearest town: ", zone.zone, "");
  if (meanTime) return "local mean time, UT" + OffsetText(meanTime->offsetSeconds);
  return "";
}

std::string TimeTextOf(const Moment& m) {
  return Clock(m.hour, m.minute);
}

std::string DateTextOf(const Moment& m) {
  if (m.year < -999 || m.year > 9999) return "";
  char year[8];
  if (m.year < 0) {
    std::snprintf(year, sizeof year, "-%03d", -m.year);
  } else {
    std::snprintf(year, sizeof year, "%04d", m.year);
  }
  return Two(m.day) + "/" + Two(m.month) + "/" + year;
}

std::optional<Moment> ZoneCheck(Program& p, const std::optional<TownZone>& zone,
                                const Moment& typed, ZoneRows rows, bool confirm) {
  const bool local = LocalBirthTimes(p);
  if (!zone) {
    if (local) ShowRow(p, rows.check, "no zone known for this place: time is UT");
    return typed;
  }
  CivilTime t;
  t.year = typed.year;
  t.month = typed.month;
  t.day = typed.day;
  t.hour = typed.hour;
  t.minute = typed.minute;
  if (!local) {
    const UniversalToLocalResult r = UniversalToLocal(zone->zone, t);
    const std::string why = Unusable(r.kind, zone->zone, false);
    if (!why.empty()) {
      ShowRow(p, rows.check, why);
      return typed;
    }
    ZoneReading mean;
    mean.offsetSeconds = r.offsetSeconds;
    const std::string note = ZoneNote(*zone, MeanTime(r.abbreviation) ? &mean : nullptr);
    if (!note.empty()) ShowRow(p, rows.note, note);
    ShowRow(p, rows.check, UtCheckLine(typed, r, zone->zone));
    return typed;
  }
  const LocalTimeConversion c = LocalToUniversal(zone->zone, t);
  const std::string why = Unusable(c.kind, zone->zone, true);
  if (!why.empty()) {
    ShowRow(p, rows.check, why);
    return typed;
  }
  ZoneReading chosen = c.earlier;
  if (c.kind == LocalTimeKind::kNonexistent || c.kind == LocalTimeKind::kAmbiguous) {
    const std::optional<bool> earlier = AskEarlierOrLater(p, c);
    if (!earlier) return std::nullopt;
    chosen = *earlier ? c.earlier : c.later;
  }
  const Moment ut = UtMinute(chosen.ut);
  if (DateTextOf(ut).empty()) {
    ShowRow(p, rows.check, "UT moment beyond the years: time is UT");
    return typed;
  }
  const std::string note = ZoneNote(*zone, MeanTime(chosen.abbreviation) ? &chosen : nullptr);
  if (!note.empty()) ShowRow(p, rows.note, note);
  ShowRow(p, rows.check, LocalCheckLine(typed, ut, chosen, zone->zone));
  if (confirm && !UtMomentRight(p)) return std::nullopt;
  return ut;
}

bool TakeRecordZone(Program& p, const std::optional<TownZone>& zone, ZoneRows rows,
                    bool confirm) {
  BirthRecord& r = p.chart.record;
  const Moment typed{static_cast<int>(r.day), static_cast<int>(r.monthCopy),
                     static_cast<int>(r.yearCopy), static_cast<int>(r.hour),
                     static_cast<int>(r.minute)};
  const std::optional<Moment> ut = ZoneCheck(p, zone, typed, rows, confirm);
  if (!ut) return false;
  if (*ut == typed) return true;
  r.timeText = TimeTextOf(*ut);
  if (DayOf(*ut) != DayOf(typed)) r.dateText = DateTextOf(*ut);
  const TimeReading time = CheckTimeText(r.timeText);
  const DateReading date = CheckDateText(r.dateText);
  SetMomentNumbers(r, time, date);
  p.entry.keptTime = r.timeText;
  return true;
}

}  // namespace zd
