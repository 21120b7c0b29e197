// Uranus and Neptune perturbations, and Pluto from fixed Keplerian orbits.
// The perturbation series are written term by term and summed in the order they are
// published; their arguments are degrees and never reduced.
#include "engine/heavies.h"

#include <cmath>

#include "engine/angles.h"
#include "engine/fasttrig.h"

namespace zd {
namespace {

// Mean longitudes of Jupiter (P), Saturn (Q), Uranus (S) and Neptune (G), and the
// combinations both routines use.
struct OuterArgs {
  double u, P, Q, S, G, H;
};

OuterArgs FormOuterArgs(double T) {
  OuterArgs a;
  a.u = T / 5 + 0.1;
  a.P = 3034.9061 * T + 237.47555;
  a.Q = 1222.1139 * T + 265.9165;
  a.S = 428.4677 * T + 243.51721;
  a.G = 218.4901 * T + 83.76922;
  a.H = 2 * a.G - a.S;
  return a;
}

// Sine and cosine of one angle in degrees.
struct Trig {
  double sin, cos;
};

Trig Of(double deg) {
  Trig t;
  fast::SinCosDeg(deg, t.sin, t.cos);
  return t;
}

}  // namespace

PlanetCorrections UranusPerturbations(double T, const ElementTables& elements) {
  const OuterArgs a = FormOuterArgs(T);
  const double u = a.u, S = a.S, H = a.H;
  const double W = 2 * a.P - 6 * a.Q + 3 * a.S;
  const double zeta = a.S - a.P;
  const double eta = a.S - a.Q;
  const double theta = a.G - a.S;
  const Trig h = Of(H), h2 = Of(2 * H), se = Of(S + eta), z = Of(zeta), e = Of(eta);
  const Trig t = Of(theta), t2 = Of(2 * theta), t3 = Of(3 * theta), s1 = Of(S), s2 = Of(2 * S);

  PlanetCorrections c;
  c.meanLongitude = (0.864319 - 0.001583 * u) * h.sin + (0.082222 - 0.006833 * u) * h.cos +
                    0.036017 * h2.sin - 0.003019 * h2.cos + 0.008122 * fast::SinDeg(W);
  const double b = 0.120303 * h.sin + (0.019472 - 0.000947 * u) * h.cos + 0.006197 * h2.sin;
  c.meanAnomaly = c.meanLongitude - b / elements.Eccentricity[kElUranus];
  c.longitude = (0.010122 - 0.000988 * u) * se.sin +
                (0.002031 * u - 0.00191 * u * u - 0.038581) * se.cos +
                (0.034964 - 0.001038 * u + 0.000868 * u * u) * fast::CosDeg(2 * S + eta) +
                0.005594 * fast::SinDeg(3 * theta + S) - 0.014808 * z.sin - 0.005794 * e.sin +
                0.002347 * e.cos + 0.009872 * t.sin + 0.008803 * t2.sin - 0.004308 * t3.sin;
  c.eccentricity =
      (0.0000163 * u - 0.0003349) * h.sin + 0.0020981 * h.cos + 0.0001311 * h2.cos;
  c.semiMajorAxis = 0.003825 * h.cos;
  c.latitude =
      (0.000458 * e.sin - 0.000642 * e.cos - 0.000517 * fast::CosDeg(4 * theta)) * s1.sin -
      (0.000347 * e.sin + 0.000853 * e.cos + 0.000517 * fast::SinDeg(4 * eta)) * s1.cos +
      0.000403 * (t2.cos * s2.sin + t2.sin * s2.cos);
  c.radius = (0.005795 * s1.cos - 0.001165 * s1.sin + 0.001388 * s2.cos) * e.sin + 0.025948 +
             0.004985 * z.cos +
             (0.001351 * s1.cos + 0.005702 * s1.sin + 0.001388 * s2.sin) * e.cos -
             0.00123 * s1.cos + 0.000904 * t2.cos + 0.003354 * e.cos +
             0.000894 * (t.cos - t3.cos);
  return c;
}

PlanetCorrections NeptunePerturbations(double T, const ElementTables& elements) {
  const OuterArgs a = FormOuterArgs(T);
  const double u = a.u, G = a.G, H = a.H;
  const double zeta = a.G - a.P;
  const double eta = a.G - a.Q;
  const double theta = a.G - a.S;
  const Trig h = Of(H), h2 = Of(2 * H), g = Of(G), t2 = Of(2 * theta), z = Of(zeta);
  const Trig e = Of(eta);

  PlanetCorrections c;
  c.meanLongitude = (0.001089 * u - 0.589833) * h.sin + (0.004658 * u - 0.056094) * h.cos -
                    0.024286 * h2.sin;
  const double b = 0.024039 * h.sin - 0.025303 * h.cos + 0.006206 * h2.sin -
                   0.005992 * h2.cos * g.sin - 0.002833 * t2.sin * g.cos;
  c.meanAnomaly = c.meanLongitude - b / elements.Eccentricity[kElNeptune];
  c.longitude = 0.009556 * z.sin - 0.005178 * e.sin + 0.0002572 * t2.sin -
                0.002972 * t2.cos * g.sin - 0.002833 * t2.sin * g.cos;
  c.radius = 0.004992 * z.cos + 0.040596 + 0.002744 * e.cos + 0.002044 * fast::CosDeg(theta) +
             0.001051 * t2.cos;
  return c;
}

double PlutoPosition(float daysSince1980) {
  const double k = 180 / Pi;
  const double d = daysSince1980;

  // Pluto: mean anomaly from the mean longitude at epoch and the perihelion longitude.
  const float n = static_cast<float>(Reduce360(d * 0.9856474 / 250.9));
  const float mp = static_cast<float>((209.439 - 222.972) + n);
  const float c = static_cast<float>(0.25387 * k);
  // 20 passes; once a pass leaves E unchanged every later pass would too, so the loop
  // may stop there with the same result.
  float e = mp;
  for (int pass = 0; pass < 20; ++pass) {
    const float next = static_cast<float>(mp + c * fast::SinDeg(e));
    if (next == e) break;
    e = next;
  }
  const float er = static_cast<float>(e / k);
  static const float q = static_cast<float>(std::pow((0.25387 + 1) / (1 - 0.25387), 0.5));
  double sinHalf, cosHalf;  // tan(er / 2) as sine over cosine
  fast::SinCos(er / 2.0, sinHalf, cosHalf);
  const float v = static_cast<float>(fast::Atan(sinHalf / cosHalf * q) * 2 * k);
  const float l = static_cast<float>(v + 222.972);
  const float r =
      static_cast<float>(((1 - 0.25387 * 0.25387) / (0.25387 * fast::CosDeg(v) + 1)) * 39.78459);

  // The Earth: Kepler's equation by Newton's method in radians. The pass limit only
  // guards against a non-finite day count; real input converges in a few passes.
  const float me = static_cast<float>(d * 0.9856474 / 1.00004 - 3.7628611298828076);
  double ee = me / k;
  for (int pass = 0; pass < 100; ++pass) {
    double sinE, cosE;
    fast::SinCos(ee, sinE, cosE);
    const double delta = ee - 0.016718 * sinE - me / k;
    if (std::fabs(delta) < 0.000001) break;
    ee = ee - delta / (1 - 0.016718 * cosE);
  }
  static const double qe = std::pow((0.016718 + 1) / (1 - 0.016718), 0.5);
  fast::SinCos(ee / 2, sinHalf, cosHalf);
  const float le = static_cast<float>(
      Reduce360(2 * fast::Atan(qe * (sinHalf / cosHalf)) * k + 102.596403));
  const float re = static_cast<float>((1 - 0.016718 * 0.016718) /
                                      (0.016718 * fast::CosDeg(le - 102.596403) + 1));

  // Heliocentric latitude, and longitude and radius projected on the ecliptic.
  double sinNode, cosNode, sinIncl, cosIncl;  // of l - 109.941 and of 17.137
  fast::SinCosDeg(l - 109.941, sinNode, cosNode);
  fast::SinCosDeg(17.137, sinIncl, cosIncl);
  const double sinPsi = sinNode * sinIncl;  // ArcSin as its arc tangent
  const float psi =
      static_cast<float>(fast::Atan(sinPsi / std::sqrt(1 - sinPsi * sinPsi)) * k);
  const double y = sinNode * cosIncl;
  const double x = cosNode;
  double h = fast::Atan(y / x) * k;
  FixQuadrant(x, y, h);
  const double l1 = 109.941 + Reduce360(h);
  const float r1 = static_cast<float>(r * fast::CosDeg(psi));

  // Geocentric longitude; r1 always exceeds the Earth's distance, so the plain arc
  // tangent is in the right quadrant.
  double sinElong, cosElong;  // of l1 - le
  fast::SinCosDeg(l1 - le, sinElong, cosElong);
  const float lambda =
      static_cast<float>(fast::Atan((re / (r1 - re * cosElong)) * sinElong) / Pi * 180 + l1);
  return Reduce360(lambda);
}

}  // namespace zd
