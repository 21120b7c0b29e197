// The birth time's zone in the entry dialogs: the check line in UT mode, local birth times
// turned into UT (Data Entry, Batch Create, Transit Time), the earlier-or-later question,
// local mean time and the nearest town's zone. Expected UT moments are those of Python's
// zoneinfo for the same zone and clock time (written beside each case).
#include "entry/birthzone.h"

#include <gtest/gtest.h>

#include "core/text.h"
#include "files/chartfile.h"
#include "shell/dispatch.h"
#include "shell/mainscreen.h"
#include "shell/menus.h"
#include "tests/rig.h"

namespace zd {
namespace {

using test::Rig;

const std::string kAmsterdam = "AMSTERDAM       52N22 004E53";
const std::string kLondon = "LONDON          51N31 000W08";
const std::string kBrussels = "BRUSSELS        50N51 004E21";
const std::string kUtrecht = "UTRECH          52N05 005E07";  // appended: no zone of its own

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

bool ZoneDatabase() {
  return LocalToUniversal("Europe/London", CivilTime{2000, 1, 1, 0, 0, 0}).kind !=
         LocalTimeKind::kNoDatabase;
}
#define NEEDS_ZONE_DATABASE() \
  if (!ZoneDatabase()) GTEST_SKIP() << "the system's time-zone database cannot be read"

// The program at its main screen with the Data menu open, the gazetteer and its zones in the
// working directory, birth times in UT or local time.
struct Desk {
  explicit Desk(bool local, bool zones = true) {
    rig.dir.WriteFile("towns2.nec", Lines({kAmsterdam, kLondon, kBrussels, kUtrecht}));
    if (zones)
      rig.dir.WriteFile("towns2.zon", Lines({kAmsterdam + " Europe/Amsterdam",
                                             kLondon + " Europe/London",
                                             kBrussels + " Europe/Brussels"}));
    if (local) rig.dir.WriteFile("zodiora.conf", "birth-time = local\r\n");
    StartUp(rig.program, {});
    DrawFreshMainScreen(rig.program);
    OpenMenu(rig.program, 2);
  }
  void Run(int command, const std::string& keys) {
    first = rig.keyboard.seen.size();
    rig.keyboard.Add(keys);
    RunCommand(rig.program, command);
    EXPECT_EQ(rig.keyboard.Remaining(), 0u) << keys;
  }
  // The screen when the last key of the script was read.
  const std::string& Last() const { return rig.keyboard.seen.back(); }
  // Columns 22 to 61 of a row of a dump.
  static std::string Zone(const std::string& dump, int row) {
    return TrimRight(Rig::RowOf(dump, row).substr(21, 40));
  }
  Rig rig;
  size_t first = 0;
  BirthRecord& record() { return rig.program.chart.record; }
};

// A birth entry at a gazetteer town, answered Y at "Details correct".
std::string AtTown(const std::string& time, const std::string& date, const std::string& town) {
  return "Anna{Enter}" + time + "{Enter}" + date + "{Enter}" + town + "{Enter}y";
}

TEST(LocalBirthTime, TheChartIsCastForTheUtMoment) {
  NEEDS_ZONE_DATABASE();
  struct Case {
    const char *town, *date, *time;
    const char *utDate, *utTime;  // the record's texts afterwards
    const char *check, *note;     // rows 16 and 10
  } cases[] = {
      // zoneinfo: Europe/Amsterdam 1955-05-12 14:30 has offset +1:00 (13:30 UT).
      {"Amsterdam", "12/05/1955", "14:30", "12/05/1955", "13:30",
       "14:30 local = 13:30 UT Europe/Amsterdam", ""},
      // 2024-07-01 00:30 is +2:00: 2024-06-30 22:30 UT, the day before (the zone cut to fit).
      {"Amsterdam", "01/07/2024", "00:30", "30/06/2024", "22:30",
       "00:30 local = 30/06 22:30 UT Europe/Amst", ""},
      // Day 0 of March 1990 is 28 February: 00:30 there (+1:00) is 27/02/1990 23:30 UT.
      {"Amsterdam", "00/03/1990", "00:30", "27/02/1990", "23:30",
       "00:30 local = 27/02 23:30 UT Europe/Amst", ""},
      // 29/02/1991 is 1 March 1991: 10:00 (+1:00) is 09:00 UT on that day; the typed date
      // text stays, as the engine reads it so.
      {"Amsterdam", "29/02/1991", "10:00", "29/02/1991", "09:00",
       "10:00 local = 09:00 UT Europe/Amsterdam", ""},
      // Before London's first rule: local mean time -0:01:15, 12:00 is 12:01:15 UT, cast
      // for the whole minute.
      {"London", "01/06/1800", "12:00", "01/06/1800", "12:01",
       "12:00 local = 12:01 UT local mean time", "local mean time, UT-0:01:15"},
      // Amsterdam's local mean time is UT+0:19:32 (tzdata: "Z Europe/Amsterdam 0:19:32 -
      // LMT 1835"), also before the common era: 12:00 is 11:40:28 UT.
      {"Amsterdam", "01/01/-100", "12:00", "01/01/-100", "11:40",
       "12:00 local = 11:40 UT local mean time", "local mean time, UT+0:19:32"},
      // A town the user appended takes the zone of the nearest town that has one.
      {"Utrecht", "12/05/1955", "14:30", "12/05/1955", "13:30",
       "14:30 local = 13:30 UT Europe/Amsterdam", "zone of nearest town: Europe/Amsterdam"},
  };
  for (const Case& c : cases) {
    Desk d(true);
    d.Run(command::kDataEntry, AtTown(c.time, c.date, c.town));
    EXPECT_TRUE(d.rig.program.chart.computed) << c.town << " " << c.date;
    EXPECT_EQ(d.record().dateText, c.utDate) << c.date;
    EXPECT_EQ(d.record().timeText, c.utTime) << c.date;
    EXPECT_EQ(Desk::Zone(d.Last(), 16), c.check) << c.date;
    EXPECT_EQ(Desk::Zone(d.Last(), 10), c.note) << c.date;
  }
}

// A whole run of one key script in a desk of its own (each desk works in its own
// directory, made current when it is built): the chart and the screen at each key.
struct Outcome {
  CurrentChart chart;
  std::vector<std::string> seen;
};
Outcome RunDesk(bool local, bool zones, int command, const std::string& keys) {
  Desk d(local, zones);
  d.Run(command, keys);
  return Outcome{d.rig.program.chart, d.rig.keyboard.seen};
}

TEST(LocalBirthTime, TheSameChartAndChartFileAsTheUtTimeTyped) {
  NEEDS_ZONE_DATABASE();
  const Outcome local =
      RunDesk(true, true, command::kDataEntry, AtTown("14:30", "12/05/1955", "Amsterdam"));
  // In UT mode (no preference file: the default) the same moment typed as UT.
  const Outcome plain =
      RunDesk(false, true, command::kDataEntry, AtTown("13:30", "12/05/1955", "Amsterdam"));
  const Chart& a = local.chart;
  const Chart& b = plain.chart;
  EXPECT_EQ(a.record.ut, b.record.ut);
  EXPECT_EQ(a.times.JD, b.times.JD);
  EXPECT_EQ(a.times.GST, b.times.GST);
  for (int k = kSun; k <= kMC; ++k) {
    EXPECT_EQ(a.tables.Positions[k], b.tables.Positions[k]) << k;
    EXPECT_EQ(a.tables.SiderealPositions[k], b.tables.SiderealPositions[k]) << k;
  }
  // The chart file holds the UT moment: the two files are the same line.
  EXPECT_EQ(ChartFileLine(ChartFileDataOf(a)), ChartFileLine(ChartFileDataOf(b)));
}

TEST(LocalBirthTime, TypedCoordinatesTakeTheNearestTownsZone) {
  NEEDS_ZONE_DATABASE();
  Desk d(true);
  // 52N00 005E00 is nearer Amsterdam than Brussels; the sequence starts from 13:30 UT.
  d.Run(command::kDataEntry,
        "Anna{Enter}14:30{Enter}12/05/1955{Enter}Nowhere{Enter}52N00{Enter}005E00{Enter}n{Enter}y");
  EXPECT_TRUE(d.rig.program.chart.computed);
  EXPECT_EQ(d.record().timeText, "13:30");
  Desk ut(false);
  ut.Run(command::kDataEntry,
         "Anna{Enter}13:30{Enter}12/05/1955{Enter}Nowhere{Enter}52N00{Enter}005E00{Enter}n{Enter}y");
  for (int k = kSun; k <= kMC; ++k)
    EXPECT_EQ(d.rig.program.chart.tables.Positions[k], ut.rig.program.chart.tables.Positions[k]);
  const int add = test::SeenIndex(d.rig, "Add town to file");
  ASSERT_GE(add, 0);
  EXPECT_EQ(Desk::Zone(d.rig.SeenAt(static_cast<size_t>(add)), 10),
            "zone of nearest town: Europe/Amsterdam");
  EXPECT_EQ(Desk::Zone(d.rig.SeenAt(static_cast<size_t>(add)), 16),
            "14:30 local = 13:30 UT Europe/Amsterdam");
}

TEST(LocalBirthTime, SkippedAndRepeatedTimesAskEarlierOrLater) {
  NEEDS_ZONE_DATABASE();
  struct Case {
    const char *date, *answer;
    const char* utTime;  // "" the entry is given up
  } cases[] = {
      // zoneinfo: Europe/London 2023-03-26 01:30 did not exist; fold 1 reads it by the
      // offset after the change (+1:00, 00:30 UT), fold 0 by the one before (+0, 01:30 UT).
      {"26/03/2023", "e", "00:30"},
      {"26/03/2023", "L", "01:30"},
      {"26/03/2023", "{Esc}", ""},
      // 2023-10-29 01:30 happened twice: fold 0 +1:00 (00:30 UT), fold 1 +0 (01:30 UT).
      {"29/10/2023", "E", "00:30"},
      {"29/10/2023", "l", "01:30"},
      {"26/03/2023", "{Click:19,30}", "00:30"},  // a click on a reading
      {"26/03/2023", "{Click:20,30}", "01:30"},
      {"26/03/2023", "{Click:2,2}", ""},  // outside the box: Esc
  };
  for (const Case& c : cases) {
    Desk d(true);
    const std::string ask = "Anna{Enter}01:30{Enter}" + std::string(c.date) + "{Enter}London{Enter}";
    const bool given = *c.utTime != 0;
    d.Run(command::kDataEntry, ask + c.answer + (given ? "y" : ""));
    const std::string& asked = d.rig.SeenAt(d.first + ParseKeyScript(ask).size());
    EXPECT_EQ(Rig::RowOf(asked, 18).substr(23, 31), "Earlier or later reading (E/L)?") << c.date;
    const std::string day = std::string(c.date);
    EXPECT_EQ(TrimRight(Rig::RowOf(asked, 19).substr(23, 36)),
              "E  " + day + " 00:30 UT  UT+1 BST");
    EXPECT_EQ(TrimRight(Rig::RowOf(asked, 20).substr(23, 36)),
              "L  " + day + " 01:30 UT  UT+0 GMT");
    if (given) {
      EXPECT_TRUE(d.rig.program.chart.computed) << c.answer;
      EXPECT_EQ(d.record().timeText, c.utTime) << c.date << " " << c.answer;
    } else {
      // Given up: the chart as it was before the command (none), the windows closed.
      EXPECT_FALSE(d.rig.program.chart.computed) << c.answer;
      EXPECT_EQ(d.record().nameNotes, "No data");
      EXPECT_EQ(d.rig.windows.OpenCount(), 1) << c.answer;  // the Data menu
    }
  }
}

TEST(LocalBirthTime, AGivenUpEntryLeavesTheChartBefore) {
  NEEDS_ZONE_DATABASE();
  Desk d(true);
  d.Run(command::kDataEntry, AtTown("14:30", "12/05/1955", "Amsterdam"));
  const CurrentChart before = d.rig.program.chart;
  d.Run(command::kDataEntry, "Bert{Enter}01:30{Enter}26/03/2023{Enter}London{Enter}{Esc}");
  EXPECT_EQ(d.record().nameNotes, before.record.nameNotes);
  EXPECT_EQ(d.record().timeText, "13:30");
  EXPECT_EQ(d.rig.program.chart.times.JD, before.times.JD);
  EXPECT_TRUE(d.rig.program.chart.computed);
}

TEST(UtBirthTime, TheCheckLineOnly) {
  NEEDS_ZONE_DATABASE();
  struct Case {
    const char *town, *date, *time, *check, *note;
  } cases[] = {
      // zoneinfo: 13:30 UT on 1955-05-12 is 14:30 in Amsterdam (+1:00).
      {"Amsterdam", "12/05/1955", "13:30", "13:30 UT = 14:30 Europe/Amsterdam +1", ""},
      // 22:30 UT on 2024-06-30 is 00:30 on 1 July there (+2:00).
      {"Amsterdam", "30/06/2024", "22:30", "22:30 UT = 01/07 00:30 Europe/Amsterd +2", ""},
      // 12:00 UT in 1800 is 11:58:45 London mean time (-0:01:15).
      {"London", "01/06/1800", "12:00", "12:00 UT = 11:58 local mean time",
       "local mean time, UT-0:01:15"},
      {"Utrecht", "12/05/1955", "13:30", "13:30 UT = 14:30 Europe/Amsterdam +1",
       "zone of nearest town: Europe/Amsterdam"},
  };
  for (const Case& c : cases) {
    Desk d(false);
    d.Run(command::kDataEntry, AtTown(c.time, c.date, c.town));
    EXPECT_EQ(Desk::Zone(d.Last(), 16), c.check) << c.date;
    EXPECT_EQ(Desk::Zone(d.Last(), 10), c.note) << c.date;
    // The typed time is UT: the record keeps it.
    EXPECT_EQ(d.record().timeText, c.time);
    EXPECT_EQ(d.record().dateText, c.date);
  }
}

TEST(UtBirthTime, TheCheckLineLeavesEveryOtherCellAndTheChartAsTheyWere) {
  NEEDS_ZONE_DATABASE();
  for (const std::string town : {"Amsterdam", "Utrecht"}) {
    // At "Details correct (Y/N) ?" (the last key), with and without the zones.
    auto run = [&](bool zones) {
      Desk d(false, zones);
      d.Run(command::kDataEntry, AtTown("13:30", "12/05/1955", town));
      return std::make_pair(d.Last(), d.rig.program.chart);
    };
    const auto [a, chartA] = run(true);
    const auto [b, chartB] = run(false);
    ASSERT_EQ(Desk::Zone(a, 16), "13:30 UT = 14:30 Europe/Amsterdam +1");
    for (int row = 1; row <= 25; ++row) {
      const std::string ra = Rig::RowOf(a, row), rb = Rig::RowOf(b, row);
      ASSERT_EQ(ra.size(), rb.size());
      for (size_t col = 1; col <= ra.size(); ++col) {
        const bool zoneRows = (row == 10 || row == 16) && col >= 22 && col <= 61;
        if (!zoneRows) {
          EXPECT_EQ(ra[col - 1], rb[col - 1]) << town << " row " << row << " col " << col;
        }
      }
    }
    EXPECT_EQ(ChartFileLine(ChartFileDataOf(chartA)), ChartFileLine(ChartFileDataOf(chartB)));
    for (int k = kSun; k <= kMC; ++k) EXPECT_EQ(chartA.tables.Positions[k], chartB.tables.Positions[k]);
  }
  // The attributes: every cell as without the zones (the zone rows are written in the
  // window attribute of the blank window under them). Seen at "Details correct".
  auto attributes = [](bool zones) {
    Desk d(false, zones);
    d.rig.keyboard.Add("Anna{Enter}13:30{Enter}12/05/1955{Enter}Amsterdam{Enter}");
    try {
      RunCommand(d.rig.program, command::kDataEntry);
      ADD_FAILURE() << "the entry did not wait at Details correct";
    } catch (const ScriptEnded&) {
    }
    std::vector<int> out;
    for (int row = 1; row <= 25; ++row)
      for (int col = 1; col <= 80; ++col) out.push_back(d.rig.screen.At(row, col).attr);
    return out;
  };
  EXPECT_EQ(attributes(true), attributes(false));
}

TEST(LocalBirthTime, WithoutAZoneTheTimeIsUtAndTheLineSaysSo) {
  Desk d(true, false);
  d.Run(command::kDataEntry, AtTown("14:30", "12/05/1955", "Amsterdam"));
  EXPECT_EQ(d.record().timeText, "14:30");
  EXPECT_EQ(Desk::Zone(d.Last(), 16), "no zone known for this place: time is UT");
  // In UT mode nothing is shown.
  Desk ut(false, false);
  ut.Run(command::kDataEntry, AtTown("14:30", "12/05/1955", "Amsterdam"));
  EXPECT_EQ(Desk::Zone(ut.Last(), 16), "");
}

TEST(LocalBirthTime, BatchCreateStoresTheUtMoment) {
  NEEDS_ZONE_DATABASE();
  struct Case {
    bool local;
    const char* keys;
    const char* line;  // "" nothing written
  } cases[] = {
      // A local time turned into UT waits for "UT moment right (Y/N) ?".
      {true, "Anna{Enter}14:30{Enter}12/05/1955{Enter}Amsterdam{Enter}y",
       "Anna      12/05/195513:3052N22004E53"},
      {true, "Anna{Enter}14:30{Enter}12/05/1955{Enter}Amsterdam{Enter}{Enter}",
       "Anna      12/05/195513:3052N22004E53"},
      // The day before in UT; a typed place takes the nearest town's zone. The date as
      // typed has no separators forced; the converted one has them.
      {true, "Bert{Enter}00:30{Enter}01.07.2024{Enter}Nowhere{Enter}52N00{Enter}005E00{Enter}y",
       "Bert      30/06/202422:3052N00005E00"},
      // UT mode: the line as typed, nothing asked.
      {false, "Anna{Enter}14:30{Enter}12/05/1955{Enter}Amsterdam{Enter}",
       "Anna      12/05/195514:3052N22004E53"},
      // A skipped time: L reads it by the offset before the change (+0).
      {true, "Carl{Enter}01:30{Enter}26/03/2023{Enter}London{Enter}Ly",
       "Carl      26/03/202301:3051N31000W08"},
      // Esc at the question, or N at the UT moment, gives the entry up.
      {true, "Carl{Enter}01:30{Enter}26/03/2023{Enter}London{Enter}{Esc}", ""},
      {true, "Anna{Enter}14:30{Enter}12/05/1955{Enter}Amsterdam{Enter}n", ""},
  };
  for (const Case& c : cases) {
    Desk d(c.local);
    const bool written = *c.line != 0;
    d.Run(command::kBatchCreate, std::string("run{Enter}") + c.keys + (written ? "{Enter}" : ""));
    if (written) {
      EXPECT_EQ(d.rig.dir.ReadFile("run.BCH"), std::string(c.line) + "\r\n") << c.keys;
    } else {
      EXPECT_FALSE(d.rig.dir.Has("run.BCH")) << c.keys;
    }
  }
  // What the batch window shows while it asks.
  Desk d(true);
  d.Run(command::kBatchCreate, "run{Enter}Anna{Enter}00:30{Enter}01/07/2024{Enter}Utrecht{Enter}n");
  EXPECT_EQ(Desk::Zone(d.Last(), 10), "zone of nearest town: Europe/Amsterdam");
  EXPECT_EQ(Desk::Zone(d.Last(), 16), "00:30 local = 30/06 22:30 UT Europe/Amst");
  EXPECT_EQ(Rig::RowOf(d.Last(), 18).substr(23, 23), "UT moment right (Y/N) ?");
}

TEST(LocalBirthTime, TransitTimeInTheZoneOfTheTownNearestTheChart) {
  NEEDS_ZONE_DATABASE();
  struct Case {
    bool local;
    const char* keys;
    const char* utTime;  // "" the transit is given up
  } cases[] = {
      {true, "14:30{Enter}12/05/1955{Enter}y", "13:30"},
      {false, "14:30{Enter}12/05/1955{Enter}", "14:30"},
      // zoneinfo: Amsterdam 2023-03-26 02:30 did not exist: +2:00 gives 00:30 UT (fold
      // 1), +1:00 01:30 UT (fold 0).
      {true, "02:30{Enter}26/03/2023{Enter}ey", "00:30"},
      {true, "02:30{Enter}26/03/2023{Enter}ly", "01:30"},
      {true, "02:30{Enter}26/03/2023{Enter}{Esc}", ""},
      {true, "14:30{Enter}12/05/1955{Enter}n", ""},
  };
  for (const Case& c : cases) {
    Desk d(c.local);
    d.Run(command::kDataEntry, AtTown("12:00", "01/03/1990", "Amsterdam"));
    const CurrentChart radix = d.rig.program.chart;
    d.Run(command::kTransits, c.keys);
    if (*c.utTime) {
      // The record keeps the radix; the transit moment is kept beside it.
      EXPECT_EQ(d.rig.program.chart.transit.timeText, c.utTime) << c.keys;
      EXPECT_EQ(d.record().timeText, radix.record.timeText) << c.keys;
      EXPECT_EQ(d.rig.program.chart.derivedKind, DerivedKind::kTransits) << c.keys;
    } else {
      EXPECT_EQ(d.record().timeText, radix.record.timeText) << c.keys;
      EXPECT_EQ(d.rig.program.chart.derivedKind, DerivedKind::kRadix) << c.keys;
      for (int k = kSun; k <= kMC; ++k)
        EXPECT_EQ(d.rig.program.chart.tables.SecondPositions[k], radix.tables.SecondPositions[k]);
    }
  }
  // The transit window's zone rows: the note at row 10, the check line at row 11.
  Desk d(true);
  d.Run(command::kDataEntry, AtTown("12:00", "01/03/1990", "Amsterdam"));
  d.Run(command::kTransits, "14:30{Enter}12/05/1955{Enter}y");
  EXPECT_EQ(Desk::Zone(d.Last(), 10), "zone of nearest town: Europe/Amsterdam");
  EXPECT_EQ(Desk::Zone(d.Last(), 11), "14:30 local = 13:30 UT Europe/Amsterdam");
}

}  // namespace
}  // namespace zd
