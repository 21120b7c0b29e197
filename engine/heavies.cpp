// Uranus and Neptune perturbations, and Pluto from fixed Keplerian orbits.
// The perturbation series are the constexpr tables of engine/internal/heavy_tables.h, one
// row per term, summed in the order they are published; their arguments are degrees and
// never reduced.
#include "engine/heavies.h"

#include <cmath>
#include <cstddef>
#include <iterator>

#include "engine/angles.h"
#include "engine/internal/fasttrig.h"
#include "engine/internal/heavy_tables.h"
#include "engine/internal/series.h"

namespace zd {

using series::Sum;
using namespace heavy;

ZD_VECTOR_CLONES UranusNeptune UranusNeptunePerturbations(const PerturbationArgs& args,
                                                          const ElementTables& elements) {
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

UranusNeptune UranusNeptunePerturbations(double T, const ElementTables& elements) {
  return UranusNeptunePerturbations(PerturbationArguments(T), elements);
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
