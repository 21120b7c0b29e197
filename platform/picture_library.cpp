#include "platform/picture_library.h"

#include <chafa.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#ifndef ZODIORA_CHAFA_LIBRARY
#define ZODIORA_CHAFA_LIBRARY "libchafa.so.0"
#endif
#ifndef ZODIORA_PANGOCAIRO_LIBRARY
#define ZODIORA_PANGOCAIRO_LIBRARY "libpangocairo-1.0.so.0"
#endif

namespace zd {

namespace {

struct Loaded {
  void* handle = nullptr;
  std::string why;
};

Loaded Open(const char* soname) {
  Loaded l;
  l.handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
  if (!l.handle) {
    const char* e = dlerror();
    l.why = e ? e : "cannot be loaded";
  }
  return l;
}

const Loaded& Chafa() {
  static const Loaded loaded = Open(ZODIORA_CHAFA_LIBRARY);
  return loaded;
}

// pango's cairo library brings cairo, pango and GLib's objects with it.
const Loaded& Drawing() {
  static const Loaded loaded = Open(ZODIORA_PANGOCAIRO_LIBRARY);
  return loaded;
}

// A function of a loaded library or of the libraries it brought (GLib's are found through
// them too). The modes that draw have loaded the library before they start; should it
// still be missing here, the program ends with the loader's reason, as it would have
// ended had the library been linked.
void* Symbol(const Loaded& l, const char* name) {
  void* f = l.handle ? dlsym(l.handle, name) : nullptr;
  if (!f) {
    std::fprintf(stderr, "zodiora: %s\n", l.handle ? dlerror() : l.why.c_str());
    std::_Exit(127);
  }
  return f;
}

void* Symbol(const char* name) {
  return Symbol(Chafa(), name);
}

}  // namespace

bool LoadPictureLibrary(std::string& why) {
  why = Chafa().why;
  return Chafa().handle != nullptr;
}

bool LoadDrawingLibrary(std::string& why) {
  why = Drawing().why;
  return Drawing().handle != nullptr;
}

void* DrawingSymbol(const char* name) {
  return Symbol(Drawing(), name);
}

}  // namespace zd

// The forwarders: each looks its function up once.
#define ZD_REAL(name)                                                              \
  ([] {                                                                            \
    static const auto real = reinterpret_cast<decltype(&::name)>(zd::Symbol(#name)); \
    return real;                                                                   \
  }())

extern "C" {

ChafaCanvasConfig* chafa_canvas_config_new(void) {
  return ZD_REAL(chafa_canvas_config_new)();
}

void chafa_canvas_config_set_canvas_mode(ChafaCanvasConfig* config, ChafaCanvasMode mode) {
  ZD_REAL(chafa_canvas_config_set_canvas_mode)(config, mode);
}

void chafa_canvas_config_set_cell_geometry(ChafaCanvasConfig* config, gint cell_width, gint cell_height) {
  ZD_REAL(chafa_canvas_config_set_cell_geometry)(config, cell_width, cell_height);
}

void chafa_canvas_config_set_geometry(ChafaCanvasConfig* config, gint width, gint height) {
  ZD_REAL(chafa_canvas_config_set_geometry)(config, width, height);
}

void chafa_canvas_config_set_pixel_mode(ChafaCanvasConfig* config, ChafaPixelMode pixel_mode) {
  ZD_REAL(chafa_canvas_config_set_pixel_mode)(config, pixel_mode);
}

void chafa_canvas_config_set_symbol_map(ChafaCanvasConfig* config, const ChafaSymbolMap* symbol_map) {
  ZD_REAL(chafa_canvas_config_set_symbol_map)(config, symbol_map);
}

void chafa_canvas_config_set_fg_only_enabled(ChafaCanvasConfig* config, gboolean fg_only_enabled) {
  ZD_REAL(chafa_canvas_config_set_fg_only_enabled)(config, fg_only_enabled);
}

void chafa_canvas_config_unref(ChafaCanvasConfig* config) {
  ZD_REAL(chafa_canvas_config_unref)(config);
}

void chafa_canvas_draw_all_pixels(ChafaCanvas* canvas, ChafaPixelType src_pixel_type, const guint8* src_pixels, gint src_width, gint src_height, gint src_rowstride) {
  ZD_REAL(chafa_canvas_draw_all_pixels)(canvas, src_pixel_type, src_pixels, src_width, src_height, src_rowstride);
}

gunichar chafa_canvas_get_char_at(ChafaCanvas* canvas, gint x, gint y) {
  return ZD_REAL(chafa_canvas_get_char_at)(canvas, x, y);
}

void chafa_canvas_get_raw_colors_at(ChafaCanvas* canvas, gint x, gint y, gint* fg_out, gint* bg_out) {
  ZD_REAL(chafa_canvas_get_raw_colors_at)(canvas, x, y, fg_out, bg_out);
}

ChafaCanvas* chafa_canvas_new(const ChafaCanvasConfig* config) {
  return ZD_REAL(chafa_canvas_new)(config);
}

GString* chafa_canvas_print(ChafaCanvas* canvas, ChafaTermInfo* term_info) {
  return ZD_REAL(chafa_canvas_print)(canvas, term_info);
}

void chafa_canvas_unref(ChafaCanvas* canvas) {
  ZD_REAL(chafa_canvas_unref)(canvas);
}

void chafa_symbol_map_add_by_tags(ChafaSymbolMap* symbol_map, ChafaSymbolTags tags) {
  ZD_REAL(chafa_symbol_map_add_by_tags)(symbol_map, tags);
}

ChafaSymbolMap* chafa_symbol_map_new(void) {
  return ZD_REAL(chafa_symbol_map_new)();
}

void chafa_symbol_map_unref(ChafaSymbolMap* symbol_map) {
  ZD_REAL(chafa_symbol_map_unref)(symbol_map);
}

ChafaTermInfo* chafa_term_db_detect(ChafaTermDb* term_db, gchar* *envp) {
  return ZD_REAL(chafa_term_db_detect)(term_db, envp);
}

ChafaTermDb* chafa_term_db_get_default(void) {
  return ZD_REAL(chafa_term_db_get_default)();
}

gboolean chafa_term_info_have_seq(const ChafaTermInfo* term_info, ChafaTermSeq seq) {
  return ZD_REAL(chafa_term_info_have_seq)(term_info, seq);
}

void chafa_term_info_supplement(ChafaTermInfo* term_info, ChafaTermInfo* source) {
  ZD_REAL(chafa_term_info_supplement)(term_info, source);
}

void chafa_term_info_unref(ChafaTermInfo* term_info) {
  ZD_REAL(chafa_term_info_unref)(term_info);
}

gchar* g_string_free(GString* string, gboolean free_segment) {
  return ZD_REAL(g_string_free)(string, free_segment);
}

}  // extern "C"
