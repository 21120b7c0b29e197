// The name tables read from zd2.arr: body names, weekdays, sign abbreviations, lunar mansions.
#pragma once

#include <string>
#include <string_view>

namespace zd {

struct NameTables {
  std::string body[13];     // 1..12
  std::string weekday[7];   // 0..6, Sunday first
  std::string sign[12];     // 0..11, Aries first
  std::string mansion[27];  // 0..26
  int numbers[38] = {};     // 1..37, unused by the program
};

// Reads the 95 items of zd2.arr. Returns false (tables partly filled) when the text holds
// fewer than 95 items; `count` receives the number read.
bool ParseNameTables(std::string_view text, NameTables& into, int* count = nullptr);

}  // namespace zd
