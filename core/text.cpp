#include "core/text.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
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
  for (char& c : out) c = UpperChar(c);
  return out;
}

std::string UpperTown(std::string_view text) {
  // The small letters of code page 437 whose capitals it has: ä ö ü é å æ ç ñ.
  static constexpr unsigned char kPairs[][2] = {{0x84, 0x8E}, {0x94, 0x99}, {0x81, 0x9A},
                                                {0x82, 0x90}, {0x86, 0x8F}, {0x91, 0x92},
                                                {0x87, 0x80}, {0xA4, 0xA5}};
  std::string out = Upper(text);
  for (char& c : out)
    for (const auto& pair : kPairs)
      if (static_cast<unsigned char>(c) == pair[0]) c = static_cast<char>(pair[1]);
  return out;
}

std::string Printable(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  auto hex = [&](unsigned char c) {
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 15];
  };
  size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // The length of a UTF-8 character beginning with c, and the lowest code it may have
    // (shorter forms of a code and the surrogates are not well formed).
    size_t len = 0;
    uint32_t code = 0, lowest = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2, code = c & 0x1F, lowest = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3, code = c & 0x0F, lowest = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4, code = c & 0x07, lowest = 0x10000;
    }
    bool formed = len > 0 && i + len <= text.size();
    for (size_t k = 1; formed && k < len; ++k) {
      const auto t = static_cast<unsigned char>(text[i + k]);
      formed = (t & 0xC0) == 0x80;
      code = (code << 6) | (t & 0x3F);
    }
    formed = formed && code >= lowest && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF) &&
             code >= 0xA0;  // 0x80-0x9F are the C1 controls
    if (formed) {
      out.append(text.substr(i, len));
      i += len;
    } else {
      hex(c);
      ++i;
    }
  }
  return out;
}

std::string_view Chars(std::string_view text, size_t pos, size_t len) {
  if (pos >= text.size()) return {};
  return text.substr(pos, len);
}

std::string_view LastChars(std::string_view text, size_t len) {
  return text.size() <= len ? text : text.substr(text.size() - len);
}

double ReadNumber(std::string_view text) {
  // The usual field, a few digits and nothing else: the whole number they make, which is
  // what the general reading below gives them.
  if (!text.empty() && text.size() <= 15) {
    std::uint64_t digits = 0;
    size_t i = 0;
    for (; i < text.size(); ++i) {
      const unsigned digit = static_cast<unsigned char>(text[i]) - '0';
      if (digit > 9) break;
      digits = digits * 10 + digit;
    }
    if (i == text.size()) return static_cast<double>(digits);
  }
  // The number is gathered without its blanks, then converted in one step. Reading stops
  // at the buffer's end, far beyond any field's width.
  char buffer[64];
  size_t n = 0;
  bool signSeen = false, pointSeen = false, digitSeen = false, negative = false;
  // The digits as a whole number and how many follow the point, for the short numbers
  // of the fields.
  std::uint64_t digits = 0;
  int digitCount = 0, fractionDigits = 0;
  for (char c : text) {
    if (c == ' ') continue;
    if (n + 2 >= sizeof buffer) break;
    if ((c == '+' || c == '-') && !signSeen && !digitSeen && !pointSeen) {
      signSeen = true;
      if (c == '-') buffer[n++] = c;
      negative = c == '-';
    } else if (c >= '0' && c <= '9') {
      digitSeen = true;
      buffer[n++] = c;
      if (++digitCount <= 15) digits = digits * 10 + static_cast<unsigned>(c - '0');
      if (pointSeen) ++fractionDigits;
    } else if (c == '.' && !pointSeen) {
      pointSeen = true;
      if (!digitSeen) buffer[n++] = '0';  // ".5" and "-.5"
      buffer[n++] = c;
    } else {
      break;
    }
  }
  if (!digitSeen) return 0;
  if (digitCount <= 15) {
    // Up to 15 digits are exact as a double and so is 10^k up to 10^15: one division
    // rounds the quotient correctly, which is what the general conversion gives.
    constexpr double kPowersOfTen[16] = {1,   1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    double value = static_cast<double>(digits);
    if (fractionDigits > 0) value /= kPowersOfTen[fractionDigits];
    return negative ? -value : value;
  }
  double value = 0;
  std::from_chars(buffer, buffer + n, value);
  return value;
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
  const double r = std::nearbyint(x);
  if (!(r > static_cast<double>(LONG_MIN))) return std::isnan(r) ? 0 : LONG_MIN;
  if (!(r < static_cast<double>(LONG_MAX))) return LONG_MAX;
  return static_cast<long>(r);
}

int SaturatedInt(double x) {
  if (std::isnan(x)) return 0;
  if (x <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (x >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(x);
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

std::string ShortNumberForm(float x) {
  std::string s = NumberForm(x);
  s.pop_back();
  return s;
}

std::string ShortNumberForm(int x) {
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
