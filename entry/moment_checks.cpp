#include "entry/moment_checks.h"

#include <charconv>
#include <cstdint>

namespace zd {

namespace {

// Characters pos.. pos+len-1 of text (0-based), cut to what the text holds.
std::string_view Chars(std::string_view text, size_t pos, size_t len) {
  if (pos >= text.size()) return {};
  return text.substr(pos, len);
}

std::string_view LastChars(std::string_view text, size_t len) {
  return text.size() <= len ? text : text.substr(text.size() - len);
}

char Upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

double ReadNumber(std::string_view text) {
  // The number is gathered without its blanks, then converted in one step. Reading stops
  // at the buffer's end, far beyond any field's width.
  char buffer[64];
  size_t n = 0;
  bool signSeen = false, pointSeen = false, digitSeen = false, negative = false;
  // The digits as a whole number and how many follow the point, for the short numbers
  // of the fields.
  std::uint64_t digits = 0;
  int digitCount = 0, fractionDigits = 0;
  for (char c : text) {
    if (c == ' ') continue;
    if (n + 2 >= sizeof buffer) break;
    if ((c == '+' || c == '-') && !signSeen && !digitSeen && !pointSeen) {
      signSeen = true;
      if (c == '-') buffer[n++] = c;
      negative = c == '-';
    } else if (c >= '0' && c <= '9') {
      digitSeen = true;
      buffer[n++] = c;
      if (++digitCount <= 15) digits = digits * 10 + static_cast<unsigned>(c - '0');
      if (pointSeen) ++fractionDigits;
    } else if (c == '.' && !pointSeen) {
      pointSeen = true;
      if (!digitSeen) buffer[n++] = '0';  // ".5" and "-.5"
      buffer[n++] = c;
    } else {
      break;
    }
  }
  if (!digitSeen) return 0;
  if (digitCount <= 15) {
    // Up to 15 digits are exact as a double and so is 10^k up to 10^15: one division
    // rounds the quotient correctly, which is what the general conversion gives.
    constexpr double kPowersOfTen[16] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    double value = static_cast<double>(digits);
    if (fractionDigits > 0) value /= kPowersOfTen[fractionDigits];
    return negative ? -value : value;
  }
  double value = 0;
  std::from_chars(buffer, buffer + n, value);
  return value;
}

TimeReading CheckTimeText(std::string& text) {
  if (text.size() >= 3) text[2] = ':';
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
  DateReading r;
  r.day = static_cast<float>(ReadNumber(Chars(text, 0, 2)));
  r.month = static_cast<float>(ReadNumber(Chars(text, 3, 2)));
  r.year = static_cast<float>(ReadNumber(LastChars(text, 4)));
  const float m = r.month, d = r.day;
  r.accepted = !(m < 1 || m > 12 || d < 0 || d > 31 || (m == 2 && d > 29) ||
                 ((m == 4 || m == 6 || m == 9 || m == 11) && d > 30));
  return r;
}

LatitudeReading CheckLatitudeText(std::string_view text) {
  LatitudeReading r;
  if (text.size() != 5) return r;
  const char letter = Upper(text[2]);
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
    r.ewLetter = Upper(text[degreeChars]);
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
