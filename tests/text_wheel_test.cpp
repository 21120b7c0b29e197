// The wheel in text cells at 80 x 25: every body once, every sign once, nothing written
// over anything else, with glyphs or with two-letter names.
#include "graphics/text_wheel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/cell_picture.h"

namespace zd {
namespace {

ModernWheelChart ChartOf(const double (&longitudes)[kBodies + 1]) {
  ModernWheelChart c;
  c.name = "Test";
  c.moment = "01/03/1990  00:30 UT";
  c.place = "LONDON  51N30 000W10";
  c.zodiac = "Tropical";
  for (int k = 1; k <= kBodies; ++k) c.points[k].longitude = longitudes[k];
  for (int h = 1; h <= 12; ++h) c.cusps[h] = std::fmod(longitudes[kAscendant] + 30 * (h - 1), 360);
  return c;
}

std::u32string Utf32(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    int n = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    char32_t cp = n == 3 ? c & 7 : n == 2 ? c & 15 : n == 1 ? c & 31 : c;
    ++i;
    for (int k = 0; k < n; ++k, ++i) cp = cp << 6 | (static_cast<unsigned char>(s[i]) & 63);
    out += cp;
  }
  return out;
}

std::u32string Row(const CellGrid& g, int r) {
  std::u32string row;
  for (int c = 0; c < g.cols; ++c)
    if (g.At(r, c) != U'\0') row += g.At(r, c);
  return row;
}

// How often `token` stands in the grid, followed by a digit when `digit` is set.
int Count(const CellGrid& g, const std::u32string& token, bool digit) {
  int n = 0;
  for (int r = 0; r < g.rows; ++r) {
    std::u32string row;
    for (int c = 0; c < g.cols; ++c) row += g.At(r, c);
    for (size_t at = row.find(token); at != std::u32string::npos; at = row.find(token, at + 1)) {
      const char32_t after = at + token.size() < row.size() ? row[at + token.size()] : U' ';
      if (!digit || (after >= U'0' && after <= U'9')) ++n;
    }
  }
  return n;
}

std::string Shown(const CellGrid& g) {
  std::string out;
  for (int r = 0; r < g.rows; ++r) {
    for (char32_t c : Row(g, r)) {
      if (c < 0x80) {
        out += static_cast<char>(c);
      } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 63));
      } else {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 63));
        out += static_cast<char>(0x80 | (c & 63));
      }
    }
    out += "\n";
  }
  return out;
}

TEST(TextWheel, EveryBodyOnceAndNothingWrittenOverAnythingElse) {
  double anna[kBodies + 1] = {0,     340.6, 215.3, 320.1, 296.4, 286,  93.2,
                                    293.6, 278.4, 283.9, 227.2, 232.5, 150.8};
  double crowd[kBodies + 1] = {0};
  for (int k = 1; k <= 10; ++k) crowd[k] = 100 + 1.1 * (k - 1);  // ten within 10 degrees
  crowd[kAscendant] = 95;
  crowd[kMC] = 5;
  double across[kBodies + 1] = {0};
  for (int k = 1; k <= 10; ++k) across[k] = std::fmod(355 + 0.5 * k, 360);  // at 0 Aries
  across[kAscendant] = 180;
  across[kMC] = 90;
  for (const auto* table : {&anna, &crowd, &across})
    for (WheelGlyphs glyphs : {WheelGlyphs::kSymbols, WheelGlyphs::kLetters}) {
      ModernWheelChart chart = ChartOf(*table);
      chart.hasSecond = table == &anna;
      chart.secondLabel = "Transits";
      const CellPicture picture = TextWheel(chart, glyphs);
      ASSERT_EQ(picture.rows, 25);
      ASSERT_EQ(picture.cols, 80);
      // No two texts share a cell, and all stay inside 80 x 25.
      bool used[25][80] = {};
      bool clash = false;
      for (const CellText& t : picture.texts) {
        int col = t.col;
        for (char32_t c : t.text)
          for (int w = 0; w < CellWidth(c); ++w, ++col) {
            ASSERT_TRUE(t.row >= 0 && t.row < 25 && col >= 0 && col < 80) << t.row << "," << col;
            clash = clash || used[t.row][col];
            used[t.row][col] = true;
          }
      }
      const CellGrid grid = LayOut(picture);
      EXPECT_FALSE(clash) << Shown(grid);
      const bool letters = glyphs == WheelGlyphs::kLetters;
      for (int k = 1; k <= 10; ++k) {
        const std::u32string token = Utf32(letters ? BodyLetters(k) : BodyGlyph(k));
        EXPECT_EQ(Count(grid, token, letters), 1) << "body " << k << "\n" << Shown(grid);
      }
      if (!letters) {
        for (int s = 0; s < 12; ++s) EXPECT_GE(Count(grid, Utf32(SignGlyph(s)), false), 1) << s;
      }
      for (const char* angle : {"Asc", "Desc", "MC", "IC"})
        EXPECT_GE(Count(grid, Utf32(angle), false), 1) << angle << "\n" << Shown(grid);
    }
}

TEST(TextWheel, WideSignsTakeTwoCells) {
  CellPicture p;
  p.texts.push_back({0, 0, U"\u2648a", 7});
  p.texts.push_back({1, 78, U"\u2649", 7});
  p.texts.push_back({1, 79, U"\u264A", 7});  // would stand half outside: not written
  const CellGrid g = LayOut(p);
  EXPECT_EQ(g.At(0, 0), U'\u2648');
  EXPECT_EQ(g.At(0, 1), U'\0');
  EXPECT_EQ(g.At(0, 2), U'a');
  EXPECT_EQ(g.At(1, 78), U'\u2649');
  EXPECT_EQ(g.At(1, 79), U'\0');
  EXPECT_EQ(CellWidth(U'\u2609'), 1);
  EXPECT_EQ(CellWidth(U'\u2653'), 2);
}

}  // namespace
}  // namespace zd
