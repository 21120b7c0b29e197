#include "platform/picture.h"

#include <chafa.h>

#include "platform/sixel.h"

#include <algorithm>
#include <cstdlib>

extern char** environ;

namespace zd {

namespace {

// The framebuffer as RGBA bytes through the mode's palette.
std::vector<uint8_t> Rgba(const GraphicsScreen& s) {
  std::vector<uint8_t> out(static_cast<size_t>(s.Width()) * s.Height() * 4);
  uint32_t palette[256];
  for (int i = 0; i < 256; ++i) palette[i] = s.PaletteColour(i);
  const std::vector<uint8_t>& px = s.Pixels();
  for (size_t i = 0; i < px.size(); ++i) {
    const uint32_t rgb = palette[px[i]];
    out[i * 4] = static_cast<uint8_t>(rgb >> 16);
    out[i * 4 + 1] = static_cast<uint8_t>(rgb >> 8);
    out[i * 4 + 2] = static_cast<uint8_t>(rgb);
    out[i * 4 + 3] = 255;
  }
  return out;
}

// A canvas of the area's size with RGBA pixels drawn into it; the caller unrefs it.
ChafaCanvas* DrawRgba(const std::vector<uint8_t>& rgba, int width, int height,
                      ChafaCanvasConfig* config, const PictureArea& area, int cellWidth,
                      int cellHeight) {
  chafa_canvas_config_set_geometry(config, area.cols, area.rows);
  chafa_canvas_config_set_cell_geometry(config, std::max(1, cellWidth), std::max(1, cellHeight));
  ChafaCanvas* canvas = chafa_canvas_new(config);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), width, height,
                               width * 4);
  return canvas;
}

// The same with the screen drawn into it.
ChafaCanvas* DrawCanvas(const GraphicsScreen& s, ChafaCanvasConfig* config, const PictureArea& area,
                        int cellWidth, int cellHeight) {
  return DrawRgba(Rgba(s), s.Width(), s.Height(), config, area, cellWidth, cellHeight);
}

// Terminal information that has the sequences of `kind`: the detected terminal's, with
// those of a terminal known to show that kind filled in where it lacks them.
ChafaTermInfo* TermInfoFor(PictureKind kind) {
  ChafaTermDb* db = chafa_term_db_get_default();
  ChafaTermInfo* info = chafa_term_db_detect(db, environ);
  const gchar* known[3] = {nullptr, nullptr, nullptr};
  switch (kind) {
    case PictureKind::kSixel:
      known[0] = "TERM=mlterm";
      break;
    case PictureKind::kKitty:
      known[0] = "TERM=xterm-kitty";
      break;
    case PictureKind::kIterm:
      known[0] = "TERM_PROGRAM=iTerm.app";
      break;
    case PictureKind::kSymbols:
    case PictureKind::kText:
      return info;
  }
  ChafaTermInfo* source = chafa_term_db_detect(db, const_cast<gchar**>(known));
  chafa_term_info_supplement(info, source);
  chafa_term_info_unref(source);
  return info;
}

// The image sequences of a canvas drawn by `draw`.
template <typename Draw>
std::string ImageSequences(PictureKind kind, Draw draw) {
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_pixel_mode(config, kind == PictureKind::kSixel ? CHAFA_PIXEL_MODE_SIXELS
                                             : kind == PictureKind::kKitty
                                                 ? CHAFA_PIXEL_MODE_KITTY
                                                 : CHAFA_PIXEL_MODE_ITERM2);
  ChafaCanvas* canvas = draw(config);
  ChafaTermInfo* info = TermInfoFor(kind);
  GString* text = chafa_canvas_print(canvas, info);
  std::string out(text->str, text->len);
  g_string_free(text, TRUE);
  chafa_term_info_unref(info);
  chafa_canvas_unref(canvas);
  chafa_canvas_config_unref(config);
  return out;
}

}  // namespace

std::optional<PictureKind> PictureKindFromName(std::string_view name) {
  if (name == "sixel") return PictureKind::kSixel;
  if (name == "kitty") return PictureKind::kKitty;
  if (name == "iterm") return PictureKind::kIterm;
  if (name == "symbols") return PictureKind::kSymbols;
  if (name == "text") return PictureKind::kText;
  return std::nullopt;
}

PictureKind ChoosePictureKind(const std::vector<std::string>& environment) {
  std::vector<gchar*> envp;
  for (const std::string& e : environment) {
    if (e.rfind("ZODIORA_GRAPHICS=", 0) == 0)
      if (auto k = PictureKindFromName(std::string_view(e).substr(17))) return *k;
    envp.push_back(const_cast<gchar*>(e.c_str()));
  }
  envp.push_back(nullptr);
  ChafaTermInfo* info = chafa_term_db_detect(chafa_term_db_get_default(), envp.data());
  PictureKind kind = PictureKind::kText;
  if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_KITTY_IMMEDIATE_IMAGE_V1))
    kind = PictureKind::kKitty;
  else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_ITERM2_IMAGE))
    kind = PictureKind::kIterm;
  else if (chafa_term_info_have_seq(info, CHAFA_TERM_SEQ_BEGIN_SIXELS))
    kind = PictureKind::kSixel;
  chafa_term_info_unref(info);
  return kind;
}

PictureKind ChoosePictureKindOfProcess() {
  std::vector<std::string> env;
  for (char** e = environ; e && *e; ++e) env.emplace_back(*e);
  return ChoosePictureKind(env);
}

CellPixels CheckedCellPixels(int width, int height) {
  constexpr int kLeast = 6, kMost = 128;
  if (width < kLeast || height < kLeast || width > kMost || height > kMost) return {};
  return {width, height};
}

CellPixels CellPixelsOfWindow(int cols, int rows, int xpixel, int ypixel) {
  if (cols <= 0 || rows <= 0) return {};
  return CheckedCellPixels(xpixel / cols, ypixel / rows);
}

PictureArea PictureAreaFor(int cols, int rows, int cellWidth, int cellHeight) {
  cols = std::max(1, cols);
  rows = std::max(1, rows);
  const double cw = cellWidth > 0 ? cellWidth : 1, ch = cellHeight > 0 ? cellHeight : 2;
  PictureArea a;
  a.cols = cols;
  a.rows = static_cast<int>(cols * cw * 3 / (4 * ch) + 0.5);
  if (a.rows > rows) {
    a.rows = rows;
    a.cols = std::min(cols, static_cast<int>(rows * ch * 4 / (3 * cw) + 0.5));
  }
  a.cols = std::max(1, a.cols);
  a.rows = std::max(1, a.rows);
  a.left = (cols - a.cols) / 2;
  a.top = (rows - a.rows) / 2;
  return a;
}

uint8_t TerminalColourOfPc(int pc, int colours) {
  // PC order (blue, green, cyan, red, magenta, brown, grey) against the terminal's (red,
  // green, yellow, blue, magenta, cyan, white): the same hues, bit 0 and bit 2 swapped.
  static constexpr uint8_t kHue[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  pc &= 15;
  if (colours >= 16) return static_cast<uint8_t>(kHue[pc & 7] + (pc & 8));
  if (pc == 8) return 7;  // dark grey stays grey rather than black
  return kHue[pc & 7];
}

SymbolArt RenderSymbols(const GraphicsScreen& screen, const PictureArea& area, int colours,
                        int cellWidth, int cellHeight) {
  SymbolArt art;
  art.cols = area.cols;
  art.rows = area.rows;
  art.cells.assign(static_cast<size_t>(area.cols) * area.rows, SymbolCell{});
  if (screen.Width() <= 0) return art;
  // Chafa draws the dots of the lit pixels, white on black, with no background colours;
  // each cell's colour is then the commonest lit colour of the pixels it covers, mapped
  // exactly onto the terminal's own colours.
  const std::vector<uint8_t>& px = screen.Pixels();
  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(
      symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BRAILLE | CHAFA_SYMBOL_TAG_SPACE));
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_symbol_map(config, symbols);
  chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
  chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_FGBG);
  chafa_canvas_config_set_fg_only_enabled(config, TRUE);
  chafa_canvas_config_set_geometry(config, area.cols, area.rows);
  chafa_canvas_config_set_cell_geometry(config, std::max(1, cellWidth), std::max(1, cellHeight));
  ChafaCanvas* canvas = chafa_canvas_new(config);
  // The lit pixels pooled onto the grid of braille dots (two by four per cell): a dot is
  // lit when any pixel under it is, so one-pixel lines are not averaged away.
  const int w = screen.Width(), h = screen.Height();
  const int dw = area.cols * 2, dh = area.rows * 4;
  std::vector<uint8_t> rgba(static_cast<size_t>(dw) * dh * 4, 0);
  for (int sy = 0; sy < h; ++sy) {
    const int dy = static_cast<int>(int64_t{sy} * dh / h);
    for (int sx = 0; sx < w; ++sx)
      if (px[static_cast<size_t>(sy) * w + sx]) {
        const size_t at = (static_cast<size_t>(dy) * dw + int64_t{sx} * dw / w) * 4;
        rgba[at] = rgba[at + 1] = rgba[at + 2] = 255;
      }
  }
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), dw, dh,
                               dw * 4);
  for (int y = 0; y < area.rows; ++y)
    for (int x = 0; x < area.cols; ++x) {
      SymbolCell& cell = art.cells[static_cast<size_t>(y) * area.cols + x];
      cell.ch = chafa_canvas_get_char_at(canvas, x, y);
      cell.fg = 7;
      cell.bg = 0;
      if (colours < 8) continue;
      int count[256] = {};
      const int x0 = x * w / area.cols, x1 = std::max(x0 + 1, (x + 1) * w / area.cols);
      const int y0 = y * h / area.rows, y1 = std::max(y0 + 1, (y + 1) * h / area.rows);
      for (int sy = y0; sy < y1 && sy < h; ++sy)
        for (int sx = x0; sx < x1 && sx < w; ++sx) ++count[px[static_cast<size_t>(sy) * w + sx]];
      int best = 0;
      for (int c = 1; c < 256; ++c)
        if (count[c] > 0 && (best == 0 || count[c] > count[best])) best = c;
      if (best == 0) continue;
      cell.fg = screen.Colours() == 2 ? (colours >= 16 ? 15 : 7)
                                      : TerminalColourOfPc(best, colours);
    }
  chafa_canvas_unref(canvas);
  chafa_canvas_config_unref(config);
  chafa_symbol_map_unref(symbols);
  return art;
}

std::string RenderImage(const GraphicsScreen& screen, PictureKind kind, const PictureArea& area,
                        int cellWidth, int cellHeight) {
  if (screen.Width() <= 0 || kind == PictureKind::kSymbols || kind == PictureKind::kText)
    return {};
  const CellPixels cell = CheckedCellPixels(cellWidth, cellHeight);
  // The classic framebuffer keeps its own palette exactly (chafa would quantise it).
  if (kind == PictureKind::kSixel && screen.Colours() <= 16)
    return WriteSixel(screen, area.cols * cell.width, area.rows * cell.height);
  return ImageSequences(kind, [&](ChafaCanvasConfig* config) {
    return DrawCanvas(screen, config, area, cell.width, cell.height);
  });
}

std::string RenderRgbaImage(const std::vector<uint8_t>& rgba, int width, int height,
                            PictureKind kind, const PictureArea& area, int cellWidth,
                            int cellHeight) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4 ||
      kind == PictureKind::kSymbols || kind == PictureKind::kText)
    return {};
  const CellPixels cell = CheckedCellPixels(cellWidth, cellHeight);
  return ImageSequences(kind, [&](ChafaCanvasConfig* config) {
    return DrawRgba(rgba, width, height, config, area, cell.width, cell.height);
  });
}

}  // namespace zd
