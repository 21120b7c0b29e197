// The text checks of the typed moment and place.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/text.h"
#include "entry/moment_checks.h"

namespace zd {
namespace {

TEST(MomentChecks, ReadNumberFollowsTheOneRule) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"12", 12},      {" 1 2", 12},   {"-5", -5},    {"+7", 7},       {"- 5", -5},
      {"12.30", 12.3}, {"1.2.3", 1.2}, {"abc", 0},    {"", 0},         {"   ", 0},
      {"5N", 5},       {".5", 0.5},    {"-.5", -0.5}, {"12:", 12},     {"1e5", 1},
      {"--5", 0},      {"3-4", 3},     {"0800", 800}, {" -500", -500}, {"-", 0},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ReadNumber(c.text), c.value) << '"' << c.text << '"';
}

// Numbers of up to 15 digits are converted by a shortcut, longer ones by the general
// conversion: either way the double nearest to the decimal value (the compiler's reading
// of the same digits), the sign of a negative zero included.
TEST(MomentChecks, ReadNumberRoundsToTheNearestDouble) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"0.1", 0.1},
      {"51.3", 51.3},
      {"12.345", 12.345},
      {"-0.3", -0.3},
      {"0.123456789012345", 0.123456789012345},
      {"99999999999999.9", 99999999999999.9},
      {"123456789012345", 123456789012345.0},
      {"999999999999999", 999999999999999.0},
      {"7", 7.0},
      {"000", 0.0},
      {"1234567890123456", 1234567890123456.0},
      {"0.1234567890123456789", 0.1234567890123456789},
      {"9007199254740993", 9007199254740993.0},
      {"00000000000000000007.5", 7.5},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadNumber(c.text), c.value) << '"' << c.text << '"';
  EXPECT_TRUE(std::signbit(ReadNumber("-0")));
  EXPECT_TRUE(std::signbit(ReadNumber("- 0.0")));
  EXPECT_FALSE(std::signbit(ReadNumber("0")));
}

TEST(MomentChecks, TimeTextGetsItsColonAndRanges) {
  struct Case {
    const char* typed;
    const char* after;
    bool accepted;
    float hour, minute;
  } cases[] = {
      {"12:30", "12:30", true, 12, 30}, {"1230 ", "12:0 ", true, 12, 0},
      {"12.30", "12:30", true, 12, 30}, {"12 30", "12:30", true, 12, 30},
      {"23:59", "23:59", true, 23, 59}, {"00:00", "00:00", true, 0, 0},
      {"24:00", "24:00", false, 24, 0}, {"12:60", "12:60", false, 12, 60},
      {"-1:00", "-1:00", false, -1, 0},
  };
  for (const Case& c : cases) {
    std::string text = c.typed;
    const TimeReading r = CheckTimeText(text);
    EXPECT_EQ(text, c.after);
    EXPECT_EQ(r.accepted, c.accepted) << c.typed;
    EXPECT_EQ(r.hour, c.hour) << c.typed;
    EXPECT_EQ(r.minute, c.minute) << c.typed;
  }
}

TEST(MomentChecks, ATypedTimeNeedsDigitsForItsHourAndMinute) {
  struct Case {
    const char* typed;
    bool accepted;
  } cases[] = {
      {"06:45", true},  {"06.45", true},  {"06 45", true},  {"06x45", true},  {"00:00", true},
      {"23:59", true},  {"0645 ", false}, {"1230 ", false}, {"ab:cd", false}, {"6:45 ", false},
      {" 6:45", false}, {"06:4 ", false}, {"+1:30", false}, {"-1:00", false}, {"24:00", false},
      {"12:60", false}, {"     ", false},
  };
  for (const Case& c : cases) {
    std::string text = c.typed;
    EXPECT_EQ(CheckTypedTimeText(text).accepted, c.accepted) << c.typed;
  }
}

TEST(MomentChecks, DateTextGetsItsSeparatorsAndMonthRules) {
  struct Case {
    const char* typed;
    const char* after;
    bool accepted;
    float day, month, year;
  } cases[] = {
      {"01/03/1990", "01/03/1990", true, 1, 3, 1990},
      {"31/04/1990", "31/04/1990", false, 31, 4, 1990},
      {"30/02/1990", "30/02/1990", false, 30, 2, 1990},
      {"29/02/1991", "29/02/1991", true, 29, 2, 1991},
      {"00/01/1990", "00/01/1990", true, 0, 1, 1990},
      {"31/12/1990", "31/12/1990", true, 31, 12, 1990},
      {"32/01/1990", "32/01/1990", false, 32, 1, 1990},
      {"31/11/1990", "31/11/1990", false, 31, 11, 1990},
      {"01/13/1990", "01/13/1990", false, 1, 13, 1990},
      {"01/00/1990", "01/00/1990", false, 1, 0, 1990},
      {"1/2/1990  ", "1///1/90  ", false, 1, 0, 90},  // only the two-digit form reads right
      {"15.03.1990", "15/03/1990", true, 15, 3, 1990},
      {"01/03/-500", "01/03/-500", true, 1, 3, -500},
      {"01/03/ 800", "01/03/ 800", true, 1, 3, 800},
  };
  for (const Case& c : cases) {
    std::string text = c.typed;
    const DateReading r = CheckDateText(text);
    EXPECT_EQ(text, c.after);
    EXPECT_EQ(r.accepted, c.accepted) << c.typed;
    EXPECT_EQ(r.day, c.day) << c.typed;
    EXPECT_EQ(r.month, c.month) << c.typed;
    EXPECT_EQ(r.year, c.year) << c.typed;
  }
}

TEST(MomentChecks, LatitudeText) {
  struct Case {
    const char* text;
    bool accepted;
    double latitude;
    char letter;
  } cases[] = {
      {"51N30", true, 51.5, 'N'},
      {"51n30", true, 51.5, 'N'},
      {"33s55", true, 33 + 55.0 / 60, 'S'},
      {"00N00", true, 0, 'N'},
      {"89S59", true, 89 + 59.0 / 60, 'S'},
      {"90N00", false, 0, 'N'},
      {"51N60", false, 0, 'N'},
      {"51X30", false, 0, 'N'},
      {"51N3", false, 0, 'N'},
      {"51N300", false, 0, 'N'},
      {"-1N00", false, 0, 'N'},
  };
  for (const Case& c : cases) {
    const LatitudeReading r = CheckLatitudeText(c.text);
    EXPECT_EQ(r.accepted, c.accepted) << c.text;
    if (c.accepted) {
      EXPECT_DOUBLE_EQ(r.latitude, c.latitude) << c.text;
      EXPECT_EQ(r.nsLetter, c.letter) << c.text;
    }
  }
}

TEST(MomentChecks, LongitudeText) {
  struct Case {
    const char* text;
    double previous;
    char previousLetter;
    bool accepted;
    double longitude;
    char letter;
  } cases[] = {
      {"000W10", 0, 'E', true, 10.0 / 60, 'W'},
      {"00W10 ", 0, 'E', false, 0, '1'},  // five typed in the six-wide field
      {"51E30", 0, 'W', true, 51.5, 'E'},
      {"122w25", 0, 'E', true, 122 + 25.0 / 60, 'W'},
      {"051X30", 0, 'E', false, 51.5, 'X'},
      {"200E75", 0, 'E', true, 201.25, 'E'},  // no range test
      {"abc", 5, 'E', true, 5, 'E'},          // another length: nothing is read
      {"abc", 5, 'X', false, 5, 'X'},
  };
  for (const Case& c : cases) {
    const LongitudeReading r = CheckLongitudeText(c.text, c.previous, c.previousLetter);
    EXPECT_EQ(r.accepted, c.accepted) << c.text;
    EXPECT_DOUBLE_EQ(r.longitude, c.longitude) << c.text;
    EXPECT_EQ(r.ewLetter, c.letter) << c.text;
  }
}

TEST(MomentChecks, RecordQuestionsReadTheTextsOfTheRecord) {
  Chart chart;
  chart.record.latText = "33s55";
  chart.record.lonText = "018e25";
  RecordQuestions q;
  EXPECT_TRUE(q.Latitude(chart));
  EXPECT_TRUE(q.Longitude(chart));
  EXPECT_DOUBLE_EQ(chart.record.latitude, 33 + 55.0 / 60);
  EXPECT_EQ(chart.record.nsLetter, 'S');
  EXPECT_DOUBLE_EQ(chart.record.longitude, 18 + 25.0 / 60);
  EXPECT_EQ(chart.record.longitudeSingle, static_cast<float>(18 + 25.0 / 60));
  EXPECT_EQ(chart.record.ewLetter, 'E');
  EXPECT_TRUE(q.DetailsCorrect(chart));
  chart.record.latText = "91N00";
  chart.record.lonText = "018Q25";
  EXPECT_FALSE(q.Latitude(chart));
  EXPECT_FALSE(q.Longitude(chart));
}

}  // namespace
}  // namespace zd
