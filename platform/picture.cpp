#include "platform/picture.h"

#include <chafa.h>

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

// A canvas of the area's size with the screen drawn into it; the caller unrefs it.
ChafaCanvas* DrawCanvas(const GraphicsScreen& s, ChafaCanvasConfig* config, const PictureArea& area,
                        int cellWidth, int cellHeight) {
  chafa_canvas_config_set_geometry(config, area.cols, area.rows);
  chafa_canvas_config_set_cell_geometry(config, std::max(1, cellWidth), std::max(1, cellHeight));
  ChafaCanvas* canvas = chafa_canvas_new(config);
  const std::vector<uint8_t> rgba = Rgba(s);
  chafa_canvas_draw_all_pixels(canvas, CHAFA_PIXEL_RGBA8_UNASSOCIATED, rgba.data(), s.Width(),
                               s.Height(), s.Width() * 4);
  return canvas;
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
      return info;
  }
  ChafaTermInfo* source = chafa_term_db_detect(db, const_cast<gchar**>(known));
  chafa_term_info_supplement(info, source);
  chafa_term_info_unref(source);
  return info;
}

}  // namespace

std::optional<PictureKind> PictureKindFromName(std::string_view name) {
  if (name == "sixel") return PictureKind::kSixel;
  if (name == "kitty") return PictureKind::kKitty;
  if (name == "iterm") return PictureKind::kIterm;
  if (name == "symbols") return PictureKind::kSymbols;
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
  PictureKind kind = PictureKind::kSymbols;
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

SymbolArt RenderSymbols(const GraphicsScreen& screen, const PictureArea& area, int colours,
                        int cellWidth, int cellHeight) {
  SymbolArt art;
  art.cols = area.cols;
  art.rows = area.rows;
  art.cells.assign(static_cast<size_t>(area.cols) * area.rows, SymbolCell{});
  if (screen.Width() <= 0) return art;
  ChafaSymbolMap* symbols = chafa_symbol_map_new();
  chafa_symbol_map_add_by_tags(
      symbols, static_cast<ChafaSymbolTags>(CHAFA_SYMBOL_TAG_BRAILLE | CHAFA_SYMBOL_TAG_SPACE));
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_symbol_map(config, symbols);
  chafa_canvas_config_set_pixel_mode(config, CHAFA_PIXEL_MODE_SYMBOLS);
  chafa_canvas_config_set_canvas_mode(config, colours >= 16  ? CHAFA_CANVAS_MODE_INDEXED_16_8
                                              : colours >= 8 ? CHAFA_CANVAS_MODE_INDEXED_8
                                                             : CHAFA_CANVAS_MODE_FGBG);
  ChafaCanvas* canvas = DrawCanvas(screen, config, area, cellWidth, cellHeight);
  for (int y = 0; y < area.rows; ++y)
    for (int x = 0; x < area.cols; ++x) {
      SymbolCell& cell = art.cells[static_cast<size_t>(y) * area.cols + x];
      cell.ch = chafa_canvas_get_char_at(canvas, x, y);
      gint fg = 7, bg = 0;
      if (colours >= 8) chafa_canvas_get_raw_colors_at(canvas, x, y, &fg, &bg);
      // Chafa's special indices (transparent, the terminal's default colours) above 15.
      cell.fg = static_cast<uint8_t>(fg >= 0 && fg < 16 ? fg : 7);
      cell.bg = static_cast<uint8_t>(bg >= 0 && bg < 8 ? bg : 0);
    }
  chafa_canvas_unref(canvas);
  chafa_canvas_config_unref(config);
  chafa_symbol_map_unref(symbols);
  return art;
}

std::string RenderImage(const GraphicsScreen& screen, PictureKind kind, const PictureArea& area,
                        int cellWidth, int cellHeight) {
  if (screen.Width() <= 0 || kind == PictureKind::kSymbols) return {};
  ChafaCanvasConfig* config = chafa_canvas_config_new();
  chafa_canvas_config_set_canvas_mode(config, CHAFA_CANVAS_MODE_TRUECOLOR);
  chafa_canvas_config_set_pixel_mode(config, kind == PictureKind::kSixel ? CHAFA_PIXEL_MODE_SIXELS
                                             : kind == PictureKind::kKitty
                                                 ? CHAFA_PIXEL_MODE_KITTY
                                                 : CHAFA_PIXEL_MODE_ITERM2);
  const CellPixels cell = CheckedCellPixels(cellWidth, cellHeight);
  ChafaCanvas* canvas = DrawCanvas(screen, config, area, cell.width, cell.height);
  ChafaTermInfo* info = TermInfoFor(kind);
  GString* text = chafa_canvas_print(canvas, info);
  std::string out(text->str, text->len);
  g_string_free(text, TRUE);
  chafa_term_info_unref(info);
  chafa_canvas_unref(canvas);
  chafa_canvas_config_unref(config);
  return out;
}

}  // namespace zd
