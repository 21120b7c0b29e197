#include "platform/png.h"

#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <memory>

#include "platform/errors.h"

namespace zd {

namespace {

struct FileCloser {
  void operator()(FILE* f) const {
    if (f) std::fclose(f);
  }
};
using File = std::unique_ptr<FILE, FileCloser>;

[[noreturn]] void OnPngError(png_structp png, png_const_charp message) {
  auto* text = static_cast<std::string*>(png_get_error_ptr(png));
  if (text) *text = message;
  png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

// Writes the whole picture to an open file; false (with `error`) when libpng fails.
bool WriteTo(FILE* f, const GraphicsScreen& s, bool square, std::string& error) {
  png_structp png =
      png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  const int colours = s.Colours() > 16 ? 256 : s.Colours();
  const int depth = colours == 2 ? 1 : colours == 16 ? 4 : 8;
  std::vector<png_byte> row;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, f);
  const int width = square ? 640 : s.Width();
  const int height = square ? 480 : s.Height();
  png_set_IHDR(png, info, width, height, depth, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette(colours);
  for (int i = 0; i < colours; ++i) {
    uint32_t rgb = s.PaletteColour(i);
    palette[i] = {static_cast<png_byte>(rgb >> 16), static_cast<png_byte>(rgb >> 8),
                  static_cast<png_byte>(rgb)};
  }
  png_set_PLTE(png, info, palette.data(), colours);
  const PixelAspect aspect = PixelAspectOf(width, height);
  png_set_pHYs(png, info, aspect.x, aspect.y, PNG_RESOLUTION_UNKNOWN);
  png_write_info(png, info);
  const int perByte = 8 / depth;
  row.assign((width + perByte - 1) / perByte, 0);
  for (int y = 0; y < height; ++y) {
    std::fill(row.begin(), row.end(), 0);
    const int sy = static_cast<int>(int64_t{y} * s.Height() / height);
    for (int x = 0; x < width; ++x) {
      const int sx = static_cast<int>(int64_t{x} * s.Width() / width);
      int shift = 8 - depth * (x % perByte + 1);
      row[x / perByte] |= static_cast<png_byte>((s.Pixel(sx, sy) & ((1 << depth) - 1)) << shift);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

PixelAspect PixelAspectOf(int width, int height) {
  // A pixel is 4/width wide and 3/height high; pixels per unit go inversely.
  uint32_t x = static_cast<uint32_t>(3 * width), y = static_cast<uint32_t>(4 * height);
  if (x == 0 || y == 0) return {};
  uint32_t a = x, b = y;
  while (b) {
    const uint32_t t = a % b;
    a = b;
    b = t;
  }
  return {x / a, y / a};
}

void WritePng(const std::string& path, const GraphicsScreen& screen, bool square) {
  if (screen.Width() <= 0 || screen.Height() <= 0)
    throw RunError(ErrorKind::kFileWrite, path + ": no picture to write");
  const std::string temp = path + ".part";
  std::string error = "cannot write";
  bool ok = false;
  {
    File f(std::fopen(temp.c_str(), "wb"));
    if (f) ok = WriteTo(f.get(), screen, square, error);
    if (f && std::fflush(f.get()) != 0) ok = false;
    if (!f) error = "cannot create the file";
  }
  if (ok && std::rename(temp.c_str(), path.c_str()) == 0) return;
  unlink(temp.c_str());
  throw RunError(ErrorKind::kFileWrite, path + ": " + error);
}

bool WritePngTo(FILE* f, const GraphicsScreen& screen, std::string& error, bool square) {
  error = "cannot write";
  if (screen.Width() <= 0 || screen.Height() <= 0) {
    error = "no picture to write";
    return false;
  }
  return WriteTo(f, screen, square, error) && std::fflush(f) == 0 && !std::ferror(f);
}

PngPicture ReadPng(const std::string& path) {
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) throw RunError(ErrorKind::kFileMissing, path + ": cannot open");
  std::string error = "not a PNG picture";
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
  if (!png) throw RunError(ErrorKind::kBadData, path + ": " + error);
  png_infop info = png_create_info_struct(png);
  PngPicture pic;
  std::vector<png_byte> row;
  if (!info || setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw RunError(ErrorKind::kBadData, path + ": " + error);
  }
  png_init_io(png, f.get());
  png_read_info(png, info);
  if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
    error = "not an indexed picture";
    png_error(png, "not an indexed picture");
  }
  png_set_packing(png);  // one byte per pixel
  png_read_update_info(png, info);
  pic.width = static_cast<int>(png_get_image_width(png, info));
  pic.height = static_cast<int>(png_get_image_height(png, info));
  png_colorp colours = nullptr;
  int count = 0;
  png_get_PLTE(png, info, &colours, &count);
  for (int i = 0; i < count; ++i)
    pic.palette.push_back(uint32_t{colours[i].red} << 16 | uint32_t{colours[i].green} << 8 |
                          colours[i].blue);
  png_uint_32 resX = 0, resY = 0;
  int unit = 0;
  if (png_get_pHYs(png, info, &resX, &resY, &unit) && unit == PNG_RESOLUTION_UNKNOWN) {
    pic.hasAspect = true;
    pic.aspect = {resX, resY};
  }
  row.resize(png_get_rowbytes(png, info));
  pic.indices.reserve(static_cast<size_t>(pic.width) * pic.height);
  for (int y = 0; y < pic.height; ++y) {
    png_read_row(png, row.data(), nullptr);
    pic.indices.insert(pic.indices.end(), row.begin(), row.begin() + pic.width);
  }
  png_destroy_read_struct(&png, &info, nullptr);
  return pic;
}

}  // namespace zd
