// The checks of the typed moment and place: pure functions over the texts of the birth
// data record, shared by the entry dialogs, the batch run and the command line.
#pragma once

#include <string>
#include <string_view>

#include "engine/sequence.h"

namespace zd {

struct TimeReading {
  bool accepted = false;
  float hour = 0, minute = 0;
};
// Replaces the third character of text by ':' (text is the field's blank-padded result),
// then hour = characters 1-2, minute = the last two characters. Accepted for hour 0..23 and
// minute 0..59. "1230 " becomes "12:0 " (12 h 0 min); "12.30" becomes "12:30".
TimeReading CheckTimeText(std::string& text);
// The same reading of a text whose separator is left as it stands.
TimeReading ReadTimeText(std::string_view text);
// The check of a time the user has just typed: CheckTimeText, and refused unless the hour
// (characters 1-2) and the minute (the last two characters) are digits, so that "0645"
// (read as 06:5) and "ab:cd" (read as 00:00) are asked again. "06:45", "06.45" and
// "06 45" read as 06:45. Texts read back from files keep the plain check.
TimeReading CheckTypedTimeText(std::string& text);

struct DateReading {
  bool accepted = false;
  float day = 0, month = 0, year = 0;
};
// Replaces the third and sixth characters by '/', then day = characters 1-2, month =
// characters 4-5, year = the last four characters. Refused: month outside 1..12, day
// outside 0..31, day above 29 in February, above 30 in April, June, September, November.
// Day 0 and 29 February of any year are accepted.
DateReading CheckDateText(std::string& text);
// The same reading of a text whose separators are left as they stand.
DateReading ReadDateText(std::string_view text);

// The record's moment numbers from the readings of its time and date: hour, minute, the
// decimal UT hours (also as the house systems' moment), day, and the working and entered
// month and year.
void SetMomentNumbers(BirthRecord& rec, const TimeReading& time, const DateReading& date);

// The birth record's numbers from its texts as they stand, checked or not (a loaded chart
// file, a benchmark): the moment as SetMomentNumbers sets it; the latitude from
// characters 1-2 and the last two, with the letter at character 3 when there is one; the
// longitude and its letter as CheckLongitudeText reads a text of 5 or 6 characters (a
// text of another length keeps the previous longitude and letter).
void RecordNumbersFromTexts(BirthRecord& rec);

struct LatitudeReading {
  bool accepted = false;
  double latitude = 0;  // degrees + minutes / 60, never negative
  char nsLetter = 'N';
};
// "ddXmm": exactly 5 characters, X (in upper case) N or S, degrees 0..89, minutes 0..59.
LatitudeReading CheckLatitudeText(std::string_view text);

struct LongitudeReading {
  bool accepted = false;  // the letter (new or kept) is E or W
  double longitude = 0;   // degrees + minutes / 60, never negative
  char ewLetter = 'E';
};
// "ddXmm" (5 characters) or "dddXmm" (6); minutes are the last two characters; the letter
// is taken in upper case; degrees and minutes have no range test. A text of another length
// reads nothing and keeps previousLongitude and previousLetter, which are then tested.
LongitudeReading CheckLongitudeText(std::string_view text, double previousLongitude,
                                    char previousLetter);

// Answers the calculation sequence's questions from the texts already in the record, with
// no user: the batch run, the command line and tests. Latitude and longitude are read
// from latText and lonText (false when a text fails its check: nobody can retype it);
// "Add town" is answered no; "Details correct" is answered yes.
class RecordQuestions : public SequenceQuestions {
 public:
  bool Latitude(Chart& chart) override;
  bool Longitude(Chart& chart) override;
  void AddTown(Chart&) override {}
  bool DetailsCorrect(Chart&) override { return true; }
};

}  // namespace zd
