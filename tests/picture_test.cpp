// The graphics screen as the terminal shows it: the kind of picture chosen from the
// terminal's identity, the area it takes, and what chafa makes of a wheel.
#include "platform/picture.h"

#include <gtest/gtest.h>

#include "platform/graphics.h"

namespace zd {
namespace {

TEST(Picture, KindsByName) {
  EXPECT_EQ(PictureKindFromName("sixel"), PictureKind::kSixel);
  EXPECT_EQ(PictureKindFromName("kitty"), PictureKind::kKitty);
  EXPECT_EQ(PictureKindFromName("iterm"), PictureKind::kIterm);
  EXPECT_EQ(PictureKindFromName("symbols"), PictureKind::kSymbols);
  EXPECT_EQ(PictureKindFromName("Sixel"), std::nullopt);
  EXPECT_EQ(PictureKindFromName(""), std::nullopt);
}

TEST(Picture, KindFromTheTerminalAndTheOverride) {
  struct Case {
    std::vector<std::string> env;
    PictureKind want;
  } cases[] = {
      {{"TERM=xterm-kitty"}, PictureKind::kKitty},
      {{"TERM=xterm-256color", "TERM_PROGRAM=iTerm.app"}, PictureKind::kIterm},
      {{"TERM=mlterm"}, PictureKind::kSixel},
      {{"TERM=foot"}, PictureKind::kSixel},
      // Terminals that may not show images get symbol art: tmux, screen, the console,
      // and plain xterm (whose sixels depend on how it was started).
      {{"TERM=tmux-256color"}, PictureKind::kSymbols},
      {{"TERM=screen"}, PictureKind::kSymbols},
      {{"TERM=linux"}, PictureKind::kSymbols},
      {{"TERM=xterm"}, PictureKind::kSymbols},
      {{}, PictureKind::kSymbols},
      {{"TERM=xterm-kitty", "ZODIORA_GRAPHICS=symbols"}, PictureKind::kSymbols},
      {{"ZODIORA_GRAPHICS=sixel", "TERM=xterm"}, PictureKind::kSixel},
      {{"ZODIORA_GRAPHICS=kitty", "TERM=screen"}, PictureKind::kKitty},
      {{"ZODIORA_GRAPHICS=iterm"}, PictureKind::kIterm},
      // A value that names no kind is not an override.
      {{"ZODIORA_GRAPHICS=png", "TERM=xterm-kitty"}, PictureKind::kKitty},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& e : c.env) shown += e + " ";
    EXPECT_EQ(ChoosePictureKind(c.env), c.want) << shown;
  }
}

TEST(Picture, TheAreaShowsTheScreenAtFourByThree) {
  struct Case {
    int cols, rows, cellW, cellH;
    PictureArea want;
  } cases[] = {
      // 80 x 25 cells of 8 x 16: the full width would need 80 * 8 * 3 / 4 / 16 = 30 rows;
      // 25 rows hold 25 * 16 * 4 / 3 / 8 = 66.7 columns, centred.
      {80, 25, 8, 16, {6, 0, 67, 25}},
      // A tall window: the full width, 30 rows, centred vertically.
      {80, 60, 8, 16, {0, 15, 80, 30}},
      // Square cells of 10 x 10: 80 columns need 60 rows; 50 rows hold 66.7 columns.
      {80, 50, 10, 10, {6, 0, 67, 50}},
      // A tiny or unknown terminal still gets one cell.
      {1, 1, 0, 0, {0, 0, 1, 1}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PictureAreaFor(c.cols, c.rows, c.cellW, c.cellH), c.want) << c.cols << "x" << c.rows;
}

// A wheel-like picture: white circles and a coloured block on black.
GraphicsScreen TestPicture(int mode) {
  GraphicsScreen g;
  g.SetMode(mode);
  g.SetWindow(-1280, -970, 1280, 970);
  g.SetColour(15);
  g.Circle(0, 0, 620);
  g.Circle(0, 0, 780);
  g.SetColour(4);  // red, one of the eight background colours
  for (int y = -200; y <= 200; y += 4) g.Line(-200, y, 200, y);
  return g;
}

TEST(Picture, SymbolArtOfAWheel) {
  const GraphicsScreen g = TestPicture(12);
  const PictureArea area = PictureAreaFor(80, 25, 8, 16);
  const SymbolArt art = RenderSymbols(g, area, 16, 8, 16);
  ASSERT_EQ(art.cols, 67);
  ASSERT_EQ(art.rows, 25);
  int dotted = 0, red = 0;
  for (int y = 0; y < art.rows; ++y)
    for (int x = 0; x < art.cols; ++x) {
      const SymbolCell& c = art.At(x, y);
      EXPECT_LT(c.bg, 8);
      EXPECT_LT(c.fg, 16);
      if (c.ch >= 0x2801 && c.ch <= 0x28FF) ++dotted;
      // The block in the middle shows red (terminal colour 1, or 9 bright).
      if (x > 26 && x < 40 && y > 9 && y < 15 && ((c.fg & 7) == 1 || (c.bg & 7) == 1)) ++red;
    }
  EXPECT_GT(dotted, 100);  // the circles as braille dots
  EXPECT_GT(red, 20);
  // The corners are empty.
  EXPECT_TRUE(art.At(0, 0).ch == U' ' || art.At(0, 0).ch == 0x2800);
  // Without colours only the dots remain, in the default colours.
  const SymbolArt plain = RenderSymbols(g, area, 0, 8, 16);
  for (const SymbolCell& c : plain.cells) {
    EXPECT_EQ(c.fg, 7);
    EXPECT_EQ(c.bg, 0);
  }
}

TEST(Picture, ImagesAreTheTerminalsOwnSequences) {
  const GraphicsScreen g = TestPicture(9);
  const PictureArea area = PictureAreaFor(80, 25, 10, 20);
  const std::string sixel = RenderImage(g, PictureKind::kSixel, area, 10, 20);
  ASSERT_GT(sixel.size(), 100u);
  EXPECT_EQ(sixel.substr(0, 2), "\x1bP");  // a device control string
  EXPECT_NE(sixel.find('q'), std::string::npos);
  EXPECT_EQ(sixel.substr(sixel.size() - 2), "\x1b\\");
  const std::string kitty = RenderImage(g, PictureKind::kKitty, area, 10, 20);
  EXPECT_EQ(kitty.substr(0, 3), "\x1b_G");
  const std::string iterm = RenderImage(g, PictureKind::kIterm, area, 10, 20);
  EXPECT_EQ(iterm.substr(0, 10), "\x1b]1337;Fil");
  EXPECT_EQ(RenderImage(g, PictureKind::kSymbols, area, 10, 20), "");
}

TEST(Picture, TheCellSizeOfTheTerminalIsCheckedBeforeUse) {
  struct Case {
    int cols, rows, xpixel, ypixel;
    CellPixels cell;
  } cases[] = {
      {80, 25, 800, 500, {10, 20}},
      {80, 25, 480, 150, {6, 6}},         // the least taken
      {80, 25, 80 * 128, 25 * 128, {128, 128}},
      {80, 25, 0, 0, {8, 16}},            // no pixel size told
      {80, 25, 80, 25, {8, 16}},          // one pixel a cell
      {80, 25, 479, 500, {8, 16}},        // five pixels wide
      {80, 25, 800, 149, {8, 16}},        // five pixels high
      {80, 25, 80 * 129, 500, {8, 16}},   // absurdly wide
      {1, 1, 65535, 65535, {8, 16}},
      {0, 0, 800, 500, {8, 16}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CellPixelsOfWindow(c.cols, c.rows, c.xpixel, c.ypixel), c.cell)
        << c.cols << "x" << c.rows << " " << c.xpixel << "x" << c.ypixel;
}

// An image less than six pixels high cannot be a sixel image: cells below six pixels are
// drawn as 8 x 16 ones, and every cell size gives a whole sixel sequence.
TEST(Picture, ImagesOfTinyOrAbsurdCellsAreStillWhole) {
  const GraphicsScreen g = TestPicture(9);
  struct Case {
    int cols, rows, cellWidth, cellHeight;
  } cases[] = {{1, 1, 5, 5}, {1, 1, 1, 1}, {10, 1, 2, 3}, {80, 1, 8, 5},
               {1, 5, 0, 0},  {2, 2, -4, 9}, {1, 1, 100000, 1}, {3, 1, 6, 200}};
  for (const Case& c : cases) {
    const PictureArea area = PictureAreaFor(c.cols, c.rows, c.cellWidth, c.cellHeight);
    const std::string sixel = RenderImage(g, PictureKind::kSixel, area, c.cellWidth, c.cellHeight);
    ASSERT_GT(sixel.size(), 4u) << c.cellWidth << "x" << c.cellHeight;
    EXPECT_EQ(sixel.substr(0, 2), "\x1bP");
    EXPECT_EQ(sixel.substr(sixel.size() - 2), "\x1b\\");
  }
}

}  // namespace
}  // namespace zd
