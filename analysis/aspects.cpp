#include "analysis/aspects.h"

#include <cmath>

#include "analysis/reportsink.h"
#include "core/prompts.h"
#include "core/text.h"

namespace zd {

namespace {

struct AspectRow {
  const char* text;
  int angle;
  bool major;  // major orb, else minor
};

// In the order they are tested; the first that matches gives the cell. The conjunction
// is tested at 0 and at 360 (row 1 covers both).
constexpr AspectRow kAspects[] = {
    {"Co", 0, true},   {"Op", 180, true}, {"Sq", 90, true},  {"Sq", 270, true},  {"Tr", 240, true},
    {"Tr", 120, true}, {"Se", 60, false}, {"Ss", 45, false}, {"Si", 135, false}, {"Qi", 150, false},
};
static_assert(sizeof kAspects / sizeof kAspects[0] == 10);

// In long long, so that no orb an edited settings file holds can overflow the sums.
bool Matches(const AspectRow& row, int d, int orb) {
  const long long o = orb;
  if (row.angle == 0) return d < o || d > 360 - o;
  return row.angle - o < d && d < row.angle + o;
}

}  // namespace

int Separation(double a, double b) {
  return SaturatedInt(static_cast<double>(RoundHalfEven(std::fabs(a - b))));
}

std::string AspectCell(int d, int majorOrb, int minorOrb) {
  for (const AspectRow& row : kAspects) {
    if (!Matches(row, d, row.major ? majorOrb : minorOrb)) continue;
    bool exact = d == 0 || d == 90 || d == 180 || d == 270 || d == 360;
    return std::string(row.text) + (exact ? "!  " : "   ");
  }
  return "-    ";
}

std::vector<FoundAspect> FindAspects(const PointTable& points, int majorOrb, int minorOrb) {
  std::vector<FoundAspect> found;
  for (int i = kSun; i <= kPluto; ++i)
    for (int j = i + 1; j <= kBodies; ++j) {
      const std::string cell = AspectCell(Separation(points[i], points[j]), majorOrb, minorOrb);
      if (cell[0] == '-') continue;
      FoundAspect a;
      a.from = i;
      a.to = j;
      a.kind = cell.substr(0, 2);
      a.minor = a.kind == "Se" || a.kind == "Ss" || a.kind == "Si" || a.kind == "Qi";
      a.exact = cell[2] == '!';
      found.push_back(a);
    }
  return found;
}

void AspectGrid(Program& p, const std::string& title, const PointTable& points,
                ReportTarget selector) {
  ReportSink out(p, selector);
  p.windows.Open(2, 1, 21, 77, HighlightAttr(p), 2, 2, 0);
  if (selector == ReportTarget::kPrinter) p.windows.Close();  // printing needs no window
  SetReportColour(p);

  const int major = p.settings.majorOrb;
  const int minor = p.settings.minorOrb;
  // The screen's lines, double bar included, on every device.
  const std::string bar(1, kBar);
  const std::string indent(12, ' ');
  out.At(2,
         bar + indent + title + " Major Orb:" + NumberForm(major) + " Minor:" + NumberForm(minor));
  out.EndLine();
  out.At(2, bar);
  out.EndLine();
  out.At(2, bar + indent + "Moon Merc Venu Mars Jupt Satn Uran Nept Plut Ascn  MC");
  out.EndLine();
  out.EndLine();

  for (int i = kSun; i <= kPluto; ++i) {
    std::string line = bar + "  " + p.names.body[i] + "    ";
    for (int j = 2; j <= i; ++j) line += "-    ";
    for (int j = i + 1; j <= kBodies; ++j)
      line += AspectCell(Separation(points[i], points[j]), major, minor);
    out.At(2, line);
    out.EndLine();
  }

  out.Close();
  if (selector != ReportTarget::kDocument) WaitForEsc(p);
}

void AspectCommand(Program& p, AspectGridKind kind) {
  p.run.activity = Activity::kNone;  // a printer failure takes the error trap's general branch
  PrintViewPrompt(p, p.menu.column);
  const ChartTables& t = p.chart.tables;
  PointTable points{};
  std::string title;
  if (kind == AspectGridKind::kNatal) {
    points = PointsOf(t.Positions);
    title = "Radix";
  } else {
    points = PointsOf(t.HarmonicPositions);
    points[kAscendant] = t.SiderealPositions[kAscendant];
    points[kMC] = t.SiderealPositions[kMC];
    title = "Harmonic aspects";
  }
  AspectGrid(p, title, points, p.reports.sink);
}

}  // namespace zd
