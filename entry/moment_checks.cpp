#include "entry/moment_checks.h"

#include "core/text.h"

namespace zd {

TimeReading CheckTimeText(std::string& text) {
  if (text.size() >= 3) text[2] = ':';
  return ReadTimeText(text);
}

TimeReading ReadTimeText(std::string_view text) {
  TimeReading r;
  r.hour = static_cast<float>(ReadNumber(Chars(text, 0, 2)));
  r.minute = static_cast<float>(ReadNumber(LastChars(text, 2)));
  r.accepted = r.hour >= 0 && r.hour < 24 && r.minute >= 0 && r.minute <= 59;
  return r;
}

TimeReading CheckTypedTimeText(std::string& text) {
  TimeReading r = CheckTimeText(text);
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  const std::string_view hour = Chars(text, 0, 2), minute = LastChars(text, 2);
  const bool digits =
      text.size() >= 4 && digit(hour[0]) && digit(hour[1]) && digit(minute[0]) && digit(minute[1]);
  if (!digits) r.accepted = false;
  return r;
}

DateReading CheckDateText(std::string& text) {
  if (text.size() >= 3) text[2] = '/';
  if (text.size() >= 6) text[5] = '/';
  return ReadDateText(text);
}

DateReading ReadDateText(std::string_view text) {
  DateReading r;
  r.day = static_cast<float>(ReadNumber(Chars(text, 0, 2)));
  r.month = static_cast<float>(ReadNumber(Chars(text, 3, 2)));
  r.year = static_cast<float>(ReadNumber(LastChars(text, 4)));
  const float m = r.month, d = r.day;
  r.accepted = !(m < 1 || m > 12 || d < 0 || d > 31 || (m == 2 && d > 29) ||
                 ((m == 4 || m == 6 || m == 9 || m == 11) && d > 30));
  return r;
}

void SetMomentNumbers(BirthRecord& rec, const TimeReading& time, const DateReading& date) {
  rec.hour = time.hour;
  rec.minute = time.minute;
  rec.ut = static_cast<double>(time.hour) + static_cast<double>(time.minute) / 60;
  rec.houseUt = rec.ut;
  rec.day = date.day;
  rec.month = rec.monthCopy = date.month;
  rec.year = rec.yearCopy = date.year;
}

void RecordNumbersFromTexts(BirthRecord& rec) {
  SetMomentNumbers(rec, ReadTimeText(rec.timeText), ReadDateText(rec.dateText));
  // The place as the texts stand, without the checks of a typed place.
  rec.latitude = ReadNumber(Chars(rec.latText, 0, 2)) + ReadNumber(LastChars(rec.latText, 2)) / 60;
  if (rec.latText.size() >= 3) rec.nsLetter = UpperChar(rec.latText[2]);
  const size_t lonLength = rec.lonText.size();
  if (lonLength == 5 || lonLength == 6) {
    const LongitudeReading lon = CheckLongitudeText(rec.lonText, rec.longitude, rec.ewLetter);
    rec.longitude = lon.longitude;
    rec.longitudeSingle = static_cast<float>(lon.longitude);
    rec.ewLetter = lon.ewLetter;
  }
}

LatitudeReading CheckLatitudeText(std::string_view text) {
  LatitudeReading r;
  if (text.size() != 5) return r;
  const char letter = UpperChar(text[2]);
  if (letter != 'N' && letter != 'S') return r;
  const double degrees = ReadNumber(Chars(text, 0, 2));
  const double minutes = ReadNumber(Chars(text, 3, 2));
  if (degrees < 0 || degrees > 89 || minutes < 0 || minutes > 59) return r;
  r.accepted = true;
  r.latitude = degrees + minutes / 60;
  r.nsLetter = letter;
  return r;
}

LongitudeReading CheckLongitudeText(std::string_view text, double previousLongitude,
                                    char previousLetter) {
  LongitudeReading r;
  r.longitude = previousLongitude;
  r.ewLetter = previousLetter;
  if (text.size() == 5 || text.size() == 6) {
    const size_t degreeChars = text.size() - 3;
    const double degrees = ReadNumber(Chars(text, 0, degreeChars));
    const double minutes = ReadNumber(LastChars(text, 2));
    r.longitude = degrees + minutes / 60;
    r.ewLetter = UpperChar(text[degreeChars]);
  }
  r.accepted = r.ewLetter == 'E' || r.ewLetter == 'W';
  return r;
}

bool RecordQuestions::Latitude(Chart& chart) {
  const LatitudeReading r = CheckLatitudeText(chart.record.latText);
  if (!r.accepted) return false;
  chart.record.latitude = r.latitude;
  chart.record.nsLetter = r.nsLetter;
  return true;
}

bool RecordQuestions::Longitude(Chart& chart) {
  BirthRecord& rec = chart.record;
  const LongitudeReading r = CheckLongitudeText(rec.lonText, rec.longitude, rec.ewLetter);
  rec.longitude = r.longitude;
  rec.longitudeSingle = static_cast<float>(r.longitude);
  rec.ewLetter = r.ewLetter;
  return r.accepted;
}

}  // namespace zd
