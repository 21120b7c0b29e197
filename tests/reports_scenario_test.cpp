// Scenario tests of the reports: two charts computed from the texts a user types, each
// report opened from its menu item and compared with its golden file; the printer path,
// the print/view question, the ASCII document and its failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "analysis/details.h"
#include "analysis/housetable.h"
#include "analysis/reportsink.h"
#include "core/text.h"
#include "files/chartfile.h"
#include "engine/calendar.h"
#include "engine/sequence.h"
#include "platform/errors.h"
#include "cli/chart_cli.h"
#include "shell/mainscreen.h"
#include "tests/support/rig.h"

namespace zd {
namespace {

using test::Rig;

// The name tables of these tests (six-character body names, two-letter signs).
std::string ReportNameTables() {
  std::string t =
      "\"Sun   \",\"Moon  \",\"Mercur\",\"Venus \",\"Mars  \",\"Jupitr\",\"Saturn\","
      "\"Uranus\",\"Neptun\",\"Pluto \",\"Ascend\",\"MC    \"\r\n"
      "Sunday,Monday,Tuesday,Wednesday,Thursday,Friday,Saturday\r\n"
      "Ar,Ta,Ge,Cn,Le,Vi,Li,Sc,Sg,Cp,Aq,Pi\r\n"
      "Ashwini,Bharani,Krittika,Rohini,Mrigashira,Ardra,Punarvasu,Pushya,Ashlesha,Magha\r\n"
      "Purva Phalguni,Uttara Phalguni,Hasta,Chitra,Swati,Vishakha,Anuradha,Jyeshtha,Mula\r\n"
      "Purva Ashadha,Uttara Ashadha,Shravana,Dhanishta,Shatabhisha,Purva Bhadrapada\r\n"
      "Uttara Bhadrapada,Revati\r\n";
  for (int i = 1; i <= 37; ++i) t += std::to_string(i) + (i % 10 == 0 || i == 37 ? "\r\n" : ",");
  return t;
}
const char* const kSigns[12] = {"Ar", "Ta", "Ge", "Cn", "Le", "Vi",
                                "Li", "Sc", "Sg", "Cp", "Aq", "Pi"};

// Major orb 7, minor 2, highlight 113, window 31, desktop 1 and 15, no default directory,
// screen mode 12, harmonic 9, report colour 15.
constexpr const char* kSettings = "7,2,113,31,1,15,\"\",12,9,15\r\n";

// A chart as typed at the entry dialog.
struct TypedChart {
  const char* file;  // golden file stem
  const char* name;
  const char* time;
  const char* date;
  const char* town;
  const char* lat;
  const char* lon;
};
const TypedChart kNorth{"north", "Anna North", "14:30", "15/06/1985", "London", "51N30", "000W10"};
const TypedChart kSouth{"south", "Ben South", "03:45", "02/11/1972", "Sydney", "33S52", "151E13"};

// The keys of Data Entry for the chart: the town is not in the gazetteer, so latitude and
// longitude are typed; the town is not added; the details are correct.
std::string EntryKeys(const TypedChart& c) {
  return std::string("{Alt-D}{Enter}") + c.name + "{Enter}" + c.time + "{Enter}" + c.date +
         "{Enter}" + c.town + "{Enter}" + c.lat + "{Enter}" + c.lon + "{Enter}n{Enter}y";
}

// A program on the main screen with the chart entered by keyboard; the screens seen from
// here on are counted from the first key given to Run.
struct Session {
  explicit Session(const TypedChart& c) {
    rig.dir.WriteFile("zd.ini", kSettings);
    rig.dir.WriteFile("zd2.arr", ReportNameTables());
    rig.dir.WriteFile("towns2.nec", "ROME            41N54 12E29\r\n");
    StartUp(rig.program, {});
    DrawFreshMainScreen(rig.program);
    Run(EntryKeys(c));
    EXPECT_EQ(rig.program.chart.computed, true);
    EXPECT_EQ(rig.sound.WarningBeeps(), 0);
    rig.keyboard.seen.clear();
  }
  // Runs the main loop until the script has no more keys.
  void Run(const std::string& script) { rig.RunMainLoop(script); }
  // Rows top..bottom (UTF-8) of the screen when the n-th key was read.
  std::string Rows(size_t n, int top, int bottom) const {
    std::string out;
    for (int r = top; r <= bottom; ++r) out += Cp437ToUtf8(Rig::RowOf(rig.SeenAt(n), r)) + "\n";
    return out;
  }
  std::string Row(size_t n, int r) const { return Rig::RowOf(rig.SeenAt(n), r); }
  Rig rig;
};

// The files a session starts with in its working directory.
bool IsSetupFile(const std::string& name) {
  const std::string ext = name.size() > 4 ? name.substr(name.size() - 4) : "";
  return name == "zd.ini" || name == "zd2.arr" || name == "towns2.nec" || ext == ".gly" ||
         ext == ".ega";
}

size_t KeyCount(const std::string& script) {
  return ParseKeyScript(script).size();
}

// The index of the last Enter key of a script: the key that chose the menu item.
size_t EnterIndex(const std::string& script) {
  std::vector<Key> keys = ParseKeyScript(script);
  for (size_t i = keys.size(); i-- > 0;)
    if (keys[i] == Key::Char(keys::kEnter)) return i;
  return 0;
}

std::string GoldenPath(const std::string& name) {
  return std::string(ZODIORA_SOURCE_DIR) + "/tests/golden/" + name;
}

// Compares with the golden file; a missing or different golden file fails the test and
// the actual output is written beside it as name.actual for a look.
void ExpectGolden(const std::string& name, const std::string& actual) {
  const std::string path = GoldenPath(name);
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::ofstream(path + ".actual", std::ios::binary) << actual;
    ADD_FAILURE() << "no golden file " << path << "; the output is in " << path << ".actual";
    return;
  }
  std::string golden((std::istreambuf_iterator<char>(in)), {});
  if (golden != actual) {
    std::ofstream(path + ".actual", std::ios::binary) << actual;
    EXPECT_EQ(golden, actual) << "golden file " << path << " differs; see " << path << ".actual";
  } else {
    std::filesystem::remove(path + ".actual");
  }
}

// A screen form: the keys that open it from the main screen (the report then waits for
// Esc), the rows its window and shadow cover.
struct ScreenForm {
  const char* suffix;
  const char* keys;
  int top, bottom;
};
const ScreenForm kForms[] = {
    {"tropical", "{Alt-C}{Enter}{Space}", 2, 23},
    {"sidereal", "{Alt-C}{Down}{Enter}{Space}", 2, 23},
    {"natal", "{Alt-C}{Down}{Down}{Enter}n", 2, 23},
    {"harmonic", "{Alt-C}{Down}{Down}{Down}{Enter}{Space}", 2, 23},
    {"houses", "{Alt-C}{Down}{Down}{Down}{Down}{Enter}{Space}", 3, 17},
};

TEST(ReportGolden, ScreenFormsOfBothCharts) {
  for (const TypedChart* chart : {&kNorth, &kSouth}) {
    for (const ScreenForm& form : kForms) {
      SCOPED_TRACE(std::string(chart->file) + " " + form.suffix);
      Session s(*chart);
      const std::string open = form.keys;
      s.Run(open + "{Esc}");
      const size_t shown = KeyCount(open);
      ASSERT_GT(s.rig.keyboard.seen.size(), shown + 1);
      ExpectGolden(std::string(chart->file) + "_" + form.suffix + ".txt",
                   s.Rows(shown, form.top, form.bottom));
      // Esc closed the report: the screen is as it was when the item was chosen.
      EXPECT_EQ(s.rig.SeenAt(shown + 1), s.rig.SeenAt(EnterIndex(open)));
      EXPECT_EQ(s.rig.windows.OpenCount(), 1);  // the Charts menu alone
      EXPECT_TRUE(s.rig.printer.jobs.empty());
    }
  }
}

TEST(ReportGolden, AsciiDocumentOfBothCharts) {
  for (const TypedChart* chart : {&kNorth, &kSouth}) {
    SCOPED_TRACE(chart->file);
    Session s(*chart);
    std::string stem = Upper(chart->file);
    s.Run("{Alt-F}{Down}{Down}{Down}{Enter}" + stem + "{Enter}{Home}");
    ASSERT_TRUE(s.rig.dir.Has(stem + ".DOC"));
    const std::string doc = s.rig.dir.ReadFile(stem + ".DOC");
    ExpectGolden(std::string(chart->file) + ".DOC", doc);
    // Every window of the command is closed again.
    const size_t typed = KeyCount("{Alt-F}{Down}{Down}{Down}{Enter}" + stem + "{Enter}");
    EXPECT_EQ(s.rig.SeenAt(typed), s.rig.SeenAt(4));  // as when Output ASCII was chosen
    EXPECT_EQ(s.rig.windows.OpenCount(), 1);
    // The three reports, in order, with CR LF line ends and the last line not ended, in
    // UTF-8: the double bar (code page 437 186) is U+2551, bytes E2 95 91.
    EXPECT_EQ(doc.find("\xE2\x95\x91 Planet"), 1u);
    EXPECT_EQ(doc.find('\xBA'), std::string::npos);
    size_t grid = doc.find(stem + ".DOC Major Orb: 7  Minor: 2 \r\n");
    size_t sidereal = doc.find("\xE2\x95\x91 Planet", 2);
    EXPECT_NE(grid, std::string::npos);
    EXPECT_LT(grid, sidereal);
    EXPECT_NE(doc.find("SZ:    9  Amsha", sidereal), std::string::npos);
    EXPECT_EQ(doc.find('\n'), doc.find("\r\n") + 1);
    EXPECT_EQ(doc.find("\n\n"), std::string::npos);
    EXPECT_EQ(doc.substr(doc.rfind("\r\n") + 2, 8), " \xE2\x95\x91 Sun");
    EXPECT_NE(doc.back(), '\n');
  }
}

// Numbers of a JSON array that follows key.
std::vector<double> JsonArray(const std::string& json, const std::string& key) {
  std::vector<double> out;
  size_t pos = json.find("\"" + key + "\":[");
  if (pos == std::string::npos) return out;
  pos = json.find('[', pos) + 1;
  while (json[pos] != ']') {
    if (json.compare(pos, 4, "null") == 0) {
      out.push_back(NAN);
      pos += 4;
    } else {
      char* end = nullptr;
      out.push_back(std::strtod(json.c_str() + pos, &end));
      pos = static_cast<size_t>(end - json.c_str());
    }
    if (json[pos] == ',') ++pos;
  }
  return out;
}

// Sign, whole degrees and minutes of a longitude, written down here without the report
// code: "dd Ss mm" as the reports print them (degrees and minutes three wide).
std::string Expected(double x) {
  x = std::fmod(std::fmod(x, 360) + 360, 360);
  int sign = static_cast<int>(x / 30);
  double d = x - 30 * sign;
  int deg = static_cast<int>(d);
  int min = static_cast<int>((d - deg) * 60);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%3d %s%3d", deg, kSigns[sign], min);
  return buf;
}

TEST(ReportGolden, PositionsAgreeWithTheCommandLineJson) {
  for (const TypedChart* chart : {&kNorth, &kSouth}) {
    SCOPED_TRACE(chart->file);
    std::string json, error;
    ASSERT_TRUE(ChartJson(chart->date, chart->time, chart->lat, chart->lon, 9, 0, json, error))
        << error;
    const std::vector<double> tropical = JsonArray(json, "Positions");
    const std::vector<double> sidereal = JsonArray(json, "SiderealPositions");
    const std::vector<double> harmonic = JsonArray(json, "HarmonicPositions");
    ASSERT_EQ(tropical.size(), 12u);
    // Report rows from row 6: ascendant, midheaven, then Sun to Pluto.
    const int bodyOfRow[12] = {11, 12, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    for (const ScreenForm& form : {kForms[0], kForms[1]}) {
      Session s(*chart);
      s.Run(std::string(form.keys) + "{Esc}");
      const size_t shown = KeyCount(form.keys);
      const bool isSidereal = std::string(form.suffix) == "sidereal";
      for (int r = 0; r < 12; ++r) {
        int body = bodyOfRow[r];
        std::string row = s.Row(shown, 6 + r);
        double first = isSidereal ? sidereal[body - 1] : tropical[body - 1];
        EXPECT_EQ(row.substr(10, 9), Expected(first)) << form.suffix << " body " << body;
        if (isSidereal) {
          EXPECT_EQ(row.substr(21, 9), Expected(harmonic[body - 1])) << "body " << body;
        }
      }
    }
    // The house table: each system's cusps of houses 1 to 6.
    const char* systems[6] = {"Placidus", "Regiomontanus", "Campanus",
                              "Porphyry", "Morinus",       "Equal"};
    Session s(*chart);
    s.Run(std::string(kForms[4].keys) + "{Esc}");
    const size_t shown = KeyCount(kForms[4].keys);
    for (int sys = 0; sys < 6; ++sys) {
      const std::vector<double> cusps = JsonArray(json, systems[sys]);
      ASSERT_EQ(cusps.size(), 12u) << systems[sys];
      for (int house = 1; house <= 6; ++house) {
        std::string row = s.Row(shown, 5 + house);  // header at row 4, empty row 5
        // Degrees at column 8 + 10 * sys (number form), sign at +4, minutes at +6.
        double x = cusps[house - 1];
        int sign = static_cast<int>(x / 30);
        int deg = static_cast<int>(x) % 30;
        int min = static_cast<int>((x - std::floor(x)) * 60);
        const int col = 8 + 10 * sys - 1;  // 0-based
        EXPECT_EQ(std::atoi(row.substr(col, 4).c_str()), deg) << systems[sys] << house;
        EXPECT_EQ(row.substr(col + 4, 2), kSigns[sign]) << systems[sys] << house;
        EXPECT_EQ(std::atoi(row.substr(col + 6, 4).c_str()), min) << systems[sys] << house;
      }
    }
  }
}

TEST(ReportPrinter, TropicalReportGoesToThePrinterWithoutItsWindow) {
  Session s(kNorth);
  const std::string keys = "{Alt-C}{Enter}y{Enter}";
  s.Run(keys + "{Esc}");
  const size_t waiting = KeyCount(keys);
  // While waiting for Esc only the print notice shows; the report window is not kept.
  EXPECT_EQ(s.Row(waiting, 9).substr(20, 38), "Press \x11\xD9 to print or spacebar to abort");
  EXPECT_EQ(s.Row(waiting, 2).substr(26, 20), s.Row(1, 2).substr(26, 20));  // the menu shows
  EXPECT_EQ(s.rig.SeenAt(waiting + 1), s.rig.SeenAt(1));                    // Esc closed the notice
  EXPECT_EQ(s.rig.windows.OpenCount(), 1);
  ASSERT_EQ(s.rig.printer.jobs.size(), 1u);
  const auto& job = s.rig.printer.jobs[0];
  ASSERT_EQ(job.size(), 16u);
  // Heading: a blank (column 1), the single-blank margin, "Planet" from column 3.
  EXPECT_EQ(job[0], "  Planet     Radix" + std::string(16, ' ') + "Birth Details" +
                        std::string(17, ' ') + "Trips/Quads");
  EXPECT_EQ(job[1], "");
  EXPECT_EQ(job[2].substr(0, 9), "  Ascend ");
  EXPECT_EQ(job[2].substr(31, 20), "   Name:  Anna North");
  EXPECT_EQ(job[14], "  ");  // the progression note line, empty
  EXPECT_EQ(job[15].substr(0, 8), "   Moon:");
  for (const auto& line : job) EXPECT_EQ(line.find('\xBA'), std::string::npos) << line;
  EXPECT_EQ(s.rig.sound.PlainBeeps(), 1);  // the beep before the notice
}

TEST(ReportPrinter, SiderealAsterismLineEndsWithItsBarAndTheLastLineStaysOpen) {
  Session s(kNorth);
  s.Run("{Alt-C}{Down}{Enter}y{Enter}{Esc}");
  ASSERT_EQ(s.rig.printer.jobs.size(), 1u);
  const auto& job = s.rig.printer.jobs[0];
  ASSERT_GE(job.size(), 2u);
  // The last two lines: the asterism line, its double bar at column 78 (the one place the
  // printed report keeps it), and the Sun's line from column 4, left without its end.
  const std::string& asterism = job[job.size() - 2];
  ASSERT_EQ(asterism.size(), 78u) << asterism;
  EXPECT_EQ(asterism.substr(31, 12), "   Asterism:");
  EXPECT_EQ(asterism[77], '\xBA');
  EXPECT_EQ(job.back().substr(0, 7), "   Sun ");
  EXPECT_FALSE(s.rig.printer.lastLineEnded[0]);
}

TEST(ReportPrinter, GridAndHouseTablePrintTheScreensLinesWithTheirDoubleBar) {
  struct Case {
    const char* keys;
    int firstRow;
    size_t lines;
    int inside;  // columns 1 to the last one inside the window
  } cases[] = {
      {"{Alt-C}{Down}{Down}{Enter}", 4, 14, 77},             // natal aspects
      {"{Alt-C}{Down}{Down}{Down}{Down}{Enter}", 4, 8, 74},  // houses
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Session viewed(kSouth);
    viewed.Run(std::string(c.keys) + "{Space}{Esc}");
    const size_t shown = KeyCount(c.keys) + 1;
    Session printed(kSouth);
    printed.Run(std::string(c.keys) + "Y{Enter}{Esc}");
    EXPECT_EQ(printed.rig.SeenAt(KeyCount(c.keys) + 3), printed.rig.SeenAt(EnterIndex(c.keys)));
    EXPECT_EQ(printed.rig.windows.OpenCount(), 1);
    ASSERT_EQ(printed.rig.printer.jobs.size(), 1u);
    const auto& job = printed.rig.printer.jobs[0];
    ASSERT_EQ(job.size(), c.lines);
    for (size_t i = 0; i < job.size(); ++i) {
      // The screen line inside the window, its double bar at column 2 included.
      std::string screen = viewed.Row(shown, c.firstRow + static_cast<int>(i));
      screen = screen.substr(0, static_cast<size_t>(c.inside));
      // An empty line shows the window's frame there, which is not the report's.
      if (job[i].empty()) screen[1] = ' ';
      EXPECT_EQ(PadCut(job[i], static_cast<size_t>(c.inside)), screen) << "line " << i;
    }
  }
}

TEST(ReportPrinter, APrinterFailureShowsItsReasonThroughTheErrorTrap) {
  Session s(kNorth);
  s.rig.printer.failure = "Printer: lp: Error - no default destination available.";
  s.rig.keyboard.Add("{Alt-C}{Enter}y{Enter}");
  try {
    MainLoop(s.rig.program);
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kDevice);
    s.rig.keyboard.Add("{Esc}");
    try {
      ErrorTrap(s.rig.program, e);
    } catch (const ScriptEnded&) {
    }
  }
  const std::string& box = s.rig.keyboard.seen.back();
  EXPECT_NE(Rig::RowOf(box, 16).find("Printer: lp: Error - no default destination available."),
            std::string::npos);
}

TEST(PrintViewPrompt, QuestionNoticeAndAbort) {
  Session s(kNorth);
  Program& p = s.rig.program;
  // A stray key is ignored, Y shows the notice, another stray key is ignored, space aborts
  // back to the question, which space answers with the screen.
  ScriptedKeyboard& kb = s.rig.keyboard;
  kb = ScriptedKeyboard("xyq {Space}");
  kb.Watch(&s.rig.screen);
  PrintViewPrompt(p, 28);
  EXPECT_EQ(p.reports.sink, ReportTarget::kScreen);
  // The question at row 12, five columns left of the Charts title, 35 wide.
  EXPECT_EQ(Rig::RowOf(kb.seen[0], 13).substr(22, 35), "\xBA Y to print, spacebar to view    \xBA");
  EXPECT_EQ(Rig::RowOf(kb.seen[2], 9).substr(19, 40),
            "\xBAPress \x11\xD9 to print or spacebar to abort\xBA");
  EXPECT_EQ(Rig::RowOf(kb.seen[4], 9), Rig::RowOf(kb.seen[0], 9));  // the notice is gone
  EXPECT_EQ(p.windows.OpenCount(), 1);
  EXPECT_EQ(s.rig.sound.PlainBeeps(), 1);
  kb = ScriptedKeyboard("Y{Enter}");
  kb.Watch(&s.rig.screen);
  PrintViewPrompt(p, 28);
  EXPECT_EQ(p.reports.sink, ReportTarget::kPrinter);
  EXPECT_EQ(p.windows.OpenCount(), 2);  // the notice stays for the report to close
}

TEST(ChartDetails, SecondColumnAfterProgressionsAndTransits) {
  struct Case {
    DerivedKind kind;
    float age;
    const char* note;
    const char* title;
  } cases[] = {
      {DerivedKind::kProgressions, 30, " Prog  31  1  1960= 1  1  1990", "Prog: 30"},
      {DerivedKind::kTransits, 0, "", "Transits"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    Session s(kNorth);
    Program& p = s.rig.program;
    p.chart.derivedKind = c.kind;
    p.reports.progressionAge = c.age;
    p.reports.progressionNote = c.note;
    for (int i = 1; i <= kBodies; ++i) p.chart.tables.SecondPositions[i] = 30.0 * (i - 1) + 5.5;
    const std::string keys = "{Alt-C}{Enter}{Space}";
    s.Run(keys + "{Esc}");
    const size_t shown = KeyCount(keys);
    EXPECT_EQ(s.Row(shown, 4).substr(22, 12), PadCut(c.title, 12));
    EXPECT_EQ(p.chart.derivedLabel, c.title);
    // Sun (row 8) and Pluto (row 17): the radix position, two blanks, the second position.
    EXPECT_EQ(s.Row(shown, 8).substr(3, 27), "Sun     24 Ge 25    5 Ar 30");
    EXPECT_EQ(s.Row(shown, 17).substr(3, 27), "Pluto    2 Sc  3    5 Cp 30");
    EXPECT_EQ(s.Row(shown, 18).substr(1, 40), PadCut(std::string("\xBA ") + c.note, 40));
  }
}

TEST(HouseTable, PlacidusBeyondThePolarCircleShowsDashes) {
  Session s(kNorth);
  Program& p = s.rig.program;
  p.chart.record.latText = "80N00";
  p.chart.record.latitude = 80;
  ComputeChartAngles(p.chart, JulianCenturies(p.chart.times.JD), p.chart.record.houseUt);
  HouseSystems h = ChartHouseSystems(p.chart);
  int invalid = 0;
  for (int k = 1; k <= 6; ++k) invalid += h.placidusValid[k] ? 0 : 1;
  ASSERT_GT(invalid, 0);
  s.Run("{Alt-C}{Down}{Down}{Down}{Down}{Enter}{Space}{Esc}");
  const size_t shown = KeyCount("{Alt-C}{Down}{Down}{Down}{Down}{Enter}{Space}");
  for (int k = 1; k <= 6; ++k) {
    std::string row = s.Row(shown, 5 + k);
    if (!h.placidusValid[k]) {
      EXPECT_EQ(row.substr(7, 10), " --       ") << "house " << k;
    } else {
      EXPECT_NE(row.substr(11, 2), "  ") << "house " << k;
    }
    for (int sys = 1; sys < 6; ++sys)  // the other systems print their sign
      EXPECT_NE(row.substr(7 + 10 * sys + 4, 2), "  ") << "house " << k << " system " << sys;
    EXPECT_EQ(row.substr(71, 2), FixedForm(k, "##"));
  }
}

TEST(AsciiOutput, EscapeWritesNothingAndClosesItsWindow) {
  Session s(kNorth);
  s.Run("{Alt-F}{Down}{Down}{Down}{Enter}AB{Esc}{Home}");
  EXPECT_TRUE(s.rig.program.fs.Find("*.DOC").empty());
  EXPECT_FALSE(s.rig.dir.Has("AB.DOC"));
  EXPECT_EQ(s.rig.SeenAt(KeyCount("{Alt-F}{Down}{Down}{Down}{Enter}AB{Esc}")), s.rig.SeenAt(4));
  EXPECT_EQ(s.rig.windows.OpenCount(), 1);
}

TEST(AsciiOutput, RefusedCharactersAndASecondRunReplacingTheFirst) {
  Session s(kNorth);
  s.Run("{Alt-F}{Down}{Down}{Down}{Enter}J.O/H N{Enter}");
  EXPECT_EQ(s.rig.sound.WarningBeeps(), 3);  // ".", "/" and the blank
  ASSERT_TRUE(s.rig.dir.Has("JOHN.DOC"));
  const std::string first = s.rig.dir.ReadFile("JOHN.DOC");
  s.Run("{Enter}JOHN{Enter}");                       // Output ASCII is still highlighted
  EXPECT_EQ(s.rig.dir.ReadFile("JOHN.DOC"), first);  // replaced, not appended to
  for (const auto& entry : std::filesystem::directory_iterator(s.rig.dir.Path())) {
    std::string name = entry.path().filename().string();
    EXPECT_TRUE(IsSetupFile(name) || name == "JOHN.DOC") << name;
  }
}

TEST(AsciiOutput, AWriteFailureShowsItsReasonAndLeavesNoDocument) {
  Session s(kNorth);
  Program& p = s.rig.program;
  p.settings.directory = "NOSUCH";
  s.rig.keyboard.Add("{Alt-F}{Down}{Down}{Down}{Enter}JOHN{Enter}");
  try {
    MainLoop(p);
    FAIL() << "no error";
  } catch (const RunError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kFileWrite);
    EXPECT_NE(std::string(e.what()).find("NOSUCH"), std::string::npos) << e.what();
    s.rig.keyboard.Add("{Esc}");
    try {
      ErrorTrap(p, e);
    } catch (const ScriptEnded&) {
    }
    EXPECT_NE(Rig::RowOf(s.rig.keyboard.seen.back(), 16).find(e.what()), std::string::npos);
  }
  EXPECT_TRUE(p.reports.documentText.empty());
  for (const auto& entry : std::filesystem::directory_iterator(s.rig.dir.Path())) {
    std::string name = entry.path().filename().string();
    EXPECT_TRUE(IsSetupFile(name)) << name;
  }
}

}  // namespace
}  // namespace zd

namespace zd {
namespace {

// Lines without their trailing blanks and without the empty lines at the end.
std::string Trimmed(const std::string& text) {
  std::string out, line;
  std::istringstream in(text);
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line.erase(line.find_last_not_of(' ') + 1);
    out += line + "\n";
  }
  while (out.size() >= 2 && out.substr(out.size() - 2) == "\n\n") out.pop_back();
  return out;
}

// zodiora --report KIND FILE.DAT prints the lines of the workstation's report of the same
// chart (the golden screen forms and the ASCII document), run in the session's directory.
TEST(ReportCli, PrintsTheLinesTheWorkstationShows) {
  struct Kind {
    const char *kind, *golden;
  } kinds[] = {{"tropical", "_tropical.txt"}, {"sidereal", "_sidereal.txt"},
               {"aspects", "_natal.txt"},     {"harmonic-aspects", "_harmonic.txt"},
               {"houses", "_houses.txt"},     {"document", ".DOC"}};
  for (const TypedChart* chart : {&kNorth, &kSouth}) {
    Session s(*chart);
    const std::string file = Upper(chart->file) + ".DAT";
    s.rig.dir.WriteFile(file, ChartFileLine(ChartFileDataOf(s.rig.program.chart)));
    for (const Kind& k : kinds) {
      SCOPED_TRACE(std::string(chart->file) + " " + k.kind);
      const std::string command = "cd '" + s.rig.dir.Path() + "' && " + ZODIORA_BINARY +
                                  " --report " + k.kind + " " + file + " 2>&1";
      std::FILE* p = popen(command.c_str(), "r");
      ASSERT_NE(p, nullptr);
      std::string out;
      char buf[4096];
      for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
      EXPECT_EQ(pclose(p), 0) << out;
      std::ifstream golden(GoldenPath(std::string(chart->file) + k.golden), std::ios::binary);
      const std::string want((std::istreambuf_iterator<char>(golden)), {});
      ASSERT_FALSE(want.empty());
      EXPECT_EQ(Trimmed(out), Trimmed(want));
    }
  }
}

}  // namespace
}  // namespace zd
