// Jupiter and Saturn perturbation series. Each table is one constexpr array of rows in
// the order the series is published, summed in that order: a row contributes
// (c0 + c1 * x1 + c2 * x1^2) * F, F a sine or cosine of a multiple of one argument, or the
// product of two such. Arguments x2..x11 are degrees and are never reduced.
#include "engine/sat.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "engine/series.h"

namespace zd {
namespace {

using series::Cos;
using series::Row;
using series::Sin;
using series::Sum;

// Jupiter ΔL, degrees.
constexpr Row kJupiterLongitude[] = {
    {Cos(5), {}, 0.003228, -0.064336, 0.002075},      // 1
    {Sin(5), {}, 0.331364, -0.010281, -0.004692},     // 2
    {Sin(5, 2), {}, -0.003083, -0.000275, 0.000489},  // 3
    {Sin(7, 2), {}, 0.018472, 0, 0},                  // 4
    {Sin(7, 3), {}, 0.006717, 0, 0},                  // 5
    {Sin(7, 4), {}, 0.002775, 0, 0},                  // 6
    {Sin(7), {}, 0.013619, 0, 0},                     // 7
    {Sin(6), {}, 0.002472, 0, 0},                     // 8
    {Sin(3), Cos(7), -0.033839, -0.001125, 0},        // 9
    {Sin(3), Sin(7, 2), 0.006417, 0, 0},              // 10
    {Sin(3), Sin(7, 3), 0.002439, 0, 0},              // 11
    {Sin(3), Sin(7), 0.007275, -0.001253, 0},         // 12
    {Cos(3), {}, 0.002178, 0, 0},                     // 13
    {Cos(3), Cos(7, 2), -0.006675, 0, 0},             // 14
    {Sin(3), Cos(7, 2), -0.003767, 0, 0},             // 15
    {Cos(3), Cos(7), -0.006333, 0.001161, 0},         // 16
    {Cos(3), Sin(7, 2), -0.004261, 0, 0},             // 17
    {Cos(3), Sin(7), -0.035681, -0.001208, 0},        // 18
    {Cos(3, 2), Cos(7, 2), 0.003342, 0, 0},           // 19
    {Cos(3, 2), Cos(7), 0.002094, 0, 0},              // 20
    {Cos(3), Cos(7, 3), -0.002664, 0, 0},             // 21
    {Sin(3, 2), Sin(7, 2), -0.003567, 0, 0},          // 22
    {Sin(3, 2), Sin(7), -0.002572, 0, 0},             // 23
};
static_assert(std::size(kJupiterLongitude) == 23);

// Jupiter B, degrees (enters ΔM as -B / e).
constexpr Row kJupiterB[] = {
    {Sin(5), {}, 0.007192, -0.003147, 0},          // 1
    {Cos(5), {}, -0.020428, -0.000675, 0.000197},  // 2
    {Sin(3), {}, -0.004344, 0, 0},                 // 3
    {Sin(3), Cos(7, 2), 0.005614, 0, 0},           // 4
    {Sin(3), Cos(7, 3), 0.002964, 0, 0},           // 5
    {Sin(3), Cos(7), 0.034036, 0, 0},              // 6
    {Sin(3), Sin(7), 0.007269, 0.000672, 0},       // 7
    {Cos(3), Cos(7), -0.006603, 0, 0},             // 8
    {Cos(3), Sin(7, 2), 0.006158, 0, 0},           // 9
    {Cos(3), Sin(7), 0.037761, 0, 0},              // 10
    {Cos(3, 2), Sin(7), 0.004403, 0, 0},           // 11
    {Sin(3, 2), Cos(7, 2), -0.002642, 0, 0},       // 12
    {Sin(3, 2), Cos(7), 0.004483, 0, 0},           // 13
    {Sin(3, 2), Sin(7, 2), 0.002722, 0, 0},        // 14
    {Sin(3, 2), Sin(7), -0.005356, 0, 0},          // 15
    {Cos(3, 2), Cos(7, 2), -0.002689, 0, 0},       // 16
    {Cos(3, 2), Cos(7), 0.005547, 0, 0},           // 17
    {Cos(3, 2), Sin(7, 2), -0.002536, 0, 0},       // 18
};
static_assert(std::size(kJupiterB) == 18);

// Jupiter Δe, pure number.
constexpr Row kJupiterEccentricity[] = {
    {Cos(5), {}, 0.0001289, -0.0000058, 0},         // 1
    {Sin(3), {}, -0.0000204, 0, 0},                 // 2
    {Sin(5), {}, 0.0003606, 0.000013, -0.0000043},  // 3
    {Sin(3), Sin(7, 2), -0.000111, 0, 0},           // 4
    {Sin(3), Sin(7, 3), -0.0000224, 0, 0},          // 5
    {Sin(3), Sin(7), -0.0006764, 0, 0},             // 6
};
static_assert(std::size(kJupiterEccentricity) == 6);

// Saturn ΔL, degrees. Row 15 takes cos x3 * sin x7 as in the published series (a copy
// of row 10's factor sin x3 * sin x7 would put Saturn up to a quarter degree off).
constexpr Row kSaturnLongitude[] = {
    {Sin(5), {}, -0.814181, 0.01815, 0.016714},  // 1
    {Cos(5), {}, -0.010497, 0.160906, -0.0041},  // 2
    {Sin(5, 2), {}, 0.007581, 0, 0},             // 3
    {Sin(6), {}, -0.007986, 0, 0},               // 4
    {Sin(7), {}, -0.148811, 0, 0},               // 5
    {Sin(9), {}, -0.040786, 0, 0},               // 6
    {Sin(10), {}, -0.015208, 0, 0},              // 7
    {Sin(7, 4), {}, -0.006339, 0, 0},            // 8
    {Sin(3), {}, -0.006244, 0, 0},               // 9
    {Sin(3), Sin(7), 0.008931, 0.002728, 0},     // 10
    {Sin(3), Sin(9), -0.0165, 0, 0},             // 11
    {Sin(3), Sin(10), -0.005775, 0, 0},          // 12
    {Sin(3), Cos(7), 0.081344, 0.003206, 0},     // 13
    {Sin(3), Cos(9), 0.015019, 0, 0},            // 14
    {Cos(3), Sin(7), 0.085581, 0.002494, 0},     // 15
    {Cos(3), Cos(7), 0.025328, -0.003117, 0},    // 16
    {Cos(3), Cos(9), 0.014394, 0, 0},            // 17
    {Cos(3), Cos(10), 0.006319, 0, 0},           // 18
    {Sin(11), Sin(7), 0.006369, 0, 0},           // 19
    {Sin(11), Sin(9), 0.009156, 0, 0},           // 20
    {Sin(11), Sin(8, 3), 0.007525, 0, 0},        // 21
    {Cos(11), Cos(7), -0.005236, 0, 0},          // 22
    {Cos(11), Cos(9), -0.007736, 0, 0},          // 23
    {Cos(11), Cos(8, 3), -0.007528, 0, 0},       // 24
};
static_assert(std::size(kSaturnLongitude) == 24);

// Saturn B, degrees (enters ΔM as -B / e). Row 17 takes cos x11 * cos x9 as published.
constexpr Row kSaturnB[] = {
    {Sin(5), {}, 0.077108, 0.007186, -0.001533},   // 1
    {Cos(5), {}, 0.045803, -0.014766, -0.000536},  // 2
    {Sin(7), {}, -0.007075, 0, 0},                 // 3
    {Sin(3), Sin(7), -0.075825, 0, 0},             // 4
    {Sin(3), Sin(9), -0.024839, 0, 0},             // 5
    {Sin(3), Sin(10), -0.008631, 0, 0},            // 6
    {Cos(3), {}, -0.072586, 0, 0},                 // 7
    {Cos(3), Cos(7), -0.150383, 0, 0},             // 8
    {Cos(3), Cos(9), 0.026897, 0, 0},              // 9
    {Cos(3), Cos(10), 0.010053, 0, 0},             // 10
    {Sin(11), Sin(7), -0.013597, -0.001719, 0},    // 11
    {Sin(11), Cos(7), -0.007742, 0.001517, 0},     // 12
    {Sin(11), Cos(9), 0.013586, -0.001375, 0},     // 13
    {Cos(11), Sin(7), -0.013667, 0.001239, 0},     // 14
    {Cos(11), Sin(9), 0.011981, 0, 0},             // 15
    {Cos(11), Cos(7), 0.014861, 0.001136, 0},      // 16
    {Cos(11), Cos(9), -0.013064, -0.001628, 0},    // 17
};
static_assert(std::size(kSaturnB) == 17);

// Saturn Δe, pure number. Rows 10 and 11 carry the published c0 values -0.0004687
// and -0.000187.
constexpr Row kSaturnEccentricity[] = {
    {Sin(5), {}, -0.0007927, 0.0002548, 0.0000091},  // 1
    {Cos(5), {}, 0.0013381, 0.0001226, -0.0000253},  // 2
    {Sin(5, 2), {}, 0.0000248, -0.0000121, 0},       // 3
    {Cos(5, 2), {}, -0.0000305, -0.0000091, 0},      // 4
    {Sin(9), {}, 0.0000412, 0, 0},                   // 5
    {Sin(3), {}, 0.0012415, 0, 0},                   // 6
    {Sin(3), Sin(7), 0.000039, -0.0000617, 0},       // 7
    {Sin(3), Sin(9), 0.0000165, -0.0000204, 0},      // 8
    {Sin(3), Cos(7), 0.0026599, 0, 0},               // 9
    {Sin(3), Cos(9), -0.0004687, 0, 0},              // 10
    {Sin(3), Cos(10), -0.000187, 0, 0},              // 11
    {Sin(3), Cos(7, 4), -0.0000821, 0, 0},           // 12
    {Sin(3), Cos(7, 5), -0.0000377, 0, 0},           // 13
    {Sin(3), Cos(8, 2), 0.0000497, 0, 0},            // 14
    {Cos(3), {}, 0.0000163, -0.0000611, 0},          // 15
    {Cos(3), Sin(7), -0.0012696, 0, 0},              // 16
    {Cos(3), Sin(9), -0.00042, 0, 0},                // 17
    {Cos(3), Sin(10), -0.0001503, 0, 0},             // 18
    {Cos(3), Sin(7, 4), -0.0000619, 0, 0},           // 19
    {Cos(3), Sin(7, 5), -0.0000268, 0, 0},           // 20
    {Cos(3), Cos(7), -0.0000282, -0.0001306, 0},     // 21
    {Cos(3), Cos(9), -0.0000086, 0.000023, 0},       // 22
    {Cos(3), Sin(8, 2), 0.0000461, 0, 0},            // 23
    {Sin(11), {}, -0.000035, 0, 0},                  // 24
    {Sin(11), Sin(7), 0.0002211, -0.0000286, 0},     // 25
    {Sin(11), Sin(9), -0.0002208, 0, 0},             // 26
    {Sin(11), Sin(10), -0.0000568, 0, 0},            // 27
    {Sin(11), Sin(7, 4), -0.0000346, 0, 0},          // 28
    {Sin(11), Cos(7), -0.000278, -0.0000222, 0},     // 29
    {Sin(11), Cos(9), 0.0002022, 0.0000263, 0},      // 30
    {Sin(11), Cos(10), 0.0000248, 0, 0},             // 31
    {Sin(11), Sin(8, 3), 0.0000242, 0, 0},           // 32
    {Sin(11), Cos(8, 3), 0.0000467, 0, 0},           // 33
    {Cos(11), {}, -0.000049, 0, 0},                  // 34
    {Cos(11), Sin(7), -0.0002842, -0.0000297, 0},    // 35
    {Cos(11), Sin(7, 2), 0.0000128, 0.0000226, 0},   // 36
    {Cos(11), Sin(10), 0.0000224, 0, 0},             // 37
    {Cos(11), Cos(7), -0.0001594, 0.0000282, 0},     // 38
    {Cos(11), Cos(9), 0.0002162, -0.0000207, 0},     // 39
    {Cos(11), Cos(10), 0.0000561, 0, 0},             // 40
    {Cos(11), Cos(7, 4), 0.0000343, 0, 0},           // 41
    {Cos(11), Sin(8, 3), 0.0000469, 0, 0},           // 42
    {Cos(11), Cos(8, 3), -0.0000242, 0, 0},          // 43
    {Sin(3, 3), Sin(7), -0.0000205, 0, 0},           // 44
    {Sin(3, 3), Sin(10), 0.0000262, 0, 0},           // 45
    {Cos(3, 3), Cos(7), 0.0000208, 0, 0},            // 46
    {Cos(3, 3), Cos(7, 3), -0.0000271, 0, 0},        // 47
    {Sin(3, 4), Cos(7, 3), -0.0000382, 0, 0},        // 48
    {Cos(3, 4), Sin(7, 3), -0.0000376, 0, 0},        // 49
};
static_assert(std::size(kSaturnEccentricity) == 49);

// Saturn Δa, astronomical units.
constexpr Row kSaturnSemiMajorAxis[] = {
    {Sin(5), {}, 0, 0.000572, 0},             // 1
    {Cos(5), {}, 0.002933, 0, 0},             // 2
    {Cos(7), {}, 0.033629, 0, 0},             // 3
    {Cos(9), {}, -0.003081, 0, 0},            // 4
    {Cos(10), {}, -0.001423, 0, 0},           // 5
    {Cos(7, 4), {}, -0.000671, 0, 0},         // 6
    {Cos(7, 5), {}, -0.00032, 0, 0},          // 7
    {Sin(3), {}, 0.001098, 0, 0},             // 8
    {Sin(3), Sin(7), -0.002812, 0, 0},        // 9
    {Sin(3), Sin(9), 0.000688, 0, 0},         // 10
    {Sin(3), Sin(7, 3), -0.000393, 0, 0},     // 11
    {Sin(3), Sin(7, 4), -0.000228, 0, 0},     // 12
    {Sin(3), Cos(7), 0.002138, 0, 0},         // 13
    {Sin(3), Cos(9), -0.000999, 0, 0},        // 14
    {Sin(3), Cos(7, 3), -0.000642, 0, 0},     // 15
    {Sin(3), Cos(7, 4), -0.000325, 0, 0},     // 16
    {Cos(3), {}, -0.00089, 0, 0},             // 17
    {Cos(3), Sin(7), 0.002206, 0, 0},         // 18
    {Cos(3), Sin(9), -0.00159, 0, 0},         // 19
    {Cos(3), Sin(7, 3), -0.000647, 0, 0},     // 20
    {Cos(3), Sin(7, 4), -0.000344, 0, 0},     // 21
    {Cos(3), Cos(7), 0.002885, 0, 0},         // 22
    {Cos(3), Cos(9), 0.002172, 0.000102, 0},  // 23
    {Cos(3), Cos(7, 3), 0.000296, 0, 0},      // 24
    {Sin(11), Sin(7, 2), -0.000267, 0, 0},    // 25
    {Sin(11), Cos(7), -0.000778, 0, 0},       // 26
    {Sin(11), Cos(9), 0.000495, 0, 0},        // 27
    {Sin(11), Cos(7, 3), 0.00025, 0, 0},      // 28
    {Cos(11), Sin(7), -0.000856, 0, 0},       // 29
    {Cos(11), Sin(9), 0.000441, 0, 0},        // 30
    {Cos(11), Cos(9), 0.000296, 0, 0},        // 31
    {Cos(11), Cos(7, 3), 0.000211, 0, 0},     // 32
    {Sin(3, 3), Sin(7), -0.000427, 0, 0},     // 33
    {Sin(3, 3), Sin(7, 3), 0.000398, 0, 0},   // 34
    {Cos(3, 3), Cos(7), 0.00344, 0, 0},       // 35
    {Cos(3, 3), Cos(7, 3), -0.000427, 0, 0},  // 36
};
static_assert(std::size(kSaturnSemiMajorAxis) == 36);

// Every sine and cosine of the Jupiter and the Saturn series: the two share the
// arguments, so one set serves both.
constexpr series::TrigNeeds<12> SeriesNeeds() {
  series::TrigNeeds<12> needs;
  series::Mark(needs, kJupiterLongitude);
  series::Mark(needs, kJupiterB);
  series::Mark(needs, kJupiterEccentricity);
  series::Mark(needs, kSaturnLongitude);
  series::Mark(needs, kSaturnB);
  series::Mark(needs, kSaturnEccentricity);
  series::Mark(needs, kSaturnSemiMajorAxis);
  return needs;
}

constexpr series::TrigNeeds<12> kSeriesNeeds = SeriesNeeds();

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

PlanetCorrections JupiterPerturbations(const PerturbationArgs& args,
                                       const ElementTables& elements) {
  PlanetCorrections c;
  c.meanLongitude = Sum<kJupiterLongitude>(args);
  const double b = Sum<kJupiterB>(args);
  c.eccentricity = Sum<kJupiterEccentricity>(args);
  c.meanAnomaly = c.meanLongitude - b / elements.Eccentricity[kElJupiter];
  return c;
}

JupiterSaturn JupiterSaturnCorrections(const PerturbationArgs& args,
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

PlanetCorrections JupiterPerturbations(double T, const ElementTables& elements) {
  return JupiterPerturbations(PerturbationArguments(T), elements);
}

ZD_VECTOR_CLONES PerturbationArgs PerturbationArguments(double T) {
  PerturbationArgs args;
  FormArguments(T, args.x);
  series::FillTrig<kMultiples>(args);
  return args;
}

double SaturnMeanLongitude(const PerturbationArgs& args) {
  return Sum<kSaturnLongitude>(args);
}

double SaturnPerihelionTerms(double saturnDeltaL, const PerturbationArgs& args,
                             const ElementTables& elements) {
  return saturnDeltaL - Sum<kSaturnB>(args) / elements.Eccentricity[kElSaturn];
}

double SaturnEccentricity(const PerturbationArgs& args) {
  return Sum<kSaturnEccentricity>(args);
}

double SaturnSemiMajorAxis(const PerturbationArgs& args) {
  return Sum<kSaturnSemiMajorAxis>(args);
}

}  // namespace zd
