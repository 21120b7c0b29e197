// Calendar and sidereal time: the Julian day of a date, Julian centuries since 1900,
// Greenwich and local sidereal time, the synetic vernal point and the Moon's mean node.
#pragma once

namespace zd {

// Julian day of 0h UT of a date of the proleptic Gregorian calendar.
//   Given:    day, month, year  the date (astronomical years: 0 is 1 BC), day 0 the last
//                               day of the previous month
//   Returned: (value)           Julian day of 0h UT
//             month, year       REWRITTEN in place: January and February become months
//                               13 and 14 of the year before (other months unchanged)
//   Notes:    every date takes the Gregorian rule (no switch to the Julian calendar);
//             intermediates are single precision, the sum is double. The calculation
//             sequence relies on the rewritten month and year (the reference date below).
//   Reference: the Julian-day algorithm of J. Meeus, Astronomical Formulae for
//             Calculators (Willmann-Bell), with the Gregorian correction always applied.
double JulianDay(float& month, float& year, float& day);

// The calendar date of Julian day j (the algorithm of Meeus): the day with the fraction of
// the day from 0h UT, the month 1..12 and the year. Every day from JD 299160 on takes the
// Gregorian rule, as JulianDay always does, so the two are inverses for the dates the
// program handles (15 October 1582 and before included). Whole parts are taken downward.
struct CalendarDate {
  double day = 0;  // 1.0 up to 32.0 (exclusive): 31.5 is noon of the 31st
  int month = 0;
  int year = 0;
};
CalendarDate JulianToDate(double j);

// The number of days of a month (1..12) in the proleptic Gregorian calendar, years counted
// astronomically (year 0 and -400 are leap years, as 2000 is); 0 for a month outside 1..12.
int DaysInMonth(int month, int year);

// (JD - 2415020) / 36525: Julian centuries from 1900 January 0.5.
double JulianCenturies(double jd);

// The reference date of the sidereal time.
//   Given:    jd0         Julian day of 0h UT of the chart date
//             year, day   the working year and day, as JulianDay left them
//   Returned: (value)     ReferenceJulianDay: JulianDay of month 1 of that year and day;
//                         DayCount: jd0 - ReferenceJulianDay
//             month       REWRITTEN: set to 1, then rewritten by JulianDay (to 13)
//             year        REWRITTEN by JulianDay (one less)
struct ReferenceDate {
  double ReferenceJulianDay;
  double DayCount;  // jd0 - ReferenceJulianDay
};
ReferenceDate ReferenceDatePair(double jd0, float& month, float& year, float& day);

// Greenwich sidereal time in hours [0, 24) from the reference date pair, the year as
// entered (yearCopy) and UT in decimal hours.
double GreenwichSiderealTime(double referenceJulianDay, float yearCopy, double dayCount, double ut);

// Local sidereal time in hours [0, 24): GST shifted by longitude / 15 (W minus, E plus),
// plus 12 h when nsLetter is 'S'. Any east/west letter but 'E' or 'W' returns previousLst
// unchanged (no reduction either).
double LocalSiderealTime(double gst, double longitude, char ewLetter, char nsLetter,
                         double previousLst);

// The synetic vernal point (degrees of the last sign) and the Moon's mean node
// (a remainder of 360 keeping its sign) for T.
struct SvpNode {
  double SVP;
  double Node;
};
SvpNode SyneticVernalPoint(double T);

// The year-based synetic vernal point of mode letter "R"; year as entered.
double SvpFromYear(float year);

}  // namespace zd
