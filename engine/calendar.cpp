#include "engine/calendar.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/internal/fasttrig.h"

namespace zd {

int DaysInMonth(int month, int year) {
  static constexpr int kDays[13] = {0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return month == 2 && leap ? 29 : kDays[month];
}

ZD_VECTOR_CLONES double JulianDay(float& month, float& year, float& day) {
  if (month == 1 || month == 2) {
    year = year - 1;
    month = month + 12;
  }
  // Whole parts are taken downward (floor): the same as truncation from year 0 on, and the
  // proleptic Gregorian count for negative years too, where truncation toward zero would
  // put most dates before the common era one day late.
  const float a = std::floor(year / 100.0f);
  const float b = 2 - a + std::floor(a / 4.0f);
  const float c = std::floor(365.25f * year);
  const float d = std::floor(30.6001f * month + 30.6001f);
  return static_cast<double>(b) + c + d + day + 1720994.5;
}

CalendarDate JulianToDate(double j) {
  const double z = std::floor(j + 0.5);
  const double f = (j + 0.5) - z;
  double a = z;
  if (z >= 299160) {
    const double alpha = std::floor((z - 1867216.25) / 36524.25);
    a = z + 1 + alpha - std::floor(alpha / 4);
  }
  const double b = a + 1524;
  const double c = std::floor((b - 122.1) / 365.25);
  const double d = std::floor(365.25 * c);
  const double e = std::floor((b - d) / 30.6001);
  CalendarDate out;
  out.day = b - d - std::floor(30.6001 * e) + f;
  out.month = static_cast<int>(e < 13.5 ? e - 1 : e - 13);
  out.year = static_cast<int>(out.month > 2.5 ? c - 4716 : c - 4715);
  return out;
}

double JulianCenturies(double jd) {
  return (jd + -2415020.0) / 36525;
}

ReferenceDate ReferenceDatePair(double jd0, float& month, float& year, float& day) {
  month = 1;
  const double reference = JulianDay(month, year, day);
  return {reference, jd0 - reference};
}

double GreenwichSiderealTime(double referenceJulianDay, float yearCopy, double dayCount,
                             double ut) {
  const double s = referenceJulianDay - 2415020;
  const double t0 = s / 36525;
  const double r = 2400.051262 * t0 + 6.6460656 + 0.00002581 * t0 * t0;
  // The whole-day shift only rounds U to single precision; GST does not depend on it.
  const float u = static_cast<float>(r - (24.0 * yearCopy - 47520));
  const double b = ReduceHours(24 - static_cast<double>(u));
  const double t1 = 0.0657098 * dayCount - b;
  return ReduceHours(1.002738 * ut + t1);
}

double LocalSiderealTime(double gst, double longitude, char ewLetter, char nsLetter,
                         double previousLst) {
  const double h = longitude / 15;
  double lst;
  if (ewLetter == 'W') {
    lst = gst - h;
  } else if (ewLetter == 'E') {
    lst = gst + h;
  } else {
    return previousLst;
  }
  if (nsLetter == 'S') lst += 12;
  return ReduceHours(lst);
}

ZD_VECTOR_CLONES SvpNode SyneticVernalPoint(double T) {
  const double node = Remainder360((933060 - 6962911 * T + 7.5 * T * T) / 3600);
  const double l2 = (259205536 * T + 2013816) / 3600;
  const fast::Pair sines = fast::Sin(fast::Pair{RadFromDeg(node), RadFromDeg(l2)});
  const double p = 17.23 * sines[0] + 1.27 * sines[1] - (1.11 * T + 5025.54) * T;
  return {(p - 84038.27) / 3600 + 30, node};
}

double SvpFromYear(float year) {
  const float yearsSince397 = year - 397.0f;
  return 30 - yearsSince397 * 0.013981472;
}

}  // namespace zd
