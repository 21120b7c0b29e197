// Ascendant, midheaven and the cusps of Placidus, Regiomontanus, Campanus, Porphyry,
// Morinus and Equal. Trigonometry in radians with the system's Pi; "reduce" removes
// whole turns toward zero (Remainder360), so a negative RAMC stays negative.
#include "engine/houses.h"

#include <cmath>

#include "engine/angles.h"

namespace zd {
namespace {

// Arc tangent of n / d put in the quadrant of the point (d, n): [0, 2 Pi).
double QuadrantArcTan(double n, double d) {
  if (n == 0) return d < 0 ? Pi : 0;  // atan(-0) would lose the half turn
  double c = std::atan(n / d);
  if (c < 0) c += Pi;
  if (n < 0) c += Pi;
  return c;
}

// Arc cosine in [0, Pi] for -1 <= x <= 1, built on the signed form.
double ArcCos(double x) {
  if (x == 0) return Pi / 2;
  double a = ArcCosSigned(x);
  if (x < 0) a += Pi;  // also right at x = -1, where the signed form gives -0
  return a;
}

// Values every system needs, formed once per call.
struct Sky {
  double ramc;    // degrees, as reduced (may be negative)
  double r;       // RAMC in radians
  double eps;     // obliquity, degrees
  double cosEps, sinEps, tanEps;
  double phi;     // latitude with sign, radians
  double tanPhi, cosPhi;
};

Sky FormSky(const HouseInput& in) {
  const double lon = in.ewLetter == 'W' ? in.longitude : -in.longitude;
  const double lat = in.nsLetter == 'S' ? -in.latitude : in.latitude;
  const double T = in.T;
  Sky s;
  s.ramc = Remainder360(15 * (6.6460656 + 2400.0513 * T + 0.0000258 * T * T + in.ut) - lon);
  s.eps = 23.452294 - 0.0130125 * T;
  s.r = RadFromDeg(s.ramc);
  const double eps = RadFromDeg(s.eps);
  s.cosEps = std::cos(eps);
  s.sinEps = std::sin(eps);
  s.tanEps = std::tan(eps);
  s.phi = RadFromDeg(lat);
  s.tanPhi = std::tan(s.phi);
  s.cosPhi = std::cos(s.phi);
  return s;
}

// Longitude of the ecliptic point where the circle through the horizon's north and south
// points at hour offset h (radians) from the meridian meets it (Regiomontanus form).
double RegiomontanusCusp(const Sky& s, double h) {
  const double a = s.r + h;
  return Remainder360(DegFromRad(QuadrantArcTan(
      std::sin(a), std::cos(a) * s.cosEps - std::sin(h) * s.tanPhi * s.sinEps)));
}

// One intermediate Placidus cusp by the semi-arc iteration: start offset startDeg,
// divisor f, above or below the horizon. False where the semi-arc does not exist
// (beyond the polar circles the cosine of the semi-arc leaves [-1, 1]).
bool PlacidusCusp(const Sky& s, double startDeg, double f, bool above, double& cusp) {
  double h = s.r + RadFromDeg(startDeg);
  for (int pass = 0; pass < 10; ++pass) {
    double x = std::sin(h) * s.tanEps * s.tanPhi;
    if (above) x = -x;
    if (!(std::fabs(x) <= 1)) return false;
    const double semiArc = ArcCos(x);
    h = above ? s.r + semiArc / f : s.r + Pi - semiArc / f;
  }
  double lambda = std::atan(std::tan(h) / s.cosEps);
  if (lambda < 0) lambda += Pi;
  if (std::sin(h) < 0) lambda += Pi;
  cusp = DegFromRad(lambda);
  return true;
}

void Placidus(const Sky& s, double asc, double mc, HouseSystems& out) {
  double* cusp = out.cusp[kPlacidus];
  bool* valid = out.placidusValid;
  cusp[4] = Remainder360(mc + 180);
  cusp[1] = Remainder360(asc);
  valid[1] = valid[4] = true;
  double value = 0;
  valid[5] = PlacidusCusp(s, 30, 3, true, value);
  cusp[5] = valid[5] ? Remainder360(value + 180) : 0;
  valid[6] = PlacidusCusp(s, 60, 1.5, true, value);
  cusp[6] = valid[6] ? Remainder360(value + 180) : 0;
  valid[2] = PlacidusCusp(s, 120, 1.5, false, value);
  cusp[2] = valid[2] ? value : 0;
  valid[3] = PlacidusCusp(s, 150, 3, false, value);
  cusp[3] = valid[3] ? value : 0;
  for (int k = 1; k <= 6; ++k) cusp[k] = Remainder360(cusp[k]);
  for (int k = 7; k <= 12; ++k) {
    valid[k] = valid[k - 6];
    cusp[k] = valid[k] ? Remainder360(cusp[k - 6] + 180) : 0;
  }
}

void Regiomontanus(const Sky& s, HouseSystems& out) {
  for (int k = 1; k <= 12; ++k) {
    out.cusp[kRegiomontanus][k] = RegiomontanusCusp(s, RadFromDeg(30 * k + 60));
  }
}

void Campanus(const Sky& s, HouseSystems& out) {
  for (int k = 1; k <= 12; ++k) {
    // 60.000001 keeps the first cusp off the tangent of an exact right angle.
    const double a = RadFromDeg(30 * k + 60.000001);
    double c = std::atan(std::tan(a) * s.cosPhi);
    if (c < 0) c += Pi;
    if (std::sin(a) < 0) c += Pi;
    out.cusp[kCampanus][k] = RegiomontanusCusp(s, c);
  }
}

void Porphyry(double asc, double mc, HouseSystems& out) {
  double* cusp = out.cusp[kPorphyry];
  double upper = asc - mc;  // midheaven to ascendant
  if (upper < 0) upper += 360;
  for (int j = 1; j <= 2; ++j) cusp[4 + j] = Remainder360(mc + 180 + j * upper / 3);
  double lower = Remainder360(mc + 180) - asc;  // ascendant to the lower meridian
  if (lower < 0) lower += 360;
  cusp[1] = asc;
  for (int j = 1; j <= 3; ++j) cusp[1 + j] = Remainder360(asc + j * lower / 3);
  for (int k = 7; k <= 12; ++k) cusp[k] = Remainder360(cusp[k - 6] + 180);
}

void Morinus(const Sky& s, HouseSystems& out) {
  for (int k = 1; k <= 12; ++k) {
    const double a = s.r + RadFromDeg(30 * k + 60);
    out.cusp[kMorinus][k] =
        Remainder360(DegFromRad(QuadrantArcTan(std::sin(a) * s.cosEps, std::cos(a))));
  }
}

void Equal(double asc, HouseSystems& out) {
  const double b = Remainder360(asc - 30);
  for (int k = 1; k <= 12; ++k) out.cusp[kEqual][k] = Remainder360(30 * k + b);
}

}  // namespace

HouseAngles ComputeHouseAngles(const HouseInput& in) {
  const Sky s = FormSky(in);
  HouseAngles angles;
  angles.ramc = s.ramc;
  angles.obliquity = s.eps;
  angles.ascendant = Remainder360(DegFromRad(QuadrantArcTan(
      std::cos(s.r), -std::sin(s.r) * s.cosEps - s.tanPhi * s.sinEps)));
  double m = std::atan(std::tan(s.r) / s.cosEps);
  if (m < 0) m += Pi;
  if (Reduce360(s.ramc) > 180) m += Pi;
  angles.midheaven = Remainder360(DegFromRad(m));
  return angles;
}

HouseSystems ComputeHouseSystems(const HouseInput& in, double ascendant, double midheaven) {
  const Sky s = FormSky(in);
  HouseSystems out;
  Regiomontanus(s, out);
  Campanus(s, out);
  Placidus(s, ascendant, midheaven, out);
  Porphyry(ascendant, midheaven, out);
  Morinus(s, out);
  Equal(ascendant, out);
  return out;
}

HouseSystems ComputeHouseSystems(const HouseInput& in) {
  const HouseAngles angles = ComputeHouseAngles(in);
  return ComputeHouseSystems(in, angles.ascendant, angles.midheaven);
}

}  // namespace zd
