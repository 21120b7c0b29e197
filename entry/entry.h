// The data entry dialogs: the birth data, the transit moment, the checks of the typed
// moment, and the questions the calculation sequence asks on its way (latitude, longitude,
// "Add town to file (Y/N) " and "Details correct (Y/N) ?").
#pragma once

#include <cstdint>
#include <string_view>

#include "core/program.h"
#include "core/prompts.h"
#include "engine/sequence.h"

namespace zd {

// Texts typed for the chart record do not take the double quote: the chart file quotes
// them.
bool RefusedInRecordText(uint8_t c);

// Opens the entry window (row 4, column 20, 44 columns wide) for a birth chart (15 rows),
// a transit (9 rows, with "Transit Time:" at row 7) or a batch entry (19 rows), with its
// title "Enter " + the kind's text + " Data" at row 4, column 32.
void OpenEntryWindow(const Ui& ui, ChartKind kind);

// The Data Entry command: sets the plain entry mode and a birth chart, empties the name and
// the derived-chart label and runs EnterBirthData. An abandoned entry puts the whole chart
// back as it was before the command (record, times, tables, computed flag and the kept
// name and time). Returns true when a chart was computed and confirmed.
bool DataEntryCommand(Program& p);

// The Data Entry command's work, after the dispatch has set the plain entry mode, a birth
// chart and emptied the name and the derived-chart label: the birth dialog and the
// computation, started again from the name while "Details correct" is answered N. Returns
// true when a chart was computed and confirmed; false when the entry was abandoned (blank
// name or Esc), which puts back the name and time kept from the last accepted entry.
bool EnterBirthData(Program& p);

// The transit moment: time and date in the "Transit" entry window the caller opened, then
// the calculation for chart kind "Transit" at the radix's place. A time left blank (or
// Esc) gives up: false, nothing changed but the screen.
bool EnterTransitMoment(Program& p);

// Checks the time text already set (asking it again at row 7 while it is refused), asks
// and checks the date at row 9, sets the record's time and date numbers and, for a birth
// chart, looks up the town. During a batch run nothing is asked: the texts are
// checked as they stand and false is returned when the time or the date is refused.
// With escapeGivesUp, Esc at the time or the date returns false at once; otherwise it
// leaves the field blank, which is refused and asked again.
bool CheckTypedMoment(Program& p, bool escapeGivesUp = false);

// The sequence's options for the program: mode letter, harmonic number, batch run.
SequenceOptions EntrySequenceOptions(const Program& p);

// Copies the decimal UT hours into the moment of the house systems and runs the
// calculation sequence with the entry's questions.
SequenceResult ComputeChart(Program& p);
SequenceResult ComputeChart(Program& p, const SequenceOptions& options);

// The questions of the calculation sequence, asked in the entry window.
class EntryQuestions : public SequenceQuestions {
 public:
  // escapeGivesUp: Esc at the latitude or longitude abandons the calculation (the derived
  // charts' dialogs); otherwise it leaves the field blank, which is refused and asked again.
  explicit EntryQuestions(Program& p, bool escapeGivesUp = false)
      : p_(p), escapeGivesUp_(escapeGivesUp) {}
  // The latitude at row 13 when the place was not found; the text is checked until it
  // reads. A text taken from elsewhere that does not read is asked for too, except in a
  // batch run, which then gives up (false).
  bool Latitude(Chart& chart) override;
  // The longitude at row 15 likewise, until its letter is E or W.
  bool Longitude(Chart& chart) override;
  // "Add town to file (Y/N) " at row 17, column 27, answered by a typed line; exactly Y
  // (either case) appends the town to the gazetteer.
  void AddTown(Chart& chart) override;
  // "Details correct (Y/N) ?" at row 12, four columns left of the open menu's title. Y
  // closes the entry window, marks the chart computed and a radix; N gives false.
  bool DetailsCorrect(Chart& chart) override;

 private:
  // The field at (row, col) into text; false when it was left with Esc and that gives up.
  bool Ask(int row, int col, int width, std::string& text);

  Program& p_;
  bool escapeGivesUp_;
};

}  // namespace zd
