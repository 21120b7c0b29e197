// The calculation sequence: its questions, chart kinds, entry modes, zodiac letters, the
// mode letter "R", the batch copy of T and the angles of the chart moment.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/angles.h"
#include "engine/calendar.h"
#include "engine/houses.h"
#include "engine/positions.h"
#include "engine/sequence.h"
#include "engine/source.h"
#include "entry/moment_checks.h"

namespace zd {
namespace {

// Reads the record's texts like the batch run, and notes every question in order.
class Recorder : public SequenceQuestions {
 public:
  bool Latitude(Chart& c) override {
    log.push_back("lat");
    return latOk && texts.Latitude(c);
  }
  bool Longitude(Chart& c) override {
    log.push_back("lon");
    townFoundAtLongitude = c.state.townFound;
    longitudeAsked = true;
    return texts.Longitude(c);
  }
  void AddTown(Chart&) override { log.push_back("town"); }
  bool DetailsCorrect(Chart&) override {
    log.push_back("details");
    return detailsAnswer;
  }
  RecordQuestions texts;
  std::vector<std::string> log;
  bool detailsAnswer = true;
  bool latOk = true;
  TownFound townFoundAtLongitude = TownFound::kNotFound;
  bool longitudeAsked = false;
};

Chart MakeChart(std::string date, std::string time, std::string lat, std::string lon) {
  Chart chart;
  BirthRecord& r = chart.record;
  r.nameNotes = "Test";
  r.dateText = date;
  r.timeText = time;
  r.latText = lat;
  r.lonText = lon;
  const DateReading d = CheckDateText(r.dateText);
  const TimeReading t = CheckTimeText(r.timeText);
  EXPECT_TRUE(d.accepted && t.accepted) << date << " " << time;
  r.day = d.day;
  r.month = r.monthCopy = d.month;
  r.year = r.yearCopy = d.year;
  r.hour = t.hour;
  r.minute = t.minute;
  r.ut = r.houseUt = t.hour + t.minute / 60.0;
  return chart;
}

Chart Radix1990() {
  return MakeChart("01/03/1990", "12:00", "51N30", "000W10");
}

TEST(Sequence, BirthChartAsksInOrderAndFillsEveryTable) {
  Chart chart = Radix1990();
  Recorder q;
  ASSERT_EQ(RunCalculationSequence(chart, q, {}), SequenceResult::kComputed);
  EXPECT_EQ(q.log, (std::vector<std::string>{"lat", "lon", "town", "details"}));
  EXPECT_EQ(chart.times.JD, 2447952.0);
  EXPECT_EQ(chart.times.ReferenceJulianDay, 2447892.5);
  EXPECT_EQ(chart.times.DayCount, 59);
  EXPECT_NEAR(chart.times.GST, 22.6, 0.01);
  // 10 minutes of arc west: 40 seconds of time earlier.
  EXPECT_NEAR(chart.times.LST, chart.times.GST - (10.0 / 60) / 15, 1e-12);
  EXPECT_EQ(chart.times.DaysSince1980, static_cast<float>(2447952.0 - 2444238.5));
  EXPECT_EQ(chart.record.latitude, 51.5);
  EXPECT_EQ(chart.record.ewLetter, 'W');
  const SvpNode zeroHour = SyneticVernalPoint(JulianCenturies(2447951.5));
  EXPECT_EQ(chart.times.SVP, zeroHour.SVP);  // of 0h UT, not of the moment
  EXPECT_EQ(chart.times.Node, zeroHour.Node);
  EXPECT_EQ(chart.times.batchT, JulianCenturies(2447951.5));
  EXPECT_DOUBLE_EQ(chart.times.T, JulianCenturies(2447952.0));
  for (int k = kSun; k <= kMC; ++k) {
    const float sidereal =
        static_cast<float>(Reduce360(chart.tables.Positions[k] + chart.times.SVP - 30));
    EXPECT_EQ(chart.tables.SiderealPositions[k], sidereal) << k;
    EXPECT_EQ(chart.tables.HarmonicPositions[k],
              static_cast<float>(Reduce360(9 * static_cast<double>(sidereal))))
        << k;
  }
}

// The angles by a modern method for comparison: IAU 1982 mean sidereal time, the mean
// obliquity of Meeus (Astronomical Algorithms 22.2), the textbook ascendant and
// midheaven formulas. Degrees.
void ModernAngles(double jd, double eastLongitude, double latitude, double& asc, double& mc) {
  const double r = 3.14159265358979 / 180;
  const double d = jd - 2451545.0;
  const double t = d / 36525;
  const double ramc = std::fmod(280.46061837 + 360.98564736629 * d + eastLongitude, 360.0);
  const double eps = 23.439291 - 0.0130042 * t;
  asc = std::atan2(std::cos(ramc * r), -(std::sin(ramc * r) * std::cos(eps * r) +
                                         std::tan(latitude * r) * std::sin(eps * r))) /
        r;
  mc = std::atan2(std::sin(ramc * r), std::cos(ramc * r) * std::cos(eps * r)) / r;
  asc = Reduce360(asc);
  mc = Reduce360(mc);
}

double AngleDiff(double a, double b) {
  return std::remainder(a - b, 360.0);
}

TEST(Sequence, AnglesAreThoseOfTheChartMoment) {
  struct Case {
    const char *date, *time, *lat, *lon;
    double eastLongitude, latitude;
  } cases[] = {
      {"01/03/1990", "12:00", "51N30", "000W10", -10.0 / 60, 51.5},
      {"01/03/1990", "23:50", "51N30", "000W10", -10.0 / 60, 51.5},
      {"15/08/1850", "06:15", "33S55", "018E25", 18 + 25.0 / 60, -(33 + 55.0 / 60)},
      {"01/01/2050", "18:00", "40N43", "074W00", -74, 40 + 43.0 / 60},
  };
  for (const Case& c : cases) {
    Chart chart = MakeChart(c.date, c.time, c.lat, c.lon);
    RecordQuestions q;
    ASSERT_EQ(RunCalculationSequence(chart, q, {}), SequenceResult::kComputed);
    // The house table of the computed chart reproduces the stored angles.
    const HouseSystems h =
        ComputeHouseSystems(HouseInputOf(chart, chart.times.T, chart.record.houseUt),
                            chart.tables.Positions[kAscendant], chart.tables.Positions[kMC]);
    EXPECT_NEAR(AngleDiff(h.cusp[kRegiomontanus][1], chart.tables.Positions[kAscendant]), 0, 1e-5)
        << c.date << " " << c.time;
    EXPECT_NEAR(AngleDiff(h.cusp[kRegiomontanus][10], chart.tables.Positions[kMC]), 0, 1e-5);
    double asc, mc;
    ModernAngles(chart.times.JD, c.eastLongitude, c.latitude, asc, mc);
    EXPECT_NEAR(AngleDiff(chart.tables.Positions[kAscendant], asc), 0, 0.02) << c.date;
    EXPECT_NEAR(AngleDiff(chart.tables.Positions[kMC], mc), 0, 0.02) << c.date;
  }
}

TEST(Sequence, RestartEndsBeforeTheTables) {
  Chart chart = Radix1990();
  chart.tables.Positions[kSun] = -1;
  chart.tables.Positions[kAscendant] = -1;
  Recorder q;
  q.detailsAnswer = false;
  EXPECT_EQ(RunCalculationSequence(chart, q, {}), SequenceResult::kRestart);
  EXPECT_EQ(chart.tables.Positions[kSun], -1);
  EXPECT_EQ(chart.tables.Positions[kAscendant], -1);
  EXPECT_NEAR(chart.times.GST, 22.6, 0.01);  // the sidereal time was computed
}

TEST(Sequence, QuestionsFollowTheTownMarkerAndTheEntryMode) {
  struct Case {
    TownFound townFound;
    EntryMode entryMode;
    std::vector<std::string> log;
  } cases[] = {
      {TownFound::kNotFound, EntryMode::kPlain, {"lat", "lon", "town", "details"}},
      {TownFound::kSolarReturn, EntryMode::kPlain, {"lat", "lon", "town", "details"}},
      {TownFound::kFound, EntryMode::kPlain, {"lat", "lon", "details"}},
      {TownFound::kBatchRecord, EntryMode::kPlain, {"lat", "lon"}},  // batch record: no questions
      {TownFound::kFound, EntryMode::kProgressions, {"lat", "lon"}},
      {TownFound::kSolarReturn, EntryMode::kSolarReturn, {"lat", "lon"}},
  };
  for (const Case& c : cases) {
    Chart chart = Radix1990();
    chart.state.townFound = c.townFound;
    chart.state.entryMode = c.entryMode;
    Recorder q;
    EXPECT_EQ(RunCalculationSequence(chart, q, {}), SequenceResult::kComputed);
    EXPECT_EQ(q.log, c.log) << static_cast<int>(c.townFound) << " "
                            << static_cast<int>(c.entryMode);
  }
}

TEST(Sequence, BatchRunMarksTheRecordBeforeTheLongitude) {
  Chart chart = Radix1990();
  chart.state.townFound = TownFound::kFound;
  Recorder q;
  SequenceOptions options;
  options.batchRun = true;
  EXPECT_EQ(RunCalculationSequence(chart, q, options), SequenceResult::kComputed);
  EXPECT_TRUE(q.longitudeAsked);
  EXPECT_EQ(q.townFoundAtLongitude, TownFound::kBatchRecord);
  EXPECT_EQ(q.log, (std::vector<std::string>{"lat", "lon"}));
}

TEST(Sequence, AbandonedLatitudeStopsTheSequence) {
  Chart chart = Radix1990();
  chart.tables.Positions[kSun] = -1;
  Recorder q;
  q.latOk = false;
  EXPECT_EQ(RunCalculationSequence(chart, q, {}), SequenceResult::kAbandoned);
  EXPECT_EQ(q.log, (std::vector<std::string>{"lat"}));
  EXPECT_EQ(chart.tables.Positions[kSun], -1);
}

TEST(Sequence, TransitKeepsTheRadixAnglesAndSiderealTable) {
  for (const Zodiac zodiac : {Zodiac::kTropical, Zodiac::kSidereal}) {
    Chart chart = Radix1990();
    chart.state.kind = ChartKind::kTransit;
    chart.state.zodiac = zodiac;
    // The radix's place as left by its own computation.
    chart.record.latitude = 51.5;
    chart.record.nsLetter = 'N';
    chart.record.longitude = 10.0 / 60;
    chart.record.ewLetter = 'W';
    chart.record.latText = "garbage";  // never read for a transit
    for (int k = kSun; k <= kMC; ++k) chart.tables.SiderealPositions[k] = 10.5f * k;
    chart.tables.Positions[kAscendant] = 111;
    chart.tables.Positions[kMC] = 222;
    Recorder q;
    ASSERT_EQ(RunCalculationSequence(chart, q, {}), SequenceResult::kComputed);
    EXPECT_TRUE(q.log.empty());
    EXPECT_EQ(chart.tables.Positions[kAscendant], 111);
    EXPECT_EQ(chart.tables.Positions[kMC], 222);
    EXPECT_NEAR(chart.tables.Positions[kSun], 340.64, 0.01);
    const bool s = zodiac == Zodiac::kSidereal;
    for (int k = kSun; k <= kMC; ++k) {
      const bool recomputed = s && k >= kAscendant;
      const float expected =
          recomputed
              ? static_cast<float>(Reduce360(chart.tables.Positions[k] + chart.times.SVP - 30))
              : 10.5f * k;
      EXPECT_EQ(chart.tables.SiderealPositions[k], expected) << ZodiacLetter(zodiac) << " " << k;
      EXPECT_EQ(chart.tables.HarmonicPositions[k],
                static_cast<float>(Reduce360(9 * static_cast<double>(expected))))
          << ZodiacLetter(zodiac) << " " << k;
    }
  }
}

TEST(Sequence, ProgressedZodiacExchangesTheTables) {
  Chart reference = Radix1990();
  RecordQuestions q;
  ASSERT_EQ(RunCalculationSequence(reference, q, {}), SequenceResult::kComputed);

  Chart chart = Radix1990();
  chart.state.zodiac = Zodiac::kProgressed;
  for (int k = kSun; k <= kMC; ++k) {
    chart.tables.SecondPositions[k] = 1000 + k;
    chart.tables.SiderealPositions[k] = 2000.0f + k;
    chart.tables.HarmonicPositions[k] = 3000.0f + k;
  }
  ASSERT_EQ(RunCalculationSequence(chart, q, {}), SequenceResult::kComputed);
  for (int k = kSun; k <= kPluto; ++k) {
    EXPECT_EQ(chart.tables.Positions[k], 1000 + k);
    EXPECT_EQ(chart.tables.SecondPositions[k], reference.tables.Positions[k]);
  }
  // The angles of this chart stay in Positions; the second table's angles and the
  // sidereal and harmonic tables are untouched.
  EXPECT_EQ(chart.tables.Positions[kAscendant], reference.tables.Positions[kAscendant]);
  EXPECT_EQ(chart.tables.SecondPositions[kAscendant], 1000 + kAscendant);
  for (int k = kSun; k <= kMC; ++k) {
    EXPECT_EQ(chart.tables.SiderealPositions[k], 2000.0f + k);
    EXPECT_EQ(chart.tables.HarmonicPositions[k], 3000.0f + k);
  }
}

TEST(Sequence, ProgressionsFromAJulianDayUseTheBirthTimeThenTheProgressedTime) {
  Chart chart = MakeChart("01/01/1960", "06:00", "51N30", "000W10");
  chart.state.entryMode = EntryMode::kProgressions;
  chart.state.townFound = TownFound::kFound;
  float day = 1, month = 1, year = 1960;
  const double jd0 = JulianDay(month, year, day);
  chart.times.JD = jd0 + 30;  // age 30: 31 January 1960
  RecordQuestions q;
  ASSERT_EQ(RunCalculationSequence(chart, q, {}, SequenceStart::kFromJulianDay),
            SequenceResult::kComputed);
  EXPECT_EQ(chart.times.JD, jd0 + 30 + 0.25);
  EXPECT_EQ(chart.record.ut, 12);
  EXPECT_EQ(chart.times.savedUtOver24, 0.25);
  // The angles are those of the progressed day at the birth time.
  double asc, mc;
  ModernAngles(jd0 + 30.25, -10.0 / 60, 51.5, asc, mc);
  EXPECT_NEAR(AngleDiff(chart.tables.Positions[kAscendant], asc), 0, 0.02);
}

TEST(Sequence, KindBatchComputesNeitherAnglesNorSiderealTable) {
  Chart chart = Radix1990();
  chart.state.kind = ChartKind::kBatch;
  chart.state.townFound = TownFound::kBatchRecord;
  chart.tables.Positions[kAscendant] = 111;
  chart.tables.SiderealPositions[kSun] = 5.0f;
  RecordQuestions q;
  ASSERT_EQ(RunCalculationSequence(chart, q, {}), SequenceResult::kComputed);
  EXPECT_EQ(chart.tables.Positions[kAscendant], 111);
  EXPECT_EQ(chart.tables.SiderealPositions[kSun], 5.0f);
  EXPECT_EQ(chart.tables.HarmonicPositions[kSun], 45.0f);
}

TEST(Sequence, ModeLetterRUsesTheYearAndMarksTheNameEveryRun) {
  Chart plain = Radix1990();
  RecordQuestions q;
  ASSERT_EQ(RunCalculationSequence(plain, q, {}), SequenceResult::kComputed);

  Chart chart = Radix1990();
  SequenceOptions options;
  options.modeLetter = 'R';
  options.harmonic = 5;
  ASSERT_EQ(RunCalculationSequence(chart, q, options), SequenceResult::kComputed);
  EXPECT_EQ(chart.record.nameNotes, "Test<R>");
  EXPECT_EQ(chart.times.SVP, 30 - (1990 - 397) * 0.013981472);
  EXPECT_EQ(chart.times.Node, plain.times.Node);
  EXPECT_EQ(chart.tables.Positions[kMoon], plain.tables.Positions[kMoon]);
  const float sun =
      static_cast<float>(Reduce360(chart.tables.Positions[kSun] + chart.times.SVP - 30));
  EXPECT_EQ(chart.tables.SiderealPositions[kSun], sun);
  EXPECT_EQ(chart.tables.HarmonicPositions[kSun], static_cast<float>(Reduce360(5.0 * sun)));

  // Another run from the rewritten working date gains the mark again.
  ASSERT_EQ(RunCalculationSequence(chart, q, options, SequenceStart::kFromJulianDay),
            SequenceResult::kComputed);
  EXPECT_EQ(chart.record.nameNotes, "Test<R><R>");
}


// The classic series under a given sky, as a precise source gives one.
class GivenSky final : public PositionSource {
 public:
  MomentSky Sky(double jdUt) override { return {true, 24 * (jdUt - std::floor(jdUt)), 23.44}; }
  VernalPoint VernalPointAndNode(double T0, double jdUt) override {
    return ClassicPositions().VernalPointAndNode(T0, jdUt);
  }
  EphemerisUsed Bodies(Chart& chart) override { return ClassicPositions().Bodies(chart); }
  double SunLongitude(double jdUt) override { return ClassicPositions().SunLongitude(jdUt); }
};

// Where two charts or two sets of cusps differ in any bit; empty where they do not.
std::string Differences(const Chart& a, const HouseSystems& ha, const Chart& b,
                        const HouseSystems& hb) {
  std::string out;
  const auto same = [](double x, double y) {
    return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
  };
  for (int k = kSun; k <= kMC; ++k) {
    const std::string entry = std::to_string(k);
    if (!same(a.tables.Positions[k], b.tables.Positions[k])) out += " position " + entry;
    if (a.tables.SiderealPositions[k] != b.tables.SiderealPositions[k]) out += " sidereal " + entry;
  }
  if (!same(a.times.JD, b.times.JD) || !same(a.times.T, b.times.T)) out += " moment";
  for (int system = 0; system < kHouseSystems; ++system) {
    for (int cusp = 1; cusp <= 12; ++cusp) {
      if (!same(ha.cusp[system][cusp], hb.cusp[system][cusp])) {
        out += " cusp " + std::to_string(system) + "/" + std::to_string(cusp);
      }
    }
  }
  for (int cusp = 1; cusp <= 12; ++cusp) {
    if (ha.placidusValid[cusp] != hb.placidusValid[cusp]) out += " valid " + std::to_string(cusp);
  }
  return out;
}

// The house systems the sequence computes with the bodies are, bit for bit, those computed
// from the chart after it, and the chart is the same either way: places north and south,
// east and west, beyond the polar circle, far from the present; progressions (whose
// house UT is not the UT of the bodies), the sidereal and progressed zodiacs, a transit
// under its radix's given sky, and a source that gives the sky.
TEST(Sequence, HousesComputedWithTheBodiesAreThoseOfTheChartAfterwards) {
  GivenSky givenSky;
  struct Case {
    const char *date, *time, *lat, *lon;
    EntryMode mode;
    Zodiac zodiac;
    ChartKind kind;
    bool radixSky;
    PositionSource* source;
  };
  const EntryMode plain = EntryMode::kPlain, progressions = EntryMode::kProgressions;
  const Zodiac tropical = Zodiac::kTropical, sidereal = Zodiac::kSidereal;
  const ChartKind birth = ChartKind::kBirth, transit = ChartKind::kTransit;
  const Case cases[] = {
      {"01/03/1990", "12:00", "51N30", "000W10", plain, tropical, birth, false, nullptr},
      {"17/09/1788", "03:41", "33S52", "151E13", plain, sidereal, birth, false, nullptr},
      {"21/06/2031", "23:59", "70N00", "025E00", plain, tropical, birth, false, nullptr},
      {"02/12/1947", "08:15", "78S10", "166W40", plain, tropical, birth, false, nullptr},
      {"29/02/1004", "16:30", "00N00", "180E00", plain, tropical, birth, false, nullptr},
      {"11/11/2711", "00:00", "45N00", "093W15", plain, tropical, birth, false, nullptr},
      {"01/01/1960", "06:00", "51N30", "000W10", progressions, tropical, birth, false, nullptr},
      {"05/05/1975", "14:20", "40N43", "074W00", plain, Zodiac::kProgressed, birth, false, nullptr},
      {"05/05/1975", "14:20", "40N43", "074W00", plain, tropical, transit, true, nullptr},
      {"05/05/1975", "14:20", "40N43", "074W00", plain, tropical, birth, false, &givenSky},
  };

  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.date) + " " + c.time + " " + c.lat + " " + c.lon);
    Chart start = MakeChart(c.date, c.time, c.lat, c.lon);
    start.state.entryMode = c.mode;
    start.state.zodiac = c.zodiac;
    start.state.kind = c.kind;
    start.state.townFound = TownFound::kFound;
    if (c.mode == EntryMode::kProgressions) start.record.houseUt = 7.25;
    if (c.kind == ChartKind::kTransit) {
      // The radix's place and sky, as its own computation left them.
      start.record.latitude = 40 + 43.0 / 60;
      start.record.longitude = 74;
      start.record.ewLetter = 'W';
      start.tables.Positions[kAscendant] = 111;
      start.tables.Positions[kMC] = 222;
      start.times.sky = {true, 5.25, 23.44};
    }
    SequenceOptions options;
    options.source = c.source;

    Chart after = start;
    RecordQuestions q;
    ASSERT_EQ(RunCalculationSequence(after, q, options), SequenceResult::kComputed);
    ASSERT_EQ(after.times.sky.given, c.radixSky || c.source == &givenSky);
    const HouseSystems expected = ComputeHouseSystems(
        HouseInputOf(after, after.times.T, after.record.houseUt),
        after.tables.Positions[kAscendant], after.tables.Positions[kMC]);

    Chart with = start;
    HouseSystems houses;
    options.houses = &houses;
    ASSERT_EQ(RunCalculationSequence(with, q, options), SequenceResult::kComputed);
    EXPECT_EQ(Differences(after, expected, with, houses), "");
  }
}

}  // namespace
}  // namespace zd
