#include "engine/positions.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/elements.h"
#include "engine/heavies.h"
#include "engine/internal/fasttrig.h"
#include "engine/internal/house_work.h"
#include "engine/sat.h"
#include "engine/sequence.h"
#include "engine/sunmoon.h"

namespace zd {

namespace {

using fast::Quad;

// The bodies of the Kepler passes and of the planets' stages in two Quads: the Sun and
// Mercury, Venus, Mars; then Jupiter, Saturn, Uranus, Neptune. The Sun's lane is entry 0
// of the element tables, which no planet uses: its eccentricity and mean anomaly, and
// every other element 0 (of its stages only the true anomaly is used).
struct Bodies {
  Quad q[2];
};

// The eight entries of a table in lanes 0..7.
[[gnu::always_inline]] inline Bodies PlanetLanes(const double (&table)[kElementPlanets + 1]) {
  static_assert(kElementPlanets + 1 == 8);
  return {{fast::Load<Quad>(table), fast::Load<Quad>(table + 4)}};
}

// What the planets' stages leave for the next: true anomaly, radius vector and argument
// of latitude, then heliocentric longitude and latitude.
struct PlanetStages {
  Bodies l, a, e, inc, node, m;
  Quad v[2], r[2], u[2], helio[2], beta[2];
};

// The true anomaly v = 2 atan(q tan(E / 2)), the tangent taken as sine over cosine; the
// radius vector; the argument of latitude u. The Sun's lane forms its true anomaly as
// SunFromAnomaly does.
[[gnu::always_inline]] inline void TrueAnomalies(const Bodies& eccentric, PlanetStages& p) {
  for (int j = 0; j < 2; ++j) {
    const Quad er = eccentric.q[j] / 180 * Pi;
    const Quad e = p.e.q[j];
    const Quad q = fast::Sqrt((1 + e) / (1 - e));
    Quad sinHalf, cosHalf;
    fast::SinCos(er / 2, sinHalf, cosHalf);
    const Quad v = fast::Reduce360(180 * fast::AtanRatio(q * sinHalf, cosHalf) * 2 / Pi);
    p.v[j] = v;
    p.r[j] = (1 - fast::Cos(er) * e) * p.a.q[j];
    p.u[j] = p.l.q[j] + ((v - p.m.q[j]) - p.node.q[j]);
  }
}

// Heliocentric longitude and latitude (ArcSin as its arc tangent), with the Uranus and
// Neptune corrections of latitude and radius.
[[gnu::always_inline]] inline void HeliocentricPositions(const PlanetCorrections& uranus,
                                                         const PlanetCorrections& neptune,
                                                         PlanetStages& p) {
  for (int j = 0; j < 2; ++j) {
    Quad sinU, cosU, sinInc, cosInc;
    fast::SinCosDeg(p.u[j], sinU, cosU);
    fast::SinCosDeg(p.inc.q[j], sinInc, cosInc);
    const Quad y = cosInc * sinU;
    const Quad x = cosU;
    const Quad h = fast::FixQuadrant(x, y, fast::Atan(y / x) * 180 / Pi);
    p.helio[j] = p.node.q[j] + h;
    const Quad sinBeta = sinU * sinInc;
    p.beta[j] = fast::Atan(sinBeta / fast::Sqrt(1 - sinBeta * sinBeta)) * 180 / Pi;
  }
  // Uranus and Neptune are lanes 2 and 3 of the second Quad; adding 0 leaves the others.
  p.beta[1] += Quad{0, 0, uranus.latitude, 0};
  p.r[1] += Quad{0, 0, uranus.radius, neptune.radius};
}

// Geocentric longitude into Positions 3..9, with the Uranus and Neptune corrections.
[[gnu::always_inline]] inline void GeocentricLongitudes(const PlanetStages& p, const SunResult& sun,
                                                        const PlanetCorrections& uranus,
                                                        const PlanetCorrections& neptune,
                                                        double* positions) {
  const double theta = sun.TrueLongitude;
  const Quad correction[2] = {Quad{}, Quad{0, 0, uranus.longitude, -neptune.longitude}};
  for (int j = 0; j < 2; ++j) {
    const Quad cosBeta = fast::CosDeg(p.beta[j]);
    Quad sinElong, cosElong;  // of the heliocentric longitude - theta
    fast::SinCosDeg(p.helio[j] - theta, sinElong, cosElong);
    const Quad y = p.r[j] * cosBeta * sinElong;
    const Quad x = p.r[j] * cosBeta * cosElong + sun.R;
    const Quad g = fast::FixQuadrant(x, y, fast::Atan(y / x) * 180 / Pi);
    const Quad longitude = fast::Reduce360(g + theta + correction[j]);
    for (int i = j == 0 ? 1 : 0; i < 4; ++i) positions[4 * j + i + 2] = longitude[i];
  }
}

// One Kepler pass for four bodies, E = factor * sin E + mean (degrees).
[[gnu::always_inline]] inline Quad KeplerStep(Quad e, Quad factor, Quad mean) {
  return factor * fast::SinDeg(e) + mean;
}

// Group g of the Moon's sines, as MoonSines computes it.
[[gnu::always_inline]] inline void MoonSineGroup(MoonState& moon, int g) {
  fast::Store(moon.sines + 4 * g, fast::SinDeg(fast::Load<Quad>(moon.args + 4 * g)));
}

using house_work::PlacidusLanes;
using house_work::Sky;

// One Placidus pass of the houses computed with the bodies, if any.
template <bool kHouses>
[[gnu::always_inline]] inline void HousePass(const Sky& sky, PlacidusLanes& placidus) {
  if constexpr (kHouses) house_work::Pass(sky, placidus);
}

// The work of ComputePositions, with the element tables it corrects; with kHouses, the
// chart's six house systems too.
template <bool kHouses>
[[gnu::always_inline]] inline void Compute(Chart& chart, ElementTables& el, HouseSystems* houses) {
  ChartTimes& times = chart.times;
  double* positions = chart.tables.Positions;

  // The work below is scheduled for the processor: each Kepler pass, and each pass of
  // Pluto's iterations, is a chain of dependent steps, and they are placed between
  // pieces of independent work (the perturbation series, the Moon's sines) so that the
  // two overlap: Pluto's first passes between the series, the Kepler passes of both
  // groups of bodies side by side with the Moon's sines. Every value is computed as the
  // method prescribes, in its own order.
  times.JD = times.JD + times.savedUtOver24;
  const SunElements sunElements = SunMeanElements(times.JD);
  const double T = sunElements.T;

  // The houses take the T of the moment, as times.T holds it afterwards. Their Placidus
  // passes, each a long chain of dependent steps, go between the steps below.
  Sky sky;
  PlacidusLanes placidus;
  if constexpr (kHouses) {
    house_work::Start(HouseInputOf(chart, T, chart.record.houseUt), sky, placidus);
  }

  PlutoState pluto = PlutoStart(times.DaysSince1980);
  PlanetElements(T, sunElements.T2, sunElements.T3, el);
  HousePass<kHouses>(sky, placidus);

  // Every perturbation is computed from the uncorrected tables before any is applied.
  // Jupiter and Saturn share their arguments; two passes of Pluto after each series.
  const PerturbationArgs args = PerturbationArguments(T);
  HousePass<kHouses>(sky, placidus);
  PlutoTwoPasses(pluto);
  HousePass<kHouses>(sky, placidus);
  const JupiterSaturn series = JupiterSaturnCorrections(args, el);
  HousePass<kHouses>(sky, placidus);
  const PlanetCorrections& jupiter = series.jupiter;
  const double saturnDeltaL = series.saturnDeltaL, saturnDeltaM = series.saturnDeltaM;
  const double saturnDeltaE = series.saturnDeltaE, saturnDeltaA = series.saturnDeltaA;
  PlutoTwoPasses(pluto);
  HousePass<kHouses>(sky, placidus);
  const UranusNeptune heavies = UranusNeptunePerturbations(args, el);
  HousePass<kHouses>(sky, placidus);
  const PlanetCorrections &uranus = heavies.uranus, &neptune = heavies.neptune;

  el.MeanAnomaly[kElJupiter] += jupiter.meanAnomaly;
  el.MeanLongitude[kElJupiter] += jupiter.meanLongitude;
  el.Eccentricity[kElJupiter] += jupiter.eccentricity;
  el.MeanAnomaly[kElSaturn] += saturnDeltaM;
  el.MeanLongitude[kElSaturn] += saturnDeltaL;
  el.Eccentricity[kElSaturn] += saturnDeltaE;
  el.SemiMajorAxis[kElSaturn] += saturnDeltaA;
  el.MeanAnomaly[kElUranus] += uranus.meanAnomaly;
  el.MeanLongitude[kElUranus] += uranus.meanLongitude;
  el.Eccentricity[kElUranus] += uranus.eccentricity;
  el.SemiMajorAxis[kElUranus] += uranus.semiMajorAxis;
  el.MeanAnomaly[kElNeptune] += neptune.meanAnomaly;
  el.MeanLongitude[kElNeptune] += neptune.meanLongitude;

  // The Moon needs only the Sun's mean elements; its sines go between the outer planets'
  // passes. It adjusts the Sun's mean anomaly, kept below as the Moon leaves it.
  MoonState moon = MoonStart(T, sunElements.T2, sunElements.T3, sunElements.M, sunElements.L);
  HousePass<kHouses>(sky, placidus);

  // Kepler's equation, ten passes per body as SunPosition and SolveKepler make them, four
  // bodies at a time: the Sun, Mercury, Venus and Mars, and Jupiter to Neptune with their
  // corrections in. The Sun's factor 180 e / Pi is formed as the planets' e * 180 / Pi,
  // the same value.
  el.Eccentricity[0] = sunElements.e;
  el.MeanAnomaly[0] = sunElements.M;
  const Quad innerFactor = fast::Load<Quad>(el.Eccentricity) * 180 / Pi;
  const Quad innerMean = fast::Load<Quad>(el.MeanAnomaly);
  Quad inner = innerMean;
  const Quad outerFactor = fast::Load<Quad>(el.Eccentricity + 4) * 180 / Pi;
  const Quad outerMean = fast::Load<Quad>(el.MeanAnomaly + 4);
  Quad outer = outerMean;
  // The passes, and beside them the Moon's sines and the rest of Pluto's steps. The passes
  // and the sines are built into the loop, which then keeps its vectors in registers.
  static_assert(kMoonSineGroups == 16);
  for (int pass = 0; pass < 10; ++pass) {
    outer = KeplerStep(outer, outerFactor, outerMean);
    inner = KeplerStep(inner, innerFactor, innerMean);
    if (pass < 8) {
      MoonSineGroup(moon, 2 * pass);
      MoonSineGroup(moon, 2 * pass + 1);
    }
    if (pass < 4) PlutoTwoPasses(pluto);
    if (pass < 3) HousePass<kHouses>(sky, placidus);
    if (pass == 6) PlutoOrbits(pluto);
    if (pass == 7) PlutoProjection(pluto);
    if (pass == 8) positions[kPluto] = PlutoLongitude(pluto);
  }
  // The other systems, and the Placidus cusps, from the angles in the table.
  if constexpr (kHouses) {
    house_work::Finish(sky, placidus, positions[kAscendant], positions[kMC], *houses);
  }
  const SunTerms sunTerms = SunPeriodicTerms(sunElements, inner[0]);
  const Bodies eccentric = {{inner, outer}};
  const MoonResult moonResult = MoonFinish(moon);

  // The planets stage by stage; the Sun's true anomaly comes from its lane of the first.
  PlanetStages planets;
  planets.l = PlanetLanes(el.MeanLongitude);
  planets.a = PlanetLanes(el.SemiMajorAxis);
  planets.e = PlanetLanes(el.Eccentricity);
  planets.inc = PlanetLanes(el.Inclination);
  planets.node = PlanetLanes(el.AscendingNode);
  planets.m = PlanetLanes(el.MeanAnomaly);
  TrueAnomalies(eccentric, planets);
  const SunResult sun = SunFromTrueAnomaly(sunElements, sunTerms, planets.v[0][0]);

  times.T = sun.T;
  times.T2 = sun.T2;
  times.T3 = sun.T3;
  times.sunLongitude = sun.Longitude;
  times.sunTrue = sun.TrueLongitude;
  times.sunL = sun.L;
  times.sunR = sun.R;
  times.sunM = moon.M;

  HeliocentricPositions(uranus, neptune, planets);
  GeocentricLongitudes(planets, sun, uranus, neptune, positions);

  positions[kMoon] = Reduce360(moonResult.Longitude) + moonResult.DeltaPsi;
  positions[kSun] = sun.Longitude;
}

ZD_VECTOR_CLONES void ComputeWithElements(Chart& chart, ElementTables& el) {
  Compute<false>(chart, el, nullptr);
}

ZD_VECTOR_CLONES void ComputeWithElementsAndHouses(Chart& chart, ElementTables& el,
                                                   HouseSystems& houses) {
  Compute<true>(chart, el, &houses);
}

}  // namespace

void ComputePositions(Chart& chart) {
  ElementTables elements;
  ComputeWithElements(chart, elements);
}

// (1 + 2^-30)(1 - 2^-30) - 1 is -2^-60 with one rounding and 0 with two. The inputs are
// read from memory so that no constant is folded.
ZD_VECTOR_CLONES bool EngineFusesMultiplyAdds() {
  static volatile double a = 1 + 0x1p-30, b = 1 - 0x1p-30, c = -1;
  const double x = a, y = b, z = c;
  return x * y + z != 0;
}

void ComputePositionsAndHouses(Chart& chart, HouseSystems& houses) {
  ElementTables elements;
  ComputeWithElementsAndHouses(chart, elements, houses);
}

}  // namespace zd
