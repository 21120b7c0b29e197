// Jupiter and Saturn perturbation series: the tables of engine/internal/sat_tables.h summed
// side by side, each in its published order.
#include "engine/sat.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/internal/heavy_tables.h"
#include "engine/internal/sat_tables.h"
#include "engine/internal/series.h"

namespace zd {
namespace {

using namespace sat;

// Every sine and cosine of the Jupiter, Saturn, Uranus and Neptune series: they share
// the arguments, so one set serves all.
static_assert(heavy::kOuterSeriesArgEnd == kPerturbationArgs);
constexpr series::TrigNeeds<kPerturbationArgs> kSeriesNeeds = series::NeedsOf<kPerturbationArgs>(
    kJupiterLongitude, kJupiterB, kJupiterEccentricity, kSaturnLongitude, kSaturnB,
    kSaturnEccentricity, kSaturnSemiMajorAxis, heavy::kUranusMeanLongitude, heavy::kUranusB,
    heavy::kUranusLongitude, heavy::kUranusEccentricity, heavy::kUranusSemiMajorAxis,
    heavy::kUranusLatitude, heavy::kUranusRadius, heavy::kNeptuneMeanLongitude, heavy::kNeptuneB,
    heavy::kNeptuneLongitude, heavy::kNeptuneRadius);

// x1..x20 for time T.
void FormArguments(double T, double (&x)[kPerturbationArgs]) {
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
  // Uranus and Neptune: H = 2 G - S, θ = G - S, and with η = S - Q (x8) S + η, 2S + η,
  // 3θ + S, S - P; then G, G - P and G - Q.
  using namespace heavy;
  const double S = means.S, eta = x[kUEta], theta = means.G - means.S;
  x[kH] = 2 * means.G - means.S;
  x[kTheta] = theta;
  x[kUSEta] = S + eta;
  x[kU2SEta] = 2 * S + eta;
  x[kU3ThetaS] = 3 * theta + S;
  x[kUZeta] = means.S - means.P;
  x[kNG] = means.G;
  x[kNZeta] = means.G - means.P;
  x[kNEta] = means.G - means.Q;
}

// The sines and cosines of the four planets' series, four at a time.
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
