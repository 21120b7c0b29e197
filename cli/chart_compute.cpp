#include "cli/chart_compute.h"

#include <cmath>
#include <cstdio>

#include "engine/sequence.h"

namespace zd {

namespace {

// The sequence's questions answered from the checked place: nobody is asked anything.
class CheckedPlace : public SequenceQuestions {
 public:
  explicit CheckedPlace(const ChartInput& input) : input_(input) {}
  bool Latitude(Chart& chart) override {
    chart.record.latitude = input_.latitude;
    chart.record.nsLetter = input_.nsLetter;
    return true;
  }
  bool Longitude(Chart& chart) override {
    chart.record.longitude = input_.longitude;
    chart.record.longitudeSingle = static_cast<float>(input_.longitude);
    chart.record.ewLetter = input_.ewLetter;
    return true;
  }
  void AddTown(Chart&) override {}
  bool DetailsCorrect(Chart&) override { return true; }

 private:
  const ChartInput& input_;
};

}  // namespace

namespace {

double Reduce(double x) {
  x -= 360.0 * std::floor(x / 360.0);
  return x >= 360 ? 0 : x;
}

// A point this close below a cusp lies on it: the midheaven, from which cusp 10 is formed
// by two half turns, comes out up to a few 1e-14 degrees below it.
constexpr double kOnCusp = 1e-9;

// The house of x among cusps already reduced into [0, 360); a point on a cusp is in the
// house it begins.
int HouseAmong(const double (&cusp)[13], double x) {
  x = Reduce(x);
  for (int k = 1; k <= 12; ++k) {
    if (Reduce(cusp[k] - x) < kOnCusp) return k;
  }
  for (int k = 1; k <= 12; ++k) {
    const double width = Reduce(cusp[k % 12 + 1] - cusp[k]);
    if (Reduce(x - cusp[k]) < width) return k;
  }
  return 0;
}

}  // namespace

int PlacidusHouse(const HouseSystems& houses, double longitude) {
  int house[kBodies + 1];
  double one[kBodies + 1] = {};
  one[kSun] = longitude;
  PlacidusHouses(houses, one, house);
  return house[kSun];
}

void PlacidusHouses(const HouseSystems& houses, const double* longitudes, int* house) {
  bool valid = true;
  double cusp[13] = {};
  for (int k = 1; k <= 12; ++k) {
    valid = valid && houses.placidusValid[k];
    cusp[k] = Reduce(houses.cusp[kPlacidus][k]);
  }
  for (int b = kSun; b <= kMC; ++b) house[b] = valid ? HouseAmong(cusp, longitudes[b]) : 0;
}

bool ComputeChart(const ChartInput& input, const ChartSettings& settings, ComputedChart& out,
                  std::string& error) {
  out.input = input;
  out.namesEphemeris = settings.namesEphemeris;
  out.harmonic = settings.harmonic;
  Chart& chart = out.chart;
  BirthRecord& rec = chart.record;
  // The record holds the moment in UT, as the entry dialogs would have it typed.
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d", input.day, input.month, input.year);
  rec.dateText.assign(text);
  std::snprintf(text, sizeof text, "%02d:%02d", input.hour, input.minute);
  rec.timeText.assign(text);
  rec.latText.assign(input.latText);
  rec.lonText.assign(input.lonText);
  rec.nameNotes.clear();
  rec.townText.clear();
  rec.hour = static_cast<float>(input.hour);
  rec.minute = static_cast<float>(input.minute);
  rec.ut = rec.houseUt = input.hour + input.minute / 60.0 + input.second / 3600.0;
  rec.day = static_cast<float>(input.day);
  rec.month = rec.monthCopy = static_cast<float>(input.month);
  rec.year = rec.yearCopy = static_cast<float>(input.year);
  rec.latitude = rec.longitude = 0;
  rec.longitudeSingle = 0;
  rec.nsLetter = 'N';
  rec.ewLetter = 'E';
  chart.state = ChartState{};
  chart.tables = ChartTables{};
  chart.times = ChartTimes{};
  chart.state.kind = ChartKind::kBirth;
  chart.state.entryMode = EntryMode::kPlain;
  chart.state.zodiac = Zodiac::kTropical;
  chart.state.townFound = TownFound::kNotFound;

  CheckedPlace questions(input);
  SequenceOptions options;
  options.harmonic = settings.harmonic;
  options.modeLetter = settings.modeLetter;
  options.source = settings.precise.get();
  // The cusps as the house-table command computes them (T of the computed chart moment,
  // the angles of the position table), computed with the bodies.
  options.houses = &out.houses;
  if (RunCalculationSequence(chart, questions, options) != SequenceResult::kComputed) {
    error = "chart: the calculation did not complete";
    return false;
  }
  return true;
}

}  // namespace zd
