// Scenario tests of the data entry dialogs, the gazetteer in use and the Transits command,
// driven by key scripts on the virtual screen.
#include "entry/entry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shell/dispatch.h"
#include "shell/mainscreen.h"
#include "shell/menus.h"
#include "tests/support/rig.h"

namespace zd {
namespace {

using test::Rig;

constexpr const char* kLondon = "LONDON          51N30 000W10";
constexpr const char* kRome = "ROME            41N54 12E29";
constexpr const char* kQuit = "{Home}{Up}{Enter}y";

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

// Number of keys in a script: the index of the key read after it.
size_t KeysIn(const std::string& script) {
  return ParseKeyScript(script).size();
}

// Characters `len` from column `col` of row `row` of a screen dump.
std::string At(const std::string& dump, int row, int col, size_t len) {
  return Rig::RowOf(dump, row).substr(col - 1, len);
}

// A program at its main screen with the Data menu open, ready to run commands directly.
struct Desk {
  explicit Desk(const std::string& towns = {}) {
    if (!towns.empty()) rig.dir.WriteFile("towns2.nec", towns);
    StartUp(rig.program, {});
    DrawFreshMainScreen(rig.program);
    OpenMenu(rig.program, 2);
  }
  // Runs a command on a key script; returns what the dispatch asks for afterwards. `first`
  // is the index in `seen` of the script's first key.
  After Run(int command, const std::string& keys) {
    first = rig.keyboard.seen.size();
    rig.keyboard.Add(keys);
    After after = RunCommand(rig.program, command);
    EXPECT_EQ(rig.keyboard.Remaining(), 0u) << keys;
    return after;
  }
  // The screen when the key after `prefix` (of the last script) was read.
  const std::string& SeenAfter(const std::string& prefix) const {
    return rig.SeenAt(first + KeysIn(prefix));
  }
  Rig rig;
  size_t first = 0;
  BirthRecord& record() { return rig.program.chart.record; }
  ChartState& state() { return rig.program.chart.state; }
  CurrentChart& chart() { return rig.program.chart; }
};

// A whole birth entry at a town the gazetteer does not hold.
std::string TypedPlace(const std::string& name, const std::string& addTown = "n") {
  return name + "{Enter}12:00{Enter}01/03/1990{Enter}Nowhere{Enter}51N30{Enter}000W10{Enter}" +
         addTown + "{Enter}y";
}

TEST(BirthEntry, AGazetteerTownShowsItsCoordinatesAndSkipsTheirQuestions) {
  Desk d(Lines({kLondon, kRome}));
  // The y after the town answers "Details correct": a latitude field would take it instead
  // and leave the script short.
  const std::string prefix = "Smith{Enter}12:00{Enter}01/03/1990{Enter}lonDONderry{Enter}";
  EXPECT_EQ(d.Run(35, prefix + "y"), After::kRestoreBar);
  const std::string& asked = d.SeenAfter(prefix);
  EXPECT_EQ(At(asked, 4, 32, 18), "Enter Birth   Data");
  EXPECT_EQ(At(asked, 5, 22, 11), "Name/Notes:");
  EXPECT_EQ(At(asked, 11, 22, 14), "Town of Birth:");
  EXPECT_EQ(At(asked, 11, 37, 15), "lonDONderry    ");  // the field shows what was typed
  // Under it, the gazetteer's name of the line taken: London, not Londonderry.
  EXPECT_EQ(At(asked, 12, 37, 16), "LONDON          ");
  EXPECT_EQ(At(asked, 15, 22, 30), std::string(15, ' ') + "51N30    000W10");
  EXPECT_EQ(At(asked, 17, 27, 23), std::string(23, ' '));  // no "Add town" question
  // "Details correct" four columns left of the Data menu's title (column 11).
  EXPECT_EQ(At(asked, 13, 9, 23), "Details correct (Y/N) ?");

  const BirthRecord& r = d.record();
  EXPECT_EQ(r.nameNotes, "Smith");
  EXPECT_EQ(r.townText, "LONDONDERRY    ");
  EXPECT_EQ(r.latText, "51N30");
  EXPECT_EQ(r.lonText, "000W10");
  EXPECT_EQ(d.state().townFound, TownFound::kFound);
  EXPECT_DOUBLE_EQ(r.latitude, 51.5);
  EXPECT_EQ(r.nsLetter, 'N');
  EXPECT_DOUBLE_EQ(r.longitude, 10.0 / 60);
  EXPECT_EQ(r.ewLetter, 'W');
  EXPECT_EQ(d.chart().computed, true);
  EXPECT_EQ(d.rig.windows.OpenCount(), 1);  // only the Data menu
  EXPECT_EQ(d.rig.sound.WarningBeeps(), 0);
}

TEST(BirthEntry, TheWholeTownNameIsTakenBeforeAnEarlierLineOfItsSixCharacters) {
  Desk d(Lines({"KONSTANTINOPEL  41N01 028E57", "KONSTANZ        47N40 009E11", kRome}));
  const std::string prefix = "Smith{Enter}12:00{Enter}01/03/1990{Enter}Konstanz{Enter}";
  d.Run(35, prefix + "y");
  const std::string& asked = d.SeenAfter(prefix);
  EXPECT_EQ(At(asked, 12, 37, 16), "KONSTANZ        ");
  EXPECT_EQ(At(asked, 15, 37, 15), "47N40    009E11");
  EXPECT_EQ(d.record().latText, "47N40");
  EXPECT_EQ(d.record().lonText, "009E11");
  // No line of the whole name "Konstant": the line the lookup before took shares its six
  // characters and is taken again, in place of the file's first match (KONSTANTINOPEL).
  d.Run(35, "Smith{Enter}12:00{Enter}01/03/1990{Enter}Konstant{Enter}y");
  EXPECT_EQ(d.record().latText, "47N40");
  // A line of the whole name is preferred to the remembered one.
  d.Run(35, "Smith{Enter}12:00{Enter}01/03/1990{Enter}Konstantinopel{Enter}y");
  EXPECT_EQ(d.record().latText, "41N01");
}

TEST(BirthEntry, ATownFoundUnderAnotherNameShowsThatName) {
  Desk d(Lines({"COLOGNO MONZESE 45N32 009E17"}));
  const std::string prefix = "Smith{Enter}12:00{Enter}01/03/1990{Enter}Cologne{Enter}";
  d.Run(35, prefix + "n{Esc}");
  const std::string& asked = d.SeenAfter(prefix);
  EXPECT_EQ(At(asked, 11, 37, 15), "Cologne        ");
  EXPECT_EQ(At(asked, 12, 37, 16), "COLOGNO MONZESE ");
  EXPECT_EQ(At(asked, 12, 63, 1), "\xBA");  // inside the window's frame
  // Typed in the town's own letters: München (ü is 0x81) finds MÜNCHEN (Ü is 0x9A).
  Desk munich(
      Lines({"M\x9A"
             "NCHEN         48N08 011E35"}));
  munich.Run(35, "Smith{Enter}12:00{Enter}01/03/1990{Enter}M\x81nchen{Enter}y");
  EXPECT_EQ(munich.state().townFound, TownFound::kFound);
  EXPECT_EQ(munich.record().townText,
            "M\x9A"
            "NCHEN        ");
  EXPECT_EQ(munich.record().latText, "48N08");
  // Not found: nothing is shown there.
  Desk none(Lines({kRome}));
  const std::string toLatitude = "Smith{Enter}12:00{Enter}01/03/1990{Enter}Cologne{Enter}";
  none.Run(35, toLatitude + "50N56{Enter}006E57{Enter}n{Enter}n{Esc}");
  EXPECT_EQ(At(none.SeenAfter(toLatitude), 12, 37, 16), std::string(16, ' '));
}

TEST(BirthEntry, AFiveCharacterLongitudeFromTheGazetteerHasTwoDigitDegrees) {
  Desk d(Lines({kLondon, kRome}));
  d.Run(35, "Rossi{Enter}12:00{Enter}01/03/1990{Enter}Rome{Enter}y");
  EXPECT_EQ(d.record().lonText, "12E29");
  EXPECT_DOUBLE_EQ(d.record().longitude, 12 + 29.0 / 60);
  EXPECT_EQ(d.record().ewLetter, 'E');
  EXPECT_DOUBLE_EQ(d.record().latitude, 41 + 54.0 / 60);
}

TEST(BirthEntry, AnUnknownTownIsAskedAppendedOnYAndFoundNextTime) {
  const std::string towns = Lines({kLondon, kRome});
  Desk d(towns);
  const std::string toLatitude = "Smith{Enter}12:00{Enter}01/03/1990{Enter}Newtown{Enter}";
  const std::string toLongitude = toLatitude + "51N30{Enter}";
  const std::string toAddTown = toLongitude + "000W10{Enter}";
  d.Run(35, toAddTown + "y{Enter}y");
  EXPECT_EQ(At(d.SeenAfter(toLatitude), 13, 22, 9), "Latitude:");
  EXPECT_EQ(At(d.SeenAfter(toLongitude), 15, 22, 9), "Longitude");
  EXPECT_EQ(At(d.SeenAfter(toAddTown), 17, 27, 23), "Add town to file (Y/N) ");
  EXPECT_EQ(At(d.SeenAfter(toAddTown + "y"), 17, 27, 24), "Add town to file (Y/N) y");
  EXPECT_EQ(d.rig.dir.ReadFile("towns2.nec"), towns + "NEWTOW          51N30 000W10\r\n");
  EXPECT_EQ(d.chart().computed, true);

  const std::string found = "Jones{Enter}13:00{Enter}02/03/1990{Enter}NEWTOWN{Enter}";
  d.Run(35, found + "y");
  EXPECT_EQ(d.state().townFound, TownFound::kFound);
  EXPECT_EQ(At(d.SeenAfter(found), 15, 37, 15), "51N30    000W10");
  EXPECT_EQ(d.rig.dir.ReadFile("towns2.nec"), towns + "NEWTOW          51N30 000W10\r\n");
  EXPECT_EQ(d.record().nameNotes, "Jones");
}

TEST(BirthEntry, OnlyTheAnswerYAppendsTheTown) {
  struct Case {
    std::string answer;
    bool appended;
  } cases[] = {{"y", true},   {"Y", true},        {"yes", false},     {"n", false},
               {" y", false}, {"x{Bksp}y", true}, {"ab{Esc}y", true}, {"", false}};
  for (const auto& c : cases) {
    Desk d;  // no gazetteer file: an empty one
    d.Run(35, TypedPlace("Smith", c.answer));
    EXPECT_EQ(d.chart().computed, true) << c.answer;
    EXPECT_EQ(d.rig.dir.Has("towns2.nec"), c.appended) << c.answer;
    if (c.appended) {
      EXPECT_EQ(d.rig.dir.ReadFile("towns2.nec"), "NOWHER          51N30 000W10\r\n");
    }
  }
}

TEST(BirthEntry, TheAddTownAnswerStaysInsideItsWindow) {
  // "Add town to file (Y/N) " at row 17, column 27 ends at column 49; the entry window
  // spans columns 20 to 63, its frame at 63: the answer has columns 50 to 62, 13 places.
  Desk d;
  const std::string toAnswer =
      "Smith{Enter}12:00{Enter}01/03/1990{Enter}Nowhere{Enter}51N30{Enter}000W10{Enter}";
  const std::string typed = std::string(30, 'x');
  d.Run(35, toAnswer + typed + "{Enter}y");
  const std::string& shown = d.SeenAfter(toAnswer + typed);
  EXPECT_EQ(At(shown, 17, 27, 37), "Add town to file (Y/N) " + std::string(13, 'x') + "\xBA");
  EXPECT_EQ(At(shown, 17, 64, 2), "  ");  // the shadow is not written over either
  EXPECT_EQ(d.rig.sound.PlainBeeps(), 30 - 13);
  EXPECT_FALSE(d.rig.dir.Has("towns2.nec"));
  // Backspace at the end gives the place back: the last x becomes a y, which appends.
  Desk again;
  again.Run(35, toAnswer + typed +
                    "{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}{Bksp}"
                    "{Bksp}{Bksp}{Bksp}{Bksp}y{Enter}y");
  EXPECT_TRUE(again.rig.dir.Has("towns2.nec"));
}

TEST(BirthEntry, AnAppendAfterALastLineWithoutItsEndStartsANewLine) {
  Desk d(kLondon);
  d.Run(35, TypedPlace("Smith", "y"));
  EXPECT_EQ(d.rig.dir.ReadFile("towns2.nec"),
            std::string(kLondon) + "\r\nNOWHER          51N30 000W10\r\n");
}

TEST(BirthEntry, RefusedValuesBeepAndAskTheSameFieldAgain) {
  struct Case {
    std::vector<std::string> times, dates, lats, lons;
    int beeps;
    std::string timeText, dateText;
    float hour, minute, day, month, year;
    double latitude;
    char ns;
    double longitude;
    char ew;
  } cases[] = {
      {{"24:00", "12.30"},
       {},
       {},
       {},
       1,
       "12:30",
       "01/03/1990",
       12,
       30,
       1,
       3,
       1990,
       51.5,
       'N',
       10.0 / 60,
       'W'},
      {{"23:59"},
       {},
       {},
       {},
       0,
       "23:59",
       "01/03/1990",
       23,
       59,
       1,
       3,
       1990,
       51.5,
       'N',
       10.0 / 60,
       'W'},
      // A blank time is refused; so is one whose hour or minute characters are not all
      // digits: four digits put the colon over the third one ("1230" becomes "12:0 ", its
      // minute "0 "), and letters read as 0. A point or blank in third place is a colon.
      {{"", "1230", "0645", "ab:cd", "6:45", "06.45"},
       {},
       {},
       {},
       5,
       "06:45",
       "01/03/1990",
       6,
       45,
       1,
       3,
       1990,
       51.5,
       'N',
       10.0 / 60,
       'W'},
      {{"12:60", "12 30"},
       {},
       {},
       {},
       1,
       "12:30",
       "01/03/1990",
       12,
       30,
       1,
       3,
       1990,
       51.5,
       'N',
       10.0 / 60,
       'W'},
      {{},
       {"31/04/1990", "30/02/1990", "29/02/1991"},
       {},
       {},
       2,
       "12:00",
       "29/02/1991",
       12,
       0,
       29,
       2,
       1991,
       51.5,
       'N',
       10.0 / 60,
       'W'},
      {{},
       {"00/01/1990"},
       {},
       {},
       0,
       "12:00",
       "00/01/1990",
       12,
       0,
       0,
       1,
       1990,
       51.5,
       'N',
       10.0 / 60,
       'W'},
      // 1/2/1990 becomes 1///1/90 and its month reads as 0.
      {{},
       {"1/2/1990", "13/13/1990", "01-02-1990"},
       {},
       {},
       2,
       "12:00",
       "01/02/1990",
       12,
       0,
       1,
       2,
       1990,
       51.5,
       'N',
       10.0 / 60,
       'W'},
      {{},
       {},
       {"90N00", "51N60", "51X30", "51n30"},
       {},
       3,
       "12:00",
       "01/03/1990",
       12,
       0,
       1,
       3,
       1990,
       51.5,
       'N',
       10.0 / 60,
       'W'},
      {{},
       {},
       {"", "33s55"},
       {},
       1,
       "12:00",
       "01/03/1990",
       12,
       0,
       1,
       3,
       1990,
       33 + 55.0 / 60,
       'S',
       10.0 / 60,
       'W'},
      // 00W10 fills five of the six characters: the letter read is 1.
      {{},
       {},
       {},
       {"00W10", "000W10"},
       1,
       "12:00",
       "01/03/1990",
       12,
       0,
       1,
       3,
       1990,
       51.5,
       'N',
       10.0 / 60,
       'W'},
      {{},
       {},
       {},
       {"122X25", "122e25"},
       1,
       "12:00",
       "01/03/1990",
       12,
       0,
       1,
       3,
       1990,
       51.5,
       'N',
       122 + 25.0 / 60,
       'E'},
  };
  auto typed = [](const std::vector<std::string>& values, const char* otherwise) {
    std::string keys;
    for (const auto& v : values) keys += v + "{Enter}";
    return values.empty() ? std::string(otherwise) + "{Enter}" : keys;
  };
  for (const auto& c : cases) {
    Desk d;
    std::string keys = "Test{Enter}" + typed(c.times, "12:00") + typed(c.dates, "01/03/1990") +
                       "Nowhere{Enter}" + typed(c.lats, "51N30") + typed(c.lons, "000W10") +
                       "n{Enter}y";
    d.Run(35, keys);
    const BirthRecord& r = d.record();
    EXPECT_EQ(d.rig.sound.WarningBeeps(), c.beeps) << keys;
    EXPECT_EQ(r.timeText, c.timeText) << keys;
    EXPECT_EQ(r.dateText, c.dateText) << keys;
    EXPECT_EQ(r.hour, c.hour) << keys;
    EXPECT_EQ(r.minute, c.minute) << keys;
    EXPECT_DOUBLE_EQ(r.ut, c.hour + c.minute / 60.0) << keys;
    EXPECT_EQ(r.day, c.day) << keys;
    EXPECT_EQ(r.monthCopy, c.month) << keys;
    EXPECT_EQ(r.yearCopy, c.year) << keys;
    EXPECT_DOUBLE_EQ(r.latitude, c.latitude) << keys;
    EXPECT_EQ(r.nsLetter, c.ns) << keys;
    EXPECT_DOUBLE_EQ(r.longitude, c.longitude) << keys;
    EXPECT_EQ(r.ewLetter, c.ew) << keys;
    EXPECT_EQ(d.chart().computed, true) << keys;
  }
}

TEST(BirthEntry, TheQuoteIsRefusedInTextsAndTheCommaInTheTown) {
  Desk d;
  d.Run(35,
        "Sm\"ith{Enter}12:00{Enter}01/03/1990{Enter}New,town{Enter}51N30{Enter}000W10{Enter}"
        "y{Enter}y");
  EXPECT_EQ(d.rig.sound.WarningBeeps(), 2);
  EXPECT_EQ(d.record().nameNotes, "Smith");
  EXPECT_EQ(d.record().townText, "NEWTOWN        ");
  EXPECT_EQ(d.rig.dir.ReadFile("towns2.nec"), "NEWTOW          51N30 000W10\r\n");
}

TEST(BirthEntry, DetailsAnsweredNStartAgainAtTheName) {
  Desk d;
  const std::string firstPass = TypedPlace("First");  // ends with the answer y
  const std::string answeredN = firstPass.substr(0, firstPass.size() - 1) + "n";
  d.Run(35, answeredN + TypedPlace("Second"));
  const std::string& again = d.SeenAfter(answeredN);
  EXPECT_EQ(At(again, 4, 32, 18), "Enter Birth   Data");
  EXPECT_EQ(At(again, 5, 22, 39), "Name/Notes:    " + std::string(24, ' '));
  EXPECT_EQ(At(again, 7, 22, 20), std::string(20, ' '));
  // The question is closed: the desktop, then the entry window's frame and inside.
  EXPECT_EQ(At(again, 13, 9, 23), std::string(11, ' ') + "\xBA" + std::string(11, ' '));
  EXPECT_EQ(d.record().nameNotes, "Second");
  EXPECT_EQ(d.chart().computed, true);
  EXPECT_EQ(d.rig.windows.OpenCount(), 1);
}

TEST(BirthEntry, AbandoningAtTheNameLeavesThePreviousChart) {
  for (const std::string abandon : {"{Esc}", "{Enter}", "Jones{Esc}", "   {Enter}"}) {
    Desk d(Lines({kLondon}));
    d.Run(35, "Smith{Enter}12:00{Enter}01/03/1990{Enter}London{Enter}y");
    const ChartTables before = d.rig.program.chart.tables;
    d.Run(35, abandon);
    EXPECT_EQ(d.record().nameNotes, "Smith") << abandon;
    EXPECT_EQ(d.record().timeText, "12:00") << abandon;
    EXPECT_EQ(d.chart().computed, true) << abandon;
    for (int k = 1; k <= kBodies; ++k)
      EXPECT_EQ(d.rig.program.chart.tables.Positions[k], before.Positions[k]) << abandon;
    EXPECT_EQ(d.rig.windows.OpenCount(), 1) << abandon;
    EXPECT_EQ(d.rig.sound.WarningBeeps(), 0) << abandon;
  }
  // With no chart entered yet the name goes back to saying so.
  Desk d;
  d.Run(35, "{Esc}");
  EXPECT_EQ(d.record().nameNotes, "No data");
  EXPECT_EQ(d.chart().computed, false);
}

TEST(BirthEntry, AbandoningAfterDetailsAnsweredNPutsTheWholeChartBack) {
  // Smith at London, computed; then a second entry at another date and place, answered N
  // at "Details correct", then Esc at the name: nothing of the second entry stays.
  Desk d(Lines({kLondon, kRome}));
  d.Run(35, "Smith{Enter}12:00{Enter}01/03/1990{Enter}London{Enter}y");
  const CurrentChart before = d.chart();
  d.Run(35, "Jones{Enter}06:45{Enter}15/08/1975{Enter}Rome{Enter}n{Esc}");
  const CurrentChart& after = d.chart();
  EXPECT_EQ(after.record.nameNotes, "Smith");
  EXPECT_EQ(after.record.timeText, "12:00");
  EXPECT_EQ(after.record.dateText, "01/03/1990");
  EXPECT_EQ(after.record.townText, before.record.townText);
  EXPECT_EQ(after.record.latText, "51N30");
  EXPECT_EQ(after.record.ut, 12.0);
  EXPECT_EQ(after.times.JD, before.times.JD);
  EXPECT_EQ(after.times.GST, before.times.GST);
  EXPECT_EQ(after.times.LST, before.times.LST);
  for (int k = 1; k <= kBodies; ++k) {
    EXPECT_EQ(after.tables.Positions[k], before.tables.Positions[k]) << k;
    EXPECT_EQ(after.tables.SiderealPositions[k], before.tables.SiderealPositions[k]) << k;
  }
  EXPECT_EQ(after.computed, true);
  // A later abandoned entry still goes back to Smith, not to the name typed and dropped.
  d.Run(35, "{Esc}");
  EXPECT_EQ(d.record().nameNotes, "Smith");
  EXPECT_EQ(d.record().timeText, "12:00");

  // The same before any chart: the chart stays "No data" and not computed.
  Desk fresh(Lines({kRome}));
  fresh.Run(35, "Jones{Enter}06:45{Enter}15/08/1975{Enter}Rome{Enter}n{Esc}");
  EXPECT_EQ(fresh.record().nameNotes, "No data");
  EXPECT_EQ(fresh.chart().computed, false);
  EXPECT_EQ(fresh.chart().times.JD, 0.0);
}

TEST(BirthEntry, GazetteerCoordinatesThatDoNotReadAreTypedInstead) {
  Desk d(Lines({"BADLAT          99N99 000W10", "BADLON          51N30 000X10"}));
  const std::string toLatitude = "A{Enter}12:00{Enter}01/03/1990{Enter}Badlat{Enter}";
  d.Run(35, toLatitude + "48N52{Enter}y");
  EXPECT_EQ(At(d.SeenAfter(toLatitude), 13, 22, 9), "Latitude:");
  EXPECT_EQ(d.rig.sound.WarningBeeps(), 1);
  EXPECT_EQ(d.record().latText, "48N52");
  EXPECT_DOUBLE_EQ(d.record().latitude, 48 + 52.0 / 60);
  EXPECT_EQ(d.chart().computed, true);

  const std::string toLongitude = "B{Enter}12:00{Enter}01/03/1990{Enter}Badlon{Enter}";
  d.Run(35, toLongitude + "002E20{Enter}y");
  EXPECT_EQ(At(d.SeenAfter(toLongitude), 15, 22, 9), "Longitude");
  EXPECT_EQ(d.rig.sound.WarningBeeps(), 2);
  EXPECT_EQ(d.record().ewLetter, 'E');
  EXPECT_DOUBLE_EQ(d.record().longitude, 2 + 20.0 / 60);
  // Found in the gazetteer: not offered for appending.
  EXPECT_EQ(d.rig.dir.ReadFile("towns2.nec"),
            Lines({"BADLAT          99N99 000W10", "BADLON          51N30 000X10"}));
}

TEST(BirthEntry, TheEmptyLinesBeforeTheDialogNeverScrollTheDesktop) {
  Desk d;
  const std::string before = d.rig.screen.Dump();
  d.rig.screen.Locate(24, 30);
  d.Run(35, "{Esc}");
  EXPECT_EQ(d.rig.screen.Dump(), before);
}

TEST(BirthEntry, AWholeChartByKeyboardEnablesTheChartCommands) {
  Rig rig;
  rig.dir.WriteFile("towns2.nec", Lines({kLondon}));
  const std::string entry =
      "{F10}{Alt-D}{Enter}Smith{Enter}12:00{Enter}01/03/1990{Enter}London{Enter}y";
  rig.keyboard.Add(entry + "{F10}{Alt-C}{Enter}{Space}{Esc}" + kQuit);  // Tropical, viewed
  ASSERT_EQ(RunProgram(rig.program, {}), 0);
  EXPECT_EQ(rig.sound.WarningBeeps(), 1);  // only the first F10, before the chart
  EXPECT_EQ(rig.program.chart.computed, true);
  EXPECT_EQ(Rig::RowOf(rig.SeenAt(KeysIn(entry)), 25).substr(55, 25),
            "\xBA Smith" + std::string(18, ' '));
}

TEST(BirthEntry, ModeLetterRMarksTheName) {
  Rig rig;
  rig.dir.WriteFile("towns2.nec", Lines({kLondon}));
  const std::string entry = "{Alt-D}{Enter}Smith{Enter}12:00{Enter}01/03/1990{Enter}London{Enter}y";
  rig.keyboard.Add(entry + kQuit);
  ASSERT_EQ(RunProgram(rig.program, {"r"}), 0);
  EXPECT_EQ(rig.program.chart.record.nameNotes, "Smith<R>");
  EXPECT_EQ(Rig::RowOf(rig.SeenAt(KeysIn(entry)), 25).substr(55, 10), "\xBA Smith<R>");
}

TEST(Transits, TheTransitMomentIsEnteredAtTheRadixPlace) {
  Desk d(Lines({kLondon}));
  d.Run(35, "Smith{Enter}12:00{Enter}01/03/1990{Enter}London{Enter}y");
  const Chart radix = d.rig.program.chart;
  OpenMenu(d.rig.program, 5);
  const std::string toDate = "13:00{Enter}";
  EXPECT_EQ(d.Run(185, toDate + "02/03/1990{Enter}"), After::kRestoreBar);
  const std::string& asked = d.SeenAfter("");
  EXPECT_EQ(At(asked, 4, 32, 18), "Enter Transit Data");
  EXPECT_EQ(At(asked, 7, 22, 13), "Transit Time:");
  EXPECT_EQ(At(d.SeenAfter(toDate), 9, 22, 15), "Date of Transit");
  EXPECT_EQ(At(d.SeenAfter(toDate), 12, 20, 44),
            "\xC8" + std::string(42, '\xCD') + "\xBC");  // a window of nine rows

  // The record and the chart kind stay the radix's; the transit moment is kept beside.
  const CurrentChart& c = d.rig.program.chart;
  EXPECT_EQ(c.state.kind, ChartKind::kBirth);
  EXPECT_EQ(d.rig.program.run.activity, Activity::kTransits);
  EXPECT_EQ(c.derivedKind, DerivedKind::kTransits);
  EXPECT_EQ(c.derivedLabel, "Transits");
  EXPECT_EQ(c.record.timeText, "12:00");
  EXPECT_EQ(c.record.dateText, "01/03/1990");
  EXPECT_EQ(c.record.ut, 12);
  EXPECT_EQ(c.times.JD, radix.times.JD);
  EXPECT_EQ(c.transit.timeText, "13:00");
  EXPECT_EQ(c.transit.dateText, "02/03/1990");
  EXPECT_EQ(c.transit.times.JD, 2447952.5 + 13.0 / 24);  // 2 March 1990, 13h UT
  EXPECT_EQ(c.record.nameNotes, "Smith");
  EXPECT_EQ(c.record.townText, radix.record.townText);
  EXPECT_EQ(c.record.latitude, radix.record.latitude);
  // The radix is back in Positions, the transit planets beside it.
  for (int k = kSun; k <= kPluto; ++k)
    EXPECT_EQ(c.tables.Positions[k], radix.tables.Positions[k]) << k;
  // No houses for a transit: the radix's angles stay.
  EXPECT_EQ(c.tables.Positions[kAscendant], radix.tables.Positions[kAscendant]);
  EXPECT_EQ(c.tables.Positions[kMC], radix.tables.Positions[kMC]);
  // 25 hours later the Sun has moved on by 25/24 of its March rate of about 0.998 degrees
  // a day: 1.04 degrees.
  EXPECT_NEAR(c.tables.SecondPositions[kSun] - radix.tables.Positions[kSun], 1.04, 0.02);
  EXPECT_EQ(d.rig.windows.OpenCount(), 1);
  EXPECT_EQ(d.rig.sound.WarningBeeps(), 0);
}

TEST(Transits, ATransitTimeWithoutDigitsIsAskedAgain) {
  Desk d(Lines({kLondon}));
  d.Run(35, "Smith{Enter}12:00{Enter}01/03/1990{Enter}London{Enter}y");
  OpenMenu(d.rig.program, 5);
  d.Run(185, "1300{Enter}ab:cd{Enter}13 00{Enter}02/03/1990{Enter}");
  EXPECT_EQ(d.rig.sound.WarningBeeps(), 2);
  EXPECT_EQ(d.chart().transit.timeText, "13:00");
  EXPECT_EQ(d.chart().transit.times.JD, 2447952.5 + 13.0 / 24);  // 2 March 1990, 13h UT
}

TEST(Transits, WithoutAChartOnlyTheBeep) {
  Desk d;
  const Activity activity = d.rig.program.run.activity;
  EXPECT_EQ(d.Run(185, ""), After::kRestoreBar);
  EXPECT_EQ(d.rig.sound.WarningBeeps(), 1);
  EXPECT_EQ(d.state().kind, ChartKind::kBirth);
  EXPECT_EQ(d.chart().derivedLabel, "");
  EXPECT_EQ(d.chart().derivedKind, DerivedKind::kRadix);
  EXPECT_EQ(d.rig.program.run.activity, activity);
  EXPECT_EQ(d.rig.windows.OpenCount(), 1);
}

TEST(BatchCheck, TextsAreCheckedWithoutQuestions) {
  struct Case {
    std::string time, date;
    bool accepted;
  } cases[] = {{"12:30", "29/02/1991", true},
               {"24:00", "01/01/1990", false},
               {"12:00", "31/04/1990", false},
               {"12.75", "01/01/1990", false}};
  for (const auto& c : cases) {
    Desk d;
    d.rig.program.run.activity = Activity::kBatch;
    d.record().timeText = c.time;
    d.record().dateText = c.date;
    EXPECT_EQ(CheckTypedMoment(d.rig.program), c.accepted) << c.time << " " << c.date;
    EXPECT_EQ(d.rig.keyboard.seen.size(), 0u);  // nothing asked
    EXPECT_EQ(d.rig.sound.WarningBeeps(), 0);
  }
}

TEST(BatchCheck, ABatchRecordWhosePlaceDoesNotReadIsGivenUp) {
  struct Case {
    std::string lat, lon;
    SequenceResult result;
  } cases[] = {{"51N30", "000W10", SequenceResult::kComputed},
               {"51N30", "51E30", SequenceResult::kComputed},
               {"95N30", "000W10", SequenceResult::kAbandoned},
               {"51N30", "000X10", SequenceResult::kAbandoned}};
  for (const auto& c : cases) {
    Desk d;
    Program& p = d.rig.program;
    p.run.activity = Activity::kBatch;
    p.chart.state.townFound = TownFound::kBatchRecord;
    BirthRecord& r = d.record();
    r.timeText = "12:00";
    r.dateText = "01/03/1990";
    r.latText = c.lat;
    r.lonText = c.lon;
    ASSERT_TRUE(CheckTypedMoment(p));
    EXPECT_EQ(ComputeChart(p), c.result) << c.lat << " " << c.lon;
    EXPECT_EQ(d.rig.keyboard.seen.size(), 0u);  // nothing asked
    EXPECT_EQ(d.rig.sound.WarningBeeps(), 0);
    EXPECT_EQ(d.chart().computed, false);  // a batch record does not confirm a chart
    EXPECT_EQ(d.rig.windows.OpenCount(), 1);
  }
}

}  // namespace
}  // namespace zd
