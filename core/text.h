// Fixed-width text helpers and the program's two number forms, used everywhere.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zd {

// Pads with blanks or cuts to exactly n characters.
std::string PadCut(std::string_view text, size_t n);
std::string TrimRight(std::string_view text);
// ASCII letters in upper case; every other byte unchanged.
constexpr char UpperChar(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
std::string Upper(std::string_view text);
// The upper case of a town as the gazetteer holds it: the letters a to z, and the code page
// 437 letters whose capital code page 437 also has (ä ö ü é å æ ç ñ become Ä Ö Ü É Å Æ Ç Ñ);
// other characters (è, à, ß...) stay as they are. tools/make_towns.py writes the same.
std::string UpperTown(std::string_view text);
bool AllBlank(std::string_view text);
// A text from outside as it may be echoed to a terminal: every byte that is not printable
// (the controls 0-31 and 127, the C1 controls 128-159 written as UTF-8, and any byte that
// is not part of a well-formed UTF-8 character) is shown as \xNN in capital hex digits;
// printable ASCII and well-formed UTF-8 characters stay as they are.
std::string Printable(std::string_view text);
// Characters pos..pos+len-1 (from 0) of a text, cut to what it holds.
std::string_view Chars(std::string_view text, size_t pos, size_t len);
// The last len characters, or the whole text when it is shorter.
std::string_view LastChars(std::string_view text, size_t len);

// The one rule for reading a number typed as text: blanks are ignored wherever they stand,
// an optional sign and the digits (with an optional decimal point) that follow are taken,
// reading stops at the first other character; no digits reads as 0.
double ReadNumber(std::string_view text);

// Characters a typed file base name refuses (blanks, controls, codes above 127, the path
// and wildcard characters, the dot and the characters DOS names cannot hold), so that no
// typed or derived name reaches another directory.
bool RefusedInBaseName(uint8_t c);

// Round half to even, as the program rounds typed numbers to integers. Beyond the range of
// long the result is held at its ends (NaN gives 0).
long RoundHalfEven(double x);

// x truncated toward zero to an int, held at the ends of the int range beyond them (NaN
// gives 0): a number read from a file may be anything, and the conversion stays defined.
int SaturatedInt(double x);

// The printed number form: a blank before a number that is not negative (a minus sign
// otherwise), the shortest digits that read back to the same value, and one blank after.
// A fraction below one is printed without its leading zero (".5").
std::string NumberForm(double x);
std::string NumberForm(float x);
std::string NumberForm(int x);

// Right-aligned fixed format with `decimals` decimals in `width` characters ("####.##"
// is width 7, decimals 2). A value too wide for the field is printed with a leading "%".
std::string FixedForm(double x, int width, int decimals);
// The same format written as its pattern of '#' with at most one '.': "#######.#####" is
// width 13 with 5 decimals, "##" width 2 with none.
std::string FixedForm(double x, std::string_view pattern);

// The number form without its trailing blank (a blank before a number that is not
// negative): the short form the position texts use.
std::string ShortNumberForm(double x);
std::string ShortNumberForm(float x);
std::string ShortNumberForm(int x);

// The shortest decimal text that reads back to the same double (no blanks).
std::string ShortestForm(double x);
std::string ShortestForm(float x);

}  // namespace zd
