// Uranus and Neptune perturbations, and Pluto from fixed Keplerian orbits.
// The perturbation series are written term by term and summed in the order they are
// published; their arguments are degrees and never reduced.
#include "engine/heavies.h"

#include <cmath>
#include <cstddef>

#include "engine/angles.h"
#include "engine/fasttrig.h"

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

// Sine and cosine of one angle in degrees.
struct Trig {
  double sin, cos;
};

// Sines and cosines of four angles in degrees.
[[gnu::always_inline]] inline void Of(fast::Quad deg, Trig* out) {
  fast::Quad sines, cosines;
  fast::SinCosDeg(deg, sines, cosines);
  for (int i = 0; i < 4; ++i) out[i] = {sines[i], cosines[i]};
}

}  // namespace

ZD_VECTOR_CLONES PlanetCorrections UranusPerturbations(double T, const ElementTables& elements) {
  const OuterArgs a = FormOuterArgs(T);
  const double u = a.u, S = a.S, H = a.H;
  const double W = 2 * a.P - 6 * a.Q + 3 * a.S;
  const double zeta = a.S - a.P;
  const double eta = a.S - a.Q;
  const double theta = a.G - a.S;
  // The angles of the series four at a time (the last one repeated to fill the vector).
  Trig of[16];
  Of(fast::Quad{H, 2 * H, S + eta, zeta}, of);
  Of(fast::Quad{eta, theta, 2 * theta, 3 * theta}, of + 4);
  Of(fast::Quad{S, 2 * S, W, 2 * S + eta}, of + 8);
  Of(fast::Quad{3 * theta + S, 4 * theta, 4 * eta, 4 * eta}, of + 12);
  const Trig h = of[0], h2 = of[1], se = of[2], z = of[3], e = of[4];
  const Trig t = of[5], t2 = of[6], t3 = of[7], s1 = of[8], s2 = of[9];
  const double sinW = of[10].sin, cos2SEta = of[11].cos, sin3ThetaS = of[12].sin;
  const double cos4Theta = of[13].cos, sin4Eta = of[14].sin;

  PlanetCorrections c;
  c.meanLongitude = (0.864319 - 0.001583 * u) * h.sin + (0.082222 - 0.006833 * u) * h.cos +
                    0.036017 * h2.sin - 0.003019 * h2.cos + 0.008122 * sinW;
  const double b = 0.120303 * h.sin + (0.019472 - 0.000947 * u) * h.cos + 0.006197 * h2.sin;
  c.meanAnomaly = c.meanLongitude - b / elements.Eccentricity[kElUranus];
  c.longitude = (0.010122 - 0.000988 * u) * se.sin +
                (0.002031 * u - 0.00191 * u * u - 0.038581) * se.cos +
                (0.034964 - 0.001038 * u + 0.000868 * u * u) * cos2SEta + 0.005594 * sin3ThetaS -
                0.014808 * z.sin - 0.005794 * e.sin + 0.002347 * e.cos + 0.009872 * t.sin +
                0.008803 * t2.sin - 0.004308 * t3.sin;
  c.eccentricity = (0.0000163 * u - 0.0003349) * h.sin + 0.0020981 * h.cos + 0.0001311 * h2.cos;
  c.semiMajorAxis = 0.003825 * h.cos;
  c.latitude = (0.000458 * e.sin - 0.000642 * e.cos - 0.000517 * cos4Theta) * s1.sin -
               (0.000347 * e.sin + 0.000853 * e.cos + 0.000517 * sin4Eta) * s1.cos +
               0.000403 * (t2.cos * s2.sin + t2.sin * s2.cos);
  c.radius = (0.005795 * s1.cos - 0.001165 * s1.sin + 0.001388 * s2.cos) * e.sin + 0.025948 +
             0.004985 * z.cos +
             (0.001351 * s1.cos + 0.005702 * s1.sin + 0.001388 * s2.sin) * e.cos -
             0.00123 * s1.cos + 0.000904 * t2.cos + 0.003354 * e.cos + 0.000894 * (t.cos - t3.cos);
  return c;
}

ZD_VECTOR_CLONES PlanetCorrections NeptunePerturbations(double T, const ElementTables& elements) {
  const OuterArgs a = FormOuterArgs(T);
  const double u = a.u, G = a.G, H = a.H;
  const double zeta = a.G - a.P;
  const double eta = a.G - a.Q;
  const double theta = a.G - a.S;
  // The angles of the series four at a time (the last one repeated to fill the vector).
  Trig of[8];
  Of(fast::Quad{H, 2 * H, G, 2 * theta}, of);
  Of(fast::Quad{zeta, eta, theta, theta}, of + 4);
  const Trig h = of[0], h2 = of[1], g = of[2], t2 = of[3], z = of[4], e = of[5];
  const double cosTheta = of[6].cos;

  PlanetCorrections c;
  c.meanLongitude =
      (0.001089 * u - 0.589833) * h.sin + (0.004658 * u - 0.056094) * h.cos - 0.024286 * h2.sin;
  const double b = 0.024039 * h.sin - 0.025303 * h.cos + 0.006206 * h2.sin -
                   0.005992 * h2.cos * g.sin - 0.002833 * t2.sin * g.cos;
  c.meanAnomaly = c.meanLongitude - b / elements.Eccentricity[kElNeptune];
  c.longitude = 0.009556 * z.sin - 0.005178 * e.sin + 0.0002572 * t2.sin -
                0.002972 * t2.cos * g.sin - 0.002833 * t2.sin * g.cos;
  c.radius =
      0.004992 * z.cos + 0.040596 + 0.002744 * e.cos + 0.002044 * cosTheta + 0.001051 * t2.cos;
  return c;
}

namespace {

constexpr double kDegreesPerRadian = 180 / Pi;
constexpr double kPlutoEccentricity = 0.25387;
constexpr double kEarthEccentricity = 0.016718;

}  // namespace

PlutoState PlutoStart(float daysSince1980) {
  const double k = kDegreesPerRadian;
  const double d = daysSince1980;
  PlutoState it;
  // Pluto: mean anomaly from the mean longitude at epoch and the perihelion longitude.
  const float n = static_cast<float>(Reduce360(d * 0.9856474 / 250.9));
  it.plutoMeanAnomaly = static_cast<float>((209.439 - 222.972) + n);
  it.plutoFactor = static_cast<float>(kPlutoEccentricity * k);
  it.plutoAnomaly = it.plutoMeanAnomaly;
  // The Earth: Kepler's equation by Newton's method in radians.
  it.earthMeanAnomaly = static_cast<float>(d * 0.9856474 / 1.00004 - 3.7628611298828076);
  it.earthAnomaly = it.earthMeanAnomaly / k;
  return it;
}

void PlutoPass(PlutoState& it) {
  if (it.plutoDone && it.earthDone) return;
  const double k = kDegreesPerRadian;
  // The sine of Pluto's anomaly (degrees) and the sine and cosine of the Earth's (radians).
  fast::Pair sines, cosines;
  fast::SinCos(fast::Pair{static_cast<double>(it.plutoAnomaly) * Pi / 180, it.earthAnomaly}, sines,
               cosines);
  // Pluto: at most 20 passes; once a pass leaves E unchanged every later pass would too,
  // so the iteration stops there with the same result.
  if (!it.plutoDone) {
    const float next = static_cast<float>(it.plutoMeanAnomaly + it.plutoFactor * sines[0]);
    it.plutoDone = next == it.plutoAnomaly || ++it.plutoPasses == 20;
    it.plutoAnomaly = next;
  }
  // The Earth: the pass limit only guards against a non-finite day count; real input
  // converges in a few passes.
  if (!it.earthDone) {
    const double ee = it.earthAnomaly;
    const double delta = ee - kEarthEccentricity * sines[1] - it.earthMeanAnomaly / k;
    if (std::fabs(delta) < 0.000001) {
      it.earthDone = true;
    } else {
      it.earthAnomaly = ee - delta / (1 - kEarthEccentricity * cosines[1]);
      it.earthDone = ++it.earthPasses == 100;
    }
  }
}

void PlutoOrbits(PlutoState& it) {
  while (!it.plutoDone || !it.earthDone) PlutoPass(it);
  const double k = kDegreesPerRadian;
  using fast::Pair;
  using fast::Quad;

  // Pluto's true anomaly v and the Earth's heliocentric longitude le side by side: the
  // tangent of half the eccentric anomaly as sine over cosine, times the orbit's factor.
  const float e = it.plutoAnomaly;
  const double ee = it.earthAnomaly;
  const float er = static_cast<float>(e / k);
  constexpr double kP = kPlutoEccentricity, kE = kEarthEccentricity;
  static const float q = static_cast<float>(std::pow((kP + 1) / (1 - kP), 0.5));
  static const double qe = std::pow((kE + 1) / (1 - kE), 0.5);
  Pair sinHalf, cosHalf;
  fast::SinCos(Pair{er / 2.0, ee / 2}, sinHalf, cosHalf);
  const Pair anomalies = fast::Atan(sinHalf / cosHalf * Pair{q, qe}) * 2 * k;
  const float v = static_cast<float>(anomalies[0]);
  it.le = static_cast<float>(Reduce360(anomalies[1] + 102.596403));
  const float l = static_cast<float>(v + 222.972);

  // The cosines of v and of the Earth's anomaly le - 102.596403; the sine and cosine of
  // l - 109.941 and of the inclination 17.137.
  Quad sines, cosines;
  fast::SinCosDeg(Quad{v, it.le - 102.596403, l - 109.941, 17.137}, sines, cosines);
  it.r = static_cast<float>(((1 - kP * kP) / (kP * cosines[0] + 1)) * 39.78459);
  it.re = static_cast<float>((1 - kE * kE) / (kE * cosines[1] + 1));
  const double sinNode = sines[2], cosNode = cosines[2];
  const double sinIncl = sines[3], cosIncl = cosines[3];
  it.sinPsi = sinNode * sinIncl;
  it.y = sinNode * cosIncl;
  it.x = cosNode;
}

void PlutoProjection(PlutoState& it) {
  const double k = kDegreesPerRadian;
  using fast::Pair;
  // Heliocentric latitude (ArcSin as its arc tangent), and longitude and radius projected
  // on the ecliptic.
  const Pair arcs =
      fast::Atan(Pair{it.sinPsi / std::sqrt(1 - it.sinPsi * it.sinPsi), it.y / it.x}) * k;
  const float psi = static_cast<float>(arcs[0]);
  double h = arcs[1];
  FixQuadrant(it.x, it.y, h);
  it.l1 = 109.941 + Reduce360(h);
  Pair sines, cosines;  // of psi and of l1 - le
  fast::SinCosDeg(Pair{psi, it.l1 - it.le}, sines, cosines);
  it.r1 = static_cast<float>(it.r * cosines[0]);
  it.sinElong = sines[1];
  it.cosElong = cosines[1];
}

double PlutoLongitude(const PlutoState& it) {
  // Geocentric longitude; r1 always exceeds the Earth's distance, so the plain arc
  // tangent is in the right quadrant.
  const float re = it.re, r1 = it.r1;
  const float lambda = static_cast<float>(
      fast::Atan((re / (r1 - re * it.cosElong)) * it.sinElong) / Pi * 180 + it.l1);
  return Reduce360(lambda);
}

double PlutoFinish(PlutoState& it) {
  PlutoOrbits(it);
  PlutoProjection(it);
  return PlutoLongitude(it);
}

double PlutoPosition(float daysSince1980) {
  PlutoState it = PlutoStart(daysSince1980);
  return PlutoFinish(it);
}

}  // namespace zd
