// The graphics screen, the glyph sets and the chart wheel: the drawing operations pixel by
// pixel, the glyph loader's order and failures, the glyph position with its occupancy test,
// golden pictures of whole wheels, and the wheel commands as the user reaches them.
#include "graphics/wheel.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include "files/chartfile.h"
#include "graphics/glyphs.h"
#include "platform/errors.h"
#include "platform/graphics.h"
#include "platform/png.h"
#include "cli/command_line.h"
#include "core/preferences.h"
#include "platform/cell_picture.h"
#include "platform/sixel.h"
#include "shell/dispatch.h"
#include "shell/mainscreen.h"
#include "cli/wheel_cli.h"
#include "tests/support/rig.h"

namespace zd {
namespace {

using test::Rig;

constexpr double kPi = 3.14159265358979;

// ---- The graphics screen ----

TEST(GraphicsScreen, ModesTheirSizesAndARefusedMode) {
  struct Case {
    int mode, width, height, colours, rows;
  } cases[] = {{2, 640, 200, 2, 25}, {9, 640, 350, 16, 25}, {12, 640, 480, 16, 30}};
  for (const auto& c : cases) {
    GraphicsScreen g;
    g.SetMode(c.mode);
    EXPECT_TRUE(g.Active());
    EXPECT_EQ(g.Width(), c.width);
    EXPECT_EQ(g.Height(), c.height);
    EXPECT_EQ(g.Colours(), c.colours);
    EXPECT_EQ(g.TextRows(), c.rows);
    EXPECT_EQ(g.CellHeight() * c.rows, c.height);
    EXPECT_EQ(g.TextCols(), 80);
  }
  GraphicsScreen g;
  for (int refused : {1, 3, 7, 99, -1}) {
    try {
      g.SetMode(refused);
      ADD_FAILURE() << refused;
    } catch (const RunError& e) {
      EXPECT_EQ(e.kind(), ErrorKind::kScreenMode);
    }
  }
  g.SetMode(0);  // the text screen
  EXPECT_FALSE(g.Active());
}

TEST(GraphicsScreen, TheLogicalWindowMapsItsCornersOntoTheCornerPixels) {
  GraphicsScreen g;
  g.SetMode(12);
  g.SetWindow(-1280, -970, 1280, 970);
  EXPECT_EQ(g.PixelX(-1280), 0);
  EXPECT_EQ(g.PixelX(1280), 639);
  EXPECT_EQ(g.PixelY(-970), 0);  // the top: the vertical axis grows downward
  EXPECT_EQ(g.PixelY(970), 479);
  // The centre: 1280 * 639 / 2560 = 319.5 and 970 * 479 / 1940 = 239.5, halves up.
  EXPECT_EQ(g.PixelX(0), 320);
  EXPECT_EQ(g.PixelY(0), 240);
}

TEST(GraphicsScreen, LinesAreSolidAndPointReadsWhatTheyWrote) {
  GraphicsScreen g;
  g.SetMode(9);
  g.SetColour(14);
  g.Line(10, 20, 30, 20);  // horizontal, both ends included
  for (int x = 10; x <= 30; ++x) EXPECT_EQ(g.Point(x, 20), 14) << x;
  EXPECT_EQ(g.Point(9, 20), 0);
  EXPECT_EQ(g.Point(31, 20), 0);
  g.SetColour(3);
  g.Line(100, 100, 110, 130);  // steep: one pixel in each row
  for (int y = 100; y <= 130; ++y) {
    int lit = 0;
    for (int x = 95; x <= 115; ++x) lit += g.Pixel(x, y) == 3;
    EXPECT_EQ(lit, 1) << y;
  }
  EXPECT_EQ(g.Pixel(100, 100), 3);
  EXPECT_EQ(g.Pixel(110, 130), 3);
  // Off the screen nothing is drawn and nothing is read.
  g.Line(-50, -50, -10, -10);
  EXPECT_EQ(g.Point(-20, -20), 0);
}

// The pixels of a circle of radius 620 around the wheel's centre: every pixel lies on one
// round curve of the 4:3 display, and the curve goes all the way round without gaps.
TEST(GraphicsScreen, CirclesAreRoundOnAFourByThreeDisplay) {
  for (int mode : {2, 9, 12}) {
    GraphicsScreen g;
    g.SetMode(mode);
    g.SetWindow(-1280, -970, 1280, 970);
    g.Circle(0, 0, 620);
    // The horizontal radius in pixels is 620 logical units of 2560 / 639 each; the display
    // shows a pixel row as tall as 640 * 3 / 4 / height pixel columns are wide.
    const double radius = 620.0 * 639 / 2560;
    const double rowHeight = 640.0 * 3 / 4 / g.Height();
    const double cx = 319.5, cy = (g.Height() - 1) / 2.0;
    std::set<int> degrees;
    int lit = 0;
    for (int y = 0; y < g.Height(); ++y)
      for (int x = 0; x < g.Width(); ++x) {
        if (!g.Pixel(x, y)) continue;
        ++lit;
        const double dx = x - cx, dy = (y - cy) * rowHeight;
        const double r = std::hypot(dx, dy);
        // Off the curve by at most half a pixel in each direction, plus the rounding of
        // the centre.
        EXPECT_NEAR(r, radius, 1.0 + rowHeight / 2) << "mode " << mode << " at " << x << "," << y;
        degrees.insert(static_cast<int>(std::floor(std::atan2(dy, dx) * 180 / kPi + 180)) % 360);
      }
    EXPECT_EQ(degrees.size(), 360u) << "mode " << mode;
    // Round: as wide as it is tall on the display (the lit extremes, in display units).
    int top = g.Height(), bottom = -1, left = g.Width(), right = -1;
    for (int y = 0; y < g.Height(); ++y)
      for (int x = 0; x < g.Width(); ++x)
        if (g.Pixel(x, y)) {
          top = std::min(top, y), bottom = std::max(bottom, y);
          left = std::min(left, x), right = std::max(right, x);
        }
    EXPECT_NEAR((bottom - top) * rowHeight, right - left, 2 * rowHeight) << "mode " << mode;
    EXPECT_GT(lit, 600) << "mode " << mode;
  }
}

TEST(GraphicsScreen, PutImageTwoColourRowsAndTheCombiningRule) {
  GraphicsScreen g;
  g.SetMode(2);
  g.SetColour(1);
  g.Line(0, 1, 20, 1);  // a line under the image's empty pixels stays
  ImageBlock img = {};
  img[0] = 16;
  img[1] = 2;
  // Row 0: bytes 0x81 (pixels 0 and 7) then 0x01 (pixel 15), low byte first.
  img[2] = static_cast<int16_t>(0x0181);
  // Row 1: bytes 0x40 (pixel 1) then 0x00.
  img[3] = static_cast<int16_t>(0x0040);
  g.PutImage(2, 0, img);
  std::string row0, row1;
  for (int x = 2; x < 18; ++x) {
    row0 += g.Pixel(x, 0) ? '#' : '.';
    row1 += g.Pixel(x, 1) ? '#' : '.';
  }
  EXPECT_EQ(row0, "#......#.......#");
  EXPECT_EQ(row1, "################");  // pixel 1 of the image, the line everywhere else
}

TEST(GraphicsScreen, PutImageSixteenColoursFromFourPlanes) {
  GraphicsScreen g;
  g.SetMode(12);
  ImageBlock img = {};
  img[0] = 8;
  img[1] = 1;
  // One row of 8 pixels: plane 0 0xF0, plane 1 0xCC, plane 2 0xAA, plane 3 0x01.
  img[2] = static_cast<int16_t>(0xCCF0);
  img[3] = static_cast<int16_t>(0x01AA);
  g.PutImage(100, 50, img);
  // Pixel i's colour: bit 0 from 0xF0, bit 1 from 0xCC, bit 2 from 0xAA, bit 3 from 0x01.
  const int expected[8] = {1 + 2 + 4, 1 + 2, 1 + 4, 1, 2 + 4, 2, 4, 8};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(g.Pixel(100 + i, 50), expected[i]) << i;
}

TEST(GraphicsScreen, PutImageNeverReadsBeyondTheBlock) {
  GraphicsScreen g;
  g.SetMode(12);
  ImageBlock img;
  img.fill(-1);  // every bit set
  img[0] = 8;
  img[1] = 1000;  // far more rows than the 36 bytes hold: 9 rows of 4 bytes
  g.PutImage(0, 0, img);
  EXPECT_EQ(g.Pixel(0, 8), 15);
  EXPECT_EQ(g.Pixel(0, 9), 0);
  img[0] = 300;  // one row would need 4 * 38 bytes: nothing fits, nothing drawn
  GraphicsScreen h;
  h.SetMode(12);
  h.PutImage(0, 0, img);
  for (uint8_t p : h.Pixels()) ASSERT_EQ(p, 0);
  img[0] = -5;
  h.PutImage(0, 0, img);
  for (uint8_t p : h.Pixels()) ASSERT_EQ(p, 0);
}

TEST(GraphicsScreen, TextUsesTheFontOfTheCellSize) {
  struct Case {
    int mode, cellHeight;
  } cases[] = {{2, 8}, {9, 14}, {12, 16}};
  for (const auto& c : cases) {
    GraphicsScreen g;
    g.SetMode(c.mode);
    g.SetColour(c.mode == 2 ? 1 : 12);
    g.Text(3, 5, "A\xDB");  // "A" and the full block (code page 437, 219)
    const uint8_t* font = FontRows(c.cellHeight);
    ASSERT_NE(font, nullptr);
    const int top = 2 * c.cellHeight;
    for (int r = 0; r < c.cellHeight; ++r)
      for (int b = 0; b < 8; ++b) {
        const bool on = (font['A' * c.cellHeight + r] & (0x80 >> b)) != 0;
        EXPECT_EQ(g.Pixel(32 + b, top + r) != 0, on) << c.mode << " " << r << " " << b;
        EXPECT_EQ(g.Pixel(40 + b, top + r), g.Colour()) << c.mode;  // the full block
      }
    // A cell beyond the last column or row draws nothing.
    GraphicsScreen h;
    h.SetMode(c.mode);
    h.Text(g.TextRows() + 1, 1, "X");
    h.Text(1, 81, "X");
    for (uint8_t p : h.Pixels()) ASSERT_EQ(p, 0);
  }
}

TEST(Fonts, AllCharactersButTheBlanksHavePixels) {
  for (int h : {8, 14, 16}) {
    const uint8_t* font = FontRows(h);
    ASSERT_NE(font, nullptr);
    for (int ch = 0; ch < 256; ++ch) {
      int bits = 0;
      for (int r = 0; r < h; ++r) bits += font[ch * h + r] != 0;
      const bool blank = ch == 0 || ch == 32 || ch == 255;
      EXPECT_EQ(bits == 0, blank) << "8x" << h << " character " << ch;
    }
  }
  EXPECT_EQ(FontRows(12), nullptr);
}

// ---- Glyph sets ----

// A glyph file of n integers: the width and height, then 1, 2, 3...
std::string GlyphText(int n) {
  std::string t;
  for (int i = 0; i < n; ++i)
    t += std::to_string(i == 0 ? 16 : i == 1 ? 8 : i - 1) + (i % 5 == 4 ? "\r\n" : ", ");
  return t;
}

struct GlyphDir {
  explicit GlyphDir(int mode) { rig.program.settings.screenMode = mode; }
  void WriteSet(const char* ext, int n) {
    for (int k = 1; k <= kGlyphCount; ++k)
      rig.dir.WriteFile(std::string(GlyphBaseName(k)) + ext, GlyphText(n));
  }
  Rig rig{false};
};

TEST(GlyphSet, FileNamesAsTheProgramOpensThem) {
  const char* names[] = {"Sun", "Moo", "Mer", "Ven", "Mar", "Jup", "Sat", "Ura",
                         "nep", "plu", "ari", "tau", "gem", "can", "leo", "vir",
                         "lib", "sco", "sag", "cap", "aqu", "pis", "mc"};
  for (int k = 1; k <= kGlyphCount; ++k) EXPECT_EQ(GlyphBaseName(k), names[k - 1]);
  for (int k = 1; k <= kGlyphCount; ++k) {
    EXPECT_TRUE(
        std::filesystem::exists(std::string(ZODIORA_SOURCE_DIR "/data/") + names[k - 1] + ".gly"));
    EXPECT_TRUE(
        std::filesystem::exists(std::string(ZODIORA_SOURCE_DIR "/data/") + names[k - 1] + ".ega"));
  }
}

TEST(GlyphSet, ModesExtensionsAndCounts) {
  struct Case {
    int mode;
    const char* ext;
    int count;
    int modeAfter;
  } cases[] = {{2, ".gly", 10, 2},
               {9, ".ega", 20, 9},
               {12, ".ega", 20, 12},
               {13, ".gly", 10, 2},
               {5, ".gly", 10, 2}};
  for (const auto& c : cases) {
    GlyphDir d(c.mode);
    d.WriteSet(c.ext, 25);  // more integers than needed: the rest is ignored
    for (auto& g : d.rig.program.wheel.glyphs) g.fill(-7);
    LoadGlyphSet(d.rig.program);
    EXPECT_EQ(d.rig.program.settings.screenMode, c.modeAfter);
    for (int k = 1; k <= kGlyphCount; ++k) {
      const ImageBlock& g = d.rig.program.wheel.glyphs[k];
      EXPECT_EQ(g[0], 16);
      EXPECT_EQ(g[1], 8);
      for (int i = 2; i < c.count; ++i) EXPECT_EQ(g[i], i - 1) << c.mode << " " << k << " " << i;
      // A ".gly" load leaves elements 10 to 19 as they were.
      for (int i = c.count; i < 20; ++i) EXPECT_EQ(g[i], -7) << c.mode << " " << k;
    }
  }
  GlyphDir none(0);  // mode 0 reads nothing, so no file is needed
  LoadGlyphSet(none.rig.program);
  EXPECT_EQ(none.rig.program.settings.screenMode, 0);
}

TEST(GlyphSet, NineIntegersFailElevenLoad) {
  {
    GlyphDir d(2);
    d.WriteSet(".gly", 11);
    LoadGlyphSet(d.rig.program);
    EXPECT_EQ(d.rig.program.wheel.glyphs[23][9], 8);
  }
  GlyphDir d(2);
  d.WriteSet(".gly", 10);
  d.rig.dir.WriteFile("Moo.gly", GlyphText(9));
  try {
    LoadGlyphSet(d.rig.program);
    ADD_FAILURE() << "a file of 9 integers loaded";
  } catch (const RunError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kBadData);
    EXPECT_NE(std::string(e.what()).find("Moo.gly"), std::string::npos) << e.what();
  }
  // The four files are read together, element by element: element 9 of Sun was read
  // before Moo ran out, Mer and Ven stop at element 8; later glyphs are not read.
  const auto& glyphs = d.rig.program.wheel.glyphs;
  EXPECT_EQ(glyphs[1][9], 8);
  EXPECT_EQ(glyphs[2][8], 7);
  EXPECT_EQ(glyphs[3][8], 7);
  EXPECT_EQ(glyphs[3][9], 0);
  EXPECT_EQ(glyphs[5][0], 0);
}

TEST(GlyphSet, AMissingFileOrAWrongNumberRaisesTheError) {
  struct Case {
    const char* file;
    const char* content;  // nullptr: the file is removed
    ErrorKind kind;
  } cases[] = {
      {"mc.ega", nullptr, ErrorKind::kFileMissing},
      {"Mar.ega", nullptr, ErrorKind::kFileMissing},
      {"lib.ega", "8,9,1,2,x,4", ErrorKind::kBadData},
      {"lib.ega", "8,9,1,2,40000", ErrorKind::kBadData},
  };
  for (const auto& c : cases) {
    GlyphDir d(12);
    d.WriteSet(".ega", 20);
    if (c.content) {
      d.rig.dir.WriteFile(c.file, c.content);
    } else {
      std::filesystem::remove(d.rig.dir.Path() + "/" + c.file);
    }
    try {
      LoadGlyphSet(d.rig.program);
      ADD_FAILURE() << c.file;
    } catch (const RunError& e) {
      EXPECT_EQ(e.kind(), c.kind) << c.file << ": " << e.what();
    }
  }
}

TEST(GlyphSet, TheInstalledSetsLoadAndFitTheirModes) {
  for (int mode : {2, 12}) {
    Rig rig;
    rig.program.settings.screenMode = mode;
    LoadGlyphSet(rig.program);
    for (int k = 1; k <= kGlyphCount; ++k) {
      const ImageBlock& g = rig.program.wheel.glyphs[k];
      EXPECT_EQ(g[0], mode == 2 ? 16 : 8) << k;
      EXPECT_EQ(g[1], mode == 2 ? 8 : 9) << k;
      // Each image has lit pixels when put.
      GraphicsScreen s;
      s.SetMode(mode);
      s.PutImage(0, 0, g);
      int lit = 0;
      for (uint8_t p : s.Pixels()) lit += p != 0;
      EXPECT_GT(lit, 6) << k;
    }
  }
}

// ---- Glyph position ----

GraphicsScreen WheelScreen() {
  GraphicsScreen g;
  g.SetMode(12);
  g.SetWindow(-1280, -970, 1280, 970);
  return g;
}

// The expected corner, written out: n = A + L - 90 rounded, theta = n + pi/6 degrees.
GlyphPoint Expected(double L, int R, int A) {
  const double n = std::nearbyint(A + L - 90);
  const double theta = (n + 3.141592654 / 6) * 3.141592654 / 180;
  return {static_cast<int>(std::nearbyint(R * std::sin(theta))),
          static_cast<int>(std::nearbyint(R * std::cos(theta))) - 12};
}

TEST(GlyphPosition, EmptyScreenTable) {
  struct Case {
    float L, asc;
    int R;
    GlyphPoint want;
  } cases[] = {
      // Ascendant 0: A = 0. A body at 0 degrees lies at wheel angle -90 + pi/6 degrees:
      // sin = -0.999958, cos = 0.009138, so (-565, 5 - 12).
      {0.0f, 0.0f, 565, {-565, -7}},
      // Longitude 90: wheel angle 0.5236 degrees, straight below: (5, 565 - 12).
      {90.0f, 0.0f, 565, {5, 553}},
      // Ascendant 95.3: A = -95. The body on the Ascendant: n = -89.7 -> -90, left.
      {95.3f, 95.3f, 565, {-565, -7}},
      // Longitude 200 there: n = 15, theta = 15.5236 degrees: (860 * 0.26763, 860 * 0.96352).
      {200.0f, 95.3f, 860, {230, 817}},
      // Halves go to the even neighbour: 0 + 90.5 - 90 = 0.5 -> 0, and 1.5 -> 2.
      {90.5f, 0.0f, 100, {1, 88}},
      {91.5f, 0.0f, 100, {4, 88}},
  };
  for (const auto& c : cases) {
    GraphicsScreen g = WheelScreen();
    const int A = AscendantOffset(c.asc);
    EXPECT_EQ(GlyphPosition(g, c.L, c.R, A), c.want) << c.L << " " << c.asc;
    EXPECT_EQ(GlyphPosition(g, c.L, c.R, A), Expected(c.L, c.R, A)) << c.L << " " << c.asc;
  }
  EXPECT_EQ(AscendantOffset(95.3f), -95);
  EXPECT_EQ(AscendantOffset(0.0f), 0);
  EXPECT_EQ(AscendantOffset(94.5f), -94);  // halves to even
  EXPECT_EQ(AscendantOffset(95.5f), -96);
}

TEST(GlyphPosition, AnOccupiedBoxMovesThirtyUnitsByTheSigns) {
  // One longitude in each quadrant (Ascendant 0: wheel angle L - 90 + pi/6 degrees, 0
  // straight below, 90 to the right): far enough out that one move keeps the signs.
  struct Case {
    float L;
    int R;
  } cases[] = {
      {225.0f, 565},  // wheel angle 135: right and above (x > 0, y < 0)
      {135.0f, 565},  // 45: right and below (x > 0, y > 0)
      {315.0f, 565},  // 225: left and above (x < 0, y < 0)
      {45.0f, 565},   // -45: left and below (x < 0, y > 0)
  };
  for (const auto& c : cases) {
    GraphicsScreen g = WheelScreen();
    const GlyphPoint first = GlyphPosition(g, c.L, c.R, 0);
    EXPECT_EQ(first, Expected(c.L, c.R, 0));
    // A lit pixel in the box: the second body at the same longitude moves.
    g.SetColour(5);
    g.Line(first.x + 6, first.y + 6, first.x + 6, first.y + 6);
    const GlyphPoint second = GlyphPosition(g, c.L, c.R, 0);
    const int sx = first.x > 0 ? -30 : 30, sy = first.y > 0 ? -30 : 30;
    EXPECT_EQ(second, (GlyphPoint{first.x + sx, first.y + sy})) << c.L;
    // Toward the centre.
    EXPECT_LT(std::abs(second.x), std::abs(first.x));
    EXPECT_LT(std::abs(second.y), std::abs(first.y));
  }
}

TEST(GlyphPosition, TwoBodiesAtTheSameLongitudeWithRealGlyphs) {
  Rig rig;
  rig.program.settings.screenMode = 12;
  LoadGlyphSet(rig.program);
  GraphicsScreen g = WheelScreen();
  // 200 degrees with the Ascendant at 0: wheel angle 110.5, lower right.
  const GlyphPoint first = GlyphPosition(g, 200.0f, 565, 0);
  g.PutImage(first.x, first.y, rig.program.wheel.glyphs[1]);
  const GlyphPoint second = GlyphPosition(g, 200.0f, 565, 0);
  EXPECT_EQ(first, Expected(200, 565, 0));
  // n = 110, theta = 110.52 degrees: (565 * 0.9365, 565 * -0.3505 - 12) = (529, -210),
  // right and above, so the move is x - 30, y + 30.
  EXPECT_EQ(first, (GlyphPoint{529, -210}));
  EXPECT_EQ(second, (GlyphPoint{first.x - 30, first.y + 30}));
}

TEST(GlyphPosition, AZeroCoordinateIsNeverMoved) {
  struct Case {
    float L;
    int R;
    GlyphPoint at;
  } cases[] = {
      // n = -1: theta = -0.4764 degrees; 50 * sin = -0.416 -> x = 0; y = 50 - 12.
      {89.0f, 50, {0, 38}},
      // n = 60: theta = 60.5236 degrees; 24 * cos = 11.81 -> 12, y = 0; x = 20.89 -> 21.
      {150.0f, 24, {21, 0}},
      // Both: 12 * cos(-0.4764) = 12 -> y = 0; x = 0.
      {89.0f, 12, {0, 0}},
  };
  for (const auto& c : cases) {
    GraphicsScreen g = WheelScreen();
    ASSERT_EQ(GlyphPosition(g, c.L, c.R, 0), c.at);
    g.SetColour(1);
    for (int i = -40; i <= 60; ++i) g.Line(i * 4, -100, i * 4, 100);  // everything lit
    EXPECT_EQ(GlyphPosition(g, c.L, c.R, 0), c.at) << c.L << " " << c.R;
  }
}

// The moves are applied in order, each seeing the signs the last one left: a corner at
// x = 10, y = 10 moves to (-20, -20) and back to (10, 10).
TEST(GlyphPosition, TheMovesSeeTheSignsThePreviousMovesLeft) {
  // Find a longitude whose corner at radius 20 lies in 1..29 on both axes.
  for (int n = 0; n < 90; ++n) {
    const GlyphPoint p = Expected(90 + n, 40, 0);
    if (p.x > 0 && p.x < 30 && p.y > 0 && p.y < 30) {
      GraphicsScreen g = WheelScreen();
      g.SetColour(1);
      g.Line(p.x + 1, p.y + 1, p.x + 1, p.y + 1);
      EXPECT_EQ(GlyphPosition(g, 90.0f + n, 40, 0), p);
      return;
    }
  }
  ADD_FAILURE() << "no corner in the first quadrant near the centre";
}

// ---- Whole wheels against golden pictures ----

constexpr const char* kAnnaLine =
    "340.6,215.3,320.1,296.4,286,93.2,293.6,278.4,283.9,227.2,232.5,150.8,5.5,2447952.52,"
    "1.5,2,-100.5,\"Anna Smith  \",\"00:30\",\"01/03/1990\",\"51N30\",\"000W10\","
    "\"LONDON         \"\r\n";
constexpr const char* kBenLine =
    "112.9,47.3,135.2,150.7,40.1,15.6,111,209.4,249.2,186.3,218.7,132.4,5.9,2442609.097,"
    "1.5,2,-100.5,\"Ben Okafor\",\"14:20\",\"15/07/1975\",\"06N27\",\"003E24\","
    "\"LAGOS          \"\r\n";
constexpr double kBenTransits[kBodies + 1] = {0,     95.3, 300.2, 80,    120.4, 175.5, 60.3,
                                              330.1, 25,   357.8, 301.2, 95.3,  10};

std::string GoldenPath(const std::string& name) {
  return std::string(ZODIORA_SOURCE_DIR) + "/tests/golden/" + name;
}

// Compares the picture with its golden PNG, pixel by pixel. A missing or different golden
// picture fails, and the picture drawn is written beside it as NAME.actual.png.
void ExpectGolden(const GraphicsScreen& g, const std::string& name) {
  const std::string path = GoldenPath(name + ".png");
  const std::string actual = GoldenPath(name + ".actual.png");
  if (!std::filesystem::exists(path)) {
    WritePng(actual, g);
    ADD_FAILURE() << "no golden picture " << path << "; look at " << actual
                  << " and rename it when it is right";
    return;
  }
  PngPicture want = ReadPng(path);
  bool same = want.width == g.Width() && want.height == g.Height() && want.indices == g.Pixels();
  for (int i = 0; same && i < g.Colours() && i < static_cast<int>(want.palette.size()); ++i)
    same = want.palette[i] == g.PaletteColour(i);
  if (!same) {
    WritePng(actual, g);
    ADD_FAILURE() << "the wheel differs from " << path << "; see " << actual;
  } else {
    std::filesystem::remove(actual);
  }
}

struct WheelDesk {
  WheelDesk(int mode, const char* line) {
    rig.dir.WriteFile("zd.ini", "7,2,113,31,1,15,\"\"," + std::to_string(mode) + ",9,15\r\n");
    StartUp(rig.program, {});
    ChartFileData data;
    std::string error;
    EXPECT_TRUE(ParseChartFile(line, data, error)) << error;
    ApplyLoadedChart(rig.program, data);
    LoadNameTables(rig.program);
  }
  Rig rig;
};

TEST(WheelGolden, SiderealChartWithItsHarmonicRing) {
  for (int mode : {2, 9, 12}) {
    WheelDesk d(mode, kAnnaLine);
    d.rig.program.chart.state.zodiac = Zodiac::kSidereal;
    DrawChartWheel(d.rig.program);
    ASSERT_TRUE(d.rig.graphics.Active());
    EXPECT_EQ(d.rig.graphics.Mode(), mode);
    ExpectGolden(d.rig.graphics, "wheel_sidereal_" + std::to_string(mode));
  }
}

TEST(WheelGolden, TropicalChartWithATransitRing) {
  for (int mode : {2, 9, 12}) {
    WheelDesk d(mode, kBenLine);
    Program& p = d.rig.program;
    p.chart.derivedKind = DerivedKind::kTransits;
    p.chart.derivedLabel = "Transits";
    // The transit moment the wheel shows: here the chart's own texts.
    p.chart.transit.timeText = p.chart.record.timeText;
    p.chart.transit.dateText = p.chart.record.dateText;
    for (int k = 1; k <= kBodies; ++k) p.chart.tables.SecondPositions[k] = kBenTransits[k];
    p.chart.state.zodiac = Zodiac::kTropical;
    DrawChartWheel(p);
    // The tropical chart empties the label for good.
    EXPECT_EQ(p.chart.derivedLabel, "");
    ExpectGolden(d.rig.graphics, "wheel_transits_" + std::to_string(mode));
  }
}

// The drawing steps one by one, checked on the pixels they leave.
TEST(Wheel, SpokesSignBoundariesAndSecondRingFollowTheChart) {
  WheelDesk d(12, kBenLine);
  Program& p = d.rig.program;
  p.chart.state.zodiac = Zodiac::kTropical;
  DrawChartWheel(p);
  GraphicsScreen& g = d.rig.graphics;
  // A = -nearest(218.7) = -219, e = -219 mod 30 = -9: a boundary at wheel angle -9 degrees
  // between radius 620 and 780, none at 0 there; spokes at 0 between 120 and 620.
  auto lit = [&](double R, double degrees) {
    const double a = degrees * 3.141592654 / 180;
    return g.Point(R * std::sin(a), R * std::cos(a)) != 0;
  };
  EXPECT_TRUE(lit(700, -9));
  EXPECT_TRUE(lit(700, 21));
  EXPECT_FALSE(lit(700, 0));
  EXPECT_TRUE(lit(400, 0));
  EXPECT_TRUE(lit(400, 30));
  EXPECT_FALSE(lit(400, 15));
  // No derived chart: nothing beyond radius 800 except the midheaven marks and texts;
  // with the transit ring more is drawn out there.
  auto outerPixels = [&] {
    int n = 0;
    for (int y = 0; y < g.Height(); ++y)
      for (int x = 0; x < g.Width(); ++x) {
        const double lx = (x - 319.5) * 2560 / 639, ly = (y - 239.5) * 1940 / 479;
        const double r = std::hypot(lx, ly);
        if (g.Pixel(x, y) && r > 820 && r < 930) ++n;
      }
    return n;
  };
  const int withoutRing = outerPixels();
  p.chart.derivedKind = DerivedKind::kProgressions;
  for (int k = 1; k <= kBodies; ++k) p.chart.tables.SecondPositions[k] = kBenTransits[k];
  DrawChartWheel(p);
  EXPECT_GT(outerPixels(), withoutRing + 100);
}

TEST(Wheel, PositionListLines) {
  NameTables names;
  ASSERT_TRUE(ParseNameTables(test::TestNameTables(), names));
  // 112.9: sign 3 (CA), 22 degrees, 0.9 * 60 = 54 minutes.
  // "Su" and " 22 " and " " fill columns 3 to 9, the sign starts at the tab column 10,
  // then " " and the minutes " 54 ".
  EXPECT_EQ(PositionListLine(names, 1, 112.9, 3, 10), "Su 22  CA  54 ");
  // 5.25 in the sidereal columns (from column 1, tab 8): "Mo", " 5 ", " " fill 1 to 6,
  // one blank up to column 8; 0.25 * 60 = 15 minutes.
  EXPECT_EQ(PositionListLine(names, 2, 5.25, 1, 8), "Mo 5   AR  15 ");
  // 359.99: PI 29 degrees, 59 minutes; the right column from 67 with tab 74.
  EXPECT_EQ(PositionListLine(names, 12, 359.99, 67, 74), "MC 29  PI  59 ");
}

TEST(Wheel, TextsAndTheModeTwelveShift) {
  struct Case {
    int mode;
    int listTop;
  } cases[] = {{2, 17}, {9, 17}, {12, 21}};
  for (const auto& c : cases) {
    WheelDesk d(c.mode, kAnnaLine);
    d.rig.program.chart.state.zodiac = Zodiac::kTropical;
    DrawChartWheel(d.rig.program);
    GraphicsScreen& g = d.rig.graphics;
    // A text row is lit where the list is and dark in the rows just outside it.
    auto rowLit = [&](int row, int col) {
      const int h = g.CellHeight();
      int n = 0;
      for (int y = (row - 1) * h; y < row * h; ++y)
        for (int x = (col - 1) * 8; x < (col + 9) * 8; ++x) n += g.Pixel(x, y) != 0;
      return n;
    };
    EXPECT_GT(rowLit(c.listTop, 3), 20) << c.mode;
    EXPECT_GT(rowLit(c.listTop + 5, 67), 20) << c.mode;
    EXPECT_EQ(rowLit(c.listTop - 1, 3), 0) << c.mode;
    EXPECT_EQ(rowLit(c.listTop + 6, 67), 0) << c.mode;
    EXPECT_GT(rowLit(1, 32), 20) << c.mode;  // "   Astrological Chart"
  }
}

// ---- The wheel commands as the user reaches them ----

void StartWithChart(Rig& rig, int mode) {
  rig.dir.WriteFile("zd.ini", "7,2,113,31,1,15,\"\"," + std::to_string(mode) + ",9,15\r\n");
  rig.dir.WriteFile("ANNA.DAT", kAnnaLine);
}

TEST(WheelCommand, FTenAndFNineDrawAndEscRestoresTheMainScreen) {
  for (const char* key : {"{F10}", "{F9}"}) {
    Rig rig;
    StartWithChart(rig, 12);
    // Load the chart, then the wheel: keys while it is shown are ignored until Esc.
    RunKeys(rig, std::string("{F2}{Home}") + key + "x{F1}{Enter}{Esc}{Home}{Up}{Enter}y");
    // The key that starts the wheel was read at the main screen; the next ones while the
    // wheel was shown (text screen untouched under it), and after Esc the same screen.
    const size_t f = ParseKeyScript("{F2}{Home}").size();
    const std::string atMain = rig.SeenAt(f);
    EXPECT_NE(atMain.find("Anna Smith"), std::string::npos);
    for (size_t i = f + 1; i <= f + 4; ++i) EXPECT_EQ(rig.SeenAt(i), atMain) << key << " " << i;
    EXPECT_EQ(rig.SeenAt(f + 5), atMain) << key;  // after Esc
    EXPECT_FALSE(rig.program.wheel.chartScreen);
    EXPECT_FALSE(rig.graphics.Active());
    EXPECT_EQ(rig.program.chart.state.zodiac,
              std::string(key) == "{F10}" ? Zodiac::kTropical : Zodiac::kSidereal);
    EXPECT_EQ(rig.graphics.Mode(), 12);  // it was drawn
  }
}

TEST(WheelCommand, TheTextWheelAndTheModernWheelComeWithThePicture) {
  struct Case {
    const char* wheel;
    const char* glyphs;
  } cases[] = {{"classic", "symbols"}, {"modern", "letters"}};
  for (const auto& c : cases) {
    Rig rig;
    StartWithChart(rig, 12);
    StartUp(rig.program, {});
    ChartFileData data;
    std::string error;
    ASSERT_TRUE(ParseChartFile(kAnnaLine, data, error));
    ApplyLoadedChart(rig.program, data);
    // What the terminal is given while the wheel waits for Esc.
    struct Spy : Keyboard {
      Program* program = nullptr;
      CellPicture cells;
      std::vector<uint8_t> rgba;
      bool renderer = false;
      std::optional<Key> Next(int) override {
        cells = program->graphics.Cells();
        renderer = static_cast<bool>(program->graphics.PictureRenderer());
        if (renderer) rgba = program->graphics.PictureRenderer()(320, 240);
        return Key{false, 27};
      }
    } spy;
    Program p(Services{rig.screen, rig.windows, spy, rig.sound, rig.fs, rig.graphics,
                       rig.interpreter, rig.printer});
    spy.program = &p;
    p.settings = rig.program.settings;
    p.chart = rig.program.chart;
    p.names = rig.program.names;
    p.wheel = rig.program.wheel;
    ASSERT_TRUE(SetValue(p.prefs, "wheel", c.wheel));
    ASSERT_TRUE(SetValue(p.prefs, "glyphs", c.glyphs));
    RunCommand(p, 54);
    const CellGrid grid = LayOut(spy.cells);
    std::u32string all(grid.ch.begin(), grid.ch.end());
    EXPECT_NE(all.find(U"Ascendant"), std::u32string::npos) << c.wheel;
    // The Sun (10 Pisces) as its glyph or its two letters, with its degree.
    EXPECT_NE(all.find(std::string(c.glyphs) == "letters" ? U"Su10" : U"\u260910"),
              std::u32string::npos)
        << c.glyphs;
    EXPECT_EQ(spy.renderer, std::string(c.wheel) == "modern");
    if (spy.renderer) {
      ASSERT_EQ(spy.rgba.size(), 320u * 240 * 4);
      // On white: the sign ring's tints and the lines and glyphs.
      int inked = 0;
      for (size_t i = 0; i < spy.rgba.size(); i += 4)
        inked += spy.rgba[i] != 255 || spy.rgba[i + 1] != 255 || spy.rgba[i + 2] != 255;
      EXPECT_GT(inked, 320 * 240 / 10);
    }
  }
}

TEST(WheelCommand, TheChartScreenMarkIsOnWhileTheWheelIsShown) {
  Rig rig;
  StartWithChart(rig, 9);
  StartUp(rig.program, {});
  ChartFileData data;
  std::string error;
  ASSERT_TRUE(ParseChartFile(kAnnaLine, data, error));
  ApplyLoadedChart(rig.program, data);
  DrawFreshMainScreen(rig.program);
  bool markWhileWaiting = false, activeWhileWaiting = false;
  struct Spy : Keyboard {
    Program* program = nullptr;
    bool *mark, *active;
    std::optional<Key> Next(int) override {
      *mark = program->wheel.chartScreen;
      *active = program->graphics.Active();
      return Key{false, 27};
    }
  } spy;
  spy.mark = &markWhileWaiting;
  spy.active = &activeWhileWaiting;
  Program p(Services{rig.screen, rig.windows, spy, rig.sound, rig.fs, rig.graphics, rig.interpreter,
                     rig.printer});
  spy.program = &p;
  p.settings = rig.program.settings;
  p.chart = rig.program.chart;
  p.names = rig.program.names;
  p.wheel = rig.program.wheel;
  EXPECT_EQ(RunCommand(p, 54), After::kRedraw);
  EXPECT_TRUE(markWhileWaiting);
  EXPECT_TRUE(activeWhileWaiting);
}

TEST(WheelCommand, WithoutAChartOneBeepAndNothingDrawn) {
  Rig rig;
  StartWithChart(rig, 12);
  RunKeys(rig, "{F9}{F10}{Home}{Up}{Enter}y");
  EXPECT_EQ(rig.sound.WarningBeeps(), 2);
  EXPECT_EQ(rig.program.chart.state.zodiac,
            Zodiac::kTropical);  // F9 did not get as far as the letter
  EXPECT_FALSE(rig.program.wheel.chartScreen);
}

TEST(WheelCommand, ScreenModeZeroShowsTheMessageAndWaitsForTwoEscapes) {
  Rig rig;
  StartWithChart(rig, 0);
  RunKeys(rig, "{F2}{F10}a{Esc}b{Esc}{Home}{Up}{Enter}y");
  const int box = SeenIndex(rig, "Wrong or unavailable screen mode:  Press <Esc>");
  ASSERT_GE(box, 0);
  // "a" is ignored, the box stays; after its Esc the message is gone and "b" is ignored
  // while one more Esc is awaited.
  EXPECT_NE(rig.SeenAt(box + 1).find("Wrong or unavailable"), std::string::npos);
  EXPECT_EQ(rig.SeenAt(box + 2).find("Wrong or unavailable"), std::string::npos);
  EXPECT_EQ(rig.SeenAt(box + 3).find("Wrong or unavailable"), std::string::npos);
  EXPECT_EQ(rig.SeenAt(box + 3), rig.SeenAt(box + 2));
  EXPECT_FALSE(rig.graphics.Active());
  EXPECT_EQ(rig.keyboard.Remaining(), 0u);
}

TEST(WheelCommand, HerInTheOptionsThenTheWheelGivesTheMessage) {
  Rig rig;
  StartWithChart(rig, 12);
  RunKeys(rig,
          "{F2}{Home}{Up}{Up}{Enter}{Enter}{Enter}{Enter}her{Enter}"
          "{F10}{Esc}{Esc}{Home}{Up}{Enter}y");
  EXPECT_GE(SeenIndex(rig, "Wrong or unavailable screen mode:  Press <Esc>"), 0);
  EXPECT_EQ(rig.program.settings.screenMode, 0);
  EXPECT_NE(rig.dir.ReadFile("zd.ini").find(",0,9,"), std::string::npos)
      << rig.dir.ReadFile("zd.ini");
}

TEST(WheelCommand, AMissingGlyphFileAtStartUpLeavesTheProgramWithoutCharts) {
  Rig rig;
  StartWithChart(rig, 12);
  std::filesystem::remove(rig.dir.Path() + "/pis.ega");
  ASSERT_EQ(RunKeys(rig, "{F2}{F10}{Esc}{Esc}{Home}{Up}{Enter}y"), 0);
  EXPECT_EQ(rig.program.settings.screenMode, 0);
  // The settings file is rewritten one field per line, with screen mode 0.
  EXPECT_EQ(rig.dir.ReadFile("zd.ini"),
            " 7 \r\n 2 \r\n 113 \r\n 31 \r\n 1 \r\n 15 \r\n\r\n 0 \r\n 9 \r\n 15 \r\n");
  // The chart still loads and the wheel says why it cannot be drawn.
  EXPECT_GE(SeenIndex(rig, "Wrong or unavailable screen mode:"), 0);
}

TEST(WheelCommand, AMissingGlyphFileAtAReloadSetsCgaAndReturnsToTheMenu) {
  Rig rig;
  StartWithChart(rig, 12);
  // An error in a command sets the reload flag and mode 2: the next wheel reloads the
  // ".gly" set, which lacks a file.
  for (int k = 1; k <= kGlyphCount; ++k)
    if (std::string(GlyphBaseName(k)) == "sco")
      std::filesystem::remove(rig.dir.Path() + "/sco.gly");
  rig.program.wheel.glyphReload = true;
  StartUp(rig.program, {});
  ChartFileData data;
  std::string error;
  ASSERT_TRUE(ParseChartFile(kAnnaLine, data, error));
  ApplyLoadedChart(rig.program, data);
  DrawFreshMainScreen(rig.program);
  rig.program.settings.screenMode = 2;
  rig.program.wheel.glyphReload = true;
  rig.keyboard.Add("{Esc}");  // the message box of the error
  try {
    RunCommand(rig.program, 54);
    ADD_FAILURE() << "the reload did not fail";
  } catch (const RunError& e) {
    EXPECT_EQ(e.kind(), ErrorKind::kFileMissing);
    ErrorTrap(rig.program, e);
  }
  EXPECT_EQ(rig.program.settings.screenMode, 2);
  EXPECT_TRUE(rig.program.wheel.glyphReload);
  EXPECT_FALSE(rig.graphics.Active());
  EXPECT_EQ(rig.program.menu.index, 1);  // the Files menu of a fresh main screen
  EXPECT_EQ(rig.program.chart.computed, true);
  // The settings file keeps the mode of start-up.
  EXPECT_NE(rig.dir.ReadFile("zd.ini").find(",12,9,"), std::string::npos);
}

}  // namespace
}  // namespace zd

namespace zd {
namespace {

// ---- zodiora --wheel ----

struct WheelRun {
  int status = 0;
  std::string err;
};

WheelRun RunWheel(const std::vector<std::string>& args, const std::vector<std::string>& dirs) {
  std::FILE* err = std::tmpfile();
  WheelRun r;
  r.status = RunWheelCli(args, dirs, err);
  std::rewind(err);
  char buf[512];
  while (std::fgets(buf, sizeof buf, err)) r.err += buf;
  std::fclose(err);
  return r;
}

const std::vector<std::string> kInstalled = {"/no/such/installation", ZODIORA_SOURCE_DIR "/data"};

TEST(WheelCli, WritesTheSamePictureTheWorkstationDraws) {
  test::TempDir dir;  // no glyphs, names or settings here: the installation's are used
  dir.WriteFile("ANNA.DAT", kAnnaLine);
  const WheelRun r = RunWheel({"ANNA.DAT", "anna.png", "--sidereal", "--mode", "12"}, kInstalled);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const PngPicture got = ReadPng(dir.Path() + "/anna.png");
  const PngPicture want = ReadPng(GoldenPath("wheel_sidereal_12.png"));
  EXPECT_EQ(got.width, 640);
  EXPECT_EQ(got.height, 480);
  EXPECT_EQ(got.palette, want.palette);
  EXPECT_TRUE(got.indices == want.indices) << "see " << dir.Path() << "/anna.png";
  EXPECT_FALSE(dir.Has("anna.png.part"));
}

TEST(WheelCli, ModesAndTheWorkingDirectoryFirst) {
  struct Case {
    std::vector<std::string> extra;
    int width, height;
    size_t colours;
  } cases[] = {{{"--mode", "2"}, 640, 200, 2}, {{"--mode", "9"}, 640, 350, 16}, {{}, 640, 480, 16}};
  for (const auto& c : cases) {
    test::TempDir dir;
    dir.WriteFile("BEN.DAT", kBenLine);
    // The working directory's own files win; zd.ini there says mode 12.
    dir.WriteFile("zd.ini", test::kTestSettings);
    dir.WriteFile("zd2.arr", test::TestNameTables());
    test::CopyGlyphSets(dir.Path());
    std::vector<std::string> args = {"BEN.DAT", "ben.png"};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const WheelRun r = RunWheel(args, {});
    ASSERT_EQ(r.status, 0) << r.err;
    const PngPicture got = ReadPng(dir.Path() + "/ben.png");
    EXPECT_EQ(got.width, c.width);
    EXPECT_EQ(got.height, c.height);
    EXPECT_EQ(got.palette.size(), c.colours);
  }
}

TEST(WheelCli, PicturesCarryTheirPixelAspectAndCanBeSquare) {
  // A pixel of W x H shown on a 4:3 display is 4/W wide and 3/H high; pixels per unit go
  // inversely: 3W : 4H, reduced.
  struct Case {
    std::string mode;
    int height;
    PixelAspect aspect;
  } cases[] = {{"2", 200, {12, 5}}, {"9", 350, {48, 35}}, {"12", 480, {1, 1}}};
  for (const auto& c : cases) {
    test::TempDir dir;
    dir.WriteFile("ANNA.DAT", kAnnaLine);
    ASSERT_EQ(RunWheel({"ANNA.DAT", "a.png", "--mode", c.mode, "--sidereal"}, kInstalled).status, 0);
    const PngPicture plain = ReadPng(dir.Path() + "/a.png");
    EXPECT_EQ(plain.height, c.height);
    EXPECT_TRUE(plain.hasAspect) << c.mode;
    EXPECT_EQ(plain.aspect, c.aspect) << c.mode;
    EXPECT_EQ(PixelAspectOf(640, c.height), c.aspect);
    ASSERT_EQ(RunWheel({"ANNA.DAT", "s.png", "--mode", c.mode, "--sidereal", "--square"},
                       kInstalled).status, 0);
    const PngPicture square = ReadPng(dir.Path() + "/s.png");
    ASSERT_EQ(square.width, 640);
    ASSERT_EQ(square.height, 480);
    EXPECT_EQ(square.aspect, (PixelAspect{1, 1}));
    EXPECT_EQ(square.palette, plain.palette);
    // Row y of the square picture is row y * H / 480 of the mode's picture.
    int wrong = 0;
    for (int y = 0; y < 480; ++y) {
      const int sy = y * c.height / 480;
      for (int x = 0; x < 640; ++x)
        wrong += square.indices[y * 640 + x] != plain.indices[sy * 640 + x];
    }
    EXPECT_EQ(wrong, 0) << c.mode;
  }
}

TEST(WheelCli, SixelToAFileOrStandardOutput) {
  test::TempDir dir;
  dir.WriteFile("ANNA.DAT", kAnnaLine);
  ASSERT_EQ(RunWheel({"ANNA.DAT", "anna.six", "--sidereal", "--mode", "12"}, kInstalled).status, 0);
  // The sixel of the golden picture, square at 640 x 480.
  const PngPicture want = ReadPng(GoldenPath("wheel_sidereal_12.png"));
  GraphicsScreen g;
  g.SetMode(12);
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x) g.SetPixel(x, y, want.indices[y * 640 + x]);
  std::ifstream in(dir.Path() + "/anna.six", std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(file, WriteSixel(g, 640, 480));
  // The format wins over the extension.
  EXPECT_EQ(RunWheel({"ANNA.DAT", "x.png", "--format", "gif"}, kInstalled).status, 2);
  ASSERT_EQ(RunWheel({"ANNA.DAT", "odd.png", "--format", "sixel", "--sidereal", "--mode", "12"},
                     kInstalled).status, 0);
  std::ifstream odd(dir.Path() + "/odd.png", std::ios::binary);
  const std::string oddText((std::istreambuf_iterator<char>(odd)), std::istreambuf_iterator<char>());
  EXPECT_EQ(oddText, file);
}

TEST(WheelCli, FailuresGoToStandardErrorWithAStatus) {
  struct Case {
    std::vector<std::string> args;
    bool installed;  // the installation data can be found
    int status;
    std::string message;
  } cases[] = {
      {{"NONE.DAT", "x.png"}, true, 1, "zodiora --wheel: NONE.DAT: cannot be read\n"},
      {{"BAD.DAT", "x.png"}, true, 1, "zodiora --wheel: BAD.DAT: "},
      {{"ANNA.DAT", "no/such/dir/x.png"}, true, 1, "zodiora --wheel: no/such/dir/x.png: "},
      {{"ANNA.DAT", "x.png"}, false, 1, "zodiora --wheel: no glyph set (*.ega) and zd2.arr"},
      {{"ANNA.DAT", "x.png", "--mode", "2"}, false, 1, "zodiora --wheel: no glyph set (*.gly)"},
      {{"ANNA.DAT"}, true, 2, "zodiora --wheel: needs a chart file and a picture file"},
      {{"ANNA.DAT", "x.png", "y.png"}, true, 2, "zodiora --wheel: unexpected \"y.png\""},
      {{"ANNA.DAT", "x.png", "--mode"}, true, 2, "zodiora --wheel: --mode needs 2, 9 or 12"},
      {{"ANNA.DAT", "x.png", "--mode", "13"}, true, 2,
       "zodiora --wheel: --mode \"13\": expected 2, 9 or 12"},
      {{"ANNA.DAT", "x.png", "--frob"}, true, 2, "zodiora --wheel: unknown option \"--frob\""},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    dir.WriteFile("ANNA.DAT", kAnnaLine);
    dir.WriteFile("BAD.DAT", "1,2,3\r\n");
    const WheelRun r = RunWheel(c.args, c.installed ? kInstalled : std::vector<std::string>{});
    EXPECT_EQ(r.status, c.status) << c.args[0];
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_FALSE(dir.Has("x.png"));
    EXPECT_FALSE(dir.Has("x.png.part"));
  }
}

TEST(WheelCli, TheCommandLineHandsItsWordsOver) {
  const char* argv[] = {"zodiora", "--wheel", "A.DAT", "b.png", "--mode", "9"};
  const CommandLine c = ParseCommandLine(6, argv);
  ASSERT_TRUE(c.ok) << c.message;
  EXPECT_TRUE(c.invocation.Is("--wheel"));
  EXPECT_EQ(c.invocation.operands, (std::vector<std::string>{"A.DAT", "b.png"}));
  EXPECT_EQ(c.invocation.Value("--mode"), "9");
  const char* before[] = {"zodiora", "x", "--wheel", "A.DAT", "b.png"};
  EXPECT_FALSE(ParseCommandLine(5, before).ok);
}

}  // namespace
}  // namespace zd

namespace zd {
namespace {

// "-" writes the picture to standard output: the same bytes as the picture file.
TEST(WheelCli, APictureOnStandardOutput) {
  test::TempDir dir;
  dir.WriteFile("ANNA.DAT", kAnnaLine);
  const std::string run = "cd '" + dir.Path() + "' && ZODIORA_DATA='" ZODIORA_SOURCE_DIR "/data' " +
                          ZODIORA_BINARY + " --wheel ANNA.DAT ";
  ASSERT_EQ(std::system((run + "file.png --sidereal").c_str()), 0);
  ASSERT_EQ(std::system((run + "- --zodiac=sidereal --format png > piped.png").c_str()), 0);
  const std::string file = dir.ReadFile("file.png"), piped = dir.ReadFile("piped.png");
  EXPECT_GT(file.size(), 1000u);
  EXPECT_EQ(piped, file);
  EXPECT_EQ(piped.substr(1, 3), "PNG");
  // Formats that are not pictures of this mode are refused by name.
  const int status = std::system((run + "- --format svg 2>/dev/null >/dev/null").c_str());
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 2);
}

}  // namespace
}  // namespace zd
