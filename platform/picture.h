// The graphics screen shown inside the terminal, through libchafa: as an image (sixel,
// kitty or iTerm2) where the terminal can show one, otherwise as symbol art (braille dots)
// in the terminal's own colours. No image encoder of our own: chafa does the conversion.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics.h"

namespace zd {

enum class PictureKind { kSymbols, kSixel, kKitty, kIterm };

// The kind a ZODIORA_GRAPHICS value names: "sixel", "kitty", "iterm" or "symbols".
std::optional<PictureKind> PictureKindFromName(std::string_view name);

// The kind for a terminal described by its environment ("NAME=value" strings): the
// ZODIORA_GRAPHICS override when it names a kind, else what chafa's terminal database
// knows of TERM, TERM_PROGRAM and the like (kitty, then iTerm2, then sixel), else symbols.
PictureKind ChoosePictureKind(const std::vector<std::string>& environment);
// The same for the running program's environment.
PictureKind ChoosePictureKindOfProcess();

// The pixel size of a cell as the pictures take it. A size the terminal reports (its
// window's pixels over its cells) is used from 6 to 128 pixels each way; a smaller, zero or
// absurd one counts as unknown, 8 x 16: an image less than one sixel band (6 pixels) high
// cannot be encoded, and a huge one cannot be held.
struct CellPixels {
  int width = 8, height = 16;
  bool operator==(const CellPixels&) const = default;
};
CellPixels CheckedCellPixels(int width, int height);
CellPixels CellPixelsOfWindow(int cols, int rows, int xpixel, int ypixel);

// Where the picture goes in a terminal of `cols` x `rows` cells of `cellWidth` x
// `cellHeight` pixels: the largest area that shows the screen at 4:3, centred.
struct PictureArea {
  int left = 0, top = 0;  // cells from the terminal's top-left corner
  int cols = 1, rows = 1;
  bool operator==(const PictureArea&) const = default;
};
PictureArea PictureAreaFor(int cols, int rows, int cellWidth, int cellHeight);

// One cell of symbol art: a character and its colours in the terminal's numbering
// (0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white, 8..15 bright).
struct SymbolCell {
  char32_t ch = U' ';
  uint8_t fg = 7, bg = 0;
};
struct SymbolArt {
  int cols = 0, rows = 0;
  std::vector<SymbolCell> cells;  // row by row
  const SymbolCell& At(int col, int row) const { return cells[row * cols + col]; }
};

// The screen as symbol art of `area` cells for a terminal of `colours` colours (16: sixteen
// foregrounds on eight backgrounds; 8; fewer: the terminal's default colours only).
SymbolArt RenderSymbols(const GraphicsScreen& screen, const PictureArea& area, int colours,
                        int cellWidth, int cellHeight);

// The screen as the escape sequences of an image of `area` cells (sixel, kitty or iTerm2),
// to be written at the area's top-left cell; the cell size is checked as above.
std::string RenderImage(const GraphicsScreen& screen, PictureKind kind, const PictureArea& area,
                        int cellWidth, int cellHeight);

}  // namespace zd
