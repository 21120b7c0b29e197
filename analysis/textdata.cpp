#include "analysis/textdata.h"

#include <unordered_map>

#include "platform/screen.h"

namespace zd {

namespace {

bool NameChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '-' || c == '_';
}

bool ValidName(std::string_view s) {
  if (s.empty() || s.size() > 40) return false;
  for (char c : s)
    if (!NameChar(c)) return false;
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// The next code point of UTF-8 at s[i], advancing i; false for an invalid sequence (an
// overlong form, a surrogate, beyond U+10FFFF, or cut short).
bool NextCodePoint(std::string_view s, size_t& i, char32_t& cp) {
  const unsigned char c = static_cast<unsigned char>(s[i]);
  int extra;
  char32_t min;
  if (c < 0x80) {
    cp = c;
    ++i;
    return true;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
    min = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
    min = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
    min = 0x10000;
  } else {
    return false;
  }
  if (i + static_cast<size_t>(extra) >= s.size()) return false;
  for (int k = 1; k <= extra; ++k) {
    const unsigned char d = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((d & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (d & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
  i += static_cast<size_t>(extra) + 1;
  return true;
}

bool ValidUtf8(std::string_view s) {
  size_t i = 0;
  char32_t cp;
  while (i < s.size())
    if (!NextCodePoint(s, i, cp)) return false;
  return true;
}

}  // namespace

bool ParseTextSections(std::string_view text, std::string_view fileName, const TextSchema& schema,
                       TextSections& out, std::string& error) {
  TextSections sections;
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::string section;
  TextEntry* last = nullptr;  // the entry a continuation line extends
  int lineNo = 0;
  size_t pos = 0;
  auto fail = [&](const std::string& what) {
    error = std::string(fileName) + " line " + std::to_string(lineNo) + ": " + what;
    return false;
  };
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!ValidUtf8(line)) return fail("the text is not UTF-8");
    for (char c : line)
      if (static_cast<unsigned char>(c) < 32 && c != '\t') return fail("a control character");
    const std::string_view trimmed = Trim(line);
    if (trimmed.empty()) continue;
    if (trimmed.front() == '#') continue;
    if (line.front() == ' ' || line.front() == '\t') {
      if (!last) return fail("an indented line continues no entry");
      last->text += " ";
      last->text += trimmed;
      continue;
    }
    last = nullptr;
    if (trimmed.front() == '[') {
      if (trimmed.back() != ']') return fail("a section name ends with \"]\"");
      const std::string_view name = Trim(trimmed.substr(1, trimmed.size() - 2));
      if (!ValidName(name)) return fail("\"" + std::string(trimmed) + "\" is no section name");
      if (!schema.KnownSection(name))
        return fail("unknown section [" + std::string(name) + "]");
      section = name;
      sections[section];
      continue;
    }
    const size_t eq = trimmed.find('=');
    if (eq == std::string_view::npos)
      return fail("expected \"key = text\", a [section] or a # comment");
    const std::string_view key = Trim(trimmed.substr(0, eq));
    if (!ValidName(key)) return fail("\"" + std::string(key) + "\" is no key");
    if (section.empty()) return fail("an entry before the first [section]");
    if (!schema.KnownKey(section, key))
      return fail("unknown key \"" + std::string(key) + "\" in [" + section + "]");
    auto& keys = sections[section];
    if (keys.count(std::string(key)))
      return fail("\"" + std::string(key) + "\" stands twice in [" + section + "] (first on line " +
                  std::to_string(keys[std::string(key)].line) + ")");
    TextEntry& e = keys[std::string(key)];
    e.text = Trim(trimmed.substr(eq + 1));
    e.line = lineNo;
    last = &e;
  }
  out = std::move(sections);
  return true;
}

std::string Utf8ToCp437(std::string_view text) {
  static const std::unordered_map<char32_t, char> table = [] {
    std::unordered_map<char32_t, char> t;
    for (int b = 255; b >= 32; --b) t[Cp437ToUnicode(static_cast<uint8_t>(b))] = static_cast<char>(b);
    return t;
  }();
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    char32_t cp;
    if (!NextCodePoint(text, i, cp)) {
      out += '?';
      ++i;
      continue;
    }
    if (cp < 0x80) {
      out += static_cast<char>(cp);
      continue;
    }
    auto it = table.find(cp);
    out += it == table.end() ? '?' : it->second;
  }
  return out;
}

}  // namespace zd
