#include "cli/convert_cli.h"

#include <cerrno>
#include <cstring>

#include "analysis/housetable.h"
#include "cli/chart_cli.h"
#include "cli/chart_stream.h"
#include "cli/ephemeris_options.h"
#include "cli/headless.h"
#include "core/text.h"
#include "files/batch.h"
#include "platform/errors.h"

namespace zd {

namespace {

constexpr const char* kHead = "zodiora --convert";

bool EndsWithIgnoringCase(std::string_view text, std::string_view end) {
  if (text.size() < end.size()) return false;
  for (size_t i = 0; i < end.size(); ++i) {
    char c = text[text.size() - end.size() + i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != end[i]) return false;
  }
  return true;
}

void Format(const ComputedChart& c, ChartFormat format, std::string& out) {
  if (format == ChartFormat::kCsv) {
    FormatChartCsv(c, out);
    out += "\r\n";
  } else {
    FormatChartJson(c, out);
    out += '\n';
  }
}

// A chart file: the chart as loaded (its stored positions; the sidereal and harmonic
// tables and the cusps derived from them as the workstation derives them).
int ConvertChartFile(const std::string& path, const ChartSettings& settings, ChartFormat format,
                     CliContext& context) {
  ChartFileData data;
  std::string error;
  if (!ReadChartFileAt(path, data, error)) {
    std::fprintf(context.err, "%s: %s: %s\n", kHead, Printable(path).c_str(),
                 Printable(error).c_str());
    return 1;
  }
  Headless h;
  h.p.settings.harmonic = settings.harmonic;
  // With the precise ephemeris the chart is recomputed from its stored JD, as a load is.
  if (settings.precise) {
    ChooseEphemeris(h.p, true, settings.precise->Options());
    h.p.ephemeris.source = settings.precise;
  }
  ComputedChart c;
  try {
    ApplyLoadedChart(h.p, data);
  } catch (const RunError& e) {
    std::fprintf(context.err, "%s: %s: %s\n", kHead, Printable(path).c_str(),
                 Printable(e.what()).c_str());
    return 1;
  }
  const BirthRecord& rec = h.p.chart.record;
  c.chart = h.p.chart;
  c.houses = ChartHouseSystems(h.p.chart);
  c.harmonic = settings.harmonic;
  c.input.day = static_cast<int>(rec.day);
  c.input.month = static_cast<int>(rec.monthCopy);
  c.input.year = static_cast<int>(rec.yearCopy);
  c.input.hour = static_cast<int>(rec.hour);
  c.input.minute = static_cast<int>(rec.minute);
  c.input.latText = rec.latText;
  c.input.lonText = rec.lonText;
  c.named = true;
  c.name = Cp437ToUtf8(rec.nameNotes);
  c.namesEphemeris = settings.namesEphemeris;
  std::string out;
  if (format == ChartFormat::kCsv) out = CsvHeader(settings.namesEphemeris) + "\r\n";
  std::string record;
  Format(c, format, record);
  return WriteOutput(context.out, out + record, context.err, kHead);
}

// One line of a batch file: its record, or a message naming the line.
bool BatchRecord(const InputLine& input, long number, const ChartSettings& settings,
                 ChartFormat format, std::string& out, std::string& err) {
  static thread_local ChartInput chartInput;
  static thread_local ComputedChart computed;
  static thread_local std::string text, error;
  char prefix[64];
  std::snprintf(prefix, sizeof prefix, "%s: line %ld: ", kHead, number);
  std::string_view line = input.text;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.find_first_not_of(' ') == std::string_view::npos && !input.tooLong) return true;
  const BatchLine b = input.tooLong ? BatchLine{} : SplitBatchLine(line);
  if (!b.ok) {
    err += prefix;
    err += "has the wrong length (a batch line is 35 or 36 characters)\n";
    return false;
  }
  const std::string date = TrimRight(b.dateText), time = TrimRight(b.timeText),
                    lat = TrimRight(b.latText), lon = TrimRight(b.lonText);
  ChartFields fields{date, time, lat, lon, {}};
  if (!ReadChartFields(fields, chartInput, error) ||
      !ComputeChart(chartInput, settings, computed, error)) {
    err += prefix;
    err += error;
    err += '\n';
    return false;
  }
  computed.line = number;
  computed.named = true;
  computed.name = Cp437ToUtf8(TrimRight(b.nameNotes));
  Format(computed, format, text);
  out += text;
  return true;
}

}  // namespace

int RunConvertMode(const Invocation& inv, CliContext& context) {
  const std::string& path = inv.operands[0];
  if (EphemerisRefused(inv, kHead, context.err)) return 2;
  const ChartSettings settings = ChartSettingsOf(inv);
  const EphemerisNotice notice{settings.precise.get(), kHead, context.err};
  const ChartFormat format = inv.Value("--format") == "csv" ? ChartFormat::kCsv : ChartFormat::kJson;
  if (EndsWithIgnoringCase(path, ".DAT")) return ConvertChartFile(path, settings, format, context);
  if (!EndsWithIgnoringCase(path, ".BCH")) {
    std::fprintf(context.err, "%s: \"%s\" is neither a chart file (.DAT) nor a batch file (.BCH)\n",
                 kHead, Printable(path).c_str());
    return 2;
  }
  std::FILE* in = std::fopen(path.c_str(), "rb");
  if (in == nullptr) {
    std::fprintf(context.err, "%s: %s: %s\n", kHead, Printable(path).c_str(), std::strerror(errno));
    return 1;
  }
  if (format == ChartFormat::kCsv) {
    const int status =
        WriteOutput(context.out, CsvHeader(settings.namesEphemeris) + "\r\n", context.err, kHead);
    if (status != 0) {
      std::fclose(in);
      return status;
    }
  }
  const int status = RunLineStream(
      in, context.out, context.err, kHead,
      [&](const InputLine& line, long number, std::string& out, std::string& err) {
        return BatchRecord(line, number, settings, format, out, err);
      });
  std::fclose(in);
  return status;
}

}  // namespace zd
