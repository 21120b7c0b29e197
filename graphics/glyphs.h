// The glyph sets of the chart wheel: 23 small images per set, one file each, ".gly" for the
// two-colour mode (10 integers) and ".ega" for the sixteen-colour modes (20 integers).
#pragma once

#include <string>
#include <string_view>

#include "core/program.h"

namespace zd {

inline constexpr int kGlyphCount = 23;
inline constexpr int kMidheavenGlyph = 23;
// Glyph k's file base name, k from 1 to 23, spelled as it is opened.
std::string_view GlyphBaseName(int k);

// The extension of the glyph files a drawing mode reads: ".gly" for mode 2, ".ega" for 9
// and 12.
inline std::string_view GlyphExtension(int mode) {
  return mode == 2 ? ".gly" : ".ega";
}

// Reads decimal integers (-32768 to 32767) from a glyph file's text, separated by commas,
// blanks or line ends, one at a time; the text after the last one asked for is not read.
class GlyphNumbers {
 public:
  GlyphNumbers(std::string name, std::string text)
      : name_(std::move(name)), text_(std::move(text)) {}
  // The next integer. Throws RunError kBadData naming the file and line when the text ends
  // first or holds something else.
  int16_t Next();

 private:
  std::string name_;
  std::string text_;
  size_t pos_ = 0;
  int line_ = 1;
  int count_ = 0;
};

// Load glyph set for the screen mode (in and out): mode 0 loads nothing; 2 reads the ".gly"
// set, 10 integers per glyph; 9 and 12 the ".ega" set, 20 integers; any other mode becomes
// 2 and reads the ".gly" set. Files are opened in `dir` ("" the working directory) in the
// order Sun, Moo, Mer, Ven together (element by element), then Mar, Jup, Sat, Ura together,
// then the rest one by one. A missing file or one with too few integers raises RunError for
// the error trap; the glyphs read before it stay.
void LoadGlyphSet(Program& p, std::string_view dir = "");

}  // namespace zd
