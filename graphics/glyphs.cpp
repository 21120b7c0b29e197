#include "graphics/glyphs.h"

#include <vector>

#include "platform/errors.h"
#include "platform/filesystem.h"

namespace zd {

namespace {

constexpr std::string_view kBaseNames[kGlyphCount + 1] = {
    "",    "Sun", "Moo", "Mer", "Ven", "Mar", "Jup", "Sat", "Ura", "nep", "plu", "ari",
    "tau", "gem", "can", "leo", "vir", "lib", "sco", "sag", "cap", "aqu", "pis", "mc"};

bool IsSeparator(char c) {
  return c == ',' || c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Reads element 0 to count - 1 of the glyphs `first` to `last` from files opened together:
// element i of each glyph in turn, then element i + 1.
void ReadTogether(Program& p, std::string_view dir, std::string_view ext, int count, int first,
                  int last) {
  std::vector<GlyphNumbers> files;
  for (int k = first; k <= last; ++k) {
    std::string name = std::string(kBaseNames[k]) + std::string(ext);
    files.emplace_back(name, p.fs.ReadText(JoinPath(dir, name)));
  }
  for (int i = 0; i < count; ++i)
    for (int k = first; k <= last; ++k) p.wheel.glyphs[k][i] = files[k - first].Next();
}

}  // namespace

std::string_view GlyphBaseName(int k) {
  return k >= 1 && k <= kGlyphCount ? kBaseNames[k] : std::string_view();
}

int16_t GlyphNumbers::Next() {
  while (pos_ < text_.size() && IsSeparator(text_[pos_])) {
    if (text_[pos_] == '\n') ++line_;
    ++pos_;
  }
  const std::string where = name_ + " line " + std::to_string(line_);
  if (pos_ >= text_.size())
    throw RunError(ErrorKind::kBadData,
                   name_ + " ends after " + std::to_string(count_) + " numbers");
  size_t start = pos_;
  if (text_[pos_] == '-' || text_[pos_] == '+') ++pos_;
  long value = 0;
  size_t digits = 0;
  while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
    if (value <= 99999) value = value * 10 + (text_[pos_] - '0');
    ++pos_;
    ++digits;
  }
  if (digits == 0 || (pos_ < text_.size() && !IsSeparator(text_[pos_])))
    throw RunError(ErrorKind::kBadData,
                   where + ": \"" + text_.substr(start, 12) + "\" is not a whole number");
  if (text_[start] == '-') value = -value;
  if (value < -32768 || value > 32767)
    throw RunError(ErrorKind::kBadData, where + ": " + text_.substr(start, pos_ - start) +
                                            " is outside -32768 to 32767");
  ++count_;
  return static_cast<int16_t>(value);
}

void LoadGlyphSet(Program& p, std::string_view dir) {
  int& mode = p.settings.screenMode;
  if (mode == 0) return;
  if (mode != 2 && mode != 9 && mode != 12) mode = 2;
  const std::string_view ext = mode == 2 ? ".gly" : ".ega";
  const int count = mode == 2 ? 10 : 20;
  ReadTogether(p, dir, ext, count, 1, 4);
  ReadTogether(p, dir, ext, count, 5, 8);
  for (int k = 9; k <= kGlyphCount; ++k) ReadTogether(p, dir, ext, count, k, k);
}

}  // namespace zd
