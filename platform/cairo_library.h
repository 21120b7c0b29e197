// cairo and pango (with GLib) are loaded when the first PDF or PNG wheel is drawn, not when
// the program starts, so that the modes that draw nothing (--version, --chart) start
// without them. Included by the cairo writers after the libraries' own headers: each call
// of a function named below goes through a pointer looked up once, by name, in the loaded
// libraries.
#pragma once

#include "platform/picture_library.h"

// A function of the libraries by its own name (the name inside the expansion is not
// expanded again, so decltype and the text see the library's declaration).
#define ZD_DRAWING_FUNCTION(name)                                                   \
  ([] {                                                                             \
    static const auto real = reinterpret_cast<decltype(&::name)>(::zd::DrawingSymbol(#name)); \
    return real;                                                                    \
  }())

// Every function the writers call.
#define cairo_arc ZD_DRAWING_FUNCTION(cairo_arc)
#define cairo_arc_negative ZD_DRAWING_FUNCTION(cairo_arc_negative)
#define cairo_close_path ZD_DRAWING_FUNCTION(cairo_close_path)
#define cairo_create ZD_DRAWING_FUNCTION(cairo_create)
#define cairo_destroy ZD_DRAWING_FUNCTION(cairo_destroy)
#define cairo_fill ZD_DRAWING_FUNCTION(cairo_fill)
#define cairo_image_surface_create ZD_DRAWING_FUNCTION(cairo_image_surface_create)
#define cairo_image_surface_get_data ZD_DRAWING_FUNCTION(cairo_image_surface_get_data)
#define cairo_image_surface_get_height ZD_DRAWING_FUNCTION(cairo_image_surface_get_height)
#define cairo_image_surface_get_stride ZD_DRAWING_FUNCTION(cairo_image_surface_get_stride)
#define cairo_image_surface_get_width ZD_DRAWING_FUNCTION(cairo_image_surface_get_width)
#define cairo_line_to ZD_DRAWING_FUNCTION(cairo_line_to)
#define cairo_move_to ZD_DRAWING_FUNCTION(cairo_move_to)
#define cairo_new_path ZD_DRAWING_FUNCTION(cairo_new_path)
#define cairo_new_sub_path ZD_DRAWING_FUNCTION(cairo_new_sub_path)
#define cairo_paint ZD_DRAWING_FUNCTION(cairo_paint)
#define cairo_pdf_surface_create_for_stream ZD_DRAWING_FUNCTION(cairo_pdf_surface_create_for_stream)
#define cairo_rectangle ZD_DRAWING_FUNCTION(cairo_rectangle)
#define cairo_set_dash ZD_DRAWING_FUNCTION(cairo_set_dash)
#define cairo_set_line_cap ZD_DRAWING_FUNCTION(cairo_set_line_cap)
#define cairo_set_line_width ZD_DRAWING_FUNCTION(cairo_set_line_width)
#define cairo_set_source_rgb ZD_DRAWING_FUNCTION(cairo_set_source_rgb)
#define cairo_show_page ZD_DRAWING_FUNCTION(cairo_show_page)
#define cairo_status ZD_DRAWING_FUNCTION(cairo_status)
#define cairo_status_to_string ZD_DRAWING_FUNCTION(cairo_status_to_string)
#define cairo_stroke ZD_DRAWING_FUNCTION(cairo_stroke)
#define cairo_surface_destroy ZD_DRAWING_FUNCTION(cairo_surface_destroy)
#define cairo_surface_finish ZD_DRAWING_FUNCTION(cairo_surface_finish)
#define cairo_surface_flush ZD_DRAWING_FUNCTION(cairo_surface_flush)
#define cairo_surface_status ZD_DRAWING_FUNCTION(cairo_surface_status)
#define g_object_unref ZD_DRAWING_FUNCTION(g_object_unref)
#define pango_cairo_create_layout ZD_DRAWING_FUNCTION(pango_cairo_create_layout)
#define pango_cairo_show_layout ZD_DRAWING_FUNCTION(pango_cairo_show_layout)
#define pango_font_description_free ZD_DRAWING_FUNCTION(pango_font_description_free)
#define pango_font_description_from_string ZD_DRAWING_FUNCTION(pango_font_description_from_string)
#define pango_font_description_set_absolute_size ZD_DRAWING_FUNCTION(pango_font_description_set_absolute_size)
#define pango_font_description_set_weight ZD_DRAWING_FUNCTION(pango_font_description_set_weight)
#define pango_layout_get_extents ZD_DRAWING_FUNCTION(pango_layout_get_extents)
#define pango_layout_set_font_description ZD_DRAWING_FUNCTION(pango_layout_set_font_description)
#define pango_layout_set_text ZD_DRAWING_FUNCTION(pango_layout_set_text)
