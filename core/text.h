// Fixed-width text helpers and the program's two number forms, used everywhere.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zd {

// Pads with blanks or cuts to exactly n characters.
std::string PadCut(std::string_view text, size_t n);
std::string TrimRight(std::string_view text);
std::string Upper(std::string_view text);
// The upper case of a town as the gazetteer holds it: the letters a to z, and the code page
// 437 letters whose capital code page 437 also has (ä ö ü é å æ ç ñ become Ä Ö Ü É Å Æ Ç Ñ);
// other characters (è, à, ß...) stay as they are. tools/make_towns.py writes the same.
std::string UpperTown(std::string_view text);
bool AllBlank(std::string_view text);

// The one rule for reading a number typed as text: blanks are ignored wherever they stand,
// an optional sign and the digits (with an optional decimal point) that follow are taken,
// reading stops at the first other character; no digits reads as 0. Defined once, with the
// checks of the typed moment (entry/moment_checks.cpp).
double ReadNumber(std::string_view text);

// Characters a typed file base name refuses (blanks, controls, codes above 127, the path
// and wildcard characters, the dot and the characters DOS names cannot hold), so that no
// typed or derived name reaches another directory.
bool RefusedInBaseName(uint8_t c);

// Round half to even, as the program rounds typed numbers to integers.
long RoundHalfEven(double x);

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

// The shortest decimal text that reads back to the same double (no blanks).
std::string ShortestForm(double x);
std::string ShortestForm(float x);

}  // namespace zd
