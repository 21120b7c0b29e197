#include "analysis/housetable.h"

#include "analysis/details.h"
#include "analysis/reportsink.h"
#include "core/prompts.h"
#include "core/text.h"
#include "engine/calendar.h"
#include "engine/sequence.h"

namespace zd {

HouseSystems ChartHouseSystems(const Chart& chart) {
  // After a calculation JD holds the chart moment, so its T is that of the moment; the UT is
  // the moment the entry keeps for the house systems.
  const double T = JulianCenturies(chart.times.JD);
  return ComputeHouseSystems(HouseInputOf(chart, T, chart.record.houseUt),
                             chart.tables.Positions[kAscendant], chart.tables.Positions[kMC]);
}

void HouseTable(Program& p) {
  const ReportTarget selector = p.reports.sink;
  ReportSink out(p, selector);
  const HouseSystems houses = ChartHouseSystems(p.chart);
  SetReportColour(p);

  // The screen's lines, double bar included, on every device.
  const std::string margin = std::string(1, kBar) + " ";
  out.At(2, margin);
  out.At(9, "Placidus");
  out.At(19, "Regioman");
  out.At(29, "Campanus");
  out.At(39, "Porphyry");
  out.At(49, "Morinus");
  out.At(59, "Equal");
  out.EndLine();
  out.EndLine();

  for (int house = 1; house <= 6; ++house) {
    out.At(2, margin + NumberForm(house) + " ");
    for (int system = 0; system < kHouseSystems; ++system) {
      const int col = 8 + 10 * system;
      if (system == kPlacidus && !houses.placidusValid[house]) {
        out.At(col, " --");
        continue;
      }
      SignSplit s = SplitSign(houses.cusp[system][house]);
      out.At(col, NumberForm(s.degrees));
      out.At(col + 4, p.names.sign[s.sign]);
      out.At(col + 6, NumberForm(s.minutes));
    }
    out.At(72, FixedForm(house, "##"));
    out.EndLine();
  }

  out.Close();
  WaitForEsc(p);
}

void HousesCommand(Program& p) {
  p.run.activity = Activity::kNone;  // a printer failure takes the error trap's general branch
  PrintViewPrompt(p, p.menu.column);
  p.windows.Open(3, 1, 14, 74, HighlightAttr(p), 2, 2, 0);
  // On the printer the table needs no window; the final wait then closes the print notice.
  if (p.reports.sink == ReportTarget::kPrinter) p.windows.Close();
  HouseTable(p);
}

}  // namespace zd
