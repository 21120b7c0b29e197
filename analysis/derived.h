// Charts derived from the current chart: the sidereal solar return (SSR) for a chosen year,
// day-for-a-year (secondary) progressions for a chosen age, and transits or synastry
// against a second moment. Each changes the current chart in place and runs the
// calculation sequence again; the entry dialogs they need reach them through
// DerivedChartSteps, which the shell supplies.
#pragma once

#include <string>
#include <string_view>

#include "core/program.h"
#include "engine/sequence.h"

namespace zd {

// The steps of the data entry that the derived charts run.
class DerivedChartSteps {
 public:
  virtual ~DerivedChartSteps() = default;
  // The town prompt "Town of Birth:" at row 11: sets the record's town text, the town-found
  // marker and, when the town is found, the latitude and longitude texts. false: the town
  // was left with Esc (a blank town is looked up like any other).
  virtual bool LookUpTown() = 0;
  // Copies the decimal UT hours into the moment of the house systems and runs the
  // calculation sequence from its step 2 (chart.times.JD already set), asking the
  // entry's latitude and longitude questions where the place is not known; Esc at either
  // abandons the calculation (kAbandoned).
  virtual SequenceResult ComputeFromJulianDay() = 0;
  // Opens the entry window for a transit, asks the transit time and date, computes the
  // planets of that moment at the radix's place into Positions 1 to 10, and closes the
  // window. false: the time was left blank, or Esc was pressed at any of the questions;
  // nothing was computed.
  virtual bool EnterTransitMoment() = 0;
};

// A year or age as typed: blanks are ignored; an optional sign, then digits with at most
// one decimal point (none when `whole`), at least one digit, nothing else. Letters or a
// lone sign are not a number (false); the value is read by the program's one rule.
bool ReadTypedNumber(std::string_view text, bool whole, double& value);

// x brought into (-180, 180] by whole turns: the shorter way round from one longitude to
// another.
double HalfTurn(double x);

// The Sun's sidereal longitude at Julian day jd, degrees [0, 360): the apparent longitude
// plus the synetic vernal point of T = JulianCenturies (jd) (or of the year, when
// yearBasedSvp) minus 30, reduced. The source gives the Sun and the vernal point (a zero
// point of its own is not replaced by the year's).
double SiderealSunAt(double jd, float year, bool yearBasedSvp,
                     PositionSource& source = ClassicPositions());

// The solar return in a year: the moment at which the Sun's sidereal longitude equals the
// radix's. The sidereal Sun at 0h UT of the birthday (S1, JD1) and of the day after (S2,
// JD2) give the rate in degrees an hour and, by linear interpolation, the hours after JD1
// at which the Sun reaches the radix's sidereal longitude. The same correction is then
// repeated at the moment found (the sidereal Sun there, with the synetic vernal point of
// that moment, at the same rate) until a step moves the moment by less than 0.01 s, at
// most kSolarReturnSteps steps: far from the birth year the vernal point has moved the
// return weeks away from the birthday, where one interpolation from its two midnights is
// not enough. Every difference is taken the shorter way round, so a day on which the Sun
// passes 0 degrees sidereal Aries finds its return too. The hours may be negative or above
// 24 (a return before or after the birthday).
inline constexpr int kSolarReturnSteps = 8;
struct SolarReturnMoment {
  double jd1 = 0, jd2 = 0;
  double s1 = 0, s2 = 0;
  double rate = 0;
  double hours = 0;  // the return moment is jd1 + hours / 24
  int steps = 0;     // corrections made after the interpolation
};
// radixSun: the radix's sidereal Sun, SiderealPositions 1 as stored (single precision).
SolarReturnMoment FindSolarReturn(float day, float month, float year, double radixSun,
                                  bool yearBasedSvp,
                                  PositionSource& source = ClassicPositions());
// The same for a radix chart: its day, entered month and sidereal Sun. yearBasedSvp: the
// vernal point of the year (mode letter "R"); source: the chart's position source.
SolarReturnMoment FindSolarReturn(const Chart& radix, float year, bool yearBasedSvp,
                                  PositionSource& source = ClassicPositions());

// The life date of a progression: the birth time as days of life counted from JD0 (0h UT
// of the birth date). Each minute of the ephemeris day stands for 365.25 / 1440 days of
// life, from 0h UT for a birth before noon (added) and from 12h UT for one at noon or later
// (subtracted).
inline constexpr double kLifeDaysPerMinute = 0.25364584;
double LifeDate(double jd0, float hour, float minute);

// The progression note of the tropical details report: " Prog ", the day, month and year
// of JD0 + age, "=", and the day, month and (year + age) of the life date, each number
// written with a blank before it when not negative.
std::string ProgressionNote(double jd0, double lifeDate, float age);

// Predict: Solar. Asks the year at row 9 of its window ("Calculate a Solar Return (SSR)");
// blanks leave the chart unchanged with the label "SSR". Esc there or at any later question
// (town, latitude, longitude) gives the command up with the chart as it was. Otherwise the
// chart
// becomes the return chart: the radix's day and month in that year at the return's hours
// of UT, " SSR" appended to the name, at a town asked with the town prompt. The command
// closes its own window on every path, so the menu it was chosen from stays open.
void SolarReturn(Program& p, DerivedChartSteps& steps);

// Predict: Progressions. Asks the age at row 8 of its window ("Day for a year
// progressions"); blanks or Esc leave the chart unchanged. Otherwise the planets of the
// moment age days after the birth moment go to SecondPositions 1 to 10 beside the radix in
// Positions, with the progression note and " PR" appended to the name.
void Progression(Program& p, DerivedChartSteps& steps);

// Sets the derived-chart label to "Transits" and copies the radix's Positions 1 to 10 into
// SecondPositions.
void SaveRadixForTransit(Program& p);

// Exchanges Positions and SecondPositions 1 to 10: the radix back in Positions, the
// transit planets in SecondPositions.
void ExchangeTransit(Program& p);

// Predict: Transits. The chart guard; then a transit chart, the Transits activity, derived
// kind kTransits, the radix set aside, the transit moment entered and computed, and exchanged.
// The record keeps the radix moment; the transit moment goes to chart.transit. A transit
// time left blank, or Esc at any of its questions, puts the chart back as it was.
void TransitCommand(Program& p, DerivedChartSteps& steps);

}  // namespace zd
