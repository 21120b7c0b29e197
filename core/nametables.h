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

// The widest name each table's report columns hold; longer names are cut to it as they
// are read.
inline constexpr size_t kBodyNameWidth = 6, kWeekdayWidth = 9, kSignWidth = 2, kMansionWidth = 20;

// Reads the 95 items of zd2.arr (names cut to their widths above). Returns false (tables partly
// filled) when the text holds fewer than 95 items; `count` receives the number read.
bool ParseNameTables(std::string_view text, NameTables& into, int* count = nullptr);

// The fixed English names that machine-readable output and the interpretation use,
// whatever zd2.arr says: bodies 1..12 (Sun ... Pluto, "Asc", "MC") and signs 0..11
// ("Aries" ... "Pisces"). Empty outside those ranges.
std::string_view BodyName(int body);
std::string_view SignName(int sign);

}  // namespace zd
