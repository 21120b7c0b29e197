// The precise ephemeris against the Swiss Ephemeris' own test program and house routine,
// and its fallbacks: the analytical theory outside the data files' years or without the
// files, the classic series beyond what the library computes.
//
// Expected values: swetest (Debian package swetest, the same library's test program), run
// for each moment with -ut (the moment is UT, Delta T as the library gives it) and its
// default flags (apparent geocentric longitudes, true equinox of date); the houses from
// the library's swe_houses for the same moment and place.
#include <gtest/gtest.h>
#include <swephexp.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "engine/houses.h"
#include "precise/precise.h"
#include "tests/precise_rig.h"

namespace zd {
namespace {

using precise_rig::ChartAt;
using precise_rig::Difference;
using precise_rig::Moment;
using precise_rig::Place;

constexpr double kArcsec = 1 / 3600.0;

// Random moments of 1800 to 2399 and places up to 60 degrees of latitude, in whole minutes.
struct RandomCase {
  Moment moment;
  Place place;
};
std::vector<RandomCase> RandomCases(int count, unsigned seed) {
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::vector<RandomCase> cases;
  for (int i = 0; i < count; ++i) {
    RandomCase c;
    c.moment = {pick(1, 28), pick(1, 12), pick(1800, 2399), pick(0, 23), pick(0, 59)};
    c.place = {pick(-60 * 60, 60 * 60), pick(-180 * 60 + 1, 180 * 60 - 1)};
    cases.push_back(c);
  }
  return cases;
}

std::string HouseArgs(const Place& place, char system) {
  char b[128];
  std::snprintf(b, sizeof b, "-house%.12f,%.12f,%c", place.Longitude(), place.Latitude(), system);
  return b;
}

// Sun to Pluto, the mean node, the ascendant and the midheaven within 0.01 arc second of
// what swetest prints for 2,000 random moments; the chart says the data files computed it.
TEST(PreciseEphemeris, AgreesWithSwetestOverTwoThousandMoments) {
  if (!precise_rig::HaveSwetest()) GTEST_SKIP() << "swetest is not installed";
  PreciseSource source;
  const char* names[] = {"Sun",     "Moon",   "Mercury", "Venus",   "Mars",
                         "Jupiter", "Saturn", "Uranus",  "Neptune", "Pluto"};
  double worstBody = 0, worstNode = 0, worstAngle = 0;
  std::string worstAt;
  const std::string dataDir = "-edir" + std::string(InstalledDataFolder());
  for (const RandomCase& c : RandomCases(2000, 22)) {
    const Chart chart = ChartAt(c.moment, c.place, &source);
    ASSERT_EQ(chart.times.ephemeris, EphemerisUsed::kPrecise) << c.moment.year;
    const auto sw = precise_rig::Swetest(
        c.moment, "-p0123456789m -eswe " + dataDir + " " + HouseArgs(c.place, 'P'));
    ASSERT_EQ(sw.count("Pluto") + sw.count("mean Node") + sw.count("MC"), 3u)
        << "swetest printed nothing usable for " << c.moment.year;
    const std::string at = chart.record.dateText + " " + chart.record.timeText + " " +
                           chart.record.latText + " " + chart.record.lonText;
    for (int body = kSun; body <= kPluto; ++body) {
      const double d = std::abs(Difference(chart.tables.Positions[body], sw.at(names[body - 1])));
      EXPECT_LT(d, 0.01 * kArcsec) << at << " " << names[body - 1];
      if (d > worstBody) worstBody = d, worstAt = at + " " + names[body - 1];
    }
    const double node = std::abs(Difference(chart.times.Node, sw.at("mean Node")));
    EXPECT_LT(node, 0.01 * kArcsec) << at << " node";
    worstNode = std::max(worstNode, node);
    for (auto [index, name] : {std::pair{kAscendant, "Ascendant"}, std::pair{kMC, "MC"}}) {
      const double d = std::abs(Difference(chart.tables.Positions[index], sw.at(name)));
      EXPECT_LT(d, 0.01 * kArcsec) << at << " " << name;
      worstAngle = std::max(worstAngle, d);
    }
  }
  std::printf("largest differences from swetest, arc seconds: bodies %.5f (%s), mean node %.5f, "
              "ascendant and midheaven %.5f\n",
              worstBody * 3600, worstAt.c_str(), worstNode * 3600, worstAngle * 3600);
}

// The true node (osculating) and the library's ayanamsas against swetest -pt and -sidN.
TEST(PreciseEphemeris, TrueNodeAndAyanamsasAgreeWithSwetest) {
  if (!precise_rig::HaveSwetest()) GTEST_SKIP() << "swetest is not installed";
  struct AyanamsaCase {
    Ayanamsa ayanamsa;
    int sidMode;
  };
  const AyanamsaCase ayanamsas[] = {{Ayanamsa::kLahiri, 1},
                                    {Ayanamsa::kFaganBradley, 0},
                                    {Ayanamsa::kRaman, 3},
                                    {Ayanamsa::kKrishnamurti, 5}};
  const std::string dataDir = "-edir" + std::string(InstalledDataFolder());
  for (const RandomCase& c : RandomCases(12, 7)) {
    PreciseSource trueNode({NodeKind::kTrue, Ayanamsa::kSvp, ""});
    const Chart chart = ChartAt(c.moment, c.place, &trueNode);
    const auto sw = precise_rig::Swetest(c.moment, "-pt -eswe " + dataDir);
    ASSERT_EQ(sw.count("true Node"), 1u);
    EXPECT_LT(std::abs(Difference(chart.times.Node, sw.at("true Node"))), 0.01 * kArcsec)
        << chart.record.dateText;
    for (const AyanamsaCase& a : ayanamsas) {
      PreciseSource sidereal({NodeKind::kMean, a.ayanamsa, ""});
      const Chart s = ChartAt(c.moment, c.place, &sidereal);
      const auto ss = precise_rig::Swetest(
          c.moment, "-p01 -eswe " + dataDir + " -sid" + std::to_string(a.sidMode));
      // The sidereal table is single precision: about 0.05 arc second at 360 degrees.
      EXPECT_LT(std::abs(Difference(s.tables.SiderealPositions[kSun], ss.at("Sun"))),
                0.1 * kArcsec)
          << s.record.dateText << " ayanamsa " << AyanamsaName(a.ayanamsa);
      EXPECT_LT(std::abs(Difference(s.tables.SiderealPositions[kMoon], ss.at("Moon"))),
                0.1 * kArcsec)
          << s.record.dateText << " ayanamsa " << AyanamsaName(a.ayanamsa);
    }
  }
}

// The precise houses against swe_houses: Placidus (converged), Regiomontanus, Campanus,
// Porphyry and Equal within 0.5 arc second up to 60 degrees of latitude. The classic ten
// Placidus passes on the same sky are measured beside them.
TEST(PreciseEphemeris, HousesAgreeWithTheLibrarysHouses) {
  PreciseSource source;
  struct System {
    HouseSystem ours;
    char letter;
  };
  const System systems[] = {{kPlacidus, 'P'},
                            {kRegiomontanus, 'R'},
                            {kCampanus, 'C'},
                            {kPorphyry, 'O'},
                            {kEqual, 'E'}};
  std::vector<RandomCase> cases = RandomCases(500, 60);
  for (int lat : {-60 * 60, 60 * 60, 0, 59 * 60 + 59}) cases.push_back({{21, 6, 2024, 12, 0}, {lat, 7}});
  double worst[kHouseSystems] = {}, worstClassicPlacidus = 0;
  for (const RandomCase& c : cases) {
    const Chart chart = ChartAt(c.moment, c.place, &source);
    ASSERT_TRUE(chart.times.sky.given);
    HouseInput in = HouseInputOf(chart, chart.times.T, chart.record.houseUt);
    const HouseSystems ours =
        ComputeHouseSystems(in, chart.tables.Positions[kAscendant], chart.tables.Positions[kMC]);
    in.placidusPasses = kClassicPlacidusPasses;
    in.placidusTolerance = 0;
    const HouseSystems tenPasses =
        ComputeHouseSystems(in, chart.tables.Positions[kAscendant], chart.tables.Positions[kMC]);
    const double jdUt = chart.times.JD;
    for (const System& s : systems) {
      double cusps[13] = {}, ascmc[10] = {};
      ASSERT_EQ(swe_houses(jdUt, c.place.Latitude(), c.place.Longitude(), s.letter, cusps, ascmc),
                OK);
      for (int k = 1; k <= 12; ++k) {
        const double d = std::abs(Difference(ours.cusp[s.ours][k], cusps[k]));
        EXPECT_LT(d, 0.5 * kArcsec) << chart.record.dateText << " " << chart.record.latText
                                    << " system " << s.letter << " cusp " << k;
        worst[s.ours] = std::max(worst[s.ours], d);
        if (s.ours == kPlacidus) {
          worstClassicPlacidus = std::max(
              worstClassicPlacidus, std::abs(Difference(tenPasses.cusp[kPlacidus][k], cusps[k])));
        }
      }
    }
  }
  std::printf("largest differences from swe_houses, arc seconds: Placidus %.5f (ten passes "
              "%.2f), Regiomontanus %.5f, Campanus %.5f, Porphyry %.5f, Equal %.5f\n",
              worst[kPlacidus] * 3600, worstClassicPlacidus * 3600, worst[kRegiomontanus] * 3600,
              worst[kCampanus] * 3600, worst[kPorphyry] * 3600, worst[kEqual] * 3600);
}

// Outside the data files' years the analytical theory serves and the chart says so;
// beyond the library's reach the classic series computes the chart, as the classic mode
// would, and says so.
TEST(PreciseEphemeris, FallbacksAreMarked) {
  struct Case {
    Moment moment;
    EphemerisUsed used;
  };
  const Case cases[] = {
      {{31, 12, 1799, 12, 0}, EphemerisUsed::kPreciseAnalytical},
      {{1, 6, 1500, 0, 0}, EphemerisUsed::kPreciseAnalytical},
      // The files reach a little past 2400 January 1 (swetest: no file missing on that
      // day, sepl_24.se1 missing on 15 January), whatever was computed before.
      {{1, 1, 2400, 12, 0}, EphemerisUsed::kPrecise},
      {{15, 1, 2400, 12, 0}, EphemerisUsed::kPreciseAnalytical},
      {{15, 3, 2900, 6, 30}, EphemerisUsed::kPreciseAnalytical},
      {{1, 1, 1800, 12, 0}, EphemerisUsed::kPrecise},
      {{31, 12, 2399, 12, 0}, EphemerisUsed::kPrecise},
      {{1, 1, 3002, 0, 0}, EphemerisUsed::kPreciseAnalytical},
      {{1, 6, 3003, 0, 0}, EphemerisUsed::kClassicFallback},
      {{20, 7, 9999, 18, 0}, EphemerisUsed::kClassicFallback},
  };
  const Place london{51 * 60 + 30, -10};
  for (const Case& c : cases) {
    PreciseSource source;
    const Chart chart = ChartAt(c.moment, london, &source);
    EXPECT_EQ(chart.times.ephemeris, c.used) << chart.record.dateText;
    EXPECT_EQ(source.TakeNotice(), "") << "the files are there: " << chart.record.dateText;
    const Chart classic = ChartAt(c.moment, london, nullptr);
    EXPECT_EQ(classic.times.ephemeris, EphemerisUsed::kClassic);
    if (c.used == EphemerisUsed::kClassicFallback) {
      EXPECT_FALSE(chart.times.sky.given);
      for (int k = kSun; k <= kMC; ++k)
        EXPECT_EQ(chart.tables.Positions[k], classic.tables.Positions[k]) << k;
      EXPECT_EQ(chart.times.Node, classic.times.Node);
      EXPECT_EQ(chart.times.GST, classic.times.GST);
    } else {
      // The two theories agree within the classic one's error (Pluto aside).
      EXPECT_TRUE(chart.times.sky.given);
      EXPECT_LT(std::abs(Difference(chart.tables.Positions[kSun], classic.tables.Positions[kSun])),
                0.1)
          << chart.record.dateText;
    }
  }
}

// Another worker's chart between each of a chart's calls into its source, as in a stream.
class Interleaved final : public PositionSource {
 public:
  Interleaved(PositionSource& inner, const Moment& other) : inner_(inner), other_(other) {}
  MomentSky Sky(double jdUt) override {
    Other();
    return inner_.Sky(jdUt);
  }
  VernalPoint VernalPointAndNode(double T0, double jdUt) override {
    Other();
    return inner_.VernalPointAndNode(T0, jdUt);
  }
  EphemerisUsed Bodies(Chart& chart) override {
    Other();
    return inner_.Bodies(chart);
  }
  double SunLongitude(double jdUt) override {
    Other();
    return inner_.SunLongitude(jdUt);
  }

 private:
  void Other() {
    PreciseSource elsewhere;
    ChartAt(other_, Place{0, 0}, &elsewhere);
  }
  PositionSource& inner_;
  Moment other_;
};

// The analytical theory's positions of a moment are the same whatever the library
// computed before and between: charts that read the data files (at other years, which
// leave other state behind), other analytical moments, another worker between the calls.
TEST(PreciseEphemeris, AnalyticalChartsDoNotDependOnWhatCameBefore) {
  const Place place{26 * 60 + 13, -(24 * 60 + 31)};
  const Moment moment{8, 5, 1189, 12, 25};
  PreciseSource source;
  const Chart alone = ChartAt(moment, place, &source);
  ASSERT_EQ(alone.times.ephemeris, EphemerisUsed::kPreciseAnalytical);
  const Moment others[] = {{1, 1, 2000, 12, 0}, {11, 2, 2138, 7, 23}, {15, 3, 2900, 6, 30},
                           {1, 6, 1500, 0, 0}, {8, 5, 1189, 12, 26}};
  for (const Moment& other : others) {
    PreciseSource before;
    ChartAt(other, place, &before);
    const Chart after = ChartAt(moment, place, &source);
    Interleaved interleaved(source, other);
    const Chart between = ChartAt(moment, place, &interleaved);
    for (int k = kSun; k <= kMC; ++k) {
      EXPECT_EQ(after.tables.Positions[k], alone.tables.Positions[k]) << other.year << " " << k;
      EXPECT_EQ(between.tables.Positions[k], alone.tables.Positions[k]) << other.year << " " << k;
    }
    EXPECT_EQ(between.times.sky.gst, alone.times.sky.gst);
    EXPECT_EQ(between.times.Node, alone.times.Node);
  }
}

// Without data files (the library pointed at an empty folder) the analytical theory
// serves, each chart says so, and the notice comes once.
TEST(PreciseEphemeris, MissingDataFilesGiveTheAnalyticalTheoryWithOneNotice) {
  const std::filesystem::path empty = std::filesystem::temp_directory_path() /
                                      ("zd_noephe_" + std::to_string(::getpid()));
  std::filesystem::create_directories(empty);
  PreciseSource files;
  PreciseSource none({NodeKind::kMean, Ayanamsa::kSvp, empty.string()});
  PreciseSource nowhere({NodeKind::kTrue, Ayanamsa::kLahiri, (empty / "absent").string()});
  const Place place{48 * 60 + 51, 2 * 60 + 21};
  const Moment moments[] = {{1, 3, 1990, 12, 0}, {15, 8, 2045, 3, 20}, {2, 2, 1850, 23, 59}};
  int notices = 0;
  for (const Moment& m : moments) {
    const Chart withFiles = ChartAt(m, place, &files);
    const Chart without = ChartAt(m, place, &none);
    EXPECT_EQ(withFiles.times.ephemeris, EphemerisUsed::kPrecise);
    EXPECT_EQ(without.times.ephemeris, EphemerisUsed::kPreciseAnalytical);
    // The analytical theory agrees with the files within a few arc seconds (Neptune and
    // Pluto 2 arc seconds in 1850).
    for (int k = kSun; k <= kMC; ++k) {
      EXPECT_LT(std::abs(Difference(without.tables.Positions[k], withFiles.tables.Positions[k])),
                5 * kArcsec)
          << k;
    }
    const std::string notice = none.TakeNotice();
    if (!notice.empty()) {
      ++notices;
      EXPECT_EQ(notice, "Ephemeris files not found: analytical mode (Moshier)");
    }
    const Chart lost = ChartAt(m, place, &nowhere);
    EXPECT_EQ(lost.times.ephemeris, EphemerisUsed::kPreciseAnalytical);
  }
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(files.TakeNotice(), "");
  EXPECT_NE(nowhere.TakeNotice(), "");
  EXPECT_EQ(nowhere.TakeNotice(), "");
  std::filesystem::remove_all(empty);
}

// The names the preferences and options use.
TEST(PreciseEphemeris, NodeAndAyanamsaNames) {
  struct Case {
    const char* name;
    bool known;
    Ayanamsa ayanamsa;
  };
  const Case cases[] = {{"svp", true, Ayanamsa::kSvp},
                        {"Lahiri", true, Ayanamsa::kLahiri},
                        {"fagan-bradley", true, Ayanamsa::kFaganBradley},
                        {"raman", true, Ayanamsa::kRaman},
                        {"KRISHNAMURTI", true, Ayanamsa::kKrishnamurti},
                        {"fagan", false, Ayanamsa::kSvp},
                        {"", false, Ayanamsa::kSvp}};
  for (const Case& c : cases) {
    Ayanamsa a = Ayanamsa::kSvp;
    EXPECT_EQ(AyanamsaFromName(c.name, a), c.known) << c.name;
    EXPECT_EQ(a, c.ayanamsa) << c.name;
  }
  NodeKind kind = NodeKind::kMean;
  EXPECT_TRUE(NodeKindFromName("TRUE", kind));
  EXPECT_EQ(kind, NodeKind::kTrue);
  EXPECT_FALSE(NodeKindFromName("osculating", kind));
  EXPECT_EQ(NodeKindName(NodeKind::kMean), "mean");
  EXPECT_EQ(AyanamsaName(Ayanamsa::kFaganBradley), "fagan-bradley");
}

}  // namespace
}  // namespace zd
