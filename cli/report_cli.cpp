#include "cli/report_cli.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "analysis/aspects.h"
#include "analysis/details.h"
#include "analysis/housetable.h"
#include "cli/ephemeris_options.h"
#include "cli/headless.h"
#include "core/text.h"
#include "platform/errors.h"
#include "shell/commands.h"
#include "shell/mainscreen.h"

namespace zd {

namespace {

constexpr std::string_view kKinds[] = {"tropical", "sidereal",         "houses",
                                       "aspects",  "harmonic-aspects", "document"};

// "ANNA" of "some/where/anna.dat", in upper case, as the document dialog names its file.
std::string BaseNameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  const size_t dot = base.find_last_of('.');
  if (dot != std::string::npos && dot > 0) base.erase(dot);
  for (char& c : base) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  return base;
}

// The ASCII document: as Files > Output ASCII writes it, titled with its file's name.
void Document(Program& p, const std::string& chartPath) {
  const ChartTables& t = p.chart.tables;
  p.reports.sink = ReportTarget::kDocument;
  p.chart.state.zodiac = Zodiac::kTropical;
  DetailsLines(p, Zodiac::kTropical);
  AspectGrid(p, BaseNameOf(chartPath) + ".DOC", PointsOf(t.Positions), ReportTarget::kDocument);
  p.chart.state.zodiac = Zodiac::kSidereal;
  DetailsLines(p, Zodiac::kSidereal);
}

// A report as its command shows it on the main screen: "view" is answered to the print
// question, and the report's rows are those it changed, taken when it waits to be read.
std::string ScreenReport(Headless& h, std::string_view kind) {
  Program& p = h.p;
  RedrawMainScreen(p);
  p.menu.column = kMenuBar[bar::kCharts].column;  // where the reports are chosen
  const std::vector<std::string> before = ScreenRows(h.screen);
  h.keyboard.script.push_back(Key::Char(' '));
  if (kind == "tropical") {
    ChartDetailsCommand(p, Zodiac::kTropical);
  } else if (kind == "sidereal") {
    ChartDetailsCommand(p, Zodiac::kSidereal);
  } else if (kind == "houses") {
    HousesCommand(p);
  } else if (kind == "aspects") {
    AspectCommand(p, AspectGridKind::kNatal);
  } else {
    AspectCommand(p, AspectGridKind::kHarmonic);
  }
  const std::vector<std::string>& shown = h.keyboard.firstWait;
  size_t first = shown.size(), last = 0;
  for (size_t r = 0; r < shown.size() && r < before.size(); ++r)
    if (shown[r] != before[r]) {
      first = std::min(first, r);
      last = r;
    }
  std::string text;
  for (size_t r = first; r <= last && r < shown.size(); ++r) {
    std::string row = shown[r];
    row.erase(row.find_last_not_of(' ') + 1);
    text += Cp437ToUtf8(row) + "\n";
  }
  return text;
}

}  // namespace

bool ReportKindValue(std::string_view kind, std::string& why) {
  for (std::string_view k : kKinds)
    if (k == kind) return true;
  why = "expected tropical, sidereal, houses, aspects, harmonic-aspects or document";
  return false;
}

int RunReportMode(const Invocation& inv, CliContext& context) {
  std::FILE* err = context.err;
  if (EphemerisRefused(inv, "zodiora --report", err)) return 2;
  EphemerisChoice choice;
  std::string refused;
  ReadEphemerisChoice(inv, choice, refused);
  const std::string& kind = inv.operands[0];
  const std::string& chartPath = inv.operands[1];
  std::string why;
  if (!ReportKindValue(kind, why)) {
    std::fprintf(err, "zodiora --report: kind \"%s\": %s (see zodiora --help)\n",
                 Printable(kind).c_str(),
                 why.c_str());
    return 2;
  }
  ChartFileData data;
  std::string error;
  if (!ReadChartFileAt(chartPath, data, error)) {
    std::fprintf(err, "zodiora --report: %s: %s\n", Printable(chartPath).c_str(),
                 Printable(error).c_str());
    return 1;
  }
  Headless h;
  Program& p = h.p;
  std::string text;
  try {
    UseInstallData(h, context.dataDirs);
    LoadHeadlessSettings(h, context.dataDirs);
    if (!LoadHeadlessNames(h, context.dataDirs, error)) {
      std::fprintf(err, "zodiora --report: %s\n", error.c_str());
      return 1;
    }
    // In precise mode the chart is recomputed from its stored JD, and the details report
    // says so, as the workstation's.
    ChooseEphemeris(p, choice.precise, choice.options);
    const EphemerisNotice notice{p.ephemeris.source.get(), "zodiora --report", err};
    ApplyLoadedChart(p, data);
    p.chart.computed = true;
    if (kind == "document") {
      p.reports.documentText.clear();
      Document(p, chartPath);
      // The document's lines end in CR LF; standard output takes plain line ends.
      for (char c : Cp437TextToUtf8(p.reports.documentText))
        if (c != '\r') text += c;
    } else {
      text = ScreenReport(h, kind);
    }
  } catch (const RunError& e) {
    std::fprintf(err, "zodiora --report: %s\n", Printable(e.what()).c_str());
    return 1;
  }
  return WriteOutput(context.out, text, err, "zodiora --report");
}

}  // namespace zd
