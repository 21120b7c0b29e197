// The graphics screen shown inside the terminal, through libchafa: as an image (sixel,
// kitty or iTerm2) where the terminal can show one, otherwise as symbol art (braille dots)
// in the terminal's own colours. Chafa does the conversion, except for sixels of the classic
// 2- and 16-colour framebuffer, which keep their exact palette (platform/sixel.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics.h"

namespace zd {

// kText: the picture's own text cells (CellPicture), where the picture has them; kSymbols:
// braille symbol art of the pixels.
enum class PictureKind { kText, kSymbols, kSixel, kKitty, kIterm };

// The kind a ZODIORA_GRAPHICS value names: "sixel", "kitty", "iterm", "symbols" or "text".
std::optional<PictureKind> PictureKindFromName(std::string_view name);

// The kind for a terminal described by its environment ("NAME=value" strings): the
// ZODIORA_GRAPHICS override when it names a kind, else what chafa's terminal database
// knows of TERM, TERM_PROGRAM and the like (kitty, then iTerm2, then sixel), else text.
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

// A PC colour number (0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta, 6 brown, 7 grey,
// 8..15 their bright forms) as the terminal's colour of the same hue: with 16 colours the
// bright forms stay bright; with 8 they fall to their base hue, and dark grey (8) is shown
// as grey (7).
uint8_t TerminalColourOfPc(int pc, int colours);

// The screen as symbol art of `area` cells for a terminal of `colours` colours: braille dots
// where pixels are lit, on the terminal's black (no background colours). With 8 or more
// colours each cell takes the commonest lit colour it covers, through TerminalColourOfPc
// (white for the two-colour mode); fewer: the terminal's default colours only.
SymbolArt RenderSymbols(const GraphicsScreen& screen, const PictureArea& area, int colours,
                        int cellWidth, int cellHeight);

// The screen as the escape sequences of an image of `area` cells (sixel, kitty or iTerm2),
// to be written at the area's top-left cell; the cell size is checked as above.
std::string RenderImage(const GraphicsScreen& screen, PictureKind kind, const PictureArea& area,
                        int cellWidth, int cellHeight);

// RGBA pixels (width x height, row by row) as the escape sequences of an image of `area`
// cells, as RenderImage does for the framebuffer.
std::string RenderRgbaImage(const std::vector<uint8_t>& rgba, int width, int height,
                            PictureKind kind, const PictureArea& area, int cellWidth,
                            int cellHeight);

}  // namespace zd
