// Chart data files: the line's form, the tolerant reader, the values a load derives, and
// Load, Put and Quit's save driven by keys.
#include "files/chartfile.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <random>

#include "engine/sequence.h"
#include "entry/moment_checks.h"
#include "shell/mainscreen.h"
#include "tests/support/rig.h"

namespace zd {
namespace {

using test::Rig;

constexpr const char* kQuit = "{Home}{Up}{Enter}y";

// A chart file written by hand: the name holds a comma and the town its trailing blanks.
constexpr const char* kAnnaFile =
    "280.5,100.25,270,300,10,20,30,40,50,60,15.5,290.75,5.5,2447952.52,1.5,2,"
    "-100.5,\"Anna, Smith  \",\"00:30\",\"01/03/1990\",\"51N30\",\"000W10\","
    "\"LONDON         \"\r\n";

bool SameBits(double a, double b) {
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

// Computes a birth chart for the given texts with the calculation sequence, as the entry
// dialog would after the texts were accepted.
void ComputeChart(Program& p, const std::string& name, std::string time, std::string date,
                  const std::string& lat, const std::string& lon) {
  BirthRecord& rec = p.chart.record;
  TimeReading t = CheckTimeText(time);
  DateReading d = CheckDateText(date);
  ASSERT_TRUE(t.accepted && d.accepted);
  rec.nameNotes = name;
  rec.timeText = time;
  rec.dateText = date;
  rec.latText = lat;
  rec.lonText = lon;
  rec.townText = "LONDON         ";
  rec.hour = t.hour;
  rec.minute = t.minute;
  rec.day = d.day;
  rec.month = rec.monthCopy = d.month;
  rec.year = rec.yearCopy = d.year;
  rec.ut = static_cast<double>(t.hour) + static_cast<double>(t.minute) / 60;
  rec.houseUt = rec.ut;
  p.chart.state.kind = ChartKind::kBirth;
  p.chart.state.entryMode = EntryMode::kPlain;
  p.chart.state.townFound = TownFound::kFound;
  p.chart.state.zodiac = Zodiac::kTropical;
  RecordQuestions questions;
  SequenceOptions options;
  options.harmonic = p.settings.harmonic;
  ASSERT_EQ(RunCalculationSequence(p.chart, questions, options), SequenceResult::kComputed);
  p.chart.computed = true;  // confirmed, as the entry's details question does
}

TEST(ChartFile, NumberFieldsReadByTheFileForm) {
  struct Case {
    const char* field;
    bool reads;
    double value;
  } cases[] = {
      {"1", true, 1},      {" -2.5 ", true, -2.5},  {".5", true, 0.5},   {"-.5", true, -0.5},
      {"+3", true, 3},     {"7.", true, 7},         {"1E3", true, 1000}, {"1e3", true, 1000},
      {"1D3", true, 1000}, {"1.5D-2", true, 0.015}, {"2E+2", true, 200}, {"-4.25d+1", true, -42.5},
      {"", false, 0},      {"abc", false, 0},       {"1.2.3", false, 0}, {"1E", false, 0},
      {"E5", false, 0},    {".", false, 0},         {"-", false, 0},     {"1 2", false, 0},
      {"inf", false, 0},   {"nan", false, 0},       {"0x10", false, 0},  {"1e999", false, 0},
      {"12abc", false, 0}, {"\"5\"", false, 0},
  };
  for (const auto& c : cases) {
    double v = -99;
    EXPECT_EQ(ReadFileNumber(c.field, v), c.reads) << c.field;
    EXPECT_EQ(v, c.reads ? c.value : -99) << c.field;
  }
}

TEST(ChartFile, LineHoldsTwentyThreeFieldsInTheirForms) {
  ChartFileData d;
  const double positions[13] = {0, 1.5, 0.1, 359.99999999999994, 1e-7, -0.0, 123456789.125, 2, 3, 4,
                                5, 6,   7};
  for (int i = 1; i <= 12; ++i) d.positions[i] = positions[i];
  d.SVP = 5.25;
  d.JD = 2447952.5;
  d.GST = 23.999;
  d.LST = 0.001;
  d.Node = -12.5;
  d.nameNotes = "Smith, John";
  d.timeText = "12:30";
  d.dateText = "01/03/1990";
  d.latText = "51N30";
  d.lonText = "000W10";
  d.townText = "LONDON         ";
  EXPECT_EQ(ChartFileLine(d),
            "1.5,0.1,359.99999999999994,1E-07,-0,123456789.125,2,3,4,5,6,7,5.25,2447952.5,"
            "23.999,0.001,-12.5,\"Smith, John\",\"12:30\",\"01/03/1990\",\"51N30\","
            "\"000W10\",\"LONDON         \"\r\n");
}

TEST(ChartFile, EveryDoubleReadsBackToTheSameBits) {
  std::mt19937_64 random(20240229);
  std::vector<double> values = {0.1,
                                1.0 / 3,
                                -0.0,
                                4.9e-324,
                                2.2250738585072014e-308,
                                1.7976931348623157e308,
                                359.99999999999994,
                                2451545.0000000005};
  while (values.size() < 2000) {
    double x = std::bit_cast<double>(random());
    if (std::isfinite(x)) values.push_back(x);
    values.push_back(std::uniform_real_distribution<double>(-720, 720)(random));
  }
  for (size_t i = 0; i + 17 <= values.size(); i += 17) {
    ChartFileData d;
    for (int k = 1; k <= 12; ++k) d.positions[k] = values[i + k - 1];
    // The five times within the ranges a file may hold, by their remainders.
    d.SVP = std::fmod(values[i + 12], 360);
    d.JD = std::fmod(values[i + 13], 1e7);
    d.GST = std::fabs(std::fmod(values[i + 14], 24));
    d.LST = std::fabs(std::fmod(values[i + 15], 24));
    d.Node = std::fmod(values[i + 16], 360);
    ChartFileData back;
    std::string error;
    ASSERT_TRUE(ParseChartFile(ChartFileLine(d), back, error)) << error;
    for (int k = 1; k <= 12; ++k) ASSERT_TRUE(SameBits(back.positions[k], d.positions[k]));
    ASSERT_TRUE(SameBits(back.SVP, d.SVP));
    ASSERT_TRUE(SameBits(back.JD, d.JD));
    ASSERT_TRUE(SameBits(back.GST, d.GST));
    ASSERT_TRUE(SameBits(back.LST, d.LST));
    ASSERT_TRUE(SameBits(back.Node, d.Node));
  }
}

TEST(ChartFile, FieldsOnSeveralLinesReadAsOneLine) {
  ChartFileData one;
  std::string error;
  ASSERT_TRUE(ParseChartFile(kAnnaFile, one, error)) << error;
  EXPECT_EQ(one.positions[1], 280.5);
  EXPECT_EQ(one.positions[12], 290.75);
  EXPECT_EQ(one.Node, -100.5);
  EXPECT_EQ(one.nameNotes, "Anna, Smith  ");
  EXPECT_EQ(one.townText, "LONDON         ");

  const char* spread[] = {
      // One field per line, with and without carriage returns, an empty line between.
      "280.5\r\n100.25\r\n270\r\n300\r\n10\r\n20\r\n30\r\n40\r\n50\r\n60\r\n15.5\r\n290.75\n"
      "5.5\n2447952.52\n1.5\n\n2\n-100.5\n\"Anna, Smith  \"\n\"00:30\"\n"
      "\"01/03/1990\"\n\"51N30\"\n\"000W10\"\n\"LONDON         \"\n",
      // Lines ending in commas, blanks before fields, other number forms.
      "280.5, 100.25, 270, 300,\r\n  10,20,30,40,50,60,\r\n1.55D1,2.9075E2,.55E1,\r\n"
      "2447952.52,1.5,2,-1.005e2,\r\n \"Anna, Smith  \", \"00:30\",\r\n"
      "\"01/03/1990\",\"51N30\",\"000W10\",\"LONDON         \"",
  };
  for (const char* text : spread) {
    ChartFileData d;
    ASSERT_TRUE(ParseChartFile(text, d, error)) << error;
    for (int k = 1; k <= 12; ++k) EXPECT_EQ(d.positions[k], one.positions[k]) << k;
    EXPECT_EQ(d.SVP, one.SVP);
    EXPECT_EQ(d.JD, one.JD);
    EXPECT_EQ(d.GST, one.GST);
    EXPECT_EQ(d.LST, one.LST);
    EXPECT_EQ(d.Node, one.Node);
    EXPECT_EQ(d.nameNotes, one.nameNotes);
    EXPECT_EQ(d.timeText, one.timeText);
    EXPECT_EQ(d.dateText, one.dateText);
    EXPECT_EQ(d.latText, one.latText);
    EXPECT_EQ(d.lonText, one.lonText);
    EXPECT_EQ(d.townText, one.townText);
  }
}

TEST(ChartFile, UnquotedTextsEndAtTheComma) {
  std::string text =
      "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,Anna  ,12:30,01/03/1990,"
      "51N30,000W10,LONDON\r\n";
  ChartFileData d;
  std::string error;
  ASSERT_TRUE(ParseChartFile(text, d, error)) << error;
  EXPECT_EQ(d.nameNotes, "Anna");
  EXPECT_EQ(d.timeText, "12:30");
  EXPECT_EQ(d.townText, "LONDON");
}

TEST(ChartFile, FilesThatDoNotReadAreRefused) {
  std::string full = kAnnaFile;
  struct Case {
    std::string text;
    std::string error;
  } cases[] = {
      {"", "ends before field 1"},
      {full.substr(0, full.find("\"Anna")), "ends before field 18"},
      {full.substr(0, full.find(",\"LONDON")), "ends before field 23"},
      {"1,2,x,4", "field 3 is not a number"},
      {"1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,1 7,\"a\"", "field 17 is not a number"},
      {"1,2,,4", "field 3 is not a number"},
  };
  for (const auto& c : cases) {
    ChartFileData d;
    d.nameNotes = "unchanged";
    std::string error;
    EXPECT_FALSE(ParseChartFile(c.text, d, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
    EXPECT_EQ(d.nameNotes, "unchanged");
  }
}

TEST(ChartFile, LoadDerivesTheTablesAndTheNumbers) {
  Rig rig;
  Program& p = rig.program;
  p.settings.harmonic = 9;
  p.chart.derivedKind = DerivedKind::kTransits;
  p.chart.state.zodiac = Zodiac::kSidereal;
  p.chart.tables.SecondPositions[3] = 77;
  ChartFileData d;
  std::string error;
  ASSERT_TRUE(ParseChartFile(kAnnaFile, d, error));
  ApplyLoadedChart(p, d);
  const CurrentChart& c = p.chart;
  EXPECT_EQ(p.entry.keptName, "Anna, Smith  ");
  EXPECT_EQ(p.entry.keptTime, "00:30");
  EXPECT_EQ(c.record.nameNotes, "Anna, Smith");
  // Sun: 280.5 + 5.5 - 30 = 256; 9 x 256 = 2304 = 6 x 360 + 144.
  EXPECT_EQ(c.tables.SiderealPositions[1], 256.0f);
  EXPECT_EQ(c.tables.HarmonicPositions[1], 144.0f);
  // Mars: 10 + 5.5 - 30 = -14.5 -> 345.5; 9 x -14.5 = -130.5 -> 229.5.
  EXPECT_EQ(c.tables.SiderealPositions[5], 345.5f);
  EXPECT_EQ(c.tables.HarmonicPositions[5], 229.5f);
  EXPECT_TRUE(c.computed);
  EXPECT_EQ(c.state.zodiac, Zodiac::kTropical);
  EXPECT_EQ(c.derivedKind, DerivedKind::kRadix);
  EXPECT_EQ(c.tables.SecondPositions[3], 0);
  EXPECT_EQ(c.record.day, 1);
  EXPECT_EQ(c.record.month, 3);
  EXPECT_EQ(c.record.year, 1990);
  EXPECT_EQ(c.record.monthCopy, 3);
  EXPECT_EQ(c.record.yearCopy, 1990);
  EXPECT_EQ(c.record.hour, 0);
  EXPECT_EQ(c.record.minute, 30);
  EXPECT_EQ(c.record.ut, 0.5);
  EXPECT_EQ(c.times.T, (2447952.52 - 2415020) / 36525);
  EXPECT_EQ(c.record.latitude, 51.5);
  EXPECT_EQ(c.record.nsLetter, 'N');
  EXPECT_EQ(c.record.longitude, 10.0 / 60);
  EXPECT_EQ(c.record.ewLetter, 'W');
  EXPECT_EQ(c.times.GST, 1.5);
  EXPECT_EQ(c.times.LST, 2);
}

// A chart file whose Sun, latitude and longitude texts are given.
std::string FileWith(const std::string& sun, const std::string& lat, const std::string& lon) {
  return sun +
         ",100.25,270,300,10,20,30,40,50,60,15.5,290.75,5.5,2447952.52,1.5,2,"
         "-100.5,\"Anna\",\"00:30\",\"01/03/1990\",\"" +
         lat + "\",\"" + lon + "\",\"LONDON         \"\r\n";
}

TEST(ChartFile, LoadReducesLongitudesAndReadsThePlaceTexts) {
  struct Case {
    std::string sun, lat, lon;
    double sunLoaded, latitude;
    char ns;
    double longitude;
    char ew;
  } cases[] = {
      {"370", "51N30", "000W10", 10, 51.5, 'N', 10.0 / 60, 'W'},
      {"-10", "51s30", "12E30", 350, 51.5, 'S', 12.5, 'E'},
      {"360", "33S52", "151e12", 0, 33 + 52.0 / 60, 'S', 151 + 12.0 / 60, 'E'},
      {"-725.5", "00n00", "122W25", 354.5, 0, 'N', 122 + 25.0 / 60, 'W'},
      {"1E12", "51N30", "1234", 280, 51.5, 'N', 7.25, 'W'},  // 4 characters: kept
      {"359.5", "51N30", "", 359.5, 51.5, 'N', 7.25, 'W'},   // empty: kept
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.program.chart.record.longitude = 7.25;
    rig.program.chart.record.longitudeSingle = 7.25f;
    rig.program.chart.record.ewLetter = 'W';
    ChartFileData d;
    std::string error;
    ASSERT_TRUE(ParseChartFile(FileWith(c.sun, c.lat, c.lon), d, error)) << error;
    ApplyLoadedChart(rig.program, d);
    const BirthRecord& rec = rig.program.chart.record;
    EXPECT_EQ(rig.program.chart.tables.Positions[1], c.sunLoaded) << c.sun;
    EXPECT_EQ(rec.latitude, c.latitude) << c.lat;
    EXPECT_EQ(rec.nsLetter, c.ns) << c.lat;
    EXPECT_EQ(rec.latText, c.lat);
    EXPECT_EQ(rec.longitude, c.longitude) << c.lon;
    EXPECT_EQ(rec.longitudeSingle, static_cast<float>(c.longitude)) << c.lon;
    EXPECT_EQ(rec.ewLetter, c.ew) << c.lon;
    EXPECT_EQ(rec.lonText, c.lon);
  }
}

TEST(ChartFile, BaseNames) {
  struct Legal {
    const char* base;
    bool legal;
  } legal[] = {{"ANNA", true}, {"abcdefgh", true}, {"abcdefghi", false}, {"", false},
               {"A B", false}, {"A.B", false},     {"A*", false},        {"A?", false},
               {"..", false},  {"A\\B", false},    {"A/B", false},       {"A~1-_", true}};
  for (const auto& c : legal) EXPECT_EQ(LegalBaseName(c.base), c.legal) << c.base;
  struct Derived {
    const char* text;
    const char* base;
  } derived[] = {{"Anna", "Anna"},       {"Anna Maria Smith", "Anna_Mar"},
                 {"  Bob", "Bob"},       {"Bob     x", "Bob"},
                 {"..\\x", "___x"},      {"Zoe<R>", "Zoe_R_"},
                 {"A/B:C", "A_B_C"},     {"        ", "_"},
                 {"a.b*c?d", "a_b_c_d"}, {"M\x81ller", "M_ller"}};
  for (const auto& c : derived) EXPECT_EQ(DerivedBaseName(c.text), c.base) << c.text;
  EXPECT_EQ(JoinPath("", "A.DAT"), "A.DAT");
  EXPECT_EQ(JoinPath("C:\\", "A.DAT"), "C:\\A.DAT");
  EXPECT_EQ(JoinPath("C:", "A.DAT"), "C:\\A.DAT");
  EXPECT_EQ(JoinPath("C:\\DATA", "A.DAT"), "C:\\DATA\\A.DAT");
}

// --- Load, Put and Quit on the whole program ---

// The fixture with its name as a save writes it back (trailing blanks removed).
std::string AnnaSaved() {
  std::string s = kAnnaFile;
  s.replace(s.find("Anna, Smith  "), 13, "Anna, Smith");
  return s;
}

TEST(LoadAndPut, F2LoadsTheOnlyFileAndPutWritesItBack) {
  Rig rig;
  rig.dir.WriteFile("ANNA.DAT", kAnnaFile);
  // F2 loads (one match: no window), Put is the item below Load.
  ASSERT_EQ(RunKeys(rig, "{F2}{Down}{Enter}copy{Enter}" + std::string(kQuit)), 0);
  EXPECT_EQ(rig.dir.ReadFile("copy.DAT"), AnnaSaved());
  EXPECT_EQ(rig.program.files.currentFile, "copy.DAT");
  EXPECT_EQ(rig.program.run.activity, Activity::kSave);
  // The status line names the loaded chart; Quit asked only "Are you sure (Y/N) ?".
  EXPECT_NE(SeenIndex(rig, "\xBA Anna, Smith"), -1);
  EXPECT_EQ(SeenIndex(rig, "Save data first"), -1);
  // The "  Save  " box: row 9 from column 9, its title on the top frame.
  const int typing = SeenIndex(rig, "  Save  ");
  ASSERT_NE(typing, -1);
  EXPECT_EQ(Rig::RowOf(rig.SeenAt(typing), 9).substr(8, 12), "\xC9\xCD  Save  \xCD\xBB");
}

TEST(LoadAndPut, PutCancelledLeavesNoFileAndQuitOffersTheSave) {
  for (const char* cancel : {"{Esc}", "{Enter}", "   {Enter}"}) {
    Rig rig;
    rig.dir.WriteFile("ANNA.DAT", kAnnaFile);
    ASSERT_EQ(RunKeys(rig, std::string("{F2}{Down}{Enter}") + cancel + "{Home}{Up}{Enter}ny"), 0);
    int files = 0;  // besides the glyph sets
    for (const auto& e : std::filesystem::directory_iterator(rig.dir.Path()))
      if (e.path().extension() != ".gly" && e.path().extension() != ".ega") ++files;
    EXPECT_EQ(files, 3);  // zd.ini, zd2.arr and ANNA.DAT
    EXPECT_EQ(rig.program.files.currentFile, "");
    EXPECT_EQ(rig.program.run.activity, Activity::kPut);
    const int asked = SeenIndex(rig, "Save data first (Y/N) ?");
    ASSERT_NE(asked, -1) << cancel;
    // The prompt at row 10 in the Files title's column: its text on row 11 from column 6.
    EXPECT_EQ(Rig::RowOf(rig.SeenAt(asked), 11).substr(5, 23), "Save data first (Y/N) ?");
    EXPECT_NE(SeenIndex(rig, "Are you sure (Y/N) ?"), -1);
  }
}

TEST(LoadAndPut, CtrlQWithAnUnsavedChartAsksTheSaveQuestionFirst) {
  Rig rig;
  rig.dir.WriteFile("ANNA.DAT", kAnnaFile);
  // The Put is cancelled, so the chart is not saved; Ctrl+Q from the Predict menu.
  ASSERT_EQ(RunKeys(rig, "{F2}{Down}{Enter}{Esc}{Alt-P}{CtrlQ}ny"), 0);
  const int asked = SeenIndex(rig, "Save data first (Y/N) ?");
  ASSERT_NE(asked, -1);
  EXPECT_EQ(Rig::RowOf(rig.SeenAt(asked), 11).substr(5, 23), "Save data first (Y/N) ?");
  EXPECT_NE(SeenIndex(rig, "Are you sure (Y/N) ?"), -1);
  EXPECT_TRUE(rig.program.run.quitting);
  EXPECT_FALSE(rig.dir.Has("Anna__Sm.DAT"));
}

TEST(LoadAndPut, QuitSavesUnderTheNameAndEndsAtOnce) {
  Rig rig;
  rig.dir.WriteFile("ANNA.DAT", kAnnaFile);
  ASSERT_EQ(RunKeys(rig, "{F2}{Down}{Enter}{Esc}{Home}{Up}{Enter}y"), 0);
  // "Anna, Sm": the comma and the blank become underscores.
  EXPECT_EQ(rig.dir.ReadFile("Anna__Sm.DAT"), AnnaSaved());
  EXPECT_EQ(rig.program.files.currentFile, "Anna__Sm.DAT");
  EXPECT_TRUE(rig.program.run.quitting);
  EXPECT_EQ(SeenIndex(rig, "Are you sure"), -1);
  EXPECT_EQ(rig.keyboard.Remaining(), 0u);
}

TEST(LoadAndPut, PutRefusesCharactersNoFileNameHolds) {
  struct Case {
    const char* typed;
    const char* file;
    int beeps;
  } cases[] = {
      {"a/b c.d{Enter}", "abcd.DAT", 3},
      {"..\\x{Enter}", "x.DAT", 3},
      {"{Right}{Right}ab{Enter}", "ab.DAT", 0},      // leading blanks are dropped
      {"ab{Right}cd{Enter}xy{Enter}", "xy.DAT", 1},  // a gap inside is refused
      {"*?:ok{Enter}", "ok.DAT", 3},
  };
  for (const auto& c : cases) {
    Rig rig;
    rig.dir.WriteFile("ANNA.DAT", kAnnaFile);
    ASSERT_EQ(RunKeys(rig, std::string("{F2}{Down}{Enter}") + c.typed + kQuit), 0) << c.typed;
    EXPECT_TRUE(rig.dir.Has(c.file)) << c.typed;
    EXPECT_EQ(rig.sound.WarningBeeps(), c.beeps) << c.typed;
  }
}

TEST(LoadAndPut, PutWithoutAChartOnlyBeeps) {
  Rig rig;
  ASSERT_EQ(RunKeys(rig, "{Down}{Enter}" + std::string(kQuit)), 0);
  EXPECT_EQ(rig.sound.WarningBeeps(), 1);
  EXPECT_EQ(SeenIndex(rig, "  Save  "), -1);
  EXPECT_EQ(rig.program.run.activity, Activity::kPut);
}

TEST(LoadAndPut, SavingTwiceUnderOneNameKeepsTheSecond) {
  Rig rig;
  rig.dir.WriteFile("ANNA.DAT", kAnnaFile);
  std::string bob = kAnnaFile;
  bob.replace(bob.find("Anna, Smith  "), 13, "Bob");
  rig.dir.WriteFile("BOB.DAT", bob);
  // Two files: the selector's window; Anna first, then Bob (sorted).
  ASSERT_EQ(RunKeys(rig,
                    "{F2}{Enter}{Down}{Enter}x{Enter}{Home}{F2}{Right}{Enter}{Down}{Enter}"
                    "x{Enter}" +
                        std::string(kQuit)),
            0);
  EXPECT_EQ(rig.dir.ReadFile("x.DAT"), bob);
  // The first save is kept beside it, once.
  EXPECT_EQ(rig.dir.ReadFile("x.BAK"), AnnaSaved());
}

TEST(LoadAndPut, ASaveOverAChartKeepsOneBackup) {
  Rig rig;
  rig.dir.WriteFile("ANNA.DAT", kAnnaFile);
  rig.dir.WriteFile("COPY.BAK", "older");
  // A first save under a new name makes no backup; saving over COPY.DAT replaces COPY.BAK.
  const std::string put = "{Home}{Down}{Enter}";
  ASSERT_EQ(RunKeys(rig, "{F2}" + put + "new{Enter}" + put + "copy{Enter}" + put +
                             "copy{Enter}" + std::string(kQuit)),
            0);
  EXPECT_FALSE(rig.dir.Has("new.BAK"));
  EXPECT_EQ(rig.dir.ReadFile("new.DAT"), AnnaSaved());
  EXPECT_EQ(rig.dir.ReadFile("copy.DAT"), AnnaSaved());
  EXPECT_EQ(rig.dir.ReadFile("COPY.BAK"), AnnaSaved());
  // The status line names the file written until the next key, then the item again.
  const std::string afterSave = rig.SeenAt(SeenIndex(rig, "Written: copy.DAT"));
  EXPECT_EQ(Rig::RowOf(afterSave, 25).substr(12, 39), "Written: copy.DAT" + std::string(22, ' '));
  const int next = SeenIndex(rig, "Written: copy.DAT") + 1;
  EXPECT_EQ(Rig::RowOf(rig.SeenAt(next), 25).substr(12, 25), "Load an astrological file");
}

TEST(LoadAndPut, ADefaultDirectoryHoldsTheFiles) {
  Rig rig;
  rig.dir.WriteFile("zd.ini", "7,2,113,31,1,15,\"sub\",12,9,15\r\n");
  std::filesystem::create_directory(rig.dir.Path() + "/sub");
  rig.dir.WriteFile("sub/ANNA.DAT", kAnnaFile);
  ASSERT_EQ(RunKeys(rig, "{F2}{Down}{Enter}two{Enter}" + std::string(kQuit)), 0);
  EXPECT_EQ(rig.dir.ReadFile("sub/two.DAT"), AnnaSaved());
  EXPECT_EQ(rig.program.files.currentFile, "sub\\two.DAT");
}

TEST(LoadAndPut, AFileThatDoesNotReadChangesNothing) {
  Rig rig;
  rig.dir.WriteFile("ANNA.DAT", kAnnaFile);
  std::string bad = kAnnaFile;
  rig.dir.WriteFile("BAD.DAT", bad.substr(0, bad.find("\"Anna")));
  ASSERT_EQ(RunKeys(rig, "{F2}{Enter}{F2}{Right}{Enter}x{Esc}" + std::string(kQuit)), 0);
  const int shown = SeenIndex(rig, "BAD.DAT ends before field 18  Press <Esc>");
  ASSERT_NE(shown, -1);
  // After the box the main screen still names Anna's chart, which stays in memory.
  EXPECT_NE(Rig::RowOf(rig.SeenAt(shown + 2), 25).find("\xBA Anna, Smith"), std::string::npos);
  const Program& p = rig.program;
  EXPECT_EQ(p.chart.record.nameNotes, "Anna, Smith");
  EXPECT_EQ(p.chart.tables.Positions[1], 280.5);
  EXPECT_EQ(p.chart.record.dateText, "01/03/1990");
  EXPECT_EQ(p.files.currentFile.substr(p.files.currentFile.size() - 9), "\\ANNA.DAT");
  EXPECT_EQ(p.chart.computed, true);
}

TEST(LoadAndPut, EscInTheSelectorEmptiesTheFileName) {
  Rig rig;
  rig.dir.WriteFile("ANNA.DAT", kAnnaFile);
  rig.dir.WriteFile("BOB.DAT", kAnnaFile);
  ASSERT_EQ(RunKeys(rig, "{F2}{Enter}{F2}{Esc}{Home}{Up}{Enter}ny"), 0);
  EXPECT_EQ(rig.program.files.currentFile, "");
  EXPECT_NE(SeenIndex(rig, "Save data first (Y/N) ?"), -1);
}

// --- The round trip of a computed chart ---

TEST(LoadAndPut, AComputedChartComesBackToTheLastBit) {
  Rig rig;
  Program& p = rig.program;
  StartUp(p, {});
  ComputeChart(p, "Smith, John", "13:47", "29/02/1992", "33s52", "151E12");
  const Chart before = p.chart;
  rig.keyboard.Add("john{Enter}");
  PutCommand(p);
  EXPECT_EQ(p.windows.OpenCount(), 0);
  EXPECT_EQ(p.files.currentFile, "john.DAT");

  p.chart = CurrentChart{};
  LoadChartFile(p);
  const Chart& after = p.chart;
  for (int k = 1; k <= 12; ++k)
    EXPECT_TRUE(SameBits(after.tables.Positions[k], before.tables.Positions[k])) << k;
  EXPECT_TRUE(SameBits(after.times.SVP, before.times.SVP));
  EXPECT_TRUE(SameBits(after.times.JD, before.times.JD));
  EXPECT_TRUE(SameBits(after.times.GST, before.times.GST));
  EXPECT_TRUE(SameBits(after.times.LST, before.times.LST));
  EXPECT_TRUE(SameBits(after.times.Node, before.times.Node));
  EXPECT_EQ(after.record.nameNotes, "Smith, John");
  EXPECT_EQ(after.record.timeText, "13:47");
  EXPECT_EQ(after.record.dateText, "29/02/1992");
  EXPECT_EQ(after.record.latText, "33s52");
  EXPECT_EQ(after.record.lonText, "151E12");
  EXPECT_EQ(after.record.townText, "LONDON         ");
  // The numbers a load rebuilds agree with those the entry gave the calculation.
  EXPECT_EQ(after.record.latitude, before.record.latitude);
  EXPECT_EQ(after.record.nsLetter, 'S');
  EXPECT_EQ(after.record.longitude, before.record.longitude);
  EXPECT_EQ(after.record.ewLetter, before.record.ewLetter);
  EXPECT_EQ(after.record.ut, before.record.ut);
  EXPECT_EQ(after.record.yearCopy, 1992);
  EXPECT_TRUE(SameBits(after.times.T, before.times.T));
  for (int k = 1; k <= 12; ++k) {
    EXPECT_EQ(after.tables.SiderealPositions[k], before.tables.SiderealPositions[k]) << k;
    EXPECT_EQ(after.tables.HarmonicPositions[k], before.tables.HarmonicPositions[k]) << k;
  }
}

TEST(LoadAndPut, AChartEnteredByKeyboardComesBackToTheLastBit) {
  // Typed into the Data Entry dialog (the town is not in the gazetteer, so the place is
  // typed too), confirmed, and saved with Put.
  Rig typed;
  ASSERT_EQ(RunKeys(typed,
                    "{Alt-D}{Enter}Smith, John{Enter}13:47{Enter}29/02/1992{Enter}"
                    "Sydney{Enter}33s52{Enter}151E12{Enter}n{Enter}y"
                    "{Home}{Down}{Enter}john{Enter}" +
                        std::string(kQuit)),
            0);
  const CurrentChart& before = typed.program.chart;
  ASSERT_TRUE(before.computed);

  // Another session loads the file with F2.
  Rig loaded;
  loaded.dir.WriteFile("john.DAT", typed.dir.ReadFile("john.DAT"));
  ASSERT_EQ(RunKeys(loaded, "{F2}" + std::string(kQuit)), 0);
  const CurrentChart& after = loaded.program.chart;
  EXPECT_TRUE(after.computed);
  for (int k = 1; k <= 12; ++k)
    EXPECT_TRUE(SameBits(after.tables.Positions[k], before.tables.Positions[k])) << k;
  EXPECT_TRUE(SameBits(after.times.SVP, before.times.SVP));
  EXPECT_TRUE(SameBits(after.times.JD, before.times.JD));
  EXPECT_TRUE(SameBits(after.times.GST, before.times.GST));
  EXPECT_TRUE(SameBits(after.times.LST, before.times.LST));
  EXPECT_TRUE(SameBits(after.times.Node, before.times.Node));
  EXPECT_EQ(after.record.nameNotes, "Smith, John");
  EXPECT_EQ(after.record.timeText, before.record.timeText);
  EXPECT_EQ(after.record.dateText, before.record.dateText);
  EXPECT_EQ(after.record.latText, before.record.latText);
  EXPECT_EQ(after.record.lonText, before.record.lonText);
  EXPECT_EQ(after.record.townText, before.record.townText);
  EXPECT_EQ(after.record.townText, "SYDNEY         ");
}

TEST(LoadAndPut, AFailedSaveKeepsTheFileNameEmpty) {
  Rig rig;
  Program& p = rig.program;
  StartUp(p, {});
  ChartFileData d;
  std::string error;
  ASSERT_TRUE(ParseChartFile(kAnnaFile, d, error));
  ApplyLoadedChart(p, d);
  p.settings.directory = "missing";
  p.windows.Open(9, 9, 3, 12, 31, 2, 2, 0);
  EXPECT_THROW(SaveChartFile(p, "x"), RunError);
  EXPECT_EQ(p.files.currentFile, "");
  EXPECT_FALSE(rig.dir.Has("missing"));
}

}  // namespace
}  // namespace zd
