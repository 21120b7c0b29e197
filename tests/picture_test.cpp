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
  EXPECT_EQ(PictureKindFromName("text"), PictureKind::kText);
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
      // Terminals that may not show images get the wheel in text cells: tmux, screen, the
      // console, and plain xterm (whose sixels depend on how it was started).
      {{"TERM=tmux-256color"}, PictureKind::kText},
      {{"TERM=screen"}, PictureKind::kText},
      {{"TERM=linux"}, PictureKind::kText},
      {{"TERM=xterm"}, PictureKind::kText},
      {{}, PictureKind::kText},
      {{"TERM=tmux-256color", "ZODIORA_GRAPHICS=text"}, PictureKind::kText},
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

TEST(Picture, SymbolArtShowsThePcColoursAsTheTerminalsOwn) {
  // PC colour -> terminal colour with 16 and with 8 colours (hue by hue: PC blue 1 is the
  // terminal's blue 4, PC brown 6 its yellow 3, grey stays white 7, dark grey 8 is bright
  // black with 16 colours and grey with 8).
  struct Case {
    int pc, with16, with8;
  } cases[] = {{1, 4, 4},  {2, 2, 2},  {3, 6, 6},   {4, 1, 1},   {5, 5, 5},
               {6, 3, 3},  {7, 7, 7},  {8, 8, 7},   {9, 12, 4},  {10, 10, 2},
               {11, 14, 6}, {12, 9, 1}, {13, 13, 5}, {14, 11, 3}, {15, 15, 7}};
  for (const auto& c : cases) {
    EXPECT_EQ(TerminalColourOfPc(c.pc, 16), c.with16) << c.pc;
    EXPECT_EQ(TerminalColourOfPc(c.pc, 8), c.with8) << c.pc;
    // A screen striped in that colour: every cell that shows dots has the mapped colour
    // on black.
    GraphicsScreen g;
    g.SetMode(12);
    g.SetColour(c.pc);
    for (int y = 0; y < 480; y += 3) g.Line(0, y, 639, y);
    for (int colours : {16, 8}) {
      const SymbolArt art = RenderSymbols(g, PictureAreaFor(80, 25, 8, 16), colours, 8, 16);
      int dotted = 0;
      for (const SymbolCell& cell : art.cells) {
        EXPECT_EQ(cell.bg, 0);
        if (cell.ch >= 0x2801 && cell.ch <= 0x28FF) {
          ++dotted;
          EXPECT_EQ(cell.fg, colours == 16 ? c.with16 : c.with8) << c.pc;
        }
      }
      EXPECT_GT(dotted, 1000) << c.pc;
    }
  }
  // A grey wheel line beside a small red patch: the cells of the line stay grey.
  GraphicsScreen g;
  g.SetMode(9);
  g.SetColour(7);
  g.Line(0, 100, 639, 100);
  g.SetColour(4);
  g.Line(300, 101, 302, 101);
  const SymbolArt art = RenderSymbols(g, PictureAreaFor(80, 25, 8, 16), 16, 8, 16);
  int grey = 0;
  for (const SymbolCell& cell : art.cells)
    if (cell.ch >= 0x2801 && cell.ch <= 0x28FF) {
      EXPECT_TRUE(cell.fg == 7 || cell.fg == 1) << int(cell.fg);
      grey += cell.fg == 7;
    }
  EXPECT_GT(grey, 50);
  // The two-colour mode shows white.
  GraphicsScreen cga;
  cga.SetMode(2);
  cga.Line(0, 50, 639, 50);
  for (const SymbolCell& cell : RenderSymbols(cga, PictureAreaFor(80, 25, 8, 16), 16, 8, 16).cells)
    if (cell.ch >= 0x2801 && cell.ch <= 0x28FF) {
      EXPECT_EQ(cell.fg, 15);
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
  EXPECT_EQ(RenderImage(g, PictureKind::kText, area, 10, 20), "");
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
