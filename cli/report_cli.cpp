#include "cli/report_cli.h"

#include <cerrno>
#include <cstring>

#include "analysis/aspects.h"
#include "analysis/details.h"
#include "analysis/housetable.h"
#include "cli/headless.h"
#include "platform/errors.h"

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

void RunKind(Program& p, std::string_view kind, const std::string& chartPath) {
  const ChartTables& t = p.chart.tables;
  if (kind == "tropical" || kind == "sidereal") {
    const Zodiac z = kind == "tropical" ? Zodiac::kTropical : Zodiac::kSidereal;
    p.chart.state.zodiac = z;
    DetailsLines(p, z);
  } else if (kind == "houses") {
    HouseTable(p);
  } else if (kind == "aspects") {
    AspectGrid(p, "Radix", PointsOf(t.Positions), ReportTarget::kDocument);
  } else if (kind == "harmonic-aspects") {
    PointTable points = PointsOf(t.HarmonicPositions);
    points[kAscendant] = t.SiderealPositions[kAscendant];
    points[kMC] = t.SiderealPositions[kMC];
    AspectGrid(p, "Harmonic aspects", points, ReportTarget::kDocument);
  } else {
    // The ASCII document: as Files > Output ASCII writes it, titled with its file's name.
    p.chart.state.zodiac = Zodiac::kTropical;
    DetailsLines(p, Zodiac::kTropical);
    AspectGrid(p, BaseNameOf(chartPath) + ".DOC", PointsOf(t.Positions), ReportTarget::kDocument);
    p.chart.state.zodiac = Zodiac::kSidereal;
    DetailsLines(p, Zodiac::kSidereal);
  }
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
  const std::string& kind = inv.operands[0];
  const std::string& chartPath = inv.operands[1];
  std::string why;
  if (!ReportKindValue(kind, why)) {
    std::fprintf(err, "zodiora --report: kind \"%s\": %s (see zodiora --help)\n", kind.c_str(),
                 why.c_str());
    return 2;
  }
  ChartFileData data;
  std::string error;
  if (!ReadChartFileAt(chartPath, data, error)) {
    std::fprintf(err, "zodiora --report: %s: %s\n", chartPath.c_str(), error.c_str());
    return 1;
  }
  Headless h;
  Program& p = h.p;
  std::string text;
  try {
    LoadHeadlessSettings(h, context.dataDirs);
    if (!LoadHeadlessNames(h, context.dataDirs, error)) {
      std::fprintf(err, "zodiora --report: %s\n", error.c_str());
      return 1;
    }
    ApplyLoadedChart(p, data);
    p.reports.sink = ReportTarget::kDocument;
    p.reports.documentText.clear();
    RunKind(p, kind, chartPath);
    // The document's lines end in CR LF; standard output takes plain line ends.
    for (char c : Cp437TextToUtf8(p.reports.documentText))
      if (c != '\r') text += c;
  } catch (const RunError& e) {
    std::fprintf(err, "zodiora --report: %s\n", e.what());
    return 1;
  }
  if (std::fwrite(text.data(), 1, text.size(), context.out) != text.size() ||
      std::fflush(context.out) != 0) {
    if (errno == EPIPE) return kClosedPipe;
    std::fprintf(err, "zodiora --report: writing the output: %s\n", std::strerror(errno));
    return 1;
  }
  return 0;
}

}  // namespace zd
