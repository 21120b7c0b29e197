#include "cli/help_cli.h"

#include <cerrno>
#include <cstring>

#include "precise/precise.h"

namespace zd {

namespace {

constexpr size_t kWidth = 79;

// Appends `text` wrapped at kWidth, every line after the first indented by `indent`
// blanks; the first line starts at column `column`.
void Wrapped(std::string& out, std::string_view text, size_t column, size_t indent) {
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(at, end - at);
    if (column > indent && column + 1 + word.size() > kWidth) {
      out += '\n';
      out.append(indent, ' ');
      column = indent;
    } else if (column > indent) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    at = end + 1;
  }
  out += '\n';
}

// "  -C DIR, --dir DIR" and its text from column 22.
void OptionEntry(std::string& out, const OptionSpec& o) {
  std::string label = "  ";
  auto named = [&](std::string_view name) {
    label += name;
    if (!o.value.empty()) {
      label += ' ';
      label += o.value;
    }
  };
  if (!o.shortName.empty()) {
    named(o.shortName);
    label += ", ";
  }
  named(o.name);
  std::string text(o.help);
  std::string takers;
  if (!IsGlobalOption(o.name))
    for (const ModeSpec& m : Modes())
      for (std::string_view taken : m.options)
        if (taken == o.name) {
          takers += takers.empty() ? "" : ", ";
          takers += m.name.empty() ? std::string_view("the workstation") : m.name;
        }
  if (!takers.empty()) text += " [" + takers + "]";
  out += label;
  size_t column = label.size();
  if (column + 2 > 22) {
    out += '\n';
    column = 0;
  }
  out.append(22 - column - 1, ' ');
  Wrapped(out, text, 21, 21);
}

}  // namespace

std::string HelpText() {
  std::string out = "Examples:\n";
  for (std::string_view e : Examples()) {
    out += "  ";
    out += e;
    out += '\n';
  }
  out += '\n';
  bool first = true;
  for (const ModeSpec& m : Modes())
    for (std::string_view usage : m.usage) {
      out += first ? "Usage: zodiora " : "       zodiora ";
      out += usage;
      out += '\n';
      first = false;
    }
  for (const ModeSpec& m : Modes()) {
    if (m.help.empty()) continue;
    out += '\n';
    if (m.name.empty()) {
      Wrapped(out, m.help, 0, 0);
    } else {
      out += m.name;
      Wrapped(out, m.help, m.name.size(), 0);
    }
  }
  out += "\nOptions:\n";
  for (const OptionSpec& o : Options())
    if (!o.help.empty()) OptionEntry(out, o);
  out += '\n';
  Wrapped(out,
          "Exit status: 0 done, 1 the program could not start or run (or --zones found no "
          "name), 2 a refused command line or chart input. The manual: man zodiora.",
          0, 0);
  return out;
}

std::string VersionText() {
  return std::string("zodiora ") + ZODIORA_VERSION + "\n" +
         "Copyright (C) 2026 the Zodiora developers\n"
         "Licence: AGPL-3.0-or-later\n"
         "Precise ephemeris: Swiss Ephemeris " + LibraryVersion() + "\n" +
         "This is free software: you are free to change and redistribute it under the GNU\n"
         "Affero General Public License, version 3 or later. There is NO WARRANTY, to the\n"
         "extent permitted by law.\n";
}

int Printed(std::FILE* out, std::FILE* err) {
  if (std::fflush(out) == 0 && !std::ferror(out)) return 0;
  std::fprintf(err, "zodiora: cannot write the output: %s\n", std::strerror(errno));
  return 1;
}

int RunHelpMode(const Invocation&, CliContext& context) {
  std::fputs(HelpText().c_str(), context.out);
  return Printed(context.out, context.err);
}

int RunVersionMode(const Invocation&, CliContext& context) {
  std::fputs(VersionText().c_str(), context.out);
  return Printed(context.out, context.err);
}

}  // namespace zd
