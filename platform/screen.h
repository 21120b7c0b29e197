// The virtual text screen: 80 columns by 25 (or 30) rows of cells, each a code page 437
// byte and an attribute byte. Everything the program shows is written here; a presenter
// copies it to the real terminal. Rows and columns are counted from 1.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zd {

struct Cell {
  uint8_t ch = ' ';
  uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};

// attribute = (background AND 7) * 16 + (foreground AND 16) * 8 + (foreground AND 15)
uint8_t MakeAttr(int foreground, int background);

class TextScreen {
 public:
  static constexpr int kCols = 80;
  static constexpr int kMaxRows = 30;

  TextScreen();

  int Rows() const { return rows_; }
  void SetRows(int rows);

  // Fast writer: writes text at (row, col) in attr without moving the cursor.
  // Rows outside 1..Rows() write nothing; text is cut at column 80.
  void Write(int row, int col, std::string_view text, uint8_t attr);
  void Put(int row, int col, uint8_t ch, uint8_t attr);
  const Cell& At(int row, int col) const { return cells_[row - 1][col - 1]; }
  Cell& At(int row, int col) {
    ++version_;
    return cells_[row - 1][col - 1];
  }
  void Fill(int top, int left, int bottom, int right, uint8_t ch, uint8_t attr);
  void Clear(uint8_t attr = 7);

  // Text viewport (rows top..bottom, all columns) with printing at the cursor.
  void SetViewport(int top, int bottom);
  int ViewTop() const { return viewTop_; }
  int ViewBottom() const { return viewBottom_; }
  // Current colours for printed text: foreground 0..31 (16..31 blink), background 0..7.
  void SetColours(int foreground, int background);
  int Foreground() const { return fg_; }
  int Background() const { return bg_; }
  uint8_t TextAttr() const { return MakeAttr(fg_, bg_); }
  void ClearViewport();
  // Prints at the cursor in the current colours; '\n' (or "\r\n") moves to the next line,
  // and printing below the viewport scrolls it up by one row.
  void Print(std::string_view text);
  void PrintLine(std::string_view text = {}) {
    Print(text);
    Print("\n");
  }
  void ScrollUp();

  void Locate(int row, int col);
  int CursorRow() const { return curRow_; }
  int CursorCol() const { return curCol_; }
  void ShowCursor(bool on) {
    cursorOn_ = on;
    ++version_;
  }
  bool CursorVisible() const { return cursorOn_; }

  // The characters of one row as 80 code page 437 bytes.
  std::string Row(int row) const;
  // The characters of one row as UTF-8 (for tests and notices).
  std::string RowUtf8(int row) const;
  // All rows, one line each; with attributes, each row is followed by a line of hex pairs.
  std::string Dump(bool withAttributes = false) const;

  // Changes whenever a cell, the cursor or the row count changes.
  uint64_t Version() const { return version_; }

 private:
  Cell cells_[kMaxRows][kCols];
  int rows_ = 25;
  int viewTop_ = 2, viewBottom_ = 24;
  int fg_ = 7, bg_ = 0;
  int curRow_ = 1, curCol_ = 1;
  bool cursorOn_ = false;
  uint64_t version_ = 0;
};

// Code page 437 byte to Unicode code point (all 256 positions, graphics at 1..31 and 127).
char32_t Cp437ToUnicode(uint8_t ch);
// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);
// A code page 437 text as UTF-8.
std::string Cp437ToUtf8(std::string_view text);
// The same for a text file's content: carriage returns and line feeds stay line ends.
std::string Cp437TextToUtf8(std::string_view text);

}  // namespace zd
