// Jupiter and Saturn perturbation series: the tables of engine/internal/sat_tables.h summed
// side by side, each in its published order.
#include "engine/sat.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/internal/sat_tables.h"
#include "engine/internal/series.h"

namespace zd {
namespace {

using namespace sat;

// Every sine and cosine of the Jupiter and the Saturn series: the two share the
// arguments, so one set serves both.
constexpr series::TrigNeeds<12> kSeriesNeeds =
    series::NeedsOf<12>(kJupiterLongitude, kJupiterB, kJupiterEccentricity, kSaturnLongitude,
                        kSaturnB, kSaturnEccentricity, kSaturnSemiMajorAxis);

// x1..x11 for time T.
void FormArguments(double T, double x[12]) {
  const OuterMeanArguments means = OuterMeans(T);
  x[1] = means.u;
  x[2] = means.P;
  x[3] = means.Q;
  x[4] = means.S;
  x[5] = 5 * x[3] - 2 * x[2];
  x[6] = 2 * x[2] - 6 * x[3] + 3 * x[4];
  x[7] = x[3] - x[2];
  x[8] = x[4] - x[3];
  x[9] = 2 * x[7];
  x[10] = 3 * x[7];
  x[11] = 2 * x[3];
}

// The sines and cosines of the two series, four at a time.
constexpr int kMultipleSlots = series::SlotsFor(series::CountMultiples(kSeriesNeeds));
constexpr series::Multiples<kMultipleSlots> kMultiples =
    series::ListMultiples<kMultipleSlots>(kSeriesNeeds);

// The seven series summed side by side: row I of every series that has one, then row
// I + 1, each series still in its own order. The sums are independent chains of
// additions, which the processor then runs together.
struct SeriesSums {
  double jupiterL = 0, jupiterB = 0, jupiterE = 0;
  double saturnL = 0, saturnB = 0, saturnE = 0, saturnA = 0;
};

using series::AddRow;

template <std::size_t... I>
[[gnu::always_inline]] inline SeriesSums SumSideBySide(const PerturbationArgs& args,
                                                       std::index_sequence<I...>) {
  const double x1 = args.x[1];
  const double x1Squared = x1 * x1;
  SeriesSums s;
  ((AddRow<kJupiterLongitude, I>(s.jupiterL, args, x1, x1Squared),
    AddRow<kJupiterB, I>(s.jupiterB, args, x1, x1Squared),
    AddRow<kJupiterEccentricity, I>(s.jupiterE, args, x1, x1Squared),
    AddRow<kSaturnLongitude, I>(s.saturnL, args, x1, x1Squared),
    AddRow<kSaturnB, I>(s.saturnB, args, x1, x1Squared),
    AddRow<kSaturnEccentricity, I>(s.saturnE, args, x1, x1Squared),
    AddRow<kSaturnSemiMajorAxis, I>(s.saturnA, args, x1, x1Squared)),
   ...);
  return s;
}

constexpr std::size_t kLongestSeries =
    std::max({std::size(kJupiterLongitude), std::size(kJupiterB), std::size(kJupiterEccentricity),
              std::size(kSaturnLongitude), std::size(kSaturnB), std::size(kSaturnEccentricity),
              std::size(kSaturnSemiMajorAxis)});

}  // namespace

ZD_VECTOR_CLONES JupiterSaturn JupiterSaturnCorrections(const PerturbationArgs& args,
                                                        const ElementTables& elements) {
  const SeriesSums s = SumSideBySide(args, std::make_index_sequence<kLongestSeries>());
  JupiterSaturn c;
  c.jupiter.meanLongitude = s.jupiterL;
  c.jupiter.eccentricity = s.jupiterE;
  c.jupiter.meanAnomaly = s.jupiterL - s.jupiterB / elements.Eccentricity[kElJupiter];
  c.saturnDeltaL = s.saturnL;
  c.saturnDeltaM = s.saturnL - s.saturnB / elements.Eccentricity[kElSaturn];
  c.saturnDeltaE = s.saturnE;
  c.saturnDeltaA = s.saturnA;
  return c;
}

ZD_VECTOR_CLONES PerturbationArgs PerturbationArguments(double T) {
  PerturbationArgs args;
  FormArguments(T, args.x);
  series::FillTrig<kMultiples>(args);
  return args;
}

}  // namespace zd
