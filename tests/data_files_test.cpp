// The installation data shipped in data/: the settings file, the name tables and the town
// gazetteer, read as the program reads them from its working directory.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "core/text.h"
#include "entry/gazetteer.h"
#include "platform/screen.h"

namespace zd {
namespace {

std::string ReadData(const std::string& name) {
  std::ifstream in(std::string(ZODIORA_SOURCE_DIR) + "/data/" + name, std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Lines of a text whose every line must end in CR LF; a bare LF or CR is reported.
std::vector<std::string> CrLfLines(const std::string& text, const std::string& file) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t lf = text.find('\n', start);
    if (lf == std::string::npos) {
      ADD_FAILURE() << file << ": last line has no line end";
      lf = text.size();
    } else if (lf == start || text[lf - 1] != '\r') {
      ADD_FAILURE() << file << ": line " << lines.size() + 1 << " does not end in CR LF";
    }
    size_t end = (lf > start && text[lf - 1] == '\r') ? lf - 1 : lf;
    std::string line = text.substr(start, end - start);
    if (line.find('\r') != std::string::npos)
      ADD_FAILURE() << file << ": stray CR in line " << lines.size() + 1;
    lines.push_back(line);
    start = lf + 1;
  }
  return lines;
}

// The item syntax of the program's text files: items separated by commas or line ends,
// blanks before an item skipped, a text item either in double quotes (commas allowed
// inside) or ending at the next comma or line end.
struct Item {
  std::string text;
  bool quoted;
};
std::vector<Item> Items(const std::vector<std::string>& lines) {
  std::vector<Item> items;
  for (const std::string& line : lines) {
    size_t i = 0;
    while (i <= line.size()) {
      while (i < line.size() && line[i] == ' ') ++i;
      Item item{"", false};
      if (i < line.size() && line[i] == '"') {
        size_t close = line.find('"', i + 1);
        EXPECT_NE(close, std::string::npos) << "unclosed quote in: " << line;
        if (close == std::string::npos) close = line.size();
        item = {line.substr(i + 1, close - i - 1), true};
        i = close + 1;
        while (i < line.size() && line[i] == ' ') ++i;
        EXPECT_TRUE(i == line.size() || line[i] == ',') << "text after a quote in: " << line;
      } else {
        size_t comma = line.find(',', i);
        if (comma == std::string::npos) comma = line.size();
        item = {line.substr(i, comma - i), false};
        i = comma;
      }
      items.push_back(item);
      if (i >= line.size()) break;
      ++i;  // the comma
    }
  }
  return items;
}

bool IsInteger(const std::string& s) {
  if (s.empty()) return false;
  size_t i = (s[0] == '-') ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

TEST(ShippedData, NameTablesHoldTheirNinetyFiveItems) {
  std::vector<Item> items = Items(CrLfLines(ReadData("zd2.arr"), "zd2.arr"));
  ASSERT_GE(items.size(), 95u);

  // 12 body names of six characters, in the body order (Sun first, MC last).
  for (int i = 0; i < 12; ++i) {
    EXPECT_TRUE(items[i].quoted) << i;
    EXPECT_EQ(items[i].text.size(), 6u) << '"' << items[i].text << '"';
  }
  EXPECT_EQ(items[0].text, "Sun   ");
  EXPECT_EQ(items[1].text, "Moon  ");
  EXPECT_EQ(items[10].text.substr(0, 3), "Asc");
  EXPECT_EQ(items[11].text.substr(0, 2), "MC");

  // Weekdays from index 0: JD 2415020.0 (1899 December 31) gives (JD + 1.5) / 7 with
  // fraction 0, so index 0 is that day, a Sunday.
  const char* days[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                        "Thursday", "Friday", "Saturday"};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(items[12 + i].text, days[i]);

  const char* signs[] = {"AR", "TA", "GE", "CA", "LE", "VI", "LI", "SC", "SA", "CP", "AQ", "PI"};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(items[19 + i].text, signs[i]);

  // 27 lunar mansions, Ashwini to Revati; each fits the 20 columns the sidereal report
  // leaves between "Asterism:" and the Moon's degrees.
  EXPECT_EQ(items[31].text, "Ashwini");
  EXPECT_EQ(items[31 + 26].text, "Revati");
  for (int i = 31; i < 58; ++i) {
    EXPECT_TRUE(items[i].quoted) << i;
    EXPECT_FALSE(items[i].text.empty()) << i;
    EXPECT_LE(items[i].text.size(), 20u) << items[i].text;
  }

  for (int i = 58; i < 95; ++i) EXPECT_TRUE(IsInteger(items[i].text)) << i << ": " << items[i].text;
  EXPECT_EQ(items.size(), 95u);
}

TEST(ShippedData, SettingsAreWhatTheColoursDialogWritesForWhiteOnBlue) {
  std::vector<std::string> lines = CrLfLines(ReadData("zd.ini"), "zd.ini");
  ASSERT_EQ(lines.size(), 1u);  // the one-line form
  std::vector<Item> items = Items(lines);
  ASSERT_EQ(items.size(), 10u);
  for (int i : {0, 1, 2, 3, 4, 5, 7, 8, 9}) {
    EXPECT_FALSE(items[i].quoted) << i;
    EXPECT_TRUE(IsInteger(items[i].text)) << i << ": " << items[i].text;  // no blanks
  }
  auto num = [&](int field) { return std::atoi(items[field - 1].text.c_str()); };
  EXPECT_EQ(num(1), 7);   // major orb
  EXPECT_EQ(num(2), 2);   // minor orb
  EXPECT_EQ(num(8), 12);  // screen mode VGA
  EXPECT_EQ(num(9), 9);   // harmonic
  EXPECT_TRUE(items[6].quoted);
  EXPECT_EQ(items[6].text, "");  // default directory: the working directory

  // The Colours dialog answered with foreground 15 and background 1: windows white on
  // blue (15 + 16 * 1 = 31), the highlight those colours exchanged, blue on light grey
  // (1 + 16 * 7 = 113), desktop background 15, report text 1.
  int f = 15, b = 1;
  EXPECT_EQ(num(4), 31);
  EXPECT_EQ(num(4), MakeAttr(f, b));
  EXPECT_EQ(num(3), 113);
  EXPECT_EQ(num(3), MakeAttr(b, f & 7));
  EXPECT_EQ(num(5), f);
  EXPECT_EQ(num(10), b);
  // Reports are printed in the report text colour in windows of the highlight attribute;
  // the desktop text colour stands on the desktop background (shown AND 7).
  EXPECT_NE(num(10), (num(3) >> 4) & 7);
  EXPECT_NE(num(6) & 7, num(5) & 7);
  EXPECT_GE(num(6), 0);
  EXPECT_LE(num(6), 15);
}

// One gazetteer line split into its fixed columns.
struct Town {
  std::string name;
  int latDeg, latMin, lonDeg, lonMin;
  char ns, ew;
};

Town SplitTown(const std::string& line) {
  return {line.substr(0, 16),
          std::atoi(line.substr(16, 2).c_str()),
          std::atoi(line.substr(19, 2).c_str()),
          std::atoi(line.substr(22, 3).c_str()),
          std::atoi(line.substr(26, 2).c_str()),
          line[18],
          line[25]};
}

class ShippedGazetteer : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    text_ = new std::string(ReadData("towns2.nec"));
    lines_ = new std::vector<std::string>(CrLfLines(*text_, "towns2.nec"));
  }
  static void TearDownTestSuite() {
    delete lines_;
    lines_ = nullptr;
    delete text_;
    text_ = nullptr;
  }
  static std::string* text_;
  static std::vector<std::string>* lines_;
};
std::string* ShippedGazetteer::text_ = nullptr;
std::vector<std::string>* ShippedGazetteer::lines_ = nullptr;

TEST_F(ShippedGazetteer, EveryLineHasTheFixedColumns) {
  ASSERT_GE(lines_->size(), 20000u);
  auto digits = [](const std::string& s, size_t from, size_t count) {
    for (size_t i = from; i < from + count; ++i)
      if (s[i] < '0' || s[i] > '9') return false;
    return true;
  };
  int bad = 0;
  for (size_t n = 0; n < lines_->size() && bad < 10; ++n) {
    const std::string& line = (*lines_)[n];
    std::string where = "line " + std::to_string(n + 1) + ": \"" + line + "\"";
    bool ok = line.size() == 28;
    if (ok) {
      for (size_t i = 0; i < 16; ++i) {
        unsigned char c = static_cast<unsigned char>(line[i]);
        // Code page 437: ASCII without small letters, or a byte above 127 (KÖLN).
        if (c < 32 || c == 127 || c == ',' || c == '"' || (c >= 'a' && c <= 'z')) ok = false;
      }
      ok = ok && line[0] != ' ';
      ok = ok && digits(line, 16, 2) && (line[18] == 'N' || line[18] == 'S') &&
           digits(line, 19, 2) && line[21] == ' ' && digits(line, 22, 3) &&
           (line[25] == 'E' || line[25] == 'W') && digits(line, 26, 2);
    }
    if (ok) {
      Town t = SplitTown(line);
      // The entry dialog refuses latitudes of 90 degrees and minutes of 60.
      ok = t.latDeg <= 89 && t.latMin < 60 && t.lonMin < 60 && t.lonDeg * 60 + t.lonMin <= 180 * 60;
    }
    if (!ok) {
      ADD_FAILURE() << where;
      ++bad;
    }
  }
}

TEST_F(ShippedGazetteer, TypedTownsFindTheirPlace) {
  // Expected places from atlas values (degrees and decimal minutes), independent of the
  // source list; the file may differ by its rounding and the source's choice of centre.
  struct Case {
    const char* typed;
    double lat;  // minutes of arc, north positive
    double lon;  // minutes of arc, east positive
  } cases[] = {
      {"LONDON", 51 * 60 + 30.4, -(0 * 60 + 7.6)},  // before London, Ontario
      // No line of that whole name: the first line of its six characters.
      {"Londonderry", 51 * 60 + 30.4, -(0 * 60 + 7.6)},
      {"SYDNEY", -(33 * 60 + 52.1), 151 * 60 + 12.6},  // before Sydney, Nova Scotia
      {"ROME", 41 * 60 + 54.2, 12 * 60 + 29.8},
      {"BUENOS AIRES", -(34 * 60 + 36.2), -(58 * 60 + 22.9)},
      // Typed in English or in the town's own letters (code page 437 bytes, as the
      // keyboard gives them), the city people mean: Cologne is Köln, not Cologno Monzese
      // (45N32 9E17); Naples is Napoli, not Naples in Florida (26N09 81W48); Geneva is
      // Genève, not Geneva in Illinois (41N53 88W18).
      {"Cologne", 50 * 60 + 56.2, 6 * 60 + 57.5},
      {"K\x94ln", 50 * 60 + 56.2, 6 * 60 + 57.5},  // Köln
      {"Naples", 40 * 60 + 51.0, 14 * 60 + 15.3},
      {"Geneva", 46 * 60 + 12.3, 6 * 60 + 8.6},
      {"Gen\x8Ave", 46 * 60 + 12.3, 6 * 60 + 8.6},  // Genève
      {"Milan", 45 * 60 + 27.9, 9 * 60 + 11.4},
      {"Kyiv", 50 * 60 + 27.0, 30 * 60 + 31.4},
      {"Munich", 48 * 60 + 8.2, 11 * 60 + 34.5},
      {"M\x81nchen", 48 * 60 + 8.2, 11 * 60 + 34.5},  // München
      {"Z\x81rich", 47 * 60 + 22.4, 8 * 60 + 32.5},   // Zürich
      {"Vienna", 48 * 60 + 12.5, 16 * 60 + 22.3},
      {"Wien", 48 * 60 + 12.5, 16 * 60 + 22.3},
      {"Prague", 50 * 60 + 5.2, 14 * 60 + 25.3},
      {"Seville", 37 * 60 + 23.3, -(5 * 60 + 59.0)},
      {"Lisbon", 38 * 60 + 43.4, -(9 * 60 + 8.4)},
      // Towns whose six leading characters a big town's exonym shares, found by their
      // whole name: Konstanz, not Istanbul (KONSTANTINOPEL, 41N01 28E57) nor Constanta
      // (KONSTANZA, 44N11 28E38); Bienne, a part of Biel/Bienne, not Vienna (whose
      // alternate names hold Bienne too).
      {"Konstanz", 47 * 60 + 39.8, 9 * 60 + 10.5},
      {"Bienne", 47 * 60 + 8.2, 7 * 60 + 14.8},
      {"Biel", 47 * 60 + 8.2, 7 * 60 + 14.8},
  };
  auto check = [](const Case& c, const std::optional<std::string>& line) {
    ASSERT_TRUE(line.has_value()) << c.typed;
    Town t = SplitTown(*line);
    double lat = (t.latDeg * 60 + t.latMin) * (t.ns == 'S' ? -1 : 1);
    double lon = (t.lonDeg * 60 + t.lonMin) * (t.ew == 'W' ? -1 : 1);
    EXPECT_NEAR(lat, c.lat, 2.0) << c.typed << ": " << *line;
    EXPECT_NEAR(lon, c.lon, 2.0) << c.typed << ": " << *line;
  };
  // The key as the town field gives it: 15 characters, upper-cased as the lookup does.
  auto key = [](const char* typed) {
    std::string k = UpperTown(typed);
    k.resize(15, ' ');
    return k;
  };
  for (const auto& c : cases) {
    std::string remembered;
    check(c, FindTown(*text_, key(c.typed), remembered));
  }
  // Typed one after another in one session, each lookup starting from the line the one
  // before took.
  std::string remembered;
  for (const auto& c : cases) check(c, FindTown(*text_, key(c.typed), remembered));
}

}  // namespace
}  // namespace zd
