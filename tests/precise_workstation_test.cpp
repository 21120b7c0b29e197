// The precise ephemeris in the workstation: every calculation takes its source from the
// program's choice, a loaded chart is recomputed from its stored JD, the details report
// says which ephemeris computed the chart, the solar return searches with the precise
// Sun, and the missing-files notice comes once. Expected positions: swetest (see
// precise_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>

#include "analysis/derived.h"
#include "analysis/details.h"
#include "core/ephemeris.h"
#include "engine/angles.h"
#include "entry/entry.h"
#include "files/chartfile.h"
#include "tests/precise_rig.h"
#include "shell/mainscreen.h"
#include "shell/menus.h"
#include "tests/rig.h"

namespace zd {
namespace {

using precise_rig::Difference;
using test::Rig;

constexpr double kArcsec = 1 / 3600.0;

// 1990 March 1, 00:30 UT (JD 2447951.52083...), London; the stored positions are not the
// chart's, so a recomputation shows.
constexpr const char* kAnnaFile =
    "280.5,100.25,270,300,10,20,30,40,50,60,15.5,290.75,5.5,2447951.5208333335,1.5,2,"
    "-100.5,\"Anna, Smith  \",\"00:30\",\"01/03/1990\",\"51N30\",\"000W10\","
    "\"LONDON         \"\r\n";

ChartFileData Anna() {
  ChartFileData d;
  std::string error;
  EXPECT_TRUE(ParseChartFile(kAnnaFile, d, error)) << error;
  return d;
}

std::string TropicalDocument(Program& p) {
  p.reports.sink = ReportTarget::kDocument;
  p.reports.documentText.clear();
  DetailsLines(p, Zodiac::kTropical);
  return p.reports.documentText;
}

TEST(PreciseWorkstation, EveryCalculationTakesTheChosenSource) {
  Rig rig;
  Program& p = rig.program;
  EXPECT_EQ(ChartSource(p), nullptr);
  EXPECT_EQ(EntrySequenceOptions(p).source, nullptr);
  ASSERT_TRUE(SetValue(p.prefs, "ephemeris", "precise"));
  ASSERT_TRUE(SetValue(p.prefs, "node", "true"));
  EXPECT_EQ(EntrySequenceOptions(p).source, p.ephemeris.source.get());
  EXPECT_EQ(p.ephemeris.source->Options().node, NodeKind::kTrue);
}

// Row 1 says "precise" in columns 71 to 77 while the precise ephemeris is chosen.
TEST(PreciseWorkstation, TheMenuBarMarksThePreciseEphemeris) {
  const std::string bar = "   Files  Data  Horoscope  Charts  Predict  Time  Other    PC Zodiora";
  for (const bool precise : {false, true}) {
    Rig rig;
    Program& p = rig.program;
    ASSERT_TRUE(SetValue(p.prefs, "ephemeris", precise ? "precise" : "classic"));
    RedrawMainScreen(p);
    EXPECT_EQ(rig.screen.Row(1).substr(0, 77), bar + (precise ? " precise" : "        "));
    rig.screen.Write(1, 71, "xxxxxxx", 0x07);  // a menu drawn over it, say
    RestoreBar(p);
    EXPECT_EQ(rig.screen.Row(1).substr(0, 77), bar + (precise ? " precise" : "        "));
  }
}

TEST(PreciseWorkstation, ALoadedChartIsRecomputedFromItsStoredMoment) {
  Rig rig;
  Program& p = rig.program;
  ApplyLoadedChart(p, Anna());
  // Classic: the stored values stand, and the report says nothing of an ephemeris.
  EXPECT_EQ(p.chart.tables.Positions[kSun], 280.5);
  EXPECT_EQ(p.chart.times.ephemeris, EphemerisUsed::kClassic);
  EXPECT_EQ(TropicalDocument(p).find("Ephemeris"), std::string::npos);

  ASSERT_TRUE(SetValue(p.prefs, "ephemeris", "precise"));
  ApplyLoadedChart(p, Anna());
  const CurrentChart& c = p.chart;
  EXPECT_EQ(c.times.ephemeris, EphemerisUsed::kPrecise);
  EXPECT_TRUE(c.times.recomputedFromFile);
  EXPECT_TRUE(c.computed);
  EXPECT_EQ(c.record.nameNotes, "Anna, Smith");
  EXPECT_EQ(p.entry.keptName, "Anna, Smith  ");
  EXPECT_NEAR(c.times.JD, 2447951.5208333335, 1e-9);
  if (precise_rig::HaveSwetest()) {
    const auto sw = precise_rig::Swetest(
        {1, 3, 1990, 0, 30},
        "-p0123456789m -eswe -edir" + std::string(InstalledDataFolder()) +
            " -house-0.166666666667,51.5,P");
    const char* names[] = {"Sun",     "Moon",   "Mercury", "Venus",   "Mars",
                           "Jupiter", "Saturn", "Uranus",  "Neptune", "Pluto"};
    for (int k = kSun; k <= kPluto; ++k)
      EXPECT_LT(std::abs(Difference(c.tables.Positions[k], sw.at(names[k - 1]))), 0.01 * kArcsec)
          << names[k - 1];
    EXPECT_LT(std::abs(Difference(c.tables.Positions[kAscendant], sw.at("Ascendant"))),
              0.01 * kArcsec);
    EXPECT_LT(std::abs(Difference(c.tables.Positions[kMC], sw.at("MC"))), 0.01 * kArcsec);
  }
  // The sidereal table follows the recomputed positions: SVP of 0h UT, 5 deg 24' or so.
  EXPECT_NEAR(c.tables.SiderealPositions[kSun], Reduce360(c.tables.Positions[kSun] + c.times.SVP - 30),
              1e-4);
  EXPECT_NE(TropicalDocument(p).find("Ephemeris: precise, recomputed from the stored JD"),
            std::string::npos);

  // A chart whose place does not read keeps what the file holds.
  ChartFileData bad = Anna();
  bad.latText = "5?N";
  ApplyLoadedChart(p, bad);
  EXPECT_EQ(p.chart.tables.Positions[kSun], 280.5);
  EXPECT_EQ(p.chart.times.ephemeris, EphemerisUsed::kClassic);
}

TEST(PreciseWorkstation, TheSolarReturnFindsThePreciseSunsMoment) {
  PreciseSource source;
  // A radix Sun that the precise Sun reaches on 2024 March 1 at 09:36 UT.
  const double target = 2460370.5 + 0.4;
  const double radixSun = SiderealSunAt(target, 2024, false, source);
  const SolarReturnMoment m = FindSolarReturn(1, 3, 2024, radixSun, false, source);
  EXPECT_EQ(m.jd1, 2460370.5);
  // The interpolation over the day alone was 4.2 s of time off here; corrected at the
  // moment found, the search lands within 0.01 s.
  EXPECT_NEAR(m.hours, 0.4 * 24, 0.01 / 3600.0);
  // The classic Sun reaches it minutes of time away.
  const SolarReturnMoment classic = FindSolarReturn(1, 3, 2024, radixSun, false);
  EXPECT_GT(std::abs(classic.hours - m.hours), 0.01);
}

TEST(PreciseWorkstation, TheMissingFilesNoticeComesOnce) {
  Rig rig;
  Program& p = rig.program;
  const std::string empty = rig.dir.Path() + "/noephe";
  std::filesystem::create_directories(empty);
  ASSERT_TRUE(SetValue(p.prefs, "ephemeris", "precise"));
  p.ephemeris.dataFolder = empty;
  rig.keyboard.Add("{Esc}");
  for (int i = 0; i < 3; ++i) {
    ApplyLoadedChart(p, Anna());
    ShowEphemerisNotice(p);
    EXPECT_EQ(p.chart.times.ephemeris, EphemerisUsed::kPreciseAnalytical);
  }
  int shown = 0;
  for (const std::string& screen : rig.keyboard.seen)
    shown += screen.find("Ephemeris files not found: analytical mode (Moshier)  Press <Esc>") !=
             std::string::npos;
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(rig.keyboard.Remaining(), 0u);
  EXPECT_NE(TropicalDocument(p).find("Ephemeris: precise (analytical), recomputed"),
            std::string::npos);
}

}  // namespace
}  // namespace zd
