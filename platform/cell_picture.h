// A picture made of text cells, for terminals that show no images: texts placed at cells of
// a grid (80 x 25), each in a PC colour on black. Wide characters (East Asian Wide, such as
// the zodiac signs) take two cells; the picture's maker leaves room for them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zd {

struct CellText {
  int row = 0, col = 0;  // from 0
  std::u32string text;
  uint8_t colour = 7;  // PC colour number
};

struct CellPicture {
  int rows = 25, cols = 80;
  std::vector<CellText> texts;
  bool Empty() const { return texts.empty(); }
};

// How many cells a character takes in the picture: two for the East Asian Wide ones the
// pictures use (the zodiac signs U+2648..U+2653), one otherwise.
inline int CellWidth(char32_t ch) {
  return ch >= 0x2648 && ch <= 0x2653 ? 2 : 1;
}

// The picture as rows of characters (a wide character followed by U+0000 for its second
// cell) and their colours, for tests and for the presenter.
struct CellGrid {
  int rows = 0, cols = 0;
  std::vector<char32_t> ch;
  std::vector<uint8_t> colour;
  char32_t At(int row, int col) const { return ch[static_cast<size_t>(row) * cols + col]; }
};
CellGrid LayOut(const CellPicture& picture);

}  // namespace zd
