#include "core/ephemeris.h"

#include "core/prompts.h"

namespace zd {

PositionSource* ChartSource(const Program& p) {
  if (!p.ephemeris.precise) return nullptr;
  p.ephemeris.source->SetOptions(p.ephemeris.options);
  return p.ephemeris.source.get();
}

void ShowEphemerisNotice(Program& p) {
  const std::string notice = p.ephemeris.source->TakeNotice();
  if (!notice.empty()) MessageBox(p, notice);
}

std::string EphemerisNote(const Program& p) {
  const ChartTimes& times = p.chart.times;
  if (times.ephemeris == EphemerisUsed::kClassic && !p.ephemeris.precise) return "";
  std::string note = "Ephemeris: " + std::string(EphemerisText(times.ephemeris));
  if (times.recomputedFromFile) note += ", recomputed from the stored JD";
  return note;
}

}  // namespace zd
