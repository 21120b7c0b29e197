// The calculation sequence: from the birth data record to every table of the chart.
// It runs the calendar, sidereal time, synetic vernal point, angles and positions in a
// fixed order and asks its questions of the user through SequenceQuestions, so that data
// entry, the batch run, derived charts, the command line and tests each plug in their own.
#pragma once

#include "engine/chart.h"
#include "engine/houses.h"
#include "engine/source.h"

namespace zd {

// The four points at which the sequence needs the user (or a stand-in for one).
class SequenceQuestions {
 public:
  virtual ~SequenceQuestions() = default;
  // Sets record.latitude and record.nsLetter from record.latText, asking for the text when
  // the place is not known; an empty line follows on the desktop. false abandons the
  // calculation (a text that can never pass its check).
  virtual bool Latitude(Chart& chart) = 0;
  // Sets record.longitude, record.longitudeSingle and record.ewLetter from
  // record.lonText, asking until the letter is E or W when the place is not known.
  // false abandons the calculation.
  virtual bool Longitude(Chart& chart) = 0;
  // "Add town to file (Y/N) ": asked only when the town was not found or the chart is a
  // solar return.
  virtual void AddTown(Chart& chart) = 0;
  // "Details correct (Y/N) ?": asked unless a batch record is computed. true (Y) confirms
  // the chart, which the caller marks computed; false (N) ends the sequence so that the
  // entry starts again.
  virtual bool DetailsCorrect(Chart& chart) = 0;
};

// Values of the run that are not part of the chart.
struct SequenceOptions {
  char modeLetter = 0;       // 'R' selects the year-based synetic vernal point
  int harmonic = 9;          // harmonic number of the settings
  bool batchRun = false;     // a batch run: TownFound::kBatchRecord before Longitude
  double progressedUt = 12;  // decimal UT hours put in place for entry mode 1
  // Where the bodies, the vernal point and node and the sky of the houses come from;
  // null: the classic series (ClassicPositions).
  PositionSource* source = nullptr;
  // Where to put the chart's six house systems, as ComputeHouseSystems gives them after
  // the sequence from HouseInputOf(chart, chart.times.T, chart.record.houseUt) and the
  // angles of the position table; null: none. They are computed with the bodies, which is
  // quicker than the two one after the other.
  HouseSystems* houses = nullptr;
};

enum class SequenceStart {
  kFromDate,      // the JD of 0h UT from the record's date
  kFromJulianDay  // chart.times.JD already set (progressions, solar return)
};

enum class SequenceResult {
  kComputed,  // every step ran (or the "P" exchange ended it as it should)
  kRestart,   // "Details correct" answered N: nothing after the sidereal time was computed
  kAbandoned  // a latitude or longitude callback gave up
};

// Runs the sequence on chart.
//   Given:    chart.record  the working day, month and year, yearCopy, ut, the place
//                           texts; chart.state (kind, entry mode, zodiac letter)
//             questions     the four points at which the user is asked
//             options       mode letter, harmonic number, batch run, source
//   Returned: (value)       computed, restart or abandoned
//             chart.record  month and year REWRITTEN by the Julian-day conversion; the
//                           place magnitudes and letters set by the questions; with mode
//                           letter 'R' "<R>" appended to the name on every run
//             chart.times, chart.tables  written as the chart kind, entry mode, zodiac
//                           letter and options select
//   Notes:    no allocation beyond that name text, no exceptions, no I/O.
SequenceResult RunCalculationSequence(Chart& chart, SequenceQuestions& questions,
                                      const SequenceOptions& options,
                                      SequenceStart start = SequenceStart::kFromDate);

// T of the chart moment: (JD of 0h UT + UT / 24 - 2415020) / 36525.
double ChartMomentCenturies(double jd0, double ut);

// The house calculation's input for chart with the given T (the magnitudes and letters of
// the record, ut the decimal UT hours). A chart computed by a precise source carries the
// sky of its moment (chart.times.sky): then T and ut are not used, and Placidus runs to
// convergence.
HouseInput HouseInputOf(const Chart& chart, double T, double ut);

// Ascendant and midheaven of the chart.
//   Given:    chart  the place of the record (and chart.times.sky for a precise source)
//             T, ut  Julian centuries of the chart moment, decimal UT hours
//   Returned: chart.tables.Positions  entries 11 (ascendant) and 12 (midheaven) REWRITTEN,
//                                     degrees [0, 360)
//   Notes:    pass the T of the chart moment: the sequence does (ChartMomentCenturies), and the batch run, which computes
// the angles once more after the sequence, passes chart.times.T, by then that of the chart
// moment (not the batch copy, which is of 0h UT).
void ComputeChartAngles(Chart& chart, double T, double ut);

}  // namespace zd
