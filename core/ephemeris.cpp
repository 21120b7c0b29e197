#include "core/ephemeris.h"

#include "core/prompts.h"

namespace zd {

bool PreciseChosen(const Program& p) {
  return Is(p.prefs, "ephemeris", "precise");
}

PositionSource* ChartSource(const Program& p) {
  if (!PreciseChosen(p)) return nullptr;
  PreciseOptions options;
  NodeKindFromName(Value(p.prefs, "node"), options.node);
  AyanamsaFromName(Value(p.prefs, "ayanamsa"), options.ayanamsa);
  options.dataFolder = p.ephemeris.dataFolder;
  p.ephemeris.source->SetOptions(options);
  return p.ephemeris.source.get();
}

void ShowEphemerisNotice(Program& p) {
  const std::string notice = p.ephemeris.source->TakeNotice();
  if (!notice.empty()) MessageBox(p, notice);
}

std::string EphemerisNote(const Program& p) {
  const ChartTimes& times = p.chart.times;
  if (times.ephemeris == EphemerisUsed::kClassic && !PreciseChosen(p)) return "";
  std::string note = "Ephemeris: " + std::string(EphemerisText(times.ephemeris));
  if (times.recomputedFromFile) note += ", recomputed from the stored JD";
  return note;
}

std::string_view EphemerisMark(const Program& p) {
  return PreciseChosen(p) ? "precise" : "       ";
}

}  // namespace zd
