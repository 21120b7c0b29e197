// Scenario tests of the derived charts in the whole program: the solar return for a typed
// year, progressions for an age, transits and synastry, each from the Predict menu, shown
// in the tropical chart details report; cancelling each dialog; a load and a fresh entry
// clearing what was derived.
#include <gtest/gtest.h>

#include <string>

#include "analysis/derived.h"
#include "analysis/details.h"
#include "core/text.h"
#include "engine/calendar.h"
#include "shell/mainscreen.h"
#include "tests/support/rig.h"

namespace zd {
namespace {

using test::Rig;

// The Predict menu's items and the tropical report, viewed on the screen.
constexpr const char* kSolar = "{Alt-P}{Enter}";
constexpr const char* kProgressions = "{Alt-P}{Down}{Enter}";
constexpr const char* kTransits = "{Alt-P}{Down}{Down}{Enter}";
constexpr const char* kTropical = "{Alt-C}{Enter}{Space}";

struct Typed {
  const char* name;
  const char* time;
  const char* date;
  const char* town;  // not in the gazetteer: latitude and longitude are typed
  const char* lat;
  const char* lon;
};
const Typed kAnna{"Anna North", "14:30", "15/06/1985", "London", "51N30", "000W10"};
const Typed kNewYear{"Jan Born", "12:00", "01/01/1960", "London", "51N30", "000W10"};
const Typed kBen{"Ben South", "03:45", "02/11/1972", "Sydney", "33S52", "151E13"};

std::string EntryKeys(const Typed& c) {
  return std::string("{Alt-D}{Enter}") + c.name + "{Enter}" + c.time + "{Enter}" + c.date +
         "{Enter}" + c.town + "{Enter}" + c.lat + "{Enter}" + c.lon + "{Enter}n{Enter}y";
}

// The program on its main screen with a chart typed in; keys seen and beeps are counted
// from here on.
struct Desk {
  explicit Desk(const Typed& c) {
    rig.dir.WriteFile("towns2.nec", "ROME            41N54 12E29\r\n");
    StartUp(rig.program, {});
    DrawFreshMainScreen(rig.program);
    Run(EntryKeys(c));
    EXPECT_TRUE(rig.program.chart.computed);
    Reset();
  }
  void Reset() {
    rig.keyboard.seen.clear();
    rig.sound.played.clear();
  }
  void Run(const std::string& script) { rig.RunMainLoop(script); }
  // The screen when the key after `script` (counted from the last Reset) was read.
  std::string After(const std::string& script) const {
    return rig.SeenAt(ParseKeyScript(script).size());
  }
  static std::string Row(const std::string& dump, int r) { return Rig::RowOf(dump, r); }
  static std::string At(const std::string& dump, int r, int col, size_t n) {
    return Row(dump, r).substr(col - 1, n);
  }
  CurrentChart& chart() { return rig.program.chart; }
  Rig rig;
};

// The position text of a longitude as the report writes it, with the test's sign names.
std::string Position(const Desk& d, double x) {
  return PositionText(d.rig.program.names, x);
}

void ExpectSameTables(const Chart& a, const Chart& b) {
  for (int k = kSun; k <= kMC; ++k) {
    EXPECT_EQ(a.tables.Positions[k], b.tables.Positions[k]) << k;
    EXPECT_EQ(a.tables.SecondPositions[k], b.tables.SecondPositions[k]) << k;
    EXPECT_EQ(a.tables.SiderealPositions[k], b.tables.SiderealPositions[k]) << k;
    EXPECT_EQ(a.tables.HarmonicPositions[k], b.tables.HarmonicPositions[k]) << k;
  }
  EXPECT_EQ(a.times.JD, b.times.JD);
  EXPECT_EQ(a.record.nameNotes, b.record.nameNotes);
  EXPECT_EQ(a.record.timeText, b.record.timeText);
  EXPECT_EQ(a.record.dateText, b.record.dateText);
  EXPECT_EQ(a.record.ut, b.record.ut);
}

TEST(SolarReturnCommand, ATypedYearGivesTheReturnChartAndItsReport) {
  Desk d(kAnna);
  const CurrentChart radix = d.chart();
  const std::string toYear = kSolar;
  const std::string wrong = toYear + "ab{Enter}-{Enter}";
  d.Run(wrong + "1991{Enter}Rome{Enter}");
  const std::string asked = d.After(toYear);
  EXPECT_EQ(Desk::At(asked, 7, 27, 30), "Calculate a Solar Return (SSR)");
  EXPECT_EQ(Desk::At(asked, 9, 22, 13), "Year to start");
  EXPECT_EQ(Desk::At(asked, 20, 20, 44), "\xC8" + std::string(42, '\xCD') + "\xBC");
  EXPECT_EQ(d.rig.sound.WarningBeeps(), 2);  // letters, a lone minus
  EXPECT_EQ(Desk::At(d.After(wrong + "1991{Enter}"), 11, 22, 14), "Town of Birth:");

  CurrentChart& c = d.chart();
  EXPECT_EQ(c.derivedLabel, "SSR  1991");
  EXPECT_EQ(c.record.nameNotes, "Anna North SSR");
  EXPECT_EQ(c.record.townText, PadCut("ROME", 15));
  EXPECT_EQ(c.record.latText, "41N54");
  EXPECT_EQ(c.record.timeText, "14:30");  // the texts stay the radix's
  EXPECT_EQ(c.record.dateText, "15/06/1985");
  EXPECT_EQ(c.record.yearCopy, 1991);
  // 15 June 1991 at 0h UT is JD 2448422.5; the chart is cast h hours later. Six tropical
  // years (6 x 365.2422 days) outlast the 2191 calendar days by 0.453 days, 10.9 hours;
  // the vernal point falls back 6 x 50.26" (0.084 degrees), which the Sun makes up at
  // 0.953 degrees a day in 2.1 hours: h is about 14.5 + 10.9 + 2.1, on the day after.
  EXPECT_EQ(c.times.JD, 2448422.5 + c.record.ut / 24);
  EXPECT_NEAR(c.record.ut, 14.5 + 10.9 + 2.1, 0.5);
  EXPECT_NEAR(HalfTurn(c.tables.SiderealPositions[kSun] - radix.tables.SiderealPositions[kSun]), 0,
              0.01);
  EXPECT_EQ(c.derivedKind, DerivedKind::kRadix);
  EXPECT_EQ(d.rig.windows.OpenCount(), 1);  // the return's window closed, the menu open

  // A second return is refused with one beep, and nothing opens.
  d.Reset();
  d.Run(std::string("{Enter}") + kTropical + "{Esc}");
  EXPECT_EQ(d.rig.sound.WarningBeeps(), 1);
  EXPECT_EQ(d.chart().record.nameNotes, "Anna North SSR");
  const std::string report = d.After(std::string("{Enter}") + kTropical);
  EXPECT_EQ(Desk::At(report, 6, 35, 24), "Name:  Anna North SSR   ");
  EXPECT_EQ(Desk::At(report, 7, 35, 15), "Time:  14:30 UT");
  EXPECT_EQ(Desk::At(report, 8, 35, 17), "Date:  15/06/1985");
  EXPECT_EQ(Desk::At(report, 11, 35, 13), "Town:  ROME  ");
  EXPECT_EQ(Desk::At(report, 15, 35, 20),
            "JD:    " + FixedForm(2448422.5 + c.record.ut / 24, "#######.#####"));
}

TEST(SolarReturnCommand, ABlankYearLeavesTheChartButRefusesTheNextReturn) {
  for (const char* cancel : {"{Enter}", "    {Enter}"}) {
    SCOPED_TRACE(cancel);
    Desk d(kAnna);
    const CurrentChart radix = d.chart();
    d.Run(std::string(kSolar) + cancel);
    ExpectSameTables(d.chart(), radix);
    EXPECT_EQ(d.chart().derivedLabel, "SSR");
    EXPECT_EQ(d.rig.sound.WarningBeeps(), 0);
    EXPECT_EQ(d.rig.windows.OpenCount(), 1);  // its window closed, the Predict menu open
    const std::string menuBar = Desk::Row(d.rig.screen.Dump(), 1);
    d.Run(kSolar);
    EXPECT_EQ(d.rig.sound.WarningBeeps(), 1);
    EXPECT_EQ(d.rig.windows.OpenCount(), 1);  // only the Predict menu
    EXPECT_EQ(Desk::Row(d.rig.screen.Dump(), 1), menuBar);
    ExpectSameTables(d.chart(), radix);
  }
}

// Esc at any question of the derived charts' dialogs gives the command up: the chart is the
// one before the command (its label too, so that Solar can be chosen again) and the screen
// is the menu the command was chosen from. The town Paris is not in the gazetteer, so its
// latitude and longitude are asked.
TEST(DerivedDialogs, EscAtAnyQuestionGivesTheCommandUp) {
  struct Case {
    const char* item;  // the keys to the menu item
    const char* keys;  // after its Enter, up to and with the Esc
    int beeps;
  } cases[] = {
      {kSolar, "{Esc}", 0},
      {kSolar, "1991{Enter}{Esc}", 0},                             // the town
      {kSolar, "1991{Enter}Par{Esc}", 0},                          // a town half typed
      {kSolar, "1991{Enter}Paris{Enter}{Esc}", 0},                 // the latitude
      {kSolar, "1991{Enter}Paris{Enter}4x{Enter}{Esc}", 1},        // a refused latitude
      {kSolar, "1991{Enter}Paris{Enter}48N52{Enter}{Esc}", 0},     // the longitude
      {kSolar, "1991{Enter}Paris{Enter}48N52{Enter}2X{Esc}", 0},   // a longitude half typed
      {kProgressions, "{Esc}", 0},
      {kProgressions, "5{Esc}", 0},
      {kTransits, "{Esc}", 0},
      {kTransits, "13:00{Enter}{Esc}", 0},                   // the date
      {kTransits, "13:00{Enter}31/11/1990{Enter}{Esc}", 1},  // the date asked again
      {kTransits, "24:00{Enter}{Esc}", 1},                   // the time asked again
  };
  for (const Case& c : cases) {
    const std::string toItem = std::string(c.item).substr(0, std::string(c.item).size() - 7);
    SCOPED_TRACE(toItem + " {Enter} " + c.keys);
    Desk d(kAnna);
    const CurrentChart before = d.chart();
    const std::string keys = toItem + "{Enter}" + c.keys;
    d.Run(keys + "{Down}{Up}");
    ExpectSameTables(d.chart(), before);
    EXPECT_EQ(d.chart().derivedLabel, "");
    EXPECT_EQ(d.chart().derivedKind, DerivedKind::kRadix);
    EXPECT_EQ(d.chart().state.kind, ChartKind::kBirth);
    EXPECT_EQ(d.chart().record.townText, before.record.townText);
    EXPECT_EQ(d.chart().record.latText, before.record.latText);
    EXPECT_EQ(d.chart().record.lonText, before.record.lonText);
    EXPECT_EQ(d.rig.sound.WarningBeeps(), c.beeps);
    EXPECT_EQ(Desk::Row(d.After(keys), 25), Desk::Row(d.After(toItem), 25));
    EXPECT_EQ(d.After(keys), d.After(toItem));  // the Predict menu as it was chosen from
    EXPECT_EQ(d.rig.windows.OpenCount(), 1);
  }
  // Solar can be chosen again after its Esc.
  Desk d(kAnna);
  d.Run(std::string(kSolar) + "1991{Enter}{Esc}" + kSolar + "1991{Enter}Rome{Enter}");
  EXPECT_EQ(d.chart().derivedLabel, "SSR  1991");
  EXPECT_EQ(d.rig.sound.WarningBeeps(), 0);
}

// A birth at noon on 1 January 1960, progressed to the age of 30: the chart of 31 January
// 1960 at noon, which is also typed in directly to compare.
TEST(ProgressionCommand, AgeThirtyGivesTheChartOfDayThirtyAndTheNote) {
  Desk direct({"Direct", "12:00", "31/01/1960", "London", "51N30", "000W10"});
  Desk d(kNewYear);
  const CurrentChart radix = d.chart();
  const std::string wrong = std::string(kProgressions) + "x{Enter}-{Enter}";
  d.Run(wrong + "30{Enter}" + kTropical);
  const std::string asked = d.After(kProgressions);
  EXPECT_EQ(Desk::At(asked, 7, 26, 27), "Day for a year progressions");
  EXPECT_EQ(Desk::At(asked, 8, 22, 5), "Age: ");
  EXPECT_EQ(Desk::At(asked, 9, 20, 40), "\xC8" + std::string(38, '\xCD') + "\xBC");
  EXPECT_EQ(d.rig.sound.WarningBeeps(), 2);

  const CurrentChart& c = d.chart();
  EXPECT_EQ(c.derivedKind, DerivedKind::kProgressions);
  EXPECT_EQ(c.derivedLabel, "Prog: 30");  // the report's column title replaced " Prog  30"
  EXPECT_EQ(c.record.nameNotes, "Jan Born PR");
  for (int k = kSun; k <= kPluto; ++k) {
    EXPECT_EQ(c.tables.Positions[k], radix.tables.Positions[k]) << k;
    EXPECT_EQ(c.tables.SecondPositions[k], direct.chart().tables.Positions[k]) << k;
  }
  // The angles are those of the progressed moment; the sidereal tables stay the radix's.
  EXPECT_EQ(c.tables.Positions[kAscendant], direct.chart().tables.Positions[kAscendant]);
  EXPECT_EQ(c.tables.Positions[kMC], direct.chart().tables.Positions[kMC]);
  for (int k = kSun; k <= kMC; ++k)
    EXPECT_EQ(c.tables.SiderealPositions[k], radix.tables.SiderealPositions[k]) << k;
  EXPECT_EQ(c.times.JD, 2436934.5 + 30 + 0.5);

  const std::string report = d.After(wrong + "30{Enter}" + kTropical);
  EXPECT_EQ(Desk::At(report, 4, 23, 12), "Prog: 30    ");
  EXPECT_EQ(Desk::At(report, 8, 4, 27), "Sun    " + Position(d, radix.tables.Positions[kSun]) +
                                            "  " + Position(d, c.tables.SecondPositions[kSun]));
  EXPECT_EQ(Desk::At(report, 17, 32, 17), "   TZ:   Prog: 30");
  EXPECT_EQ(Desk::At(report, 18, 2, 34), "\xBA  Prog  31  1  1960= 1  1  1990  ");
}

TEST(ProgressionCommand, ASecondProgressionIsCastForTheBirthTimeAgain) {
  Desk d(kNewYear);
  d.Run(std::string(kProgressions) + "30{Enter}");
  const CurrentChart first = d.chart();
  d.Run(std::string(kProgressions) + "30{Enter}");
  for (int k = kSun; k <= kPluto; ++k)
    EXPECT_EQ(d.chart().tables.SecondPositions[k], first.tables.SecondPositions[k]) << k;
  EXPECT_EQ(d.chart().record.ut, 12);
  EXPECT_EQ(d.chart().record.nameNotes, "Jan Born PR PR");
}

TEST(ProgressionCommand, ABlankAgeLeavesTheChart) {
  for (const char* cancel : {"{Esc}", "{Enter}", "5{Esc}"}) {
    SCOPED_TRACE(cancel);
    Desk d(kNewYear);
    const CurrentChart radix = d.chart();
    d.Run(std::string(kProgressions) + cancel);
    ExpectSameTables(d.chart(), radix);
    EXPECT_EQ(d.chart().derivedKind, DerivedKind::kRadix);
    EXPECT_EQ(d.chart().derivedLabel, "");
    EXPECT_EQ(d.rig.windows.OpenCount(), 1);  // the Predict menu
    EXPECT_EQ(d.rig.sound.WarningBeeps(), 0);
  }
}

TEST(TransitCommand, TheRadixOwnMomentGivesTheRadixBesideItself) {
  Desk d(kAnna);
  const CurrentChart radix = d.chart();
  const std::string keys = std::string(kTransits) + "14:30{Enter}15/06/1985{Enter}";
  d.Run(keys + kTropical);
  const CurrentChart& c = d.chart();
  for (int k = kSun; k <= kPluto; ++k) {
    EXPECT_EQ(c.tables.Positions[k], radix.tables.Positions[k]) << k;
    EXPECT_EQ(c.tables.SecondPositions[k], c.tables.Positions[k]) << k;
  }
  EXPECT_EQ(c.derivedKind, DerivedKind::kTransits);
  const std::string report = d.After(keys + kTropical);
  EXPECT_EQ(Desk::At(report, 4, 23, 8), "Transits");
  for (int row = 8; row <= 17; ++row) {  // Sun to Pluto: the same text in both columns
    const std::string line = Desk::At(report, row, 11, 20);
    EXPECT_EQ(line.substr(0, 9), line.substr(11, 9)) << row;
  }
  EXPECT_EQ(Desk::At(report, 18, 2, 30), "\xBA" + std::string(29, ' '));  // no note
  EXPECT_EQ(d.rig.sound.WarningBeeps(), 0);
}

// Synastry: the second person's birth moment as the transit moment, at the radix's place,
// gives that person's own chart cast at the radix's place.
TEST(TransitCommand, SynastryShowsTheOtherPersonsChartAtTheRadixPlace) {
  Desk other({"Ben at London", kBen.time, kBen.date, "London", "51N30", "000W10"});
  Desk d(kAnna);
  const CurrentChart radix = d.chart();
  const std::string keys = std::string(kTransits) + "24:00{Enter}" + kBen.time + "{Enter}" +
                           "31/11/1972{Enter}" + kBen.date + "{Enter}";
  d.Run(keys + kTropical);
  EXPECT_EQ(d.rig.sound.WarningBeeps(), 2);  // 24:00, then 31 November
  const CurrentChart& c = d.chart();
  for (int k = kSun; k <= kPluto; ++k) {
    EXPECT_EQ(c.tables.Positions[k], radix.tables.Positions[k]) << k;
    EXPECT_EQ(c.tables.SecondPositions[k], other.chart().tables.Positions[k]) << k;
  }
  // The angles, place, sidereal table and the record's moment stay the radix's; Ben's
  // moment is kept beside it, and the report's time and date lines show it.
  EXPECT_EQ(c.tables.Positions[kAscendant], radix.tables.Positions[kAscendant]);
  EXPECT_EQ(c.tables.SiderealPositions[kSun], radix.tables.SiderealPositions[kSun]);
  EXPECT_EQ(c.record.townText, radix.record.townText);
  EXPECT_EQ(c.record.timeText, "14:30");
  EXPECT_EQ(c.record.dateText, "15/06/1985");
  EXPECT_EQ(c.times.JD, radix.times.JD);
  const std::string report = d.After(keys + kTropical);
  EXPECT_EQ(Desk::At(report, 7, 35, 15), "Time:  03:45 UT");
  EXPECT_EQ(Desk::At(report, 8, 35, 17), "Date:  02/11/1972");
  EXPECT_EQ(Desk::At(report, 15, 35, 20),
            "JD:    " + FixedForm(other.chart().times.JD, "#######.#####"));
  const char* const rows[] = {"Sun   ", "Moon  ", "Mercur", "Venus ", "Mars  ",
                              "Jupitr", "Saturn", "Uranus", "Neptun", "Pluto "};
  for (int k = kSun; k <= kPluto; ++k)
    EXPECT_EQ(Desk::At(report, 7 + k, 4, 27), std::string(rows[k - 1]) + " " +
                                                  Position(d, radix.tables.Positions[k]) + "  " +
                                                  Position(d, other.chart().tables.Positions[k]))
        << k;
}

TEST(TransitCommand, ABlankTransitTimeLeavesTheChart) {
  for (const char* cancel : {"{Esc}", "{Enter}", "12{Esc}"}) {
    SCOPED_TRACE(cancel);
    Desk d(kAnna);
    const CurrentChart radix = d.chart();
    d.Run(std::string(kTransits) + cancel);
    ExpectSameTables(d.chart(), radix);
    EXPECT_EQ(d.chart().derivedKind, DerivedKind::kRadix);
    EXPECT_EQ(d.chart().derivedLabel, "");
    EXPECT_EQ(d.chart().state.kind, ChartKind::kBirth);
    EXPECT_EQ(d.rig.windows.OpenCount(), 1);  // the Predict menu
    EXPECT_EQ(d.rig.sound.WarningBeeps(), 0);
  }
}

// After Transits the chart is still the radix, with the transit moment beside it: what
// follows starts from the radix moment as it does without Transits. Each follow-up runs on
// a radix alone and on the same radix after Transits (12:00 UT on 1 September 1990); the
// two must agree in every value the follow-up computes or stores.
TEST(TransitCommand, WhatFollowsTransitsStartsFromTheRadixMoment) {
  const Typed radixData{"Radix", "12:00", "01/03/1990", "London", "51N30", "000W10"};
  const std::string transits = std::string(kTransits) + "12:00{Enter}01/09/1990{Enter}";
  struct Case {
    const char* name;
    std::string keys;
  } cases[] = {
      {"Solar 1991", std::string(kSolar) + "1991{Enter}Rome{Enter}" + kTropical + "{Esc}"},
      {"Progressions 30", std::string(kProgressions) + "30{Enter}" + kTropical + "{Esc}"},
      {"Put", "{Alt-F}{Down}{Enter}A{Enter}"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Desk alone(radixData);
    alone.Run(c.keys);
    Desk after(radixData);
    after.Run(transits + c.keys);
    const CurrentChart& a = alone.chart();
    const CurrentChart& b = after.chart();
    for (int k = kSun; k <= kMC; ++k) {
      EXPECT_EQ(b.tables.Positions[k], a.tables.Positions[k]) << k;
      EXPECT_EQ(b.tables.SiderealPositions[k], a.tables.SiderealPositions[k]) << k;
    }
    EXPECT_EQ(b.times.JD, a.times.JD);
    EXPECT_EQ(b.times.SVP, a.times.SVP);
    EXPECT_EQ(b.record.timeText, "12:00");
    EXPECT_EQ(b.record.dateText, "01/03/1990");
    EXPECT_EQ(b.record.ut, a.record.ut);
    EXPECT_EQ(b.record.nameNotes, a.record.nameNotes);
    const bool saved = std::string(c.name) == "Put";  // the transits stay beside the radix
    EXPECT_EQ(b.derivedKind, saved ? DerivedKind::kTransits : a.derivedKind);
    if (a.derivedKind == DerivedKind::kProgressions) {
      for (int k = kSun; k <= kPluto; ++k)
        EXPECT_EQ(b.tables.SecondPositions[k], a.tables.SecondPositions[k]) << k;
      // Born at noon: the life date is the birth date itself; 30 days after 1 March 1990 is
      // 31 March.
      EXPECT_EQ(after.rig.program.reports.progressionNote, " Prog  31  3  1990= 1  3  2020");
    }
    EXPECT_EQ(after.rig.dir.ReadFile("A.DAT"), alone.rig.dir.ReadFile("A.DAT"));
    EXPECT_EQ(alone.rig.dir.Has("A.DAT"), saved);
  }
}

// Progressions leave the progressed angles in Positions 11 and 12; Transits after them
// show the radix's angles in the "Radix" column, as after a plain radix.
TEST(TransitCommand, AfterProgressionsTheRadixColumnHasTheRadixAngles) {
  Desk d(kNewYear);
  const CurrentChart radix = d.chart();
  const std::string keys = std::string(kProgressions) + "30{Enter}" + kTransits +
                           "12:00{Enter}01/09/1990{Enter}" + kTropical;
  d.Run(keys + "{Esc}");
  EXPECT_EQ(d.chart().tables.Positions[kAscendant], radix.tables.Positions[kAscendant]);
  EXPECT_EQ(d.chart().tables.Positions[kMC], radix.tables.Positions[kMC]);
  const std::string report = d.After(keys);
  EXPECT_EQ(Desk::At(report, 4, 23, 8), "Transits");
  EXPECT_EQ(Desk::At(report, 6, 4, 16), "Asc    " + Position(d, radix.tables.Positions[kAscendant]));
  EXPECT_EQ(Desk::At(report, 7, 4, 16), "MC     " + Position(d, radix.tables.Positions[kMC]));
}

TEST(DerivedData, ALoadAndAFreshEntryClearTheSecondChart) {
  // Saved as A.DAT, progressed, then loaded again with F2 (the only chart file).
  Desk d(kNewYear);
  const std::string load =
      "{Alt-F}{Down}{Enter}A{Enter}" + std::string(kProgressions) + "30{Enter}{F2}" + kTropical;
  d.Run(load + "{Esc}");
  ASSERT_TRUE(d.rig.dir.Has("A.DAT"));
  EXPECT_EQ(d.chart().derivedKind, DerivedKind::kRadix);
  EXPECT_EQ(d.chart().record.nameNotes, "Jan Born");
  for (int k = kSun; k <= kMC; ++k) EXPECT_EQ(d.chart().tables.SecondPositions[k], 0) << k;
  std::string report = d.After(load);
  EXPECT_EQ(Desk::At(report, 4, 23, 12), std::string(12, ' '));
  EXPECT_EQ(Desk::At(report, 8, 4, 27),
            "Sun    " + Position(d, d.chart().tables.Positions[kSun]) + std::string(11, ' '));
  EXPECT_EQ(Desk::At(report, 18, 2, 30), "\xBA" + std::string(29, ' '));  // no note

  // Transits, then fresh data confirmed.
  const std::string fresh =
      std::string(kTransits) + "13:00{Enter}02/01/1960{Enter}" + EntryKeys(kAnna) + kTropical;
  d.Reset();
  d.Run(fresh);
  EXPECT_EQ(d.chart().derivedKind, DerivedKind::kRadix);
  EXPECT_EQ(d.chart().derivedLabel, "");
  report = d.After(fresh);
  EXPECT_EQ(Desk::At(report, 4, 23, 12), std::string(12, ' '));
  EXPECT_EQ(Desk::At(report, 6, 35, 17), "Name:  Anna North");
  EXPECT_EQ(Desk::At(report, 8, 21, 10), std::string(10, ' '));  // no second column
}

}  // namespace
}  // namespace zd
