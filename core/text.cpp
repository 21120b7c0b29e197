#include "core/text.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace zd {

std::string PadCut(std::string_view text, size_t n) {
  std::string out(text.substr(0, n));
  out.resize(n, ' ');
  return out;
}

std::string TrimRight(std::string_view text) {
  size_t end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string() : std::string(text.substr(0, end + 1));
}

std::string Upper(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string UpperTown(std::string_view text) {
  std::string out = Upper(text);
  for (char& c : out) {
    switch (static_cast<unsigned char>(c)) {
      case 0x84:
        c = '\x8E';
        break;  // ä
      case 0x94:
        c = '\x99';
        break;  // ö
      case 0x81:
        c = '\x9A';
        break;  // ü
      case 0x82:
        c = '\x90';
        break;  // é
      case 0x86:
        c = '\x8F';
        break;  // å
      case 0x91:
        c = '\x92';
        break;  // æ
      case 0x87:
        c = '\x80';
        break;  // ç
      case 0xA4:
        c = '\xA5';
        break;  // ñ
      default:
        break;
    }
  }
  return out;
}

bool AllBlank(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

bool RefusedInBaseName(uint8_t c) {
  if (c <= ' ' || c > 127) return true;
  return std::string_view(".\"*+,/:;<=>?[\\]|").find(static_cast<char>(c)) !=
         std::string_view::npos;
}

long RoundHalfEven(double x) {
  return std::lrint(std::nearbyint(x));
}

namespace {
template <typename T>
std::string Shortest(T x) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, x);
  return std::string(buf, r.ptr);
}

std::string DropLeadingZero(std::string s) {
  if (s.rfind("0.", 0) == 0) return s.substr(1);
  if (s.rfind("-0.", 0) == 0) return "-" + s.substr(2);
  return s;
}

template <typename T>
std::string Form(T x) {
  std::string digits = DropLeadingZero(Shortest(x));
  if (x < 0) return digits + " ";
  return " " + digits + " ";
}
}  // namespace

std::string FixedForm(double x, std::string_view pattern) {
  size_t point = pattern.find('.');
  int decimals = point == std::string_view::npos ? 0 : static_cast<int>(pattern.size() - point - 1);
  return FixedForm(x, static_cast<int>(pattern.size()), decimals);
}

std::string ShortNumberForm(double x) {
  std::string s = NumberForm(x);
  s.pop_back();
  return s;
}

std::string ShortestForm(double x) {
  return Shortest(x);
}
std::string ShortestForm(float x) {
  return Shortest(x);
}

std::string NumberForm(double x) {
  return Form(x);
}
std::string NumberForm(float x) {
  return Form(x);
}
std::string NumberForm(int x) {
  return Form(x);
}

std::string FixedForm(double x, int width, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, x);
  std::string s(buf);
  if (static_cast<int>(s.size()) > width) s = "%" + s;
  return s;
}

}  // namespace zd
