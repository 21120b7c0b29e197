// The form of the program's text data files (the interpretation texts and the names of
// the Indian calendar): UTF-8 text in sections.
//
//   # a comment line
//   [section]
//   key = one short paragraph, which may go on
//     on lines that begin with a blank (joined with one blank)
//
// Blank lines end nothing and are skipped. Keys are letters, digits, '.', '-' and '_';
// section names the same. A key may stand once in its section.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace zd {

struct TextEntry {
  std::string text;  // UTF-8, continuation lines joined with a blank, blanks trimmed
  int line = 0;      // the line where the key stands, from 1
};

// section -> key -> entry
using TextSections = std::map<std::string, std::map<std::string, TextEntry>>;

// What a file must hold: for each known section, whether a key is known.
class TextSchema {
 public:
  virtual ~TextSchema() = default;
  virtual bool KnownSection(std::string_view section) const = 0;
  virtual bool KnownKey(std::string_view section, std::string_view key) const = 0;
};

// Reads the text (a byte order mark at its start is skipped; lines end with LF or CR LF).
// False with `error` naming the file and line and saying what is wrong: a line that is no
// comment, section, entry or continuation; invalid UTF-8; an unknown section or key; a key
// given twice; an entry before the first section.
bool ParseTextSections(std::string_view text, std::string_view fileName, const TextSchema& schema,
                       TextSections& out, std::string& error);

// A UTF-8 text in code page 437 for the screen and the printer: each character that the
// code page has becomes its byte, any other a '?'. Invalid bytes become '?'.
std::string Utf8ToCp437(std::string_view text);

}  // namespace zd
