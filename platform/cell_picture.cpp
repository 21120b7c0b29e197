#include "platform/cell_picture.h"

namespace zd {

CellGrid LayOut(const CellPicture& picture) {
  CellGrid g;
  g.rows = picture.rows;
  g.cols = picture.cols;
  g.ch.assign(static_cast<size_t>(g.rows) * g.cols, U' ');
  g.colour.assign(g.ch.size(), 7);
  for (const CellText& t : picture.texts) {
    if (t.row < 0 || t.row >= g.rows) continue;
    int col = t.col;
    for (char32_t c : t.text) {
      const int w = CellWidth(c);
      if (col >= 0 && col + w <= g.cols) {
        const size_t at = static_cast<size_t>(t.row) * g.cols + col;
        // A wide character half covered is blanked first.
        if (g.ch[at] == U'\0' && col > 0) g.ch[at - 1] = U' ';
        if (w == 1 && col + 1 < g.cols && g.ch[at + 1] == U'\0') g.ch[at + 1] = U' ';
        g.ch[at] = c;
        g.colour[at] = t.colour;
        if (w == 2) {
          if (col + 2 < g.cols && g.ch[at + 2] == U'\0') g.ch[at + 2] = U' ';
          g.ch[at + 1] = U'\0';
          g.colour[at + 1] = t.colour;
        }
      }
      col += w;
    }
  }
  return g;
}

}  // namespace zd
