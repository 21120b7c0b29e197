#include "cli/chart_cli.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <vector>

#include "cli/chart_compute.h"
#include "cli/chart_format.h"
#include "cli/chart_stream.h"
#include "cli/ephemeris_options.h"
#include "core/text.h"

namespace zd {

namespace {

constexpr const char* kHead = "zodiora --chart";

// The three steps of one chart; the scratch records are the calling thread's own, so that
// no chart allocates once the texts have their capacity.
bool OneChart(const ChartFields& fields, const ChartSettings& settings, long line,
              ComputedChart*& chart, std::string& error) {
  static thread_local ChartInput input;
  static thread_local ComputedChart computed;
  if (!ReadChartFields(fields, input, error)) return false;
  if (!ComputeChart(input, settings, computed, error)) return false;
  computed.line = line;
  computed.named = false;
  chart = &computed;
  return true;
}

void Format(const ComputedChart& c, const ChartOutput& output, std::string& text) {
  switch (output.format) {
    case ChartFormat::kJson:
      FormatChartJson(c, text);
      return;
    case ChartFormat::kCsv:
      FormatChartCsv(c, text);
      return;
    case ChartFormat::kText:
      FormatChartText(c, output.text, text);
      if (!text.empty() && text.back() == '\n') text.pop_back();
      return;
  }
}

// Splits a line at blanks and tabs into at most `max` fields; returns the count found.
size_t SplitFields(std::string_view line, std::string_view* fields, size_t max) {
  size_t n = 0;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= line.size()) break;
    size_t j = i;
    while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
    if (n < max) fields[n] = line.substr(i, j - i);
    ++n;
    i = j;
  }
  return n;
}

// One line of the stream: its record (with line end) goes to out, or its message to err.
// Blank lines and lines starting with "#" give nothing but are counted. A field after the
// longitude names the zone of the line's time (else the --zone of the command line).
bool ChartLine(const InputLine& input, long lineNo, const LocalZone& zone,
               const ChartSettings& settings, const ChartOutput& output, std::string& out,
               std::string& err) {
  static thread_local std::string text, error;
  const std::string_view line = input.text;
  // The head of a message about the line, made only when there is one to give.
  char prefixText[64];
  auto prefix = [&]() -> const char* {
    std::snprintf(prefixText, sizeof prefixText, "%s: line %ld: ", kHead, lineNo);
    return prefixText;
  };
  if (input.tooLong) {
    err += prefix();
    err += "longer than " + std::to_string(kMaxLineLength) + " characters\n";
    return false;
  }
  const size_t nul = line.find('\0');
  if (nul != std::string_view::npos) {
    err += prefix();
    err += "bad character (NUL) at column " + std::to_string(nul + 1) + "\n";
    return false;
  }
  const size_t start = line.find_first_not_of(" \t\r");
  if (start == std::string_view::npos || line[start] == '#') return true;
  std::string_view f[6];
  const size_t n = SplitFields(line, f, 6);
  ChartFields fields;
  fields.zone = zone;
  ComputedChart* chart = nullptr;
  if (!AssignChartWords(f, std::min<size_t>(n, 6), true, fields, error) ||
      !OneChart(fields, settings, lineNo, chart, error)) {
    err += prefix();
    err += Printable(error);  // the refusal may quote the line's own bytes
    err += '\n';
    return false;
  }
  if (!WithinTheoryYears(chart->input.year)) {
    err += prefix();
    err += TheoryYearsWarning(chart->input.year);
    err += '\n';
  }
  Format(*chart, output, text);
  out += text;
  // RFC 4180 ends its records with CR LF; a person's tables are kept apart by a blank line.
  out += output.format == ChartFormat::kCsv    ? "\r\n"
         : output.format == ChartFormat::kText ? "\n\n"
                                               : "\n";
  return true;
}

// As on the workstation's command line: the first non-blank character, upper case.
char ModeLetterOf(std::string_view v) {
  const size_t p = v.find_first_not_of(' ');
  char letter = p == std::string_view::npos ? 0 : v[p];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  return letter;
}

}  // namespace

ChartOutput ChartOutputOf(const Invocation& inv, std::FILE* out) {
  ChartOutput o;
  const std::string_view format = inv.Value("--format");
  if (format == "json") {
    o.format = ChartFormat::kJson;
  } else if (format == "csv") {
    o.format = ChartFormat::kCsv;
  } else if (format == "text") {
    o.format = ChartFormat::kText;
  } else {
    // Text for a person at a terminal, JSON for a program.
    const int fd = fileno(out);
    o.format = fd >= 0 && isatty(fd) ? ChartFormat::kText : ChartFormat::kJson;
  }
  o.text.sidereal = inv.Value("--zodiac") == "sidereal";
  o.text.harmonic = inv.Has("--harmonic");
  if (inv.Has("--houses")) {
    o.text.houseSystems = 0;
    const std::string_view list = inv.Value("--houses");
    for (int s = 0; s < kHouseSystems; ++s) {
      std::string name(HouseSystemName(s));
      for (char& ch : name) ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch + 32 : ch);
      size_t at = 0;
      while (at <= list.size()) {
        size_t comma = list.find(',', at);
        if (comma == std::string_view::npos) comma = list.size();
        const std::string_view item = list.substr(at, comma - at);
        if (item == name || item == "all") o.text.houseSystems |= 1u << s;
        at = comma + 1;
      }
    }
  }
  return o;
}

bool ChartJson(std::string_view date, std::string_view time, std::string_view latitude,
               std::string_view longitude, int harmonic, char modeLetter, std::string& json,
               std::string& error) {
  return ChartJson(date, time, latitude, longitude, LocalZone{}, harmonic, modeLetter, json, error);
}

bool ChartJson(std::string_view date, std::string_view time, std::string_view latitude,
               std::string_view longitude, const LocalZone& zone, int harmonic, char modeLetter,
               std::string& json, std::string& error) {
  ChartSettings settings;
  settings.harmonic = harmonic;
  settings.modeLetter = modeLetter;
  ComputedChart* chart = nullptr;
  if (!OneChart(ChartFields{date, time, latitude, longitude, zone}, settings, 0, chart, error))
    return false;
  FormatChartJson(*chart, json);
  return true;
}

ChartSettings ChartSettingsOf(const Invocation& inv) {
  ChartSettings settings;
  if (inv.Has("--harmonic")) {
    const std::string_view v = inv.Value("--harmonic");
    std::from_chars(v.data(), v.data() + v.size(), settings.harmonic);  // checked by the parser
  }
  if (inv.Has("--mode-letter")) settings.modeLetter = ModeLetterOf(inv.Value("--mode-letter"));
  EphemerisChoice choice;
  std::string refused;  // refused before by the modes (EphemerisRefused)
  ReadEphemerisChoice(inv, choice, refused);
  settings.namesEphemeris = choice.named;
  if (choice.precise) settings.precise = std::make_shared<PreciseSource>(choice.options);
  return settings;
}

int RunChartMode(const Invocation& inv, CliContext& context) {
  std::FILE* err = context.err;
  if (EphemerisRefused(inv, kHead, err)) return 2;
  const ChartSettings settings = ChartSettingsOf(inv);
  const EphemerisNotice notice{settings.precise.get(), kHead, err};
  const ChartOutput output = ChartOutputOf(inv, context.out);
  LocalZone zone;
  zone.name = inv.Value("--zone");
  if (inv.Has("--earlier") && inv.Has("--later")) {
    std::fprintf(err, "%s: --earlier and --later exclude each other\n", kHead);
    return 2;
  }
  if (inv.Has("--earlier")) zone.choice = ZoneChoice::kEarlier;
  if (inv.Has("--later")) zone.choice = ZoneChoice::kLater;
  if (output.format == ChartFormat::kCsv) {
    const int status =
        WriteOutput(context.out, CsvHeader(settings.namesEphemeris) + "\r\n", err, kHead);
    if (status != 0) return status;
  }

  const std::vector<std::string>& words = inv.operands;
  if (words.size() == 1 && words[0] == "-") {
    return RunLineStream(context.in, context.out, err, kHead,
                         [&](const InputLine& line, long number, std::string& out,
                             std::string& messages) {
                           return ChartLine(line, number, zone, settings, output, out, messages);
                         });
  }
  if (zone.name.empty() && zone.choice != ZoneChoice::kNeither) {
    std::fprintf(err, "%s: --earlier and --later need --zone (see zodiora --help)\n", kHead);
    return 2;
  }
  std::vector<std::string_view> views(words.begin(), words.end());
  ChartFields fields;
  fields.zone = zone;
  std::string text, error;
  ComputedChart* chart = nullptr;
  if (!AssignChartWords(views.data(), views.size(), false, fields, error) ||
      !OneChart(fields, settings, 0, chart, error)) {
    std::fprintf(err, "%s: %s\n", kHead, Printable(error).c_str());
    return 2;
  }
  if (!WithinTheoryYears(chart->input.year))
    std::fprintf(err, "%s: %s\n", kHead, TheoryYearsWarning(chart->input.year).c_str());
  Format(*chart, output, text);
  text += output.format == ChartFormat::kCsv ? "\r\n" : "\n";
  return WriteOutput(context.out, text, err, kHead);
}

int RunChartCli(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err) {
  const CommandLine c = ParseCommandLine(argc, argv);
  if (!c.ok) {
    std::fprintf(err, "%s\n", Printable(c.message).c_str());
    return 2;
  }
  if (!c.invocation.Is("--chart")) {
    std::fprintf(err, "%s: not a chart command line\n", kHead);
    return 2;
  }
  CliContext context;
  context.in = in;
  context.out = out;
  context.err = err;
  return RunChartMode(c.invocation, context);
}

}  // namespace zd
