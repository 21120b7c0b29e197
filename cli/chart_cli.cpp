#include "cli/chart_cli.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <vector>

#include "cli/chart_compute.h"
#include "cli/chart_format.h"
#include "cli/chart_stream.h"

namespace zd {

namespace {

constexpr const char* kHead = "zodiora --chart";

// The three steps of one chart; the scratch record is the calling thread's own, so that
// no chart allocates once the texts have their capacity.
bool OneChart(const ChartFields& fields, const ChartSettings& settings, std::string& json,
              std::string& error) {
  static thread_local ChartInput input;
  static thread_local ComputedChart computed;
  if (!ReadChartFields(fields, input, error)) return false;
  if (!ComputeChart(input, settings, computed, error)) return false;
  FormatChartJson(computed, json);
  return true;
}

// Splits a line at blanks and tabs into at most `max` fields; returns the count found.
int SplitFields(std::string_view line, std::string_view* fields, int max) {
  int n = 0;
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

// One line of the stream: its JSON line (with line end) goes to out, or its message to
// err. Empty lines give nothing. A fifth field names the zone of the line's time (else the
// --zone of the command line).
bool ChartLine(const InputLine& input, long lineNo, const LocalZone& zone,
               const ChartSettings& settings, std::string& out, std::string& err) {
  static thread_local std::string json, error;
  const std::string_view line = input.text;
  char prefix[64];
  std::snprintf(prefix, sizeof prefix, "%s: line %ld: ", kHead, lineNo);
  if (input.tooLong) {
    err += prefix;
    err += "longer than " + std::to_string(kMaxLineLength) + " characters\n";
    return false;
  }
  const size_t nul = line.find('\0');
  if (nul != std::string_view::npos) {
    err += prefix;
    err += "bad character (NUL) at column " + std::to_string(nul + 1) + "\n";
    return false;
  }
  std::string_view f[5];
  const int n = SplitFields(line, f, 5);
  if (n == 0) return true;
  if (n != 4 && n != 5) {
    err += prefix;
    err +=
        "expected four fields DD/MM/YYYY HH:MM LATITUDE LONGITUDE and an optional zone, "
        "found ";
    err += std::to_string(n);
    err += '\n';
    return false;
  }
  ChartFields fields{f[0], f[1], f[2], f[3], zone};
  if (n == 5) fields.zone.name = f[4];
  if (!OneChart(fields, settings, json, error)) {
    err += prefix;
    err += error;
    err += '\n';
    return false;
  }
  out += json;
  out += '\n';
  return true;
}

void Usage(std::FILE* err) {
  std::fputs(
      "usage: zodiora --chart DD/MM/YYYY HH:MM LATITUDE LONGITUDE [--harmonic N] "
      "[--mode-letter R] [--zone ZONE [--earlier | --later]]\n"
      "       zodiora --chart - [options]   (one chart per line on standard input, an "
      "optional fifth field its zone)\n"
      "(see zodiora --help)\n",
      err);
}

// As on the workstation's command line: the first non-blank character, upper case.
char ModeLetterOf(std::string_view v) {
  const size_t p = v.find_first_not_of(' ');
  char letter = p == std::string_view::npos ? 0 : v[p];
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  return letter;
}

}  // namespace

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
  return OneChart(ChartFields{date, time, latitude, longitude, zone}, settings, json, error);
}

int RunChartMode(const Invocation& inv, CliContext& context) {
  std::FILE* err = context.err;
  ChartSettings settings;
  if (inv.Has("--harmonic")) {
    const std::string_view v = inv.Value("--harmonic");
    std::from_chars(v.data(), v.data() + v.size(), settings.harmonic);  // checked by the parser
  }
  if (inv.Has("--mode-letter")) settings.modeLetter = ModeLetterOf(inv.Value("--mode-letter"));
  LocalZone zone;
  zone.name = inv.Value("--zone");
  if (inv.Has("--earlier") && inv.Has("--later")) {
    std::fprintf(err, "%s: --earlier and --later exclude each other\n", kHead);
    return 2;
  }
  if (inv.Has("--earlier")) zone.choice = ZoneChoice::kEarlier;
  if (inv.Has("--later")) zone.choice = ZoneChoice::kLater;

  const std::vector<std::string>& words = inv.operands;
  if (words.size() == 1 && words[0] == "-") {
    return RunLineStream(context.in, context.out, err, kHead,
                         [&](const InputLine& line, long number, std::string& out,
                             std::string& messages) {
                           return ChartLine(line, number, zone, settings, out, messages);
                         });
  }
  if (words.size() != 4) {
    Usage(err);
    return 2;
  }
  if (zone.name.empty() && zone.choice != ZoneChoice::kNeither) {
    std::fprintf(err, "%s: --earlier and --later need --zone (see zodiora --help)\n", kHead);
    return 2;
  }
  std::string json, error;
  if (!OneChart(ChartFields{words[0], words[1], words[2], words[3], zone}, settings, json, error)) {
    std::fprintf(err, "%s: %s\n", kHead, error.c_str());
    return 2;
  }
  json += '\n';
  if (std::fwrite(json.data(), 1, json.size(), context.out) != json.size() ||
      std::fflush(context.out) != 0 || std::ferror(context.out)) {
    std::fprintf(err, "%s: writing the output: %s\n", kHead, std::strerror(errno));
    std::fflush(err);
    return 1;
  }
  return 0;
}

int RunChartCli(int argc, char** argv, std::FILE* in, std::FILE* out, std::FILE* err) {
  const CommandLine c = ParseCommandLine(argc, argv);
  if (!c.ok) {
    std::fprintf(err, "%s\n", c.message.c_str());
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
