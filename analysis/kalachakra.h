// Kalachakra: the five limbs of the Indian calendar at the birth moment (weekday, lunar
// day, lunar mansion and its quarter, yoga, karana) from the sidereal Sun and Moon, and the
// Vimshottari periods from the Moon's mansion, with the sub-periods of the running one.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "analysis/textdata.h"
#include "core/program.h"

namespace zd {

// The names of the Indian calendar, read from the name data file (UTF-8); a name the file
// lacks is "" and the report shows the number alone.
struct KalachakraNames {
  std::string tithi[31];   // 1..30: 1..15 waxing, 16..30 waning
  std::string yoga[28];    // 1..27
  std::string karana[12];  // 1..11: Bava .. Vishti, Shakuni, Chatushpada, Naga, Kimstughna
  std::string ruler[10];   // 1..9: Ketu, Venus, Sun, Moon, Mars, Rahu, Jupiter, Saturn, Mercury
  std::string half[2];     // 0 waxing, 1 waning
};

inline constexpr const char* kKalachakraFile = "kalachak.txt";

// Reads the name data ([tithi] 1..30, [yoga] 1..27, [karana] 1..11, [ruler] 1..9,
// [half] waxing and waning). False with the file's name and line in `error`.
bool ParseKalachakraNames(std::string_view text, std::string_view fileName,
                          KalachakraNames& names, std::string& error);

// The ruling years of the nine Vimshottari rulers (index 0 Ketu .. 8 Mercury); 120 in all.
inline constexpr int kRulerYears[9] = {7, 20, 6, 10, 7, 18, 16, 19, 17};
inline constexpr double kDaysPerYear = 365.25;

// The five limbs.
struct Panchanga {
  int weekday = 0;     // 0 Sunday .. 6, of the Julian day as the details report takes it
  double elongation = 0;  // Moon - Sun, [0, 360)
  int tithi = 1;          // 1..30: elongation / 12, plus 1
  bool waxing = true;     // tithi 1..15
  int mansion = 0;        // 0..27: sidereal Moon / 13.333 (27 only just below 360: no name)
  double mansionPassed = 0;  // the fraction of the mansion the Moon has passed, [0, 1)
  int quarter = 1;           // 1..4
  int yoga = 1;              // 1..27: (Sun + Moon) / (360 / 27), plus 1
  int halfDay = 1;           // 1..60: elongation / 6, plus 1
  int karana = 11;           // 1..11 (see KalachakraNames)
};
Panchanga PanchangaOf(double jd, double siderealSun, double siderealMoon);

// The karana (1..11) of a half-day 1..60: the first is Kimstughna, the next 56 take the
// seven movable karanas in turn, the last three are Shakuni, Chatushpada and Naga.
int KaranaOfHalfDay(int halfDay);

// A ruling period: the ruler 0..8, its start and end (Julian days) and the start the full
// period would have had (earlier than start for the period running at birth).
struct Period {
  int ruler = 0;
  double start = 0, end = 0, fullStart = 0;
};

// The periods from birth to 120 years: the ruler of the Moon's mansion opens with the part
// of its years not yet passed, the others follow in their order; the last ends at 120 years.
std::vector<Period> VimshottariPeriods(double birthJd, const Panchanga& limbs);

// The sub-periods of a period: the nine rulers from its own, each its share (years times
// years / 120) of the full period, cut to the part of the period that lies after birth.
std::vector<Period> SubPeriods(const Period& period);

// The report's lines (code page 437): limbs, periods, and the sub-periods of the period
// running at `today` (the first period when today lies outside them).
std::vector<std::string> KalachakraLines(const Program& p, const KalachakraNames& names,
                                         double today);

// The moment of the record (its date and UT): the birth moment of a radix, also when
// progressions or transits are set beside it (they move the chart's JD or keep their own
// moment, not the record's).
double BirthMoment(const Chart& chart);

// dd/mm/yyyy of a Julian day.
std::string DayText(double jd);

}  // namespace zd
