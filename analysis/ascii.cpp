#include "analysis/ascii.h"

#include <cstring>

#include "analysis/aspects.h"
#include "analysis/details.h"
#include "analysis/reportsink.h"
#include "core/inputfield.h"
#include "core/prompts.h"
#include "core/text.h"

namespace zd {

std::string DocumentName(std::string_view directory, std::string_view typed) {
  return JoinPath(TrimRight(directory), TrimRight(typed) + ".DOC");
}

void AsciiOutput(Program& p) {
  p.activity.clear();  // a write failure takes the error trap's general branch
  p.reportSink = kSinkDocument;
  p.windows.Open(4, 12, 3, 12, WindowAttr(p), 2, 2, 0);
  p.screen.Write(4, 14, "Filename", WindowAttr(p));
  std::string typed = EditAt(p, 5, 14, 8, "", RefusedInBaseName);
  if (AllBlank(typed)) {
    p.windows.Close();
    return;
  }
  const std::string name = DocumentName(p.settings.directory, typed);

  p.documentText.clear();
  p.chart.state.zodiac = "T";
  DetailsLines(p, "T");
  AspectGrid(p, name, PointsOf(p.chart.tables.Positions), kSinkDocument);
  p.chart.state.zodiac = "S";
  DetailsLines(p, "S");

  std::string document;
  document.swap(p.documentText);
  p.fs.WriteText(name, document);

  // The three report windows, then the file-name window.
  for (int i = 0; i < 4; ++i) p.windows.Close();
}

}  // namespace zd
