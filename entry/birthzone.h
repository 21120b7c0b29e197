// The birth time's zone in the entry dialogs. Once the place is known, a free row of the
// entry window shows the typed time both ways with the place's zone; the typed time is UT
// (a check only, the chart is unchanged) unless the preference birth-time is "local", when
// it is the clock time of the place and is turned into the UT moment the chart is cast for.
#pragma once

#include <optional>
#include <string>

#include "core/program.h"
#include "entry/townzones.h"
#include "platform/timezones.h"

namespace zd {

// The rows of the entry window that show the zone: the note (where the zone came from, or
// the local mean time) and the check line, both from column 22, at most 40 characters.
struct ZoneRows {
  int note = 10, check = 16;
};
inline constexpr ZoneRows kEntryZoneRows{10, 16};    // birth and batch windows
inline constexpr ZoneRows kTransitZoneRows{10, 11};  // the transit window
inline constexpr int kZoneCol = 22;
inline constexpr size_t kZoneWidth = 40;

// A date and time as the dialogs read them: day 0 and 29 February of a common year are
// kept as typed and mean what the engine makes of them (the last day of the month before,
// 1 March).
struct Moment {
  int day = 0, month = 0, year = 0, hour = 0, minute = 0;
  bool operator==(const Moment&) const = default;
};

// Whether the typed times are local clock times (preference birth-time = local).
bool LocalBirthTimes(const Program& p);

// The zone of a gazetteer line (from towns2.zon in the working directory), or of the
// gazetteer town nearest to a place.
std::optional<TownZone> ZoneOfGazetteerLine(Program& p, std::string_view line);
std::optional<TownZone> ZoneOfPlace(Program& p, const std::optional<GeoPoint>& place);

// "+1", "-5", "+5:30", "-0:01:15": an offset from UT in hours, with minutes and seconds
// when they are not 0.
std::string OffsetText(long seconds);

// Whole days from 1 January 1970 of a day, month and year of the proleptic Gregorian
// calendar (any day number: day 0 is the last day of the month before).
long long DaysOf(int year, int month, int day);
// The moment `minutes` minutes after 0h of 1 January 1970.
Moment MomentOfMinutes(long long minutes);
long long MinutesOf(const Moment& m);

// The UT moment of a reading rounded to the whole minute (local mean time has seconds).
Moment UtMinute(const CivilTime& ut);

// The check line of a UT time: "14:30 UT = 15:30 Europe/Amsterdam +1"; "dd/mm " before the
// local time when its day is another one; "local mean time" in place of zone and offset
// before the zone's first rule. The zone name is cut so that the line fits.
std::string UtCheckLine(const Moment& typed, const UniversalToLocalResult& local,
                        std::string_view zone);
// The check line of a local time: "14:30 local = 13:30 UT Europe/Amsterdam".
std::string LocalCheckLine(const Moment& typed, const Moment& ut, const ZoneReading& reading,
                           std::string_view zone);
// The note row: "zone of nearest town: Europe/Brussels", or "local mean time, UT+0:19:32"
// for a zone's time before its first rule, or "".
std::string ZoneNote(const TownZone& zone, const ZoneReading* meanTime);

// The texts of a UT moment for the record and the batch line: "hh:mm", and "dd/mm/yyyy"
// (the year in four characters, "-100" before the common era). Empty date text when the
// year does not fit four characters.
std::string TimeTextOf(const Moment& m);
std::string DateTextOf(const Moment& m);

// Shows the zone rows for a typed moment at a place's zone and gives the UT moment: the
// typed one in UT mode; in local mode the zone's reading of it, asking "Earlier or later
// reading (E/L)?" (both readings shown) when the clocks skipped or repeated that time.
// Nothing when that question is left with Esc. Without a zone (or without the time-zone
// database) the typed time is taken as UT, and in local mode the check line says so.
// With `confirm` (the dialogs that ask nothing more before they go on: Batch Create and
// Transit Time) a local time that was turned into UT is shown until "UT moment right (Y/N) ?"
// is answered: Y or Enter takes it, N or Esc gives it up (nothing).
std::optional<Moment> ZoneCheck(Program& p, const std::optional<TownZone>& zone,
                                const Moment& typed, ZoneRows rows, bool confirm = false);

// ZoneCheck for the birth data record's typed moment; in local mode the record's time and
// date texts and numbers become those of the UT moment (the date text is kept when the UT
// moment falls on the typed day). False when the E/L question was left with Esc.
bool TakeRecordZone(Program& p, const std::optional<TownZone>& zone, ZoneRows rows,
                    bool confirm = false);

}  // namespace zd
