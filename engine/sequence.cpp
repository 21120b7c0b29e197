#include "engine/sequence.h"

#include <cstring>

#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/internal/fasttrig.h"
#include "engine/positions.h"

namespace zd {

namespace {

// The entries Sun..MC of a table, three Quads from kSun.
constexpr int kTableQuads = 3;
static_assert(kMC - kSun + 1 == 4 * kTableQuads);

using Floats = float __attribute__((vector_size(16)));

[[gnu::always_inline]] inline void StoreSingle(float* p, fast::Quad x) {
  const Floats f = __builtin_convertvector(x, Floats);
  std::memcpy(p, &f, sizeof f);
}

// The sidereal positions Reduce360(position + SVP - 30) and the harmonic positions
// Reduce360(harmonic * sidereal), each rounded to single precision, four entries at a
// time (each lane the scalar reduction's value).
ZD_VECTOR_CLONES void SiderealTable(const double* positions, double svp, float* sidereal) {
  for (int q = 0; q < kTableQuads; ++q) {
    const int k = kSun + 4 * q;
    StoreSingle(sidereal + k, fast::Reduce360(fast::Load<fast::Quad>(positions + k) + svp - 30));
  }
}
ZD_VECTOR_CLONES void HarmonicTable(const float* sidereal, double harmonic, float* harmonics) {
  for (int q = 0; q < kTableQuads; ++q) {
    const int k = kSun + 4 * q;
    Floats f;
    std::memcpy(&f, sidereal + k, sizeof f);
    StoreSingle(harmonics + k, fast::Reduce360(harmonic * __builtin_convertvector(f, fast::Quad)));
  }
}

}  // namespace

double ChartMomentCenturies(double jd0, double ut) {
  return JulianCenturies(jd0 + ut / 24);
}

HouseInput HouseInputOf(const Chart& chart, double T, double ut) {
  HouseInput in;
  in.T = T;
  in.ut = ut;
  in.longitude = chart.record.longitude;
  in.ewLetter = chart.record.ewLetter;
  in.latitude = chart.record.latitude;
  in.nsLetter = chart.record.nsLetter;
  if (chart.times.sky.given) {
    in.sky = chart.times.sky;
    in.placidusPasses = kPrecisePlacidusPasses;
    in.placidusTolerance = kPrecisePlacidusTolerance;
  }
  return in;
}

void ComputeChartAngles(Chart& chart, double T, double ut) {
  const HouseAngles angles = ComputeHouseAngles(HouseInputOf(chart, T, ut));
  chart.tables.Positions[kAscendant] = angles.ascendant;
  chart.tables.Positions[kMC] = angles.midheaven;
}

SequenceResult RunCalculationSequence(Chart& chart, SequenceQuestions& questions,
                                      const SequenceOptions& options, SequenceStart start) {
  BirthRecord& rec = chart.record;
  ChartState& state = chart.state;
  ChartTimes& times = chart.times;
  ChartTables& tables = chart.tables;
  const bool transit = state.kind == ChartKind::kTransit;
  const bool birth = state.kind == ChartKind::kBirth;
  const bool modeR = options.modeLetter == 'R';
  PositionSource& source = options.source ? *options.source : ClassicPositions();
  times.recomputedFromFile = false;

  // The Julian day of 0h UT, then the reference date of the sidereal time.
  if (start == SequenceStart::kFromDate) times.JD = JulianDay(rec.month, rec.year, rec.day);
  const ReferenceDate ref = ReferenceDatePair(times.JD, rec.month, rec.year, rec.day);
  times.ReferenceJulianDay = ref.ReferenceJulianDay;

  // The place (a transit keeps the radix's), and T of 0h UT.
  if (!transit && !questions.Latitude(chart)) return SequenceResult::kAbandoned;
  times.T = JulianCenturies(times.JD);
  if (!transit) {
    if (options.batchRun) state.townFound = TownFound::kBatchRecord;
    if (!questions.Longitude(chart)) return SequenceResult::kAbandoned;
  }

  // The chart moment, and the sky a precise source gives for it.
  const double moment = times.JD + rec.ut / 24;
  const MomentSky sky = source.Sky(moment);

  // Greenwich and local sidereal time: apparent when the source gives them.
  times.DayCount = times.JD - times.ReferenceJulianDay;
  times.GST = sky.given ? sky.gst
                        : GreenwichSiderealTime(times.ReferenceJulianDay, rec.yearCopy,
                                                times.DayCount, rec.ut);
  times.LST = LocalSiderealTime(times.GST, rec.longitude, rec.ewLetter, rec.nsLetter, times.LST);

  // The closing questions of a plain entry or batch record.
  if (!transit && state.entryMode != EntryMode::kProgressions &&
      state.entryMode != EntryMode::kSolarReturn) {
    if (state.townFound == TownFound::kNotFound || state.townFound == TownFound::kSolarReturn)
      questions.AddTown(chart);
    if (state.townFound != TownFound::kBatchRecord) {
      if (!questions.DetailsCorrect(chart)) return SequenceResult::kRestart;
    }
  }

  // Synetic vernal point and node of 0h UT (a precise source: the node of the moment, and
  // perhaps a zero point of its own, which mode R leaves alone).
  const PositionSource::VernalPoint vernal = source.VernalPointAndNode(times.T, moment);
  const bool yearBasedSvp = modeR && !vernal.svpFromSource;
  times.Node = vernal.svpNode.Node;
  if (yearBasedSvp) {
    times.SVP = SvpFromYear(rec.yearCopy);
    rec.nameNotes += "<R>";
  } else {
    times.SVP = vernal.svpNode.SVP;
  }

  // Ascendant and midheaven, with the T of the chart moment so that the sidereal time
  // of the houses runs at the sidereal rate through the day. A transit keeps the radix's
  // houses and so their sky.
  if (birth) {
    times.sky = sky;
    ComputeChartAngles(chart, ChartMomentCenturies(times.JD, rec.ut), rec.ut);
  }

  // The moment kept for later (UT / 24, the days since 1980 for Pluto, the batch copy of
  // T); progressions compute the planets at the progressed time of day.
  times.savedUtOver24 = rec.ut / 24;
  times.DaysSince1980 = static_cast<float>(moment - 2444238.5);
  if (state.entryMode == EntryMode::kProgressions) rec.ut = options.progressedUt;
  times.batchT = times.T;

  // The Sun, Moon and planets; mode R recomputes the vernal point from the year.
  times.ephemeris = options.houses ? source.BodiesAndHouses(chart, *options.houses)
                                   : source.Bodies(chart);
  if (yearBasedSvp) times.SVP = SvpFromYear(rec.yearCopy);

  // The sidereal and harmonic tables, or for the progressed zodiac the exchange of the
  // radix and progressed planets.
  if (state.zodiac == Zodiac::kSidereal) {
    for (int k = kAscendant; k <= kMC; ++k) {
      tables.SiderealPositions[k] =
          static_cast<float>(Reduce360(tables.Positions[k] + times.SVP - 30));
    }
  } else if (state.zodiac == Zodiac::kProgressed) {
    for (int k = kSun; k <= kPluto; ++k) {
      const double kept = tables.Positions[k];
      tables.Positions[k] = tables.SecondPositions[k];
      tables.SecondPositions[k] = kept;
    }
    return SequenceResult::kComputed;
  }
  if (birth) SiderealTable(tables.Positions, times.SVP, tables.SiderealPositions);
  HarmonicTable(tables.SiderealPositions, options.harmonic, tables.HarmonicPositions);
  return SequenceResult::kComputed;
}

}  // namespace zd
