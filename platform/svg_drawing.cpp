#include "platform/svg_drawing.h"

#include <cmath>
#include <cstdio>

namespace zd {

namespace {

// A number as SVG takes it: at most two decimals, no trailing zeros.
std::string Num(double v) {
  if (std::fabs(v) < 0.005) v = 0;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

std::string Hex(uint32_t rgb) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%06x", rgb & 0xFFFFFF);
  return buf;
}

std::string Stroke(const Pen& pen) {
  std::string s = " stroke=\"" + Hex(pen.rgb) + "\" stroke-width=\"" + Num(pen.width) + "\"";
  if (pen.dashed) s += " stroke-dasharray=\"" + Num(pen.width * 4) + " " + Num(pen.width * 3) + "\"";
  return s;
}

}  // namespace

std::string SvgEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void SvgDrawing::Begin(double width, double height, uint32_t background) {
  out_.clear();
  depth_ = 0;
  out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out_ += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Num(width) + "\" height=\"" +
          Num(height) + "\" viewBox=\"0 0 " + Num(width) + " " + Num(height) + "\" font-family=\"" +
          kPictureFont + "\">\n";
  out_ += "<rect class=\"background\" x=\"0\" y=\"0\" width=\"" + Num(width) + "\" height=\"" +
          Num(height) + "\" fill=\"" + Hex(background) + "\"/>\n";
}

void SvgDrawing::BeginGroup(const std::string& cls, const Attributes& attributes) {
  out_ += "<g class=\"" + SvgEscape(cls) + "\"";
  for (const auto& [name, value] : attributes) out_ += " " + name + "=\"" + SvgEscape(value) + "\"";
  out_ += ">\n";
  ++depth_;
}

void SvgDrawing::EndGroup() {
  if (depth_ == 0) return;
  --depth_;
  out_ += "</g>\n";
}

void SvgDrawing::Line(double x1, double y1, double x2, double y2, const Pen& pen) {
  out_ += "<line x1=\"" + Num(x1) + "\" y1=\"" + Num(y1) + "\" x2=\"" + Num(x2) + "\" y2=\"" +
          Num(y2) + "\"" + Stroke(pen) + " stroke-linecap=\"round\"/>\n";
}

void SvgDrawing::Circle(double cx, double cy, double r, const Pen& pen) {
  out_ += "<circle cx=\"" + Num(cx) + "\" cy=\"" + Num(cy) + "\" r=\"" + Num(r) +
          "\" fill=\"none\"" + Stroke(pen) + "/>\n";
}

void SvgDrawing::Sector(double cx, double cy, double r1, double r2, double a1, double a2,
                        uint32_t fill) {
  auto px = [&](double r, double a) { return Num(cx + r * std::cos(a)); };
  auto py = [&](double r, double a) { return Num(cy - r * std::sin(a)); };
  const int large = std::fabs(a2 - a1) > M_PI ? 1 : 0;
  // Counter-clockwise on the picture is the negative sweep in SVG's downward y.
  out_ += "<path d=\"M" + px(r2, a1) + " " + py(r2, a1) + " A" + Num(r2) + " " + Num(r2) + " 0 " +
          std::to_string(large) + " 0 " + px(r2, a2) + " " + py(r2, a2) + " L" + px(r1, a2) + " " +
          py(r1, a2) + " A" + Num(r1) + " " + Num(r1) + " 0 " + std::to_string(large) + " 1 " +
          px(r1, a1) + " " + py(r1, a1) + " Z\" fill=\"" + Hex(fill) + "\"/>\n";
}

void SvgDrawing::Rect(double x, double y, double w, double h, const Pen& pen, bool fill,
                      uint32_t fillRgb) {
  out_ += "<rect x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" width=\"" + Num(w) + "\" height=\"" +
          Num(h) + "\" fill=\"" + (fill ? Hex(fillRgb) : std::string("none")) + "\"" +
          (pen.width > 0 ? Stroke(pen) : std::string()) + "/>\n";
}

void SvgDrawing::Text(double x, double y, const std::string& utf8, const TextStyle& style) {
  const char* anchor = style.anchor == TextAnchor::kStart ? "start"
                       : style.anchor == TextAnchor::kEnd ? "end"
                                                          : "middle";
  out_ += "<text x=\"" + Num(x) + "\" y=\"" + Num(y) + "\" font-size=\"" + Num(style.size) +
          "\" fill=\"" + Hex(style.rgb) + "\" text-anchor=\"" + anchor +
          "\" dominant-baseline=\"central\"" + (style.bold ? " font-weight=\"bold\"" : "") + ">" +
          SvgEscape(utf8) + "</text>\n";
}

void SvgDrawing::End() {
  while (depth_ > 0) EndGroup();
  out_ += "</svg>\n";
}

}  // namespace zd
