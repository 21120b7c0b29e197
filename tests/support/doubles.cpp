#include "tests/support/doubles.h"

#include <cctype>

#include "platform/errors.h"
#include "platform/screen.h"

namespace zd {

namespace {

// Scan codes of the letter keys, for Alt+letter.
constexpr uint8_t kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                     49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

Key NamedKey(std::string_view name) {
  struct Named {
    std::string_view name;
    Key key;
  };
  static const Named table[] = {
      {"Enter", Key::Char(13)},
      {"Esc", Key::Char(27)},
      {"Bksp", Key::Char(8)},
      {"Space", Key::Char(' ')},
      {"Tab", Key::Char(9)},
      {"Up", Key::Scan(keys::kUp)},
      {"Down", Key::Scan(keys::kDown)},
      {"Left", Key::Scan(keys::kLeft)},
      {"Right", Key::Scan(keys::kRight)},
      {"Home", Key::Scan(keys::kHome)},
      {"End", Key::Scan(keys::kEnd)},
      {"PgUp", Key::Scan(73)},
      {"PgDn", Key::Scan(81)},
      {"Ins", Key::Scan(keys::kIns)},
      {"Del", Key::Scan(keys::kDel)},
      {"CtrlEnd", Key::Scan(keys::kCtrlEnd)},
      {"CtrlC", Key::Char(keys::kCtrlC)},
      {"CtrlQ", Key::Char(keys::kCtrlQ)},
  };
  for (const auto& n : table)
    if (n.name == name) return n.key;
  if (name == "Idle") return kIdleMark;
  if (name.substr(0, 6) == "Click:") {
    const std::string where(name.substr(6));
    const size_t comma = where.find(',');
    if (comma == std::string::npos || where.find_first_not_of("0123456789,") != std::string::npos ||
        comma == 0 || comma + 1 == where.size())
      throw RunError(ErrorKind::kBadData, "{Click:R,C} needs R and C");
    return Key::Click(std::stoi(where.substr(0, comma)), std::stoi(where.substr(comma + 1)));
  }
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F' &&
      name.find_first_not_of("0123456789", 1) == std::string_view::npos) {
    int f = std::stoi(std::string(name.substr(1)));
    if (f >= 1 && f <= 10) return Key::Scan(static_cast<uint8_t>(58 + f));
  }
  if (name.size() == 5 && name.substr(0, 4) == "Alt-" &&
      std::isalpha(static_cast<unsigned char>(name[4])))
    return Key::Scan(kLetterScan[std::toupper(static_cast<unsigned char>(name[4])) - 'A']);
  throw RunError(ErrorKind::kBadData, "unknown key name in script: " + std::string(name));
}

}  // namespace

std::vector<Key> ParseKeyScript(std::string_view script) {
  std::vector<Key> out;
  for (size_t i = 0; i < script.size(); ++i) {
    char c = script[i];
    if (c == '{') {
      if (i + 1 < script.size() && script[i + 1] == '{') {
        out.push_back(Key::Char('{'));
        ++i;
        continue;
      }
      size_t end = script.find('}', i);
      if (end == std::string_view::npos)
        throw RunError(ErrorKind::kBadData, "unclosed { in key script");
      out.push_back(NamedKey(script.substr(i + 1, end - i - 1)));
      i = end;
    } else {
      out.push_back(Key::Char(static_cast<uint8_t>(c)));
    }
  }
  return out;
}

void ScriptedKeyboard::Add(std::string_view script) {
  for (Key k : ParseKeyScript(script)) keys_.push_back(k);
}

std::optional<Key> ScriptedKeyboard::Next(int timeoutMs) {
  if (watched_) {
    std::string rows;
    for (int r = 1; r <= watched_->Rows(); ++r) rows += watched_->Row(r) + "\n";
    seen.push_back(std::move(rows));
  }
  for (;;) {
    if (pos_ >= keys_.size()) throw ScriptEnded{};
    const Key k = keys_[pos_++];
    if (!(k == kIdleMark)) return k;
    if (timeoutMs >= 0) return std::nullopt;
  }
}

int RecordingSound::WarningBeeps() const {
  int n = 0;
  for (size_t i = 0; i + 1 < played.size(); ++i)
    if (played[i].hertz > 290 && played[i].hertz < 297 && played[i + 1].hertz > 390 &&
        played[i + 1].hertz < 394) {
      ++n;
      ++i;
    }
  return n;
}

int RecordingSound::PlainBeeps() const {
  int n = 0;
  for (const auto& p : played)
    if (p.hertz == 0) ++n;
  return n;
}

void RecordingPrinter::PrintJob(const std::vector<std::string>& lines, bool ended) {
  if (failure) throw RunError(ErrorKind::kDevice, *failure);
  jobs.push_back(lines);
  lastLineEnded.push_back(ended);
}

}  // namespace zd
