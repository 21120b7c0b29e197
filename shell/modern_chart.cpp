#include "shell/modern_chart.h"

#include <algorithm>
#include <cmath>

#include "analysis/aspects.h"
#include "core/text.h"
#include "platform/cairo_drawing.h"
#include "engine/houses.h"
#include "core/ephemeris.h"
#include "engine/source.h"
#include "engine/sequence.h"
#include "platform/screen.h"

namespace zd {

namespace {

double Diff(double a, double b) {
  double d = std::fmod(b - a, 360.0);
  if (d > 180) d -= 360;
  if (d <= -180) d += 360;
  return d;
}

void WheelPointsOf(const Chart& chart, bool sidereal, PositionSource& source,
                   WheelPoint (&out)[kBodies + 1]) {
  bool retro[kBodies + 1] = {};
  RetrogradeFlags(chart, source, retro);
  for (int k = 1; k <= kBodies; ++k) {
    out[k].longitude = sidereal ? chart.tables.SiderealPositions[k] : chart.tables.Positions[k];
    out[k].retrograde = retro[k];
  }
}

std::string Trimmed(const std::string& cp437) {
  return Cp437ToUtf8(TrimRight(cp437));
}

}  // namespace

void RetrogradeFlags(const Chart& chart, PositionSource& source, bool (&retrograde)[kBodies + 1]) {
  double before[kBodies + 1] = {}, after[kBodies + 1] = {};
  for (int side = -1; side <= 1; side += 2) {
    Chart c = chart;
    const double moment = chart.times.JD + side * 0.5;
    c.times.JD = moment;
    c.times.savedUtOver24 = 0;
    c.times.DaysSince1980 = static_cast<float>(moment - 2444238.5);
    source.Bodies(c);
    for (int k = 1; k <= 10; ++k) (side < 0 ? before : after)[k] = c.tables.Positions[k];
  }
  for (int k = 1; k <= kBodies; ++k) retrograde[k] = k <= 10 && Diff(before[k], after[k]) < 0;
}

ModernWheelChart ModernChartOf(const Program& p, bool sidereal, const Chart* with) {
  ModernWheelChart w;
  const CurrentChart& chart = p.chart;
  const BirthRecord& rec = chart.record;
  w.name = Trimmed(rec.nameNotes);
  // The moment the classic wheel shows: the transit moment beside a radix set aside for
  // transits, else the record's.
  w.moment = Trimmed(ShownDateText(chart)) + "  " + Trimmed(ShownTimeText(chart)) + " UT";
  w.place = Trimmed(rec.townText);
  if (!w.place.empty()) w.place += "  ";
  w.place += Trimmed(rec.latText) + " " + Trimmed(rec.lonText);
  w.zodiac = sidereal ? "Sidereal" : "Tropical";
  PositionSource* chosen = ChartSource(p);
  PositionSource& source = chosen ? *chosen : ClassicPositions();
  WheelPointsOf(chart, sidereal, source, w.points);

  // The cusps for the chart moment, with the angles the chart holds.
  const HouseSystems houses =
      ComputeHouseSystems(HouseInputOf(chart, chart.times.T, rec.ut),
                          chart.tables.Positions[kAscendant], chart.tables.Positions[kMC]);
  bool placidus = true;
  for (int h = 1; h <= 12; ++h) placidus = placidus && houses.placidusValid[h];
  w.houseSystem = placidus ? "Placidus" : "Porphyry";
  const double shift =
      sidereal ? chart.tables.Positions[kAscendant] - chart.tables.SiderealPositions[kAscendant] : 0;
  for (int h = 1; h <= 12; ++h) {
    double c = houses.cusp[placidus ? kPlacidus : kPorphyry][h] - shift;
    w.cusps[h] = std::fmod(c + 720, 360.0);
  }
  // Both systems have the angles as cusps 1, 4, 7 and 10: those the chart holds.
  w.cusps[1] = w.points[kAscendant].longitude;
  w.cusps[7] = std::fmod(w.cusps[1] + 180, 360.0);
  w.cusps[10] = w.points[kMC].longitude;
  w.cusps[4] = std::fmod(w.cusps[10] + 180, 360.0);

  PointTable table{};
  for (int k = 1; k <= kBodies; ++k) table[k] = w.points[k].longitude;
  for (const FoundAspect& a : FindAspects(table, p.settings.majorOrb, p.settings.minorOrb))
    w.aspects.push_back({a.from, a.to, a.kind, a.minor});

  if (with) {
    w.hasSecond = true;
    w.secondLabel = Trimmed(with->record.nameNotes);
    WheelPointsOf(*with, sidereal, source, w.second);
  } else if (sidereal) {
    w.hasSecond = true;
    w.secondLabel = "Harmonic " + std::to_string(p.settings.harmonic);
    for (int k = 1; k <= kBodies; ++k) w.second[k].longitude = chart.tables.HarmonicPositions[k];
  } else if (chart.derivedKind == DerivedKind::kProgressions ||
             chart.derivedKind == DerivedKind::kTransits) {
    w.hasSecond = true;
    w.secondLabel = chart.derivedKind == DerivedKind::kTransits ? "Transits" : "Progressions";
    for (int k = 1; k <= kBodies; ++k) w.second[k].longitude = chart.tables.SecondPositions[k];
  }
  return w;
}

std::function<std::vector<uint8_t>(int, int)> ModernWheelRenderer(ModernWheelChart chart) {
  return [chart = std::move(chart)](int width, int height) {
    CairoDrawing drawing(CairoFormat::kRgba);
    ModernWheelOptions o;
    o.size = std::min(width, height);
    o.x = (width - o.size) / 2;
    o.y = (height - o.size) / 2;
    drawing.Begin(width, height, 0xFFFFFF);
    DrawModernWheel(chart, o, drawing);
    drawing.End();
    const std::string& bytes = drawing.Bytes();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
  };
}

}  // namespace zd
