// The modern wheel: the SVG read back through its data- attributes and checked with
// arithmetic here (no two body boxes overlap, leader lines end at the true longitude, the
// aspect lines are the aspect grid's cells), the PDF page, the PNG, golden pictures per
// theme, and the command line of the picture mode.
#include "graphics/modern_wheel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>

#include "engine/chart.h"
#include "engine/source.h"
#include "platform/svg_drawing.h"
#include "cli/draw_cli.h"
#include "shell/modern_chart.h"
#include "files/chartfile.h"
#include "tests/rig.h"

namespace zd {
namespace {

// One element of the SVG with its attributes.
struct Element {
  std::string tag;
  std::map<std::string, std::string> attr;
  double Num(const std::string& name) const { return std::stod(attr.at(name)); }
};

std::vector<Element> Elements(const std::string& svg) {
  std::vector<Element> out;
  static const std::regex tag(R"(<([a-z]+)((?:\s+[A-Za-z0-9-]+="[^"]*")*)\s*/?>)");
  static const std::regex attr(R"(([A-Za-z0-9-]+)="([^"]*)\")");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), tag); it != std::sregex_iterator();
       ++it) {
    Element e;
    e.tag = (*it)[1];
    const std::string attrs = (*it)[2];
    for (auto a = std::sregex_iterator(attrs.begin(), attrs.end(), attr);
         a != std::sregex_iterator(); ++a)
      e.attr[(*a)[1]] = (*a)[2];
    out.push_back(e);
  }
  return out;
}

// Each body group with the first line after its leader group.
struct BodyMark {
  Element group, leaderLine;
};
std::vector<BodyMark> Bodies(const std::vector<Element>& els) {
  std::vector<BodyMark> out;
  for (size_t i = 0; i < els.size(); ++i) {
    if (els[i].tag != "g" || els[i].attr.count("class") == 0 || els[i].attr.at("class") != "body")
      continue;
    BodyMark m{els[i], {}};
    for (size_t j = i + 1; j < els.size(); ++j)
      if (els[j].tag == "line") {
        m.leaderLine = els[j];
        break;
      }
    out.push_back(m);
  }
  return out;
}

const Element* First(const std::vector<Element>& els, const std::string& cls) {
  for (const Element& e : els)
    if (e.attr.count("class") && e.attr.at("class") == cls) return &e;
  return nullptr;
}

// The longitude a picture point shows: the Ascendant at the left, counter-clockwise.
double LongitudeAt(const Element& wheel, double x, double y) {
  const double a = std::atan2(wheel.Num("data-cy") - y, x - wheel.Num("data-cx")) * 180 / M_PI;
  return std::fmod(a - 180 + wheel.Num("data-ascendant") + 720, 360);
}

double AngleGap(double a, double b) {
  const double d = std::fmod(std::fabs(a - b), 360);
  return std::min(d, 360 - d);
}

ModernWheelChart Crowded(bool second) {
  ModernWheelChart c;
  c.name = "Crowd";
  for (int k = 1; k <= 10; ++k) c.points[k].longitude = 100 + 1.1 * (k - 1);  // 100 .. 109.9
  c.points[3].retrograde = true;
  c.points[kAscendant].longitude = 20;
  c.points[kMC].longitude = 290;
  for (int h = 1; h <= 12; ++h) c.cusps[h] = 20 + 30 * (h - 1);
  if (second) {
    c.hasSecond = true;
    c.secondLabel = "Transits";
    // Across 0 degrees: 355 .. 4.9.
    for (int k = 1; k <= 10; ++k) c.second[k].longitude = std::fmod(355 + 1.1 * (k - 1), 360);
  }
  return c;
}

TEST(ModernWheel, TenBodiesWithinTenDegreesNeitherOverlapNorLoseTheirLongitude) {
  for (bool second : {false, true})
    for (double size : {400.0, 800.0, 1200.0}) {
      SvgDrawing svg;
      ModernWheelOptions o;
      o.size = size;
      WriteModernWheel(Crowded(second), o, svg);
      const std::vector<Element> els = Elements(svg.Svg());
      const Element* wheel = First(els, "wheel");
      ASSERT_NE(wheel, nullptr);
      const std::vector<BodyMark> bodies = Bodies(els);
      ASSERT_EQ(bodies.size(), second ? 20u : 10u);
      for (size_t i = 0; i < bodies.size(); ++i) {
        const Element& a = bodies[i].group;
        // The leader line ends at the body's longitude.
        const double end = LongitudeAt(*wheel, bodies[i].leaderLine.Num("x2"),
                                       bodies[i].leaderLine.Num("y2"));
        EXPECT_LT(AngleGap(end, a.Num("data-longitude")), 0.5)
            << a.attr.at("data-name") << " ring " << a.attr.at("data-ring") << " size " << size;
        // It starts where the glyph is.
        const double start = LongitudeAt(*wheel, bodies[i].leaderLine.Num("x1"),
                                         bodies[i].leaderLine.Num("y1"));
        EXPECT_LT(AngleGap(start, LongitudeAt(*wheel, a.Num("data-x"), a.Num("data-y"))), 0.5);
        for (size_t j = i + 1; j < bodies.size(); ++j) {
          const Element& b = bodies[j].group;
          const double reach = (a.Num("data-size") + b.Num("data-size")) / 2;
          const bool overlap = std::fabs(a.Num("data-x") - b.Num("data-x")) < reach &&
                               std::fabs(a.Num("data-y") - b.Num("data-y")) < reach;
          EXPECT_FALSE(overlap) << a.attr.at("data-name") << " and " << b.attr.at("data-name")
                                << " size " << size << (second ? " two rings" : "");
        }
      }
      // The retrograde mark of Mercury.
      EXPECT_NE(svg.Svg().find("109.9"), std::string::npos);
      EXPECT_NE(svg.Svg().find(">12'R<"), std::string::npos);
    }
}

TEST(ModernWheel, SpreadingKeepsOrderAndGapAndCentresEachCrowd) {
  struct Case {
    std::vector<double> in;
    double gap;
    std::vector<double> want;
  } cases[] = {
      // Far apart: unchanged.
      {{10, 100, 200}, 5, {10, 100, 200}},
      // Two within the gap: moved apart around their mean.
      {{50, 52}, 6, {48, 54}},
      // Three at one point.
      {{90, 90, 90}, 4, {86, 90, 94}},
      // Across 0 degrees: the mean of 358 and 2 is 0.
      {{358, 2}, 8, {356, 4}},
      // More than the circle holds: evenly spread, 90 degrees apart, around the mean 1.5.
      {{0, 1, 2, 3}, 120, {1.5 - 135, 1.5 - 45, 1.5 + 45, 1.5 + 135}},
  };
  for (const auto& c : cases) {
    const std::vector<double> got = SpreadLongitudes(c.in, c.gap);
    ASSERT_EQ(got.size(), c.want.size());
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_LT(AngleGap(got[i], c.want[i]), 1e-9) << c.in[0] << " #" << i << " got " << got[i];
  }
}

constexpr const char* kAnnaLine =
    "340.6,215.3,320.1,296.4,286,93.2,293.6,278.4,283.9,227.2,232.5,150.8,5.5,2447952.52,"
    "1.5,2,-100.5,\"Anna Smith  \",\"00:30\",\"01/03/1990\",\"51N30\",\"000W10\","
    "\"LONDON         \"\r\n";
constexpr double kAnna[kBodies + 1] = {0,     340.6, 215.3, 320.1, 296.4, 286,  93.2,
                                       293.6, 278.4, 283.9, 227.2, 232.5, 150.8};
constexpr const char* kBenLine =
    "112.9,47.3,135.2,150.7,40.1,15.6,111,209.4,249.2,186.3,218.7,132.4,5.9,2442609.097,"
    "1.5,2,-100.5,\"Ben Okafor\",\"14:20\",\"15/07/1975\",\"06N27\",\"003E24\","
    "\"LAGOS          \"\r\n";

const std::vector<std::string> kInstalled = {ZODIORA_SOURCE_DIR "/data"};

struct DrawRun {
  int status = 0;
  std::string err, out;
};
DrawRun Draw(const std::vector<std::string>& args) {
  DrawRun r;
  std::FILE* err = std::tmpfile();
  std::FILE* out = std::tmpfile();
  r.status = RunDrawCli(args, kInstalled, err, out);
  for (auto [f, s] : {std::pair{err, &r.err}, std::pair{out, &r.out}}) {
    std::rewind(f);
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s->append(buf, n);
    std::fclose(f);
  }
  return r;
}

// The aspect grid's rule, written out: the separation rounded half to even, the first
// matching row with the orbs of the settings (major 7, minor 2 in the test settings).
std::string GridAspect(double a, double b, int major, int minor) {
  const int d = static_cast<int>(std::nearbyint(std::fabs(a - b)));  // ties to even
  struct Row {
    const char* kind;
    int angle;
    bool major;
  } rows[] = {{"Co", 0, true},   {"Op", 180, true}, {"Sq", 90, true},  {"Sq", 270, true},
              {"Tr", 240, true}, {"Tr", 120, true}, {"Se", 60, false}, {"Ss", 45, false},
              {"Si", 135, false}, {"Qi", 150, false}};
  for (const Row& r : rows) {
    const int orb = r.major ? major : minor;
    if (r.angle == 0 ? (d < orb || d > 360 - orb) : (r.angle - orb < d && d < r.angle + orb))
      return r.kind;
  }
  return "";
}

TEST(ModernWheel, TheAspectLinesAreTheAspectGrid) {
  struct Case {
    const char* settings;
    int major, minor;
  } cases[] = {{"7,2,113,31,1,15,\"\",12,9,15\r\n", 7, 2}, {"10,4,113,31,1,15,\"\",12,9,15\r\n", 10, 4}};
  for (const auto& c : cases) {
    test::TempDir dir;
    dir.WriteFile("zd.ini", c.settings);
    dir.WriteFile("ANNA.DAT", kAnnaLine);
    const DrawRun r = Draw({"ANNA.DAT", "a.svg"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<Element> els = Elements(dir.ReadFile("a.svg"));
    std::set<std::tuple<std::string, std::string, std::string>> got, want;
    for (const Element& e : els)
      if (e.attr.count("class") && e.attr.at("class") == "aspect")
        got.insert({e.attr.at("data-from"), e.attr.at("data-to"), e.attr.at("data-kind")});
    for (int i = 1; i <= 10; ++i)
      for (int j = i + 1; j <= kBodies; ++j) {
        const std::string kind = GridAspect(kAnna[i], kAnna[j], c.major, c.minor);
        if (!kind.empty())
          want.insert({std::string(PointName(i)), std::string(PointName(j)), kind});
      }
    EXPECT_GT(want.size(), 5u);
    EXPECT_EQ(got, want) << c.major;
    // Minor aspects are dashed, major ones solid.
    for (size_t i = 0; i + 1 < els.size(); ++i) {
      if (!els[i].attr.count("class") || els[i].attr.at("class") != "aspect") continue;
      const bool minor = els[i].attr.at("data-minor") == "true";
      const std::string kind = els[i].attr.at("data-kind");
      EXPECT_EQ(minor, kind == "Se" || kind == "Ss" || kind == "Si" || kind == "Qi");
      EXPECT_EQ(els[i + 1].attr.count("stroke-dasharray") == 1, minor) << kind;
    }
  }
}

TEST(ModernWheel, BodiesSignsAndCuspsAreNamedForAWebPage) {
  test::TempDir dir;
  dir.WriteFile("ANNA.DAT", kAnnaLine);
  ASSERT_EQ(Draw({"ANNA.DAT", "a.svg", "--size", "1000"}).status, 0);
  const std::string svg = dir.ReadFile("a.svg");
  const std::vector<Element> els = Elements(svg);
  ASSERT_FALSE(els.empty());
  EXPECT_EQ(els[0].attr.at("width"), "1000");
  EXPECT_EQ(els[0].attr.at("font-family"), "DejaVu Sans");
  std::map<std::string, double> bodies;
  std::set<int> houses;
  int signs = 0;
  for (const Element& e : els) {
    if (!e.attr.count("class")) continue;
    const std::string& cls = e.attr.at("class");
    if (cls == "body") bodies[e.attr.at("data-name")] = e.Num("data-longitude");
    if (cls == "cusp") houses.insert(std::stoi(e.attr.at("data-house")));
    signs += cls == "sign";
  }
  ASSERT_EQ(bodies.size(), 10u);
  for (int k = 1; k <= 10; ++k) EXPECT_NEAR(bodies[std::string(PointName(k))], kAnna[k], 1e-4);
  EXPECT_EQ(houses.size(), 12u);
  EXPECT_EQ(signs, 12);
  // Text stays text: the Sun's glyph and the Ascendant's label (232.5 = 22 Scorpio 30).
  EXPECT_NE(svg.find(">\u2609</text>"), std::string::npos);
  EXPECT_NE(svg.find(">Asc 22\u00B0\u264F30'</text>"), std::string::npos);
  // The Ascendant lies at the left of the centre.
  const Element* wheel = First(els, "wheel");
  ASSERT_NE(wheel, nullptr);
  EXPECT_NEAR(wheel->Num("data-ascendant"), 232.5, 1e-9);
}

TEST(ModernWheel, RetrogradeWhenTheLongitudeDecreasesOverADay) {
  // PyEphem's daily motion (degrees per day, from 12 hours before to 12 hours after):
  // 2020-07-01 0h UT Mercury -0.602, Venus 0.207, Mars 0.597, Jupiter -0.121, Saturn
  // -0.067, Uranus 0.035, Pluto -0.023 (Neptune -0.004 is too near its station);
  // 2024-09-10 6h UT Mercury 1.49, Venus 1.22, Mars 0.59, Jupiter 0.091, Saturn -0.077,
  // Neptune -0.027, Pluto -0.014 (Uranus -0.007 left out).
  struct Case {
    double jd;
    std::map<int, bool> want;
  } cases[] = {
      {2459031.5,
       {{kSun, false}, {kMoon, false}, {kMercury, true}, {kVenus, false}, {kMars, false},
        {kJupiter, true}, {kSaturn, true}, {kUranus, false}, {kPluto, true}}},
      {2460563.75,
       {{kMercury, false}, {kVenus, false}, {kMars, false}, {kJupiter, false}, {kSaturn, true},
        {kNeptune, true}, {kPluto, true}}},
  };
  for (const auto& c : cases) {
    Chart chart;
    chart.times.JD = c.jd;
    bool retro[kBodies + 1] = {};
    RetrogradeFlags(chart, ClassicPositions(), retro);
    for (const auto& [body, want] : c.want)
      EXPECT_EQ(retro[body], want) << "body " << body << " at JD " << c.jd;
  }
}

TEST(ModernWheel, ThePdfIsOneA4Page) {
  test::TempDir dir;
  dir.WriteFile("ANNA.DAT", kAnnaLine);
  ASSERT_EQ(Draw({"ANNA.DAT", "a.pdf"}).status, 0);
  const std::string pdf = dir.ReadFile("a.pdf");
  ASSERT_EQ(pdf.rfind("%PDF-", 0), 0u);
  const std::regex page(R"(/Type\s*/Page[^s])");
  EXPECT_EQ(std::distance(std::sregex_iterator(pdf.begin(), pdf.end(), page),
                          std::sregex_iterator()),
            1);
  // A4 is 210 x 297 mm: 595.28 x 841.89 points of 1/72 inch.
  std::smatch box;
  ASSERT_TRUE(std::regex_search(pdf, box,
                                std::regex(R"(/MediaBox\s*\[\s*0\s+0\s+([0-9.]+)\s+([0-9.]+)\s*\])")));
  EXPECT_NEAR(std::stod(box[1]), 210 / 25.4 * 72, 0.05);
  EXPECT_NEAR(std::stod(box[2]), 297 / 25.4 * 72, 0.05);
  // Standard output gives the same kind of file.
  const DrawRun r = Draw({"ANNA.DAT", "-", "--format", "pdf"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.rfind("%PDF-", 0), 0u);
}

uint32_t BigEndian(const std::string& s, size_t at) {
  return uint32_t(uint8_t(s[at])) << 24 | uint32_t(uint8_t(s[at + 1])) << 16 |
         uint32_t(uint8_t(s[at + 2])) << 8 | uint8_t(s[at + 3]);
}

TEST(ModernWheel, PngOfTheAskedSize) {
  test::TempDir dir;
  dir.WriteFile("ANNA.DAT", kAnnaLine);
  for (int size : {300, 1200}) {
    ASSERT_EQ(Draw({"ANNA.DAT", "a.png", "--size", std::to_string(size), "--theme", "dark"}).status,
              0);
    const std::string png = dir.ReadFile("a.png");
    ASSERT_GT(png.size(), 33u);
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(png.substr(12, 4), "IHDR");
    EXPECT_EQ(BigEndian(png, 16), static_cast<uint32_t>(size));
    EXPECT_EQ(BigEndian(png, 20), static_cast<uint32_t>(size));
  }
}

TEST(ModernWheel, TheCommandLineRefusesWhatItCannotDo) {
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{"ANNA.DAT"}, 2, "zodiora --draw: needs a chart file and a picture file"},
      {{"ANNA.DAT", "a.gif"}, 2, "zodiora --draw: \"a.gif\" does not end in .svg, .pdf or .png"},
      {{"ANNA.DAT", "-"}, 2, "zodiora --draw: \"-\" needs --format svg, pdf or png"},
      {{"ANNA.DAT", "a.svg", "--theme", "pink"}, 2, "zodiora --draw: --theme \"pink\": expected light, dark or mono"},
      {{"ANNA.DAT", "a.svg", "--size", "12"}, 2, "zodiora --draw: --size \"12\": expected a whole number from 100 to 10000"},
      {{"ANNA.DAT", "a.svg", "--size", "1e3"}, 2, "zodiora --draw: --size \"1e3\": expected a whole"},
      {{"ANNA.DAT", "a.svg", "--zodiac", "draconic"}, 2, "zodiora --draw: --zodiac \"draconic\": expected tropical or sidereal"},
      {{"ANNA.DAT", "a.svg", "--with"}, 2, "zodiora --draw: --with needs a chart file"},
      {{"ANNA.DAT", "a.svg", "--frob"}, 2, "zodiora --draw: unknown option \"--frob\""},
      {{"ANNA.DAT", "a.svg", "--format", "sixel"}, 2,
       "zodiora --draw: --format sixel does not apply to --draw (it writes svg, pdf or png)"},
      {{"ANNA.DAT", "a.svg", "--mode", "9"}, 2, "zodiora --draw: "},
      {{"NONE.DAT", "a.svg"}, 1, "zodiora --draw: NONE.DAT: cannot be read"},
      {{"ANNA.DAT", "a.svg", "--with", "BAD.DAT"}, 1, "zodiora --draw: BAD.DAT: "},
      {{"ANNA.DAT", "no/such/dir/a.svg"}, 1, "zodiora --draw: "},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    dir.WriteFile("ANNA.DAT", kAnnaLine);
    dir.WriteFile("BAD.DAT", "1,2\r\n");
    const DrawRun r = Draw(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.back();
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(dir.Has("a.svg"));
    EXPECT_EQ(r.out, "");
  }
}

TEST(ModernWheel, SecondRings) {
  struct Case {
    std::vector<std::string> extra;
    std::string label;  // "" no second ring
  } cases[] = {
      {{}, ""},
      {{"--sidereal"}, "Harmonic 9"},
      {{"--zodiac", "sidereal"}, "Harmonic 9"},
      {{"--with", "BEN.DAT"}, "Ben Okafor"},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    dir.WriteFile("zd.ini", test::kTestSettings);
    dir.WriteFile("ANNA.DAT", kAnnaLine);
    dir.WriteFile("BEN.DAT", kBenLine);
    std::vector<std::string> args = {"ANNA.DAT", "a.svg"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    ASSERT_EQ(Draw(args).status, 0);
    const std::vector<Element> els = Elements(dir.ReadFile("a.svg"));
    const Element* ring = First(els, "second-ring");
    if (c.label.empty()) {
      EXPECT_EQ(ring, nullptr);
      continue;
    }
    ASSERT_NE(ring, nullptr) << c.label;
    EXPECT_EQ(ring->attr.at("data-label"), c.label);
    int outer = 0;
    for (const BodyMark& b : Bodies(els)) outer += b.group.attr.at("data-ring") == "2";
    EXPECT_EQ(outer, 10);
  }
}

TEST(ModernWheel, TransitsShowTheTransitMomentAndTheirRing) {
  test::Rig rig;
  Program& p = rig.program;
  ChartFileData data;
  std::string error;
  ASSERT_TRUE(ParseChartFile(kAnnaLine, data, error)) << error;
  ApplyLoadedChart(p, data);
  p.chart.derivedKind = DerivedKind::kTransits;
  p.chart.transit.dateText = "25/12/2026";
  p.chart.transit.timeText = "18:00";
  for (int k = 1; k <= kBodies; ++k) p.chart.tables.SecondPositions[k] = 10.0 * k;
  const ModernWheelChart w = ModernChartOf(p, false);
  EXPECT_EQ(w.moment, "25/12/2026  18:00 UT");
  ASSERT_TRUE(w.hasSecond);
  EXPECT_EQ(w.secondLabel, "Transits");
  for (int k = 1; k <= 10; ++k) {
    EXPECT_DOUBLE_EQ(w.second[k].longitude, 10.0 * k);
    EXPECT_DOUBLE_EQ(w.points[k].longitude, kAnna[k]);  // the radix inside
  }
  // Without transits, the record's own moment.
  p.chart.derivedKind = DerivedKind::kRadix;
  EXPECT_EQ(ModernChartOf(p, false).moment, "01/03/1990  00:30 UT");
  EXPECT_FALSE(ModernChartOf(p, false).hasSecond);
}

std::string GoldenPath(const std::string& name) {
  return std::string(ZODIORA_SOURCE_DIR) + "/tests/golden/" + name;
}

TEST(ModernWheelGolden, EachTheme) {
  struct Case {
    std::string name;
    std::vector<std::string> args;
  } cases[] = {
      {"modern_light", {"ANNA.DAT", "x.svg", "--theme", "light"}},
      {"modern_dark", {"ANNA.DAT", "x.svg", "--theme", "dark", "--sidereal"}},
      {"modern_mono", {"BEN.DAT", "x.svg", "--theme", "mono", "--with", "ANNA.DAT"}},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    dir.WriteFile("zd.ini", test::kTestSettings);
    dir.WriteFile("ANNA.DAT", kAnnaLine);
    dir.WriteFile("BEN.DAT", kBenLine);
    ASSERT_EQ(Draw(c.args).status, 0);
    const std::string got = dir.ReadFile("x.svg");
    const std::string path = GoldenPath(c.name + ".svg");
    const std::string actual = GoldenPath(c.name + ".actual.svg");
    if (!std::filesystem::exists(path)) {
      std::ofstream(actual, std::ios::binary) << got;
      ADD_FAILURE() << "no golden picture " << path << "; look at " << actual
                    << " and rename it when it is right";
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string want((std::istreambuf_iterator<char>(in)), {});
    if (got != want) {
      std::ofstream(actual, std::ios::binary) << got;
      ADD_FAILURE() << "the wheel differs from " << path << "; see " << actual;
    } else {
      std::filesystem::remove(actual);
    }
  }
}

}  // namespace
}  // namespace zd
