// Uranus and Neptune perturbations, and Pluto from fixed Keplerian orbits.
// The perturbation series are written term by term and summed in the order they are
// published; their arguments are degrees and never reduced.
#include "engine/heavies.h"

#include <cmath>

#include "engine/angles.h"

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

}  // namespace

PlanetCorrections UranusPerturbations(double T, const ElementTables& elements) {
  const OuterArgs a = FormOuterArgs(T);
  const double u = a.u, S = a.S, H = a.H;
  const double W = 2 * a.P - 6 * a.Q + 3 * a.S;
  const double zeta = a.S - a.P;
  const double eta = a.S - a.Q;
  const double theta = a.G - a.S;

  PlanetCorrections c;
  c.meanLongitude = (0.864319 - 0.001583 * u) * SinDeg(H) + (0.082222 - 0.006833 * u) * CosDeg(H) +
                    0.036017 * SinDeg(2 * H) - 0.003019 * CosDeg(2 * H) + 0.008122 * SinDeg(W);
  const double b = 0.120303 * SinDeg(H) + (0.019472 - 0.000947 * u) * CosDeg(H) +
                   0.006197 * SinDeg(2 * H);
  c.meanAnomaly = c.meanLongitude - b / elements.Eccentricity[kElUranus];
  c.longitude = (0.010122 - 0.000988 * u) * SinDeg(S + eta) +
                (0.002031 * u - 0.00191 * u * u - 0.038581) * CosDeg(S + eta) +
                (0.034964 - 0.001038 * u + 0.000868 * u * u) * CosDeg(2 * S + eta) +
                0.005594 * SinDeg(3 * theta + S) - 0.014808 * SinDeg(zeta) -
                0.005794 * SinDeg(eta) + 0.002347 * CosDeg(eta) + 0.009872 * SinDeg(theta) +
                0.008803 * SinDeg(2 * theta) - 0.004308 * SinDeg(3 * theta);
  c.eccentricity = (0.0000163 * u - 0.0003349) * SinDeg(H) + 0.0020981 * CosDeg(H) +
                   0.0001311 * CosDeg(2 * H);
  c.semiMajorAxis = 0.003825 * CosDeg(H);
  c.latitude = (0.000458 * SinDeg(eta) - 0.000642 * CosDeg(eta) - 0.000517 * CosDeg(4 * theta)) *
                   SinDeg(S) -
               (0.000347 * SinDeg(eta) + 0.000853 * CosDeg(eta) + 0.000517 * SinDeg(4 * eta)) *
                   CosDeg(S) +
               0.000403 * (CosDeg(2 * theta) * SinDeg(2 * S) + SinDeg(2 * theta) * CosDeg(2 * S));
  c.radius = (0.005795 * CosDeg(S) - 0.001165 * SinDeg(S) + 0.001388 * CosDeg(2 * S)) *
                 SinDeg(eta) +
             0.025948 + 0.004985 * CosDeg(zeta) +
             (0.001351 * CosDeg(S) + 0.005702 * SinDeg(S) + 0.001388 * SinDeg(2 * S)) *
                 CosDeg(eta) -
             0.00123 * CosDeg(S) + 0.000904 * CosDeg(2 * theta) + 0.003354 * CosDeg(eta) +
             0.000894 * (CosDeg(theta) - CosDeg(3 * theta));
  return c;
}

PlanetCorrections NeptunePerturbations(double T, const ElementTables& elements) {
  const OuterArgs a = FormOuterArgs(T);
  const double u = a.u, G = a.G, H = a.H;
  const double zeta = a.G - a.P;
  const double eta = a.G - a.Q;
  const double theta = a.G - a.S;

  PlanetCorrections c;
  c.meanLongitude = (0.001089 * u - 0.589833) * SinDeg(H) + (0.004658 * u - 0.056094) * CosDeg(H) -
                    0.024286 * SinDeg(2 * H);
  const double b = 0.024039 * SinDeg(H) - 0.025303 * CosDeg(H) + 0.006206 * SinDeg(2 * H) -
                   0.005992 * CosDeg(2 * H) * SinDeg(G) - 0.002833 * SinDeg(2 * theta) * CosDeg(G);
  c.meanAnomaly = c.meanLongitude - b / elements.Eccentricity[kElNeptune];
  c.longitude = 0.009556 * SinDeg(zeta) - 0.005178 * SinDeg(eta) + 0.0002572 * SinDeg(2 * theta) -
                0.002972 * CosDeg(2 * theta) * SinDeg(G) - 0.002833 * SinDeg(2 * theta) * CosDeg(G);
  c.radius = 0.004992 * CosDeg(zeta) + 0.040596 + 0.002744 * CosDeg(eta) +
             0.002044 * CosDeg(theta) + 0.001051 * CosDeg(2 * theta);
  return c;
}

double PlutoPosition(float daysSince1980) {
  const double k = 180 / Pi;
  const double d = daysSince1980;

  // Pluto: mean anomaly from the mean longitude at epoch and the perihelion longitude.
  const float n = static_cast<float>(Reduce360(d * 0.9856474 / 250.9));
  const float mp = static_cast<float>((209.439 - 222.972) + n);
  const float c = static_cast<float>(0.25387 * k);
  float e = mp;
  for (int pass = 0; pass < 20; ++pass) e = static_cast<float>(mp + c * SinDeg(e));
  const float er = static_cast<float>(e / k);
  const float q = static_cast<float>(std::pow((0.25387 + 1) / (1 - 0.25387), 0.5));
  const float v = static_cast<float>(std::atan(std::tan(er / 2.0) * q) * 2 * k);
  const float l = static_cast<float>(v + 222.972);
  const float r =
      static_cast<float>(((1 - 0.25387 * 0.25387) / (0.25387 * CosDeg(v) + 1)) * 39.78459);

  // The Earth: Kepler's equation by Newton's method in radians. The pass limit only
  // guards against a non-finite day count; real input converges in a few passes.
  const float me = static_cast<float>(d * 0.9856474 / 1.00004 - 3.7628611298828076);
  double ee = me / k;
  for (int pass = 0; pass < 100; ++pass) {
    const double delta = ee - 0.016718 * std::sin(ee) - me / k;
    if (std::fabs(delta) < 0.000001) break;
    ee = ee - delta / (1 - 0.016718 * std::cos(ee));
  }
  const double qe = std::pow((0.016718 + 1) / (1 - 0.016718), 0.5);
  const float le =
      static_cast<float>(Reduce360(2 * std::atan(qe * std::tan(ee / 2)) * k + 102.596403));
  const float re = static_cast<float>((1 - 0.016718 * 0.016718) /
                                      (0.016718 * CosDeg(le - 102.596403) + 1));

  // Heliocentric latitude, and longitude and radius projected on the ecliptic.
  const float psi = static_cast<float>(ArcSin(SinDeg(l - 109.941) * SinDeg(17.137)) * k);
  const double y = SinDeg(l - 109.941) * CosDeg(17.137);
  const double x = CosDeg(l - 109.941);
  double h = std::atan(y / x) * k;
  FixQuadrant(x, y, h);
  const double l1 = 109.941 + Reduce360(h);
  const float r1 = static_cast<float>(r * CosDeg(psi));

  // Geocentric longitude; r1 always exceeds the Earth's distance, so the plain arc
  // tangent is in the right quadrant.
  const float lambda = static_cast<float>(
      std::atan((re / (r1 - re * CosDeg(l1 - le))) * SinDeg(l1 - le)) / Pi * 180 + l1);
  return Reduce360(lambda);
}

}  // namespace zd
