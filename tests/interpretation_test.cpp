// The Western interpretation: its texts file (the shipped one complete, damaged ones named
// with their line), the major aspects and houses it is built from, and the paragraphs.
#include "analysis/interpretation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/sequence.h"
#include "entry/moment_checks.h"

namespace zd {
namespace {

std::string Shipped() {
  std::ifstream in(std::string(ZODIORA_SOURCE_DIR) + "/data/interp.txt", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

Chart RadixOf(const char* name, const char* date, const char* time, const char* lat,
              const char* lon) {
  Chart chart;
  BirthRecord& r = chart.record;
  r.nameNotes = name;
  r.dateText = date;
  r.timeText = time;
  r.latText = lat;
  r.lonText = lon;
  RecordNumbersFromTexts(r);
  r.houseUt = r.ut;
  chart.state.townFound = TownFound::kFound;
  RecordQuestions questions;
  RunCalculationSequence(chart, questions, SequenceOptions{});
  return chart;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

TEST(Interpretation, TheShippedTextsHaveEveryEntry) {
  TextSections t;
  std::string error;
  ASSERT_TRUE(ParseInterpretation(Shipped(), "interp.txt", t, error)) << error;
  const char* const points[] = {"sun", "moon", "mercury", "venus", "mars", "jupiter",
                                "saturn", "uranus", "neptune", "pluto", "asc", "mc"};
  const char* const signs[] = {"aries", "taurus",      "gemini",    "cancer",
                               "leo",   "virgo",       "libra",     "scorpio",
                               "sagittarius", "capricorn", "aquarius", "pisces"};
  for (const char* k : points) {
    EXPECT_TRUE(t["name"].count(k)) << k;
    EXPECT_TRUE(t["meaning"].count(k)) << k;
  }
  for (const char* k : signs) {
    EXPECT_TRUE(t["name"].count(k)) << k;
    EXPECT_TRUE(t["style"].count(k)) << k;
    EXPECT_TRUE(t["nature"].count(k)) << k;
  }
  for (int h = 1; h <= 12; ++h) {
    EXPECT_TRUE(t["house"].count(std::to_string(h))) << h;
    EXPECT_TRUE(t["ordinal"].count(std::to_string(h))) << h;
  }
  for (const char* k : {"conjunction", "opposition", "square", "trine"}) {
    EXPECT_TRUE(t["aspect"].count(k)) << k;
    EXPECT_TRUE(t["name"].count(k)) << k;
  }
  EXPECT_EQ(t["template"].size(), 15u);
  // Each sign's sentence names its sign, element and quality.
  const char* const kinds[] = {"cardinal fire",  "fixed earth", "mutable air", "cardinal water",
                               "fixed fire",     "mutable earth", "cardinal air", "fixed water",
                               "mutable fire",   "cardinal earth", "fixed air", "mutable water"};
  for (int s = 0; s < 12; ++s) {
    const std::string& nature = t["nature"][signs[s]].text;
    EXPECT_NE(nature.find(kinds[s]), std::string::npos) << signs[s];
    EXPECT_EQ(nature.find(t["name"][signs[s]].text), 0u) << signs[s];
  }
}

TEST(Interpretation, DamagedTextsAreNamedWithTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"[template]\nsun = {Body} in {sign}.\n", ""},
      {"[template]\nsun = {Body} in {sing}.\n", "t line 2: unknown placeholder {sing}"},
      {"[template]\nsun = {Body in {sign}.\n", "t line 2: a \"{\" without its \"}\""},
      {"[template]\nsun = {Body}\n  in {sign\n", "t line 2: a \"{\" without its \"}\""},
      {"[template]\nsun = Body} in\n", "t line 2: a \"}\" without its \"{\""},
      {"[template]\nsunset = x\n", "t line 2: unknown key \"sunset\" in [template]"},
      {"[name]\nceres = Ceres\n", "t line 2: unknown key \"ceres\" in [name]"},
      {"[house]\n13 = beyond\n", "t line 2: unknown key \"13\" in [house]"},
      {"[aspect]\nsextile = x\n", "t line 2: unknown key \"sextile\" in [aspect]"},
      {"[signs]\n", "t line 1: unknown section [signs]"},
      {"[meaning]\n\n\nsun =\n", ""},  // an empty text reads (and its paragraphs are left out)
  };
  for (const Case& c : cases) {
    TextSections t;
    std::string error;
    EXPECT_EQ(ParseInterpretation(c.text, "t", t, error), c.error[0] == '\0') << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(Interpretation, MajorAspectsWithinTheOrbClosestFirst) {
  // Worked pair by pair (the folded separation against 0, 90, 120 and 180 within 7, checked
  // with a few lines of Python): e.g. Sun 10 and Jupiter 250.2 are 240.2 apart, folded
  // 119.8, a trine 0.2 from exact; Neptune 299 and Pluto 61, 238 folded 122, a trine 2 from
  // exact; Moon 100.5 and Mercury 355 fold to 105.5, nothing. Ascendant with MC is no pair.
  const double pos[kBodies + 1] = {0,  10, 100.5, 355, 16.9, 190.35, 250.2,
                                   47, 47.6, 299, 61, 332, 333.4};
  struct Want {
    int a, b, angle;
    double orb;
  };
  const Want expected[] = {
      {kMoon, kMars, 90, 0.15},     {kSun, kJupiter, 120, 0.2},     {kSun, kMars, 180, 0.35},
      {kSun, kMoon, 90, 0.5},       {kSaturn, kUranus, 0, 0.6},     {kPluto, kAscendant, 90, 1},
      {kNeptune, kPluto, 120, 2},   {kPluto, kMC, 90, 2.4},         {kMoon, kVenus, 90, 6.4},
      {kVenus, kMars, 180, 6.55},   {kVenus, kJupiter, 120, 6.7},   {kJupiter, kMC, 90, 6.8},
      {kSun, kVenus, 0, 6.9},
  };
  const std::vector<MajorAspect> found = MajorAspects(pos, 7);
  ASSERT_EQ(found.size(), std::size(expected));
  for (size_t i = 0; i < found.size(); ++i) {
    EXPECT_EQ(found[i].a, expected[i].a) << i;
    EXPECT_EQ(found[i].b, expected[i].b) << i;
    EXPECT_EQ(found[i].angle, expected[i].angle) << i;
    EXPECT_NEAR(found[i].orb, expected[i].orb, 1e-9) << i;
  }
  // The orb is strict: Moon 100.5 and MC 333.5 are 127 apart, exactly 7 from the trine.
  double edge[kBodies + 1] = {};
  edge[kMoon] = 100.5;
  edge[kMC] = 333.5;
  for (int i = kSun; i <= kAscendant; ++i)
    if (i != kMoon) edge[i] = 200 + i * 0.001;  // all together, far from the two
  for (const MajorAspect& a : MajorAspects(edge, 7))
    EXPECT_FALSE(a.a == kMoon && a.b == kMC) << a.orb;
  EXPECT_TRUE(MajorAspects(pos, 0).empty());
}

TEST(Interpretation, HousesAmongTheCusps) {
  // Cusps 1..12 from 350 in steps of 30 but the third, which is at 60: the sixth house
  // spans 140..170, the twelfth 320..350, the first 350..20 across 0.
  const double cusp[13] = {0, 350, 20, 60, 80, 110, 140, 170, 200, 230, 260, 290, 320};
  struct Case {
    double x;
    int house;
  };
  const Case cases[] = {{350, 1}, {359.9, 1}, {0, 1},    {19.99, 1}, {20, 2},   {59.9, 2},
                        {60, 3},  {140, 6},   {169, 6},  {319.9, 11}, {320, 12}, {349.99, 12},
                        {-10, 1}, {370, 1},   {725, 1}};
  for (const Case& c : cases) EXPECT_EQ(HouseOf(c.x, cusp), c.house) << c.x;
}

TEST(Interpretation, TheParagraphsOfAChart) {
  TextSections t;
  std::string error;
  ASSERT_TRUE(ParseInterpretation(Shipped(), "interp.txt", t, error)) << error;
  const Chart london = RadixOf("Anna North", "15/06/1985", "14:30", "51N30", "000W10");
  const std::string text = Joined(InterpretationLines(london, 7, t));
  // The order: title, birth line, houses, then the three parts and the aspects.
  const size_t sun = text.find("The Sun in Gemini. The Sun stands for");
  const size_t signs = text.find("\nThe planets in the signs\n------------------------\n");
  const size_t houses = text.find("\nThe planets in the houses\n");
  const size_t aspects = text.find("\nThe major aspects within 7\xC2\xB0, the closest first\n");
  EXPECT_EQ(text.find("Western interpretation for Anna North\nBorn 15/06/1985 at 14:30 UT, "
                      "51N30 000W10\nHouses: Placidus\n"),
            0u)
      << text.substr(0, 200);
  EXPECT_LT(sun, signs);
  EXPECT_LT(signs, houses);
  EXPECT_LT(houses, aspects);
  EXPECT_NE(aspects, std::string::npos);
  for (const std::string& line : InterpretationLines(london, 7, t))
    EXPECT_LE(line.size(), 74u) << line;  // ASCII here: bytes are characters
  // Ten bodies in the houses, each once.
  int inHouses = 0;
  for (size_t at = text.find(" house. Here ", houses); at != std::string::npos;
       at = text.find(" house. Here ", at + 1))
    ++inHouses;
  EXPECT_EQ(inHouses, 10);

  // Beyond the polar circle Placidus has no cusps: Porphyry, and the text says so.
  const Chart north = RadixOf("Polar", "21/12/1990", "06:00", "78N13", "015E38");
  const std::string polar = Joined(InterpretationLines(north, 7, t));
  EXPECT_NE(polar.find("\nHouses: Porphyry (Placidus has no cusps at this latitude)\n"),
            std::string::npos);

  // Missing entries leave out what needs them; the rest stays.
  TextSections cut = t;
  cut["meaning"].erase("mars");
  cut["template"].erase("heading-signs");
  const std::string less = Joined(InterpretationLines(london, 7, cut));
  EXPECT_EQ(less.find("Mars in "), std::string::npos);
  EXPECT_EQ(less.find("The planets in the signs"), std::string::npos);
  EXPECT_NE(less.find("Mercury in "), std::string::npos);
  EXPECT_TRUE(InterpretationLines(london, 7, TextSections{}).empty());
  // No aspect within a zero orb: the note says so.
  EXPECT_NE(Joined(InterpretationLines(london, 0, t)).find("No major aspect is within the orb."),
            std::string::npos);
}

}  // namespace
}  // namespace zd
