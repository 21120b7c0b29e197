#include "analysis/ascii.h"

#include <cstring>

#include "analysis/aspects.h"
#include "analysis/details.h"
#include "analysis/reportsink.h"
#include "core/inputfield.h"
#include "core/prompts.h"
#include "core/text.h"
#include "platform/screen.h"

namespace zd {

std::string DocumentName(std::string_view directory, std::string_view typed) {
  return JoinPath(TrimRight(directory), TrimRight(typed) + ".DOC");
}

void AsciiOutput(Program& p) {
  p.run.activity = Activity::kNone;  // a write failure takes the error trap's general branch
  p.reports.sink = ReportTarget::kDocument;
  p.windows.Open(4, 12, 3, 12, WindowAttr(p), 2, 2, 0);
  p.screen.Write(4, 14, "Filename", WindowAttr(p));
  std::string typed = EditAt(p, 5, 14, 8, "", RefusedInBaseName);
  if (AllBlank(typed)) {
    p.windows.Close();
    return;
  }
  const std::string name = DocumentName(p.settings.directory, typed);

  p.reports.documentText.clear();
  p.chart.state.zodiac = Zodiac::kTropical;
  DetailsLines(p, Zodiac::kTropical);
  AspectGrid(p, name, PointsOf(p.chart.tables.Positions), ReportTarget::kDocument);
  p.chart.state.zodiac = Zodiac::kSidereal;
  DetailsLines(p, Zodiac::kSidereal);

  std::string document;
  document.swap(p.reports.documentText);
  // Written for people, in today's editors: UTF-8, the characters the screen shows.
  p.fs.WriteText(name, Cp437TextToUtf8(document));

  // The three report windows, then the file-name window.
  for (int i = 0; i < 4; ++i) p.windows.Close();
}

}  // namespace zd
