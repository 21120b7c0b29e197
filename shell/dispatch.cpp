#include "shell/dispatch.h"

#include "core/prompts.h"

namespace zd {

bool GuardAdmits(Program& p, Guard guard) {
  switch (guard) {
    case Guard::kNone:
      return true;
    case Guard::kChart:
      return ChartGuard(p);
    case Guard::kChartTwoBeeps:
      if (p.chart.computed) return true;
      WarningBeep(p);
      WarningBeep(p);
      return false;
    case Guard::kNotSolarReturn:
      if (p.chart.derivedLabel.rfind("SSR", 0) != 0) return true;
      WarningBeep(p);
      return false;
  }
  return false;
}

After RunCommand(Program& p, int number) {
  const int row = RowOfNumber(number);
  if (row < 0) return After::kRestoreBar;
  const Command& c = kCommands[row];
  if (!GuardAdmits(p, c.guard)) return After::kRestoreBar;
  if (c.decide) return c.decide(p);
  c.run(p);
  return c.after;
}

}  // namespace zd
