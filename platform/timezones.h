// Local civil time from the IANA time-zone database of the system (tzdata, read through
// the date library's tz): a local clock reading in a named zone turned into Universal
// Time, and the list of zone names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zd {

struct CivilTime {
  int year = 0, month = 0, day = 0;  // proleptic Gregorian calendar, astronomical year
  int hour = 0, minute = 0, second = 0;
};

// One way of reading a local clock time: the moment in UT and the zone's offset then.
struct ZoneReading {
  CivilTime ut;
  long offsetSeconds = 0;    // local time minus UT
  std::string abbreviation;  // the database's abbreviation ("BST", "LMT", "+0130"...)
};

enum class LocalTimeKind {
  kUnique,       // the clock showed that time once: earlier and later are the same
  kNonexistent,  // the clocks skipped it (spring gap): two readings, by the offsets around it
  kAmbiguous,    // the clocks showed it twice (autumn overlap): two readings
  kUnknownZone,  // no zone of that name
  kNoDatabase,   // the time-zone database cannot be read (reason says why and what to install)
};

struct LocalTimeConversion {
  LocalTimeKind kind = LocalTimeKind::kUnknownZone;
  ZoneReading earlier, later;  // ordered by their UT moments
  std::string reason;          // kNoDatabase
};

// The local time `local` (seconds ignored; day 0 is the last day of the month before) in the
// zone `zone`. Before 1970 the database's history applies, before a zone's first rule its
// local mean time; after the last transition the zone file lists (2037), the rule for the
// years after that closes the file.
LocalTimeConversion LocalToUniversal(std::string_view zone, const CivilTime& local);

// The zone's clock at the UT moment `ut` (seconds ignored; day 0 is the last day of the
// month before): kind kUnique with the local reading, or kUnknownZone / kNoDatabase.
struct UniversalToLocalResult {
  LocalTimeKind kind = LocalTimeKind::kUnknownZone;
  CivilTime local;           // the clock reading, seconds included (local mean time has them)
  long offsetSeconds = 0;    // local time minus UT
  std::string abbreviation;  // "CET", "BST", "LMT"...
  std::string reason;        // kNoDatabase
};
UniversalToLocalResult UniversalToLocal(std::string_view zone, const CivilTime& ut);

// The POSIX TZ rule that closes the zone's file ("GMT0BST,M3.5.0/1,M10.5.0"), or empty.
std::string ZoneFileRule(std::string_view zone);

// The local time under a POSIX TZ rule alone (kUnknownZone when the rule does not read).
LocalTimeConversion LocalToUniversalByRule(std::string_view rule, const CivilTime& local);

// Whether a zone name is taken: a zone or link of the system's tzdata, but not the files of
// the zoneinfo folder that are no zones of their own (localtime, the machine's zone;
// posixrules; Factory, the placeholder) nor the posix/ and right/ copies of the tree. The
// conversions refuse every other name as unknown, and the name list holds exactly these.
bool ZoneNameAccepted(std::string_view name);

// The accepted zone names that contain `pattern` with ASCII letter case ignored (every name
// for an empty pattern), sorted. False with *error when the database cannot be read.
bool ZoneNamesContaining(std::string_view pattern, std::vector<std::string>& names,
                         std::string& error);

}  // namespace zd
