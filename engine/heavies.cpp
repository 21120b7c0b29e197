// Uranus and Neptune perturbations, and Pluto from fixed Keplerian orbits.
// The perturbation series are constexpr tables of rows (engine/internal/series.h), one row per
// term, summed in the order they are published; their arguments are degrees and never
// reduced.
#include "engine/heavies.h"

#include <cmath>
#include <cstddef>
#include <iterator>

#include "engine/angles.h"
#include "engine/internal/fasttrig.h"
#include "engine/internal/series.h"

namespace zd {
namespace {

// The mean arguments, and H = 2 G - S, which both routines use.
struct OuterArgs : OuterMeanArguments {
  double H;
};

OuterArgs FormOuterArgs(double T) {
  const OuterMeanArguments means = OuterMeans(T);
  return {means, 2 * means.G - means.S};
}

using series::Cos;
using series::Row;
using series::Sin;
using series::Sum;

// The arguments of the Uranus and the Neptune series, one set for both, whose sines and
// cosines are taken together: x1 = u; then H and θ = G - S, which both use; then
// Uranus's W, S + η, 2S + η, 3θ + S, ζ, η and S, with ζ = S - P, η = S - Q; then
// Neptune's G, ζ and η, with ζ = G - P, η = G - Q.
enum OuterSeriesArg {
  kH = 2,
  kTheta,
  kUW,
  kUSEta,
  kU2SEta,
  kU3ThetaS,
  kUZeta,
  kUEta,
  kUS,
  kNG,
  kNZeta,
  kNEta
};
using OuterSeriesArgs = series::Args<14>;

// Uranus ΔL, degrees.
constexpr Row kUranusMeanLongitude[] = {
    {Sin(kH), {}, 0.864319, -0.001583, 0},  // 1
    {Cos(kH), {}, 0.082222, -0.006833, 0},  // 2
    {Sin(kH, 2), {}, 0.036017, 0, 0},       // 3
    {Cos(kH, 2), {}, -0.003019, 0, 0},      // 4
    {Sin(kUW), {}, 0.008122, 0, 0},         // 5
};
static_assert(std::size(kUranusMeanLongitude) == 5);

// Uranus B, degrees (enters ΔM as -B / e).
constexpr Row kUranusB[] = {
    {Sin(kH), {}, 0.120303, 0, 0},          // 1
    {Cos(kH), {}, 0.019472, -0.000947, 0},  // 2
    {Sin(kH, 2), {}, 0.006197, 0, 0},       // 3
};
static_assert(std::size(kUranusB) == 3);

// Uranus Δl, degrees, added to the final longitude.
constexpr Row kUranusLongitude[] = {
    {Sin(kUSEta), {}, 0.010122, -0.000988, 0},          // 1
    {Cos(kUSEta), {}, -0.038581, 0.002031, -0.00191},   // 2
    {Cos(kU2SEta), {}, 0.034964, -0.001038, 0.000868},  // 3
    {Sin(kU3ThetaS), {}, 0.005594, 0, 0},               // 4
    {Sin(kUZeta), {}, -0.014808, 0, 0},                 // 5
    {Sin(kUEta), {}, -0.005794, 0, 0},                  // 6
    {Cos(kUEta), {}, 0.002347, 0, 0},                   // 7
    {Sin(kTheta), {}, 0.009872, 0, 0},                  // 8
    {Sin(kTheta, 2), {}, 0.008803, 0, 0},               // 9
    {Sin(kTheta, 3), {}, -0.004308, 0, 0},              // 10
};
static_assert(std::size(kUranusLongitude) == 10);

// Uranus Δe, pure number.
constexpr Row kUranusEccentricity[] = {
    {Sin(kH), {}, -0.0003349, 0.0000163, 0},  // 1
    {Cos(kH), {}, 0.0020981, 0, 0},           // 2
    {Cos(kH, 2), {}, 0.0001311, 0, 0},        // 3
};
static_assert(std::size(kUranusEccentricity) == 3);

// Uranus Δa, astronomical units.
constexpr Row kUranusSemiMajorAxis[] = {
    {Cos(kH), {}, 0.003825, 0, 0},  // 1
};
static_assert(std::size(kUranusSemiMajorAxis) == 1);

// Uranus Δβ, degrees, added to the heliocentric latitude: the published products of sums
// written out term by term.
constexpr Row kUranusLatitude[] = {
    {Sin(kUEta), Sin(kUS), 0.000458, 0, 0},         // 1  (... sin η ...) sin S
    {Cos(kUEta), Sin(kUS), -0.000642, 0, 0},        // 2
    {Cos(kTheta, 4), Sin(kUS), -0.000517, 0, 0},    // 3
    {Sin(kUEta), Cos(kUS), -0.000347, 0, 0},        // 4  - (... sin η ...) cos S
    {Cos(kUEta), Cos(kUS), -0.000853, 0, 0},        // 5
    {Sin(kUEta, 4), Cos(kUS), -0.000517, 0, 0},     // 6
    {Cos(kTheta, 2), Sin(kUS, 2), 0.000403, 0, 0},  // 7  0.000403 (cos 2θ sin 2S
    {Sin(kTheta, 2), Cos(kUS, 2), 0.000403, 0, 0},  // 8            + sin 2θ cos 2S)
};
static_assert(std::size(kUranusLatitude) == 8);

// Uranus Δr, astronomical units, added to the radius vector; row 4 is the constant term.
constexpr Row kUranusRadius[] = {
    {Cos(kUS), Sin(kUEta), 0.005795, 0, 0},     // 1  (... cos S ...) sin η
    {Sin(kUS), Sin(kUEta), -0.001165, 0, 0},    // 2
    {Cos(kUS, 2), Sin(kUEta), 0.001388, 0, 0},  // 3
    {{}, {}, 0.025948, 0, 0},                   // 4
    {Cos(kUZeta), {}, 0.004985, 0, 0},          // 5
    {Cos(kUS), Cos(kUEta), 0.001351, 0, 0},     // 6  (... cos S ...) cos η
    {Sin(kUS), Cos(kUEta), 0.005702, 0, 0},     // 7
    {Sin(kUS, 2), Cos(kUEta), 0.001388, 0, 0},  // 8
    {Cos(kUS), {}, -0.00123, 0, 0},             // 9
    {Cos(kTheta, 2), {}, 0.000904, 0, 0},       // 10
    {Cos(kUEta), {}, 0.003354, 0, 0},           // 11
    {Cos(kTheta), {}, 0.000894, 0, 0},          // 12 0.000894 (cos θ
    {Cos(kTheta, 3), {}, -0.000894, 0, 0},      // 13          - cos 3θ)
};
static_assert(std::size(kUranusRadius) == 13);

// Neptune ΔL, degrees.
constexpr Row kNeptuneMeanLongitude[] = {
    {Sin(kH), {}, -0.589833, 0.001089, 0},  // 1
    {Cos(kH), {}, -0.056094, 0.004658, 0},  // 2
    {Sin(kH, 2), {}, -0.024286, 0, 0},      // 3
};
static_assert(std::size(kNeptuneMeanLongitude) == 3);

// Neptune B, degrees (enters ΔM as -B / e).
constexpr Row kNeptuneB[] = {
    {Sin(kH), {}, 0.024039, 0, 0},                // 1
    {Cos(kH), {}, -0.025303, 0, 0},               // 2
    {Sin(kH, 2), {}, 0.006206, 0, 0},             // 3
    {Cos(kH, 2), Sin(kNG), -0.005992, 0, 0},      // 4
    {Sin(kTheta, 2), Cos(kNG), -0.002833, 0, 0},  // 5
};
static_assert(std::size(kNeptuneB) == 5);

// Neptune Δl, degrees, which the driver SUBTRACTS from the final longitude.
constexpr Row kNeptuneLongitude[] = {
    {Sin(kNZeta), {}, 0.009556, 0, 0},            // 1
    {Sin(kNEta), {}, -0.005178, 0, 0},            // 2
    {Sin(kTheta, 2), {}, 0.0002572, 0, 0},        // 3
    {Cos(kTheta, 2), Sin(kNG), -0.002972, 0, 0},  // 4
    {Sin(kTheta, 2), Cos(kNG), -0.002833, 0, 0},  // 5
};
static_assert(std::size(kNeptuneLongitude) == 5);

// Neptune Δr, astronomical units; row 2 is the constant term.
constexpr Row kNeptuneRadius[] = {
    {Cos(kNZeta), {}, 0.004992, 0, 0},     // 1
    {{}, {}, 0.040596, 0, 0},              // 2
    {Cos(kNEta), {}, 0.002744, 0, 0},      // 3
    {Cos(kTheta), {}, 0.002044, 0, 0},     // 4
    {Cos(kTheta, 2), {}, 0.001051, 0, 0},  // 5
};
static_assert(std::size(kNeptuneRadius) == 5);

constexpr series::TrigNeeds<OuterSeriesArgs::kCount> kOuterNeeds =
    series::NeedsOf<OuterSeriesArgs::kCount>(kUranusMeanLongitude, kUranusB, kUranusLongitude,
                                             kUranusEccentricity, kUranusSemiMajorAxis,
                                             kUranusLatitude, kUranusRadius, kNeptuneMeanLongitude,
                                             kNeptuneB, kNeptuneLongitude, kNeptuneRadius);
constexpr int kOuterSlots = series::SlotsFor(series::CountMultiples(kOuterNeeds));
constexpr series::Multiples<kOuterSlots> kOuterMultiples =
    series::ListMultiples<kOuterSlots>(kOuterNeeds);

}  // namespace

ZD_VECTOR_CLONES UranusNeptune UranusNeptunePerturbations(double T, const ElementTables& elements) {
  const OuterArgs a = FormOuterArgs(T);
  const double S = a.S;
  const double eta = a.S - a.Q;
  const double theta = a.G - a.S;
  OuterSeriesArgs args;
  args.x[1] = a.u;
  args.x[kH] = a.H;
  args.x[kTheta] = theta;
  args.x[kUW] = 2 * a.P - 6 * a.Q + 3 * a.S;
  args.x[kUSEta] = S + eta;
  args.x[kU2SEta] = 2 * S + eta;
  args.x[kU3ThetaS] = 3 * theta + S;
  args.x[kUZeta] = a.S - a.P;
  args.x[kUEta] = eta;
  args.x[kUS] = S;
  args.x[kNG] = a.G;
  args.x[kNZeta] = a.G - a.P;
  args.x[kNEta] = a.G - a.Q;
  series::FillTrig<kOuterMultiples>(args);

  UranusNeptune both;
  PlanetCorrections& u = both.uranus;
  u.meanLongitude = Sum<kUranusMeanLongitude>(args);
  u.meanAnomaly = u.meanLongitude - Sum<kUranusB>(args) / elements.Eccentricity[kElUranus];
  u.longitude = Sum<kUranusLongitude>(args);
  u.eccentricity = Sum<kUranusEccentricity>(args);
  u.semiMajorAxis = Sum<kUranusSemiMajorAxis>(args);
  u.latitude = Sum<kUranusLatitude>(args);
  u.radius = Sum<kUranusRadius>(args);
  PlanetCorrections& n = both.neptune;
  n.meanLongitude = Sum<kNeptuneMeanLongitude>(args);
  n.meanAnomaly = n.meanLongitude - Sum<kNeptuneB>(args) / elements.Eccentricity[kElNeptune];
  n.longitude = Sum<kNeptuneLongitude>(args);
  n.radius = Sum<kNeptuneRadius>(args);
  return both;
}

PlanetCorrections UranusPerturbations(double T, const ElementTables& elements) {
  return UranusNeptunePerturbations(T, elements).uranus;
}

PlanetCorrections NeptunePerturbations(double T, const ElementTables& elements) {
  return UranusNeptunePerturbations(T, elements).neptune;
}

namespace {

constexpr double kDegreesPerRadian = 180 / Pi;
constexpr double kPlutoEccentricity = 0.25387;
constexpr double kEarthEccentricity = 0.016718;

// The method rounds several intermediates to single precision. Each is rounded once,
// where the method rounds it, and then kept in a double (exactly that float): it enters
// the double arithmetic that follows with no conversion at each use. Single(x) is x
// rounded to single precision, held as a double.
[[gnu::always_inline]] inline double Single(double x) {
  return static_cast<float>(x);
}
[[gnu::always_inline]] inline fast::Pair Single(fast::Pair x) {
  using Floats = float __attribute__((vector_size(8)));
  return __builtin_convertvector(__builtin_convertvector(x, Floats), fast::Pair);
}

// Pluto's iteration in single precision, given the sine of its anomaly so far: at most
// 20 passes; once a pass leaves E unchanged every later pass would too, so the iteration
// stops there with the same result.
inline void PlutoStep(PlutoState& it, double sine) {
  const double next = Single(it.plutoMeanAnomaly + it.plutoFactor * sine);
  it.plutoDone = next == it.plutoAnomaly || ++it.plutoPasses == 20;
  it.plutoAnomaly = next;
}

}  // namespace

// Pluto's steps are built for AVX2 and for any other processor, as the positions driver
// that calls them is.
ZD_VECTOR_CLONES PlutoState PlutoStart(float daysSince1980) {
  const double k = kDegreesPerRadian;
  const double d = daysSince1980;
  PlutoState it;
  // Pluto: mean anomaly from the mean longitude at epoch and the perihelion longitude.
  const double n = Single(Reduce360(d * 0.9856474 / 250.9));
  it.plutoMeanAnomaly = Single((209.439 - 222.972) + n);
  it.plutoFactor = Single(kPlutoEccentricity * k);
  it.plutoAnomaly = it.plutoMeanAnomaly;
  // The Earth: Kepler's equation by Newton's method in radians.
  const double earthMeanAnomaly = Single(d * 0.9856474 / 1.00004 - 3.7628611298828076);
  it.earthMeanRadians = earthMeanAnomaly / k;
  it.earthAnomaly = it.earthMeanRadians;
  return it;
}

namespace {

[[gnu::always_inline]] inline void OnePass(PlutoState& it) {
  if (it.earthDone) {
    // The Earth's few passes are over (the usual case): Pluto's sine alone, by the
    // scalar kernel, which evaluates one of its two polynomials.
    if (!it.plutoDone) PlutoStep(it, fast::Sin(it.plutoAnomaly * Pi / 180));
    return;
  }
  // The sine of Pluto's anomaly (degrees) and the sine and cosine of the Earth's (radians).
  fast::Pair sines, cosines;
  fast::SinCos(fast::Pair{it.plutoAnomaly * Pi / 180, it.earthAnomaly}, sines, cosines);
  if (!it.plutoDone) PlutoStep(it, sines[0]);
  // The Earth by Newton's method: the pass limit only guards against a non-finite day
  // count; real input converges in a few passes.
  const double ee = it.earthAnomaly;
  const double delta = ee - kEarthEccentricity * sines[1] - it.earthMeanRadians;
  if (std::fabs(delta) < 0.000001) {
    it.earthDone = true;
  } else {
    it.earthAnomaly = ee - delta / (1 - kEarthEccentricity * cosines[1]);
    it.earthDone = ++it.earthPasses == 100;
  }
}

}  // namespace

ZD_VECTOR_CLONES [[gnu::flatten]] void PlutoPass(PlutoState& it) {
  OnePass(it);
}

ZD_VECTOR_CLONES [[gnu::flatten]] void PlutoTwoPasses(PlutoState& it) {
  OnePass(it);
  OnePass(it);
}

ZD_VECTOR_CLONES void PlutoOrbits(PlutoState& it) {
  while (!it.plutoDone || !it.earthDone) PlutoPass(it);
  const double k = kDegreesPerRadian;
  using fast::Pair;
  using fast::Quad;

  // Pluto's true anomaly v and the Earth's heliocentric longitude le side by side: the
  // tangent of half the eccentric anomaly as sine over cosine, times the orbit's factor.
  constexpr double kP = kPlutoEccentricity, kE = kEarthEccentricity;
  static const double q = Single(std::pow((kP + 1) / (1 - kP), 0.5));
  static const double qe = std::pow((kE + 1) / (1 - kE), 0.5);
  const double er = Single(it.plutoAnomaly / k);
  Pair sinHalf, cosHalf;
  fast::SinCos(Pair{er / 2.0, it.earthAnomaly / 2}, sinHalf, cosHalf);
  const Pair anomalies = fast::Atan(sinHalf / cosHalf * Pair{q, qe}) * 2 * k;
  const double v = Single(anomalies[0]);
  it.le = Single(Reduce360(anomalies[1] + 102.596403));
  const double l = Single(v + 222.972);

  // The cosines of v and of the Earth's anomaly le - 102.596403; the sine and cosine of
  // l - 109.941 and of the inclination 17.137. Then the two radius vectors side by side
  // (Pluto's in astronomical units from the unit ellipse, times 1 for the Earth's).
  Quad sines, cosines;
  fast::SinCosDeg(Quad{v, it.le - 102.596403, l - 109.941, 17.137}, sines, cosines);
  const Pair radii = Single(Pair{1 - kP * kP, 1 - kE * kE} /
                            (Pair{kP, kE} * Pair{cosines[0], cosines[1]} + 1) * Pair{39.78459, 1});
  it.r = radii[0];
  it.re = radii[1];
  const double sinNode = sines[2], cosNode = cosines[2];
  const double sinIncl = sines[3], cosIncl = cosines[3];
  it.sinPsi = sinNode * sinIncl;
  it.y = sinNode * cosIncl;
  it.x = cosNode;
}

ZD_VECTOR_CLONES void PlutoProjection(PlutoState& it) {
  const double k = kDegreesPerRadian;
  using fast::Pair;
  // Heliocentric latitude (ArcSin as its arc tangent), and longitude and radius projected
  // on the ecliptic; the longitude's quadrant and turn without a branch.
  const Pair arcs =
      fast::Atan(Pair{it.sinPsi, it.y} / Pair{std::sqrt(1 - it.sinPsi * it.sinPsi), it.x}) * k;
  const double psi = Single(arcs[0]);
  const Pair h = fast::FixQuadrant(Pair{0, it.x}, Pair{0, it.y}, arcs);
  it.l1 = 109.941 + fast::Reduce360(h)[1];
  Pair sines, cosines;  // of psi and of l1 - le
  fast::SinCosDeg(Pair{psi, it.l1 - it.le}, sines, cosines);
  it.r1 = Single(it.r * cosines[0]);
  it.sinElong = sines[1];
  it.cosElong = cosines[1];
}

ZD_VECTOR_CLONES [[gnu::flatten]] double PlutoLongitude(const PlutoState& it) {
  // Geocentric longitude; r1 always exceeds the Earth's distance, so the plain arc
  // tangent is in the right quadrant.
  const double re = it.re, r1 = it.r1;
  const double lambda =
      Single(fast::Atan((re / (r1 - re * it.cosElong)) * it.sinElong) / Pi * 180 + it.l1);
  return Reduce360(lambda);
}

}  // namespace zd
