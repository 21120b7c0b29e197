// The one chart in memory: the birth data record (texts as typed and the numbers read
// from them), the chart state beside it, the position tables and the chart's time values.
// Plain records; the procedures that fill them live in the engine, entry and files code.
#pragma once

#include <string>
#include <string_view>

namespace zd {

// Body index, the same in every table: entry 0 is never used.
enum Body : int {
  kSun = 1,
  kMoon,
  kMercury,
  kVenus,
  kMars,
  kJupiter,
  kSaturn,
  kUranus,
  kNeptune,
  kPluto,
  kAscendant,
  kMC
};
inline constexpr int kBodies = 12;

struct BirthRecord {
  // Texts as typed (code page 437 bytes).
  std::string nameNotes;  // 0..24 chars, trailing blanks removed ("<R>" may follow)
  std::string timeText;   // "hh:mm"
  std::string dateText;   // "dd/mm/yyyy"
  std::string latText;    // "ddXmm"
  std::string lonText;    // "dddXmm" typed, or "ddXmm" from gazetteer or batch
  std::string townText;   // upper case, 15 chars with trailing blanks
  // Numbers read from the texts.
  float hour = 0, minute = 0;
  double ut = 0;                       // decimal UT hours
  float day = 0, month = 0, year = 0;  // working values; JulianDay rewrites month and year
  float monthCopy = 0, yearCopy = 0;   // as entered, never rewritten
  double latitude = 0;                 // never negative; nsLetter carries the hemisphere
  char nsLetter = 'N';
  double longitude = 0;  // never negative; ewLetter carries the side
  float longitudeSingle = 0;
  char ewLetter = 'E';
  double houseUt = 0;  // the moment used by the house systems (copied from ut after entry)
};

// Which data set the entry fills and the sequence computes.
enum class ChartKind : unsigned char { kBirth, kTransit, kBatch };

// Which questions the calculation sequence asks.
enum class EntryMode : unsigned char { kPlain, kProgressions, kSolarReturn };

// Where the place of the record came from: the town-found marker, whose numbers 0, 1,
// 555 and 999 the program compares with but never shows or stores.
enum class TownFound : unsigned char {
  kNotFound,     // 0: not found in the gazetteer, or not looked up
  kFound,        // 1: found in the gazetteer, or the place is already known
  kSolarReturn,  // 555: set by the solar return
  kBatchRecord   // 999: a batch record is being computed
};

// Which position table the next report or wheel uses.
enum class Zodiac : unsigned char { kTropical, kSidereal, kProgressed };

// The texts of the codes, for where one is shown.
constexpr std::string_view ChartKindText(ChartKind kind) {
  switch (kind) {
    case ChartKind::kTransit:
      return "Transit";
    case ChartKind::kBatch:
      return "Batch";
    case ChartKind::kBirth:
      break;
  }
  return "Birth  ";
}

constexpr char ZodiacLetter(Zodiac zodiac) {
  switch (zodiac) {
    case Zodiac::kSidereal:
      return 'S';
    case Zodiac::kProgressed:
      return 'P';
    case Zodiac::kTropical:
      break;
  }
  return 'T';
}

// The chart state the calculation sequence reads.
struct ChartState {
  ChartKind kind = ChartKind::kBirth;
  EntryMode entryMode = EntryMode::kPlain;
  TownFound townFound = TownFound::kNotFound;
  Zodiac zodiac = Zodiac::kTropical;
};

struct ChartTables {
  double Positions[kBodies + 1] = {};
  float SiderealPositions[kBodies + 1] = {};
  float HarmonicPositions[kBodies + 1] = {};
  double SecondPositions[kBodies + 1] = {};
};

// Which ephemeris computed a chart's positions.
enum class EphemerisUsed : unsigned char {
  kClassic,            // the classic series of the engine
  kPrecise,            // the precise ephemeris from its data files
  kPreciseAnalytical,  // the precise ephemeris' analytical theory (outside the data files'
                       // years, or without the files)
  kClassicFallback     // the precise ephemeris was asked for, but the moment lies beyond
                       // what it computes: the classic series
};

// The text of each, as reports and the command line show it.
constexpr std::string_view EphemerisText(EphemerisUsed used) {
  switch (used) {
    case EphemerisUsed::kPrecise:
      return "precise";
    case EphemerisUsed::kPreciseAnalytical:
      return "precise (analytical)";
    case EphemerisUsed::kClassicFallback:
      return "classic (beyond the precise range)";
    case EphemerisUsed::kClassic:
      break;
  }
  return "classic";
}

// The sidereal time and obliquity that a precise source gives for the angles and houses of
// one moment. Not given: the house code forms both from T and UT, as the classic theory does.
struct MomentSky {
  bool given = false;
  double gst = 0;        // apparent Greenwich sidereal time, hours [0, 24)
  double obliquity = 0;  // true obliquity of the ecliptic, degrees
};

struct ChartTimes {
  double JD = 0;  // 0h UT first, the chart moment after ComputePositions
  double T = 0, T2 = 0, T3 = 0;
  double ReferenceJulianDay = 0, DayCount = 0;
  double GST = 0, LST = 0;
  double SVP = 0, Node = 0;
  float DaysSince1980 = 0;
  double savedUtOver24 = 0;  // UT / 24 kept by the sequence before ComputePositions
  double batchT = 0;         // copy of T kept for the batch run
  // The Sun's values left by SunPosition.
  double sunLongitude = 0;  // apparent longitude
  double sunTrue = 0;       // true longitude
  double sunL = 0, sunM = 0, sunR = 0;
  // What computed the chart: the ephemeris, the sky of its houses (given by a precise
  // source only) and whether a loaded chart was recomputed from its stored moment.
  EphemerisUsed ephemeris = EphemerisUsed::kClassic;
  MomentSky sky;
  bool recomputedFromFile = false;
};

struct Chart {
  BirthRecord record;
  ChartState state;
  ChartTables tables;
  ChartTimes times;
};

}  // namespace zd
