// The cairo and pango writers of the drawing interface: PDF and PNG. The picture libraries
// are used only here (their own library target), so nothing else includes their headers.
#pragma once

#include <memory>
#include <string>

#include "platform/drawing.h"

namespace zd {

// kRgba: the picture's pixels, RGBA bytes row by row, for showing inside the terminal.
enum class CairoFormat { kPdf, kPng, kRgba };

class CairoDrawing : public Drawing {
 public:
  // A PDF page of the picture's size in points, or a PNG picture of its size in pixels
  // (rounded up to whole pixels).
  explicit CairoDrawing(CairoFormat format);
  ~CairoDrawing() override;
  CairoDrawing(const CairoDrawing&) = delete;
  CairoDrawing& operator=(const CairoDrawing&) = delete;

  void Begin(double width, double height, uint32_t background) override;
  void BeginGroup(const std::string& cls, const Attributes& attributes) override;
  void EndGroup() override;
  void Line(double x1, double y1, double x2, double y2, const Pen& pen) override;
  void Circle(double cx, double cy, double r, const Pen& pen) override;
  void Sector(double cx, double cy, double r1, double r2, double a1, double a2,
              uint32_t fill) override;
  void Rect(double x, double y, double w, double h, const Pen& pen, bool fill,
            uint32_t fillRgb) override;
  void Text(double x, double y, const std::string& utf8, const TextStyle& style) override;
  void End() override;

  // The file's bytes, complete after End; empty when the libraries failed (Error says why).
  const std::string& Bytes() const;
  const std::string& Error() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace zd
