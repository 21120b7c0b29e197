// The gazetteer's reading, lookup and line forms on literal texts.
#include "entry/gazetteer.h"

#include <gtest/gtest.h>

#include <vector>

namespace zd {
namespace {

constexpr const char* kLondon = "LONDON          51N30 000W10";
constexpr const char* kLondonderry = "LONDONDERRY     55N00 007W19";
constexpr const char* kRome = "ROME            41N54 12E29";

std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

TEST(Gazetteer, ReaderSplitsAtLineEndsAndCommasAndKeepsBlanks) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"", {}},
      {"A\r\nB\r\n", {"A", "B"}},
      {"A\nB\n", {"A", "B"}},  // line feed alone
      // A last line without its end is read when it is as long as a record; shorter, it
      // is the stub of an append cut short and is not read.
      {"A\nPARIS           48N52 002E20", {"A", "PARIS           48N52 002E20"}},
      {"A\r\nPARIS   ", {"A"}},
      {"      X\r\n\r\nY\r\n", {"      X", "", "Y"}},
      {"NEW, YORK  40N42\r\nZ\r\n", {"NEW", " YORK  40N42", "Z"}},
  };
  for (const auto& c : cases) {
    GazetteerReader reader(c.text);
    std::vector<std::string> got;
    while (auto line = reader.Next()) got.emplace_back(*line);
    EXPECT_EQ(got, c.lines) << c.text;
  }
}

TEST(Gazetteer, FindTownPrefersTheWholeNameToTheFirstSixCharacterMatch) {
  constexpr const char* kKonstantin = "KONSTANTINOPEL  41N01 028E57";
  constexpr const char* kKonstanz = "KONSTANZ        47N40 009E11";
  constexpr const char* kAppended = "NEWTOW          51N30 000W10";
  const std::string text = Lines({kLondon, kLondonderry, kRome, kKonstantin, kKonstanz,
                                  "      BLANK     10N00 010E00", kAppended, "ROME"});
  struct Case {
    std::string key;
    std::string remembered;
    std::optional<std::string> found;
    std::string rememberedAfter;
  } cases[] = {
      {"LONDON         ", "", kLondon, kLondon},
      // The whole name wins over a line before it that shares six characters.
      {"LONDONDERRY    ", "", kLondonderry, kLondonderry},
      {"KONSTANZ       ", "", kKonstanz, kKonstanz},
      // No line of the whole name: the first line of the six characters, as typed at the
      // start of another word or longer than the gazetteer's name.
      {"LONDONBRIDGE   ", "", kLondon, kLondon},
      {"KONSTANT       ", "", kKonstantin, kKonstantin},
      // An appended line holds six characters of the name and is found by them.
      {"NEWTOWN        ", "", kAppended, kAppended},
      {"NEWTOW         ", "", kAppended, kAppended},
      {"ROME           ", "", kRome, kRome},  // fewer than six letters, blanks after
      // A miss reads the whole text: the last line stays remembered. The short last line
      // "ROME" has no name columns, so it is no whole-name match for "ROMA" nor for ROME.
      {"ROMA           ", "", std::nullopt, "ROME"},
      {"               ", "", "      BLANK     10N00 010E00", "      BLANK     10N00 010E00"},
      // A remembered line of the whole name is taken at once, even one the text lacks.
      {"LONDONDERRY    ", kLondonderry, kLondonderry, kLondonderry},
      {"PARIS          ", "PARIS           48N52 002E20", "PARIS           48N52 002E20",
       "PARIS           48N52 002E20"},
      // A remembered line of six characters only is taken when the text holds no line of
      // the whole name, in place of the text's first six-character match...
      {"LONDONBRIDGE   ", kLondonderry, kLondonderry, kLondonderry},
      // ...and not when it does.
      {"LONDON         ", kLondonderry, kLondon, kLondon},
      {"KONSTANZ       ", kKonstantin, kKonstanz, kKonstanz},
      {"ROME           ", kLondonderry, kRome, kRome},
  };
  for (const auto& c : cases) {
    std::string remembered = c.remembered;
    EXPECT_EQ(FindTown(text, c.key, remembered), c.found) << c.key << " / " << c.remembered;
    EXPECT_EQ(remembered, c.rememberedAfter) << c.key << " / " << c.remembered;
  }
}

TEST(Gazetteer, AWholeNameIsColumnsOneToSixteenWithoutTrailingBlanks) {
  struct Case {
    std::string line, key;
    bool whole;
  } cases[] = {
      {kLondon, "LONDON         ", true},
      {kLondon, "LONDON", true},
      {kLondonderry, "LONDONDERRY    ", true},
      {kLondonderry, "LONDON         ", false},
      {kLondon, "LONDONDERRY    ", false},
      {"SANTA CRUZ DE LA17S47 063W11", "SANTA CRUZ DE LA", true},  // cut to 16 columns
      {"SANTA CRUZ DE LA17S47 063W11", "SANTA CRUZ DE L", false},  // the field holds 15
      {"  ROME          41N54 012E29", "  ROME         ", true},   // leading blanks count
      {"  ROME          41N54 012E29", "ROME           ", false},
      {"ROME", "ROME           ", false},  // no name columns
  };
  for (const auto& c : cases) EXPECT_EQ(TownNameIs(c.line, c.key), c.whole) << c.line;
}

TEST(Gazetteer, AnEmptyGazetteerFindsNothingAndKeepsTheRememberedLine) {
  std::string remembered = kRome;
  EXPECT_EQ(FindTown("", "PARIS          ", remembered), std::nullopt);
  EXPECT_EQ(remembered, kRome);
  // The remembered line is used even when the text no longer holds it.
  EXPECT_EQ(FindTown("", "ROME           ", remembered), std::string(kRome));
}

TEST(Gazetteer, CoordinatesByLineLength) {
  struct Case {
    std::string line;
    std::string lat, lon;
  } cases[] = {
      {kLondon, "51N30", "000W10"},                         // 28 characters
      {kRome, "41N54", "12E29"},                            // 27 characters
      {"OSLO            59N55 010E45 X", "59N55", "keep"},  // 30: longitude kept
      {"TINY            12S3", "12S3", "keep"},             // short: what there is
      {"TINY", "", "keep"},
  };
  for (const auto& c : cases) {
    std::string lat = "old", lon = "keep";
    TakeCoordinates(c.line, lat, lon);
    EXPECT_EQ(lat, c.lat) << c.line;
    EXPECT_EQ(lon, c.lon) << c.line;
  }
}

TEST(Gazetteer, TheAppendedLineIsTwentyEightCharacters) {
  std::string line = TownLine("NEWTOWN        ", "51N30", "000W10");
  EXPECT_EQ(line, "NEWTOW          51N30 000W10");
  EXPECT_EQ(line.size(), 28u);
  // A town of fewer than six letters keeps the field's blanks.
  EXPECT_EQ(TownLine("ROME           ", "41N54", "012E29"), "ROME            41N54 012E29");
}

TEST(Gazetteer, TypedTownsRefuseTheCommaAndTheQuote) {
  EXPECT_TRUE(RefusedInTown(','));
  EXPECT_TRUE(RefusedInTown('"'));
  EXPECT_FALSE(RefusedInTown('A'));
  EXPECT_FALSE(RefusedInTown(' '));
}

}  // namespace
}  // namespace zd
