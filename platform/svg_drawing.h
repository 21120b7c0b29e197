// The SVG writer of the drawing interface: groups become <g> elements with their class and
// attributes, text stays text with its font named, so a web page can style the picture and
// a program can read it back.
#pragma once

#include <string>
#include <vector>

#include "platform/drawing.h"

namespace zd {

class SvgDrawing : public Drawing {
 public:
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

  // The document, complete after End.
  const std::string& Svg() const { return out_; }

 private:
  std::string out_;
  int depth_ = 0;
};

// Text escaped for SVG character data and double-quoted attribute values (& < > ").
std::string SvgEscape(const std::string& text);

}  // namespace zd
