#include "platform/cairo_drawing.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>
#include <png.h>

#include <cmath>
#include <map>
#include <vector>

#include "platform/cairo_library.h"

namespace zd {

struct CairoDrawing::Impl {
  CairoFormat format;
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = nullptr;
  PangoLayout* layout = nullptr;
  std::map<std::pair<int, bool>, PangoFontDescription*> fonts;  // by size in 1/64 and weight
  std::string bytes;
  std::string error;

  explicit Impl(CairoFormat f) : format(f) {}
  ~Impl() { Release(); }

  void Release() {
    for (auto& [key, desc] : fonts) pango_font_description_free(desc);
    fonts.clear();
    if (layout) g_object_unref(layout);
    layout = nullptr;
    if (cr) cairo_destroy(cr);
    cr = nullptr;
    if (surface) cairo_surface_destroy(surface);
    surface = nullptr;
  }

  static cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  }

  void Colour(uint32_t rgb) {
    cairo_set_source_rgb(cr, (rgb >> 16 & 0xFF) / 255.0, (rgb >> 8 & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
  }

  void Stroke(const Pen& pen) {
    Colour(pen.rgb);
    cairo_set_line_width(cr, pen.width);
    if (pen.dashed) {
      const double dash[2] = {pen.width * 4, pen.width * 3};
      cairo_set_dash(cr, dash, 2, 0);
    } else {
      cairo_set_dash(cr, nullptr, 0, 0);
    }
    cairo_stroke(cr);
  }

  PangoFontDescription* Font(double size, bool bold) {
    const std::pair<int, bool> key{static_cast<int>(std::lround(size * 64)), bold};
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    PangoFontDescription* desc = pango_font_description_from_string(kPictureFont);
    pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
    if (bold) pango_font_description_set_weight(desc, PANGO_WEIGHT_BOLD);
    fonts[key] = desc;
    return desc;
  }

  void RgbaBytes() {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    bytes.resize(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
      const uint32_t* src = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
      char* dst = &bytes[static_cast<size_t>(y) * w * 4];
      for (int x = 0; x < w; ++x) {
        dst[x * 4] = static_cast<char>(src[x] >> 16);
        dst[x * 4 + 1] = static_cast<char>(src[x] >> 8);
        dst[x * 4 + 2] = static_cast<char>(src[x]);
        dst[x * 4 + 3] = static_cast<char>(0xFF);
      }
    }
  }

  // The image surface as an RGB PNG: the background is opaque, so the premultiplied
  // pixels are the colours themselves. Fast compression: the picture is mostly flat.
  void WritePngBytes() {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
      png_destroy_write_struct(&png, &info);
      error = "libpng could not start";
      return;
    }
    std::vector<png_byte> row(static_cast<size_t>(w) * 3);
    if (setjmp(png_jmpbuf(png))) {
      png_destroy_write_struct(&png, &info);
      bytes.clear();
      error = "libpng failed";
      return;
    }
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep d, png_size_t n) {
          static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(d), n);
        },
        nullptr);
    png_set_IHDR(png, info, w, h, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 2);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_pHYs(png, info, 1, 1, PNG_RESOLUTION_UNKNOWN);
    png_write_info(png, info);
    for (int y = 0; y < h; ++y) {
      const uint32_t* src = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
      for (int x = 0; x < w; ++x) {
        row[x * 3] = static_cast<png_byte>(src[x] >> 16);
        row[x * 3 + 1] = static_cast<png_byte>(src[x] >> 8);
        row[x * 3 + 2] = static_cast<png_byte>(src[x]);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
  }
};

CairoDrawing::CairoDrawing(CairoFormat format) : impl_(std::make_unique<Impl>(format)) {}
CairoDrawing::~CairoDrawing() = default;

void CairoDrawing::Begin(double width, double height, uint32_t background) {
  Impl& m = *impl_;
  m.Release();
  m.bytes.clear();
  m.error.clear();
  if (!LoadDrawingLibrary(m.error)) return;
  if (m.format == CairoFormat::kPdf) {
    m.surface = cairo_pdf_surface_create_for_stream(&Impl::Append, &m.bytes, width, height);
  } else {
    m.surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(std::ceil(width)),
                                           static_cast<int>(std::ceil(height)));
  }
  m.cr = cairo_create(m.surface);
  m.layout = pango_cairo_create_layout(m.cr);
  m.Colour(background);
  cairo_paint(m.cr);
  cairo_set_line_cap(m.cr, CAIRO_LINE_CAP_ROUND);
}

// Cairo has no groups: the picture is the same without them.
void CairoDrawing::BeginGroup(const std::string&, const Attributes&) {}
void CairoDrawing::EndGroup() {}

void CairoDrawing::Line(double x1, double y1, double x2, double y2, const Pen& pen) {
  if (!impl_->cr) return;  // the libraries could not be loaded
  cairo_move_to(impl_->cr, x1, y1);
  cairo_line_to(impl_->cr, x2, y2);
  impl_->Stroke(pen);
}

void CairoDrawing::Circle(double cx, double cy, double r, const Pen& pen) {
  if (!impl_->cr) return;  // the libraries could not be loaded
  cairo_new_sub_path(impl_->cr);
  cairo_arc(impl_->cr, cx, cy, r, 0, 2 * M_PI);
  impl_->Stroke(pen);
}

void CairoDrawing::Sector(double cx, double cy, double r1, double r2, double a1, double a2,
                          uint32_t fill) {
  if (!impl_->cr) return;  // the libraries could not be loaded
  cairo_t* cr = impl_->cr;
  // Counter-clockwise on the picture is a negative angle in cairo's downward y.
  cairo_new_path(cr);
  cairo_arc_negative(cr, cx, cy, r2, -a1, -a2);
  cairo_arc(cr, cx, cy, r1, -a2, -a1);
  cairo_close_path(cr);
  impl_->Colour(fill);
  cairo_fill(cr);
}

void CairoDrawing::Rect(double x, double y, double w, double h, const Pen& pen, bool fill,
                        uint32_t fillRgb) {
  if (!impl_->cr) return;  // the libraries could not be loaded
  cairo_t* cr = impl_->cr;
  if (fill) {
    cairo_rectangle(cr, x, y, w, h);
    impl_->Colour(fillRgb);
    cairo_fill(cr);
  }
  if (pen.width > 0) {
    cairo_rectangle(cr, x, y, w, h);
    impl_->Stroke(pen);
  }
}

void CairoDrawing::Text(double x, double y, const std::string& utf8, const TextStyle& style) {
  if (!impl_->cr) return;  // the libraries could not be loaded
  Impl& m = *impl_;
  pango_layout_set_font_description(m.layout, m.Font(style.size, style.bold));
  pango_layout_set_text(m.layout, utf8.c_str(), static_cast<int>(utf8.size()));
  PangoRectangle ink, logical;
  pango_layout_get_extents(m.layout, &ink, &logical);
  const double w = static_cast<double>(logical.width) / PANGO_SCALE;
  const double h = static_cast<double>(logical.height) / PANGO_SCALE;
  double left = x;
  if (style.anchor == TextAnchor::kMiddle) left -= w / 2;
  if (style.anchor == TextAnchor::kEnd) left -= w;
  cairo_move_to(m.cr, left, y - h / 2);
  m.Colour(style.rgb);
  pango_cairo_show_layout(m.cr, m.layout);
}

void CairoDrawing::End() {
  Impl& m = *impl_;
  if (!m.cr) return;
  if (cairo_status(m.cr) != CAIRO_STATUS_SUCCESS) m.error = cairo_status_to_string(cairo_status(m.cr));
  if (m.format == CairoFormat::kPng) {
    if (m.error.empty()) m.WritePngBytes();
  } else if (m.format == CairoFormat::kRgba) {
    if (m.error.empty()) m.RgbaBytes();
  } else {
    cairo_show_page(m.cr);
    cairo_destroy(m.cr);
    m.cr = nullptr;
    cairo_surface_finish(m.surface);
    if (cairo_surface_status(m.surface) != CAIRO_STATUS_SUCCESS)
      m.error = cairo_status_to_string(cairo_surface_status(m.surface));
  }
  if (!m.error.empty()) m.bytes.clear();
  m.Release();
}

const std::string& CairoDrawing::Bytes() const {
  return impl_->bytes;
}
const std::string& CairoDrawing::Error() const {
  return impl_->error;
}

}  // namespace zd
