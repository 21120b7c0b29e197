#include "platform/screen.h"

#include <algorithm>

namespace zd {

namespace {

// Code page 437 as shown by the PC text screen: the control positions show their graphic symbols.
constexpr char32_t kCp437[256] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,  // 00
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,  // 10
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,  // 20
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 30
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // 40
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // 50
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,  // 60
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,  // 70
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

}  // namespace

char32_t Cp437ToUnicode(uint8_t ch) {
  return kCp437[ch];
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

std::string Cp437ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) AppendUtf8(out, kCp437[c]);
  return out;
}

std::string Cp437TextToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    if (c == '\r' || c == '\n')
      out += static_cast<char>(c);
    else
      AppendUtf8(out, kCp437[c]);
  }
  return out;
}

uint8_t MakeAttr(int foreground, int background) {
  return static_cast<uint8_t>((background & 7) * 16 + (foreground & 16) * 8 + (foreground & 15));
}

TextScreen::TextScreen() {
  Clear(7);
}

void TextScreen::SetRows(int rows) {
  rows_ = std::clamp(rows, 1, kMaxRows);
  ++version_;
}

void TextScreen::Write(int row, int col, std::string_view text, uint8_t attr) {
  if (row < 1 || row > rows_) return;
  for (size_t i = 0; i < text.size(); ++i) {
    int c = col + static_cast<int>(i);
    if (c < 1) continue;
    if (c > kCols) break;
    cells_[row - 1][c - 1] = Cell{static_cast<uint8_t>(text[i]), attr};
  }
  ++version_;
}

void TextScreen::Put(int row, int col, uint8_t ch, uint8_t attr) {
  if (row < 1 || row > rows_ || col < 1 || col > kCols) return;
  cells_[row - 1][col - 1] = Cell{ch, attr};
  ++version_;
}

void TextScreen::Fill(int top, int left, int bottom, int right, uint8_t ch, uint8_t attr) {
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, rows_);
  right = std::min(right, kCols);
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) cells_[r - 1][c - 1] = Cell{ch, attr};
  ++version_;
}

void TextScreen::Clear(uint8_t attr) {
  for (auto& row : cells_)
    for (auto& cell : row) cell = Cell{' ', attr};
  curRow_ = curCol_ = 1;
  ++version_;
}

void TextScreen::SetViewport(int top, int bottom) {
  viewTop_ = std::clamp(top, 1, rows_);
  viewBottom_ = std::clamp(bottom, viewTop_, rows_);
  curRow_ = viewTop_;
  curCol_ = 1;
  ++version_;
}

void TextScreen::SetColours(int foreground, int background) {
  fg_ = foreground & 31;
  bg_ = background & 7;
}

void TextScreen::ClearViewport() {
  Fill(viewTop_, 1, viewBottom_, kCols, ' ', TextAttr());
  curRow_ = viewTop_;
  curCol_ = 1;
}

void TextScreen::ScrollUp() {
  for (int r = viewTop_; r < viewBottom_; ++r)
    for (int c = 0; c < kCols; ++c) cells_[r - 1][c] = cells_[r][c];
  for (int c = 0; c < kCols; ++c) cells_[viewBottom_ - 1][c] = Cell{' ', TextAttr()};
  ++version_;
}

void TextScreen::Print(std::string_view text) {
  for (char ch : text) {
    if (ch == '\r') {
      curCol_ = 1;
      continue;
    }
    if (ch == '\n') {
      curCol_ = 1;
      if (curRow_ >= viewBottom_) {
        ScrollUp();
        curRow_ = viewBottom_;
      } else {
        ++curRow_;
      }
      continue;
    }
    if (curCol_ > kCols) {
      curCol_ = 1;
      if (curRow_ >= viewBottom_) {
        ScrollUp();
        curRow_ = viewBottom_;
      } else {
        ++curRow_;
      }
    }
    if (curRow_ >= 1 && curRow_ <= rows_)
      cells_[curRow_ - 1][curCol_ - 1] = Cell{static_cast<uint8_t>(ch), TextAttr()};
    ++curCol_;
  }
  ++version_;
}

void TextScreen::Locate(int row, int col) {
  curRow_ = std::clamp(row, 1, rows_);
  curCol_ = std::clamp(col, 1, kCols);
  ++version_;
}

std::string TextScreen::Row(int row) const {
  std::string out(kCols, ' ');
  if (row < 1 || row > rows_) return out;
  for (int c = 0; c < kCols; ++c) out[c] = static_cast<char>(cells_[row - 1][c].ch);
  return out;
}

std::string TextScreen::RowUtf8(int row) const {
  return Cp437ToUtf8(Row(row));
}

std::string TextScreen::Dump(bool withAttributes) const {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (int r = 1; r <= rows_; ++r) {
    out += RowUtf8(r);
    out += '\n';
    if (withAttributes) {
      for (int c = 0; c < kCols; ++c) {
        uint8_t a = cells_[r - 1][c].attr;
        out += hex[a >> 4];
        out += hex[a & 15];
      }
      out += '\n';
    }
  }
  return out;
}

}  // namespace zd
