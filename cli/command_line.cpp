#include "cli/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace zd {

int WriteOutput(std::FILE* out, std::string_view text, std::FILE* err, std::string_view head) {
  if (std::fwrite(text.data(), 1, text.size(), out) == text.size() && std::fflush(out) == 0 &&
      !std::ferror(out))
    return 0;
  if (errno == EPIPE) return kClosedPipe;
  std::fprintf(err, "%.*s: writing the output: %s\n", static_cast<int>(head.size()), head.data(),
               std::strerror(errno));
  std::fflush(err);
  return 1;
}

namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// "-5", "-0.1667", "-.5": a value in an operand's place, not an option.
bool IsNegativeNumber(std::string_view a) {
  if (a.size() < 2 || a[0] != '-') return false;
  return IsDigit(a[1]) || (a[1] == '.' && a.size() > 2 && IsDigit(a[2]));
}

bool IsOptionWord(std::string_view a) {
  return a.size() > 1 && a[0] == '-' && !IsNegativeNumber(a);
}

// The option a word names: "--zone", "--zone=X" or a short name; null when unknown.
const OptionSpec* Lookup(std::string_view word, std::string_view& inlineValue, bool& hasInline) {
  hasInline = false;
  std::string_view name = word;
  if (word.rfind("--", 0) == 0) {
    const size_t eq = word.find('=');
    if (eq != std::string_view::npos) {
      name = word.substr(0, eq);
      inlineValue = word.substr(eq + 1);
      hasInline = true;
    }
  }
  for (const OptionSpec& o : Options())
    if (o.name == name || (!o.shortName.empty() && o.shortName == name)) return &o;
  return nullptr;
}

bool Takes(const ModeSpec& mode, std::string_view option) {
  return IsGlobalOption(option) ||
         std::find(mode.options.begin(), mode.options.end(), option) != mode.options.end();
}

}  // namespace

bool Invocation::Is(std::string_view modeName) const {
  return mode != nullptr && mode->name == modeName;
}

const ModeSpec& ModeNamed(std::string_view name) {
  for (const ModeSpec& m : Modes())
    if (m.name == name) return m;
  return Modes().front();  // the workstation
}

const OptionSpec* OptionNamed(std::string_view name) {
  for (const OptionSpec& o : Options())
    if (o.name == name) return &o;
  return nullptr;
}

std::string MessageHead(const Invocation& invocation) {
  if (invocation.mode == nullptr || invocation.mode->name.empty()) return "zodiora: ";
  return "zodiora " + std::string(invocation.mode->name) + ": ";
}

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine c;
  Invocation& inv = c.invocation;
  std::string fault;  // the first refusal; --help anywhere still wins over it
  bool help = false, version = false, optionsEnded = false;
  auto refuse = [&](std::string why) {
    if (fault.empty()) fault = std::move(why);
  };
  std::string strayOperand;  // an operand seen before the mode's name
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (optionsEnded || !IsOptionWord(a)) {
      if (inv.mode == nullptr && strayOperand.empty()) strayOperand = a;
      inv.operands.emplace_back(a);
      continue;
    }
    if (a == "--") {
      optionsEnded = true;
      continue;
    }
    std::string_view inlineValue;
    bool hasInline = false;
    const OptionSpec* o = Lookup(a, inlineValue, hasInline);
    if (o == nullptr) {
      refuse("unknown option \"" + std::string(a) + "\"");
      continue;
    }
    const ModeSpec* asMode = nullptr;
    for (const ModeSpec& m : Modes())
      if (!m.name.empty() && m.name == o->name) asMode = &m;
    if (asMode != nullptr) {
      if (hasInline) {
        refuse(std::string(o->name) + " takes no value");
        continue;
      }
      if (asMode->name == "--help") {
        help = true;
        continue;
      }
      if (asMode->name == "--version") {
        version = true;
        continue;
      }
      if (inv.mode != nullptr && inv.mode != asMode) {
        refuse(std::string(inv.mode->name) + " and " + std::string(asMode->name) +
               " exclude each other");
        continue;
      }
      if (!strayOperand.empty() && asMode->maxOperands > 0) {
        refuse("\"" + strayOperand + "\" before " + std::string(asMode->name) +
               " is not an option");
      }
      inv.mode = asMode;
      continue;
    }
    std::string value;
    if (o->value.empty()) {
      if (hasInline) {
        refuse(std::string(o->name) + " takes no value");
        continue;
      }
    } else if (hasInline) {
      value = inlineValue;
    } else if (i + 1 < argc) {
      value = argv[++i];
    } else {
      refuse(std::string(a) + " needs " + std::string(o->needs));
      continue;
    }
    if (!o->value.empty()) {
      std::string why;
      if (value.empty()) {
        refuse(std::string(hasInline ? o->name : a) + " needs " + std::string(o->needs));
        continue;
      }
      if (o->check != nullptr && !o->check(value, why)) {
        refuse(std::string(o->name) + " \"" + value + "\": " + why);
        continue;
      }
    }
    if (!o->setsOption.empty()) {
      inv.values[std::string(o->setsOption)] = std::string(o->setsValue);
    } else {
      inv.values[std::string(o->name)] = value;
    }
  }
  if (help || version) {
    inv.mode = &ModeNamed(help ? "--help" : "--version");
    inv.operands.clear();
    inv.values.clear();
    c.ok = true;
    return c;
  }
  if (inv.mode == nullptr) inv.mode = &ModeNamed("");
  const ModeSpec& mode = *inv.mode;
  if (fault.empty()) {
    for (const auto& [name, value] : inv.values)
      if (!Takes(mode, name)) {
        refuse(name + " does not apply to " +
               (mode.name.empty() ? std::string("the workstation") : std::string(mode.name)));
        break;
      }
  }
  if (fault.empty() && inv.Has("--format")) {
    const std::string_view format = inv.Value("--format");
    if (std::find(mode.formats.begin(), mode.formats.end(), format) == mode.formats.end()) {
      std::string can;
      for (size_t i = 0; i < mode.formats.size(); ++i) {
        can += i == 0 ? "" : i + 1 == mode.formats.size() ? " or " : ", ";
        can += mode.formats[i];
      }
      refuse("--format " + std::string(format) + " does not apply to " + std::string(mode.name) +
             (can.empty() ? std::string() : " (it writes " + can + ")"));
    }
  }
  if (fault.empty() && (inv.operands.size() < mode.minOperands ||
                        inv.operands.size() > mode.maxOperands)) {
    if (inv.operands.size() > mode.maxOperands) {
      refuse("unexpected \"" + inv.operands[mode.maxOperands] + "\"");
    } else {
      refuse(std::string(mode.operandsNeeded));
    }
  }
  if (!fault.empty()) {
    c.message = MessageHead(inv) + fault + " (see zodiora --help)";
    return c;
  }
  c.ok = true;
  return c;
}

}  // namespace zd
