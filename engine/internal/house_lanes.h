// The house systems' pieces, lane by lane bit for bit what the scalar formulas give: the
// sky, the angles, the six systems and the Placidus passes. For houses.cpp alone.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/angles.h"
#include "engine/houses.h"
#include "engine/internal/fasttrig.h"
#include "engine/internal/house_work.h"

namespace zd {
namespace {

using house_work::PlacidusLanes;
using house_work::Sky;

// Remainder360, returning a value already in [0, 360) unchanged, as the formula would.
inline double Reduce(double x) {
  if (x >= 0 && x < 360) return x;
  return Remainder360(x);
}

// Arc tangent of n / d put in the quadrant of the point (d, n): [0, 2 Pi).
inline double QuadrantArcTan(double n, double d) {
  if (n == 0) return d < 0 ? Pi : 0;  // atan(-0) would lose the half turn
  double c = fast::AtanRatio(n, d);   // atan(n / d)
  if (c < 0) c += Pi;
  if (n < 0) c += Pi;
  return c;
}

// The system's Pi exceeds the true pi by about 4.1e-10. Angles that the formulas shift
// by Pi carry that excess; the shortcuts below add it back so that they agree with the
// plain formulas to rounding.
constexpr double kPiExcess = Pi - 3.14159265358979323846;

// The helpers for every lane of a vector, lane by lane bit for bit what the scalar
// formulas give: each is the same operations in the same order, with selects for the
// branches.
using fast::Lanes;
using fast::MaskOf;
using fast::Pair;
using fast::Quad;
using fast::kernel::Below;
using fast::kernel::Magnitude;
using fast::kernel::Select;

template <Lanes V>
[[gnu::always_inline]] inline V Splat(double c) {
  return V{} + c;
}

template <Lanes V>
[[gnu::always_inline]] inline V Deg(V x) {
  return fast::kernel::Constants<V>().degrees * x / fast::kernel::Constants<V>().pi;
}

// Reduce lane by lane, out of line, for the vectors the shortcuts below do not cover.
template <Lanes V>
[[gnu::noinline, gnu::cold]] void SlowReduce(const V& x, V& r) {
  for (int i = 0; i < fast::kLanesOf<V>; ++i) r[i] = Reduce(x[i]);
}

// Reduce of every lane known to lie in [0, 720), or NaN: an arc tangent in degrees, or
// that plus 180. trunc(x / 360) is then 0 below 360 and 1 from there, so the value is x
// or x - 1 * 360 (a NaN stays the same NaN either way).
template <Lanes V>
[[gnu::always_inline]] inline V ReduceTurn(V x) {
  const V turn = fast::kernel::Constants<V>().turn;
  return Select(Below(x, turn), x, x - turn);
}

// Reduce of every lane (not Reduce360: whole turns toward zero). Within (-720, 720),
// trunc(x / 360) is -1 up to -360, -0 from there to 0, 0 below 360 and 1 from 360 on:
// x - (-1) 360 is x + 360, and x - (-0) 360 is x itself. Any other lane goes lane by lane.
template <Lanes V>
[[gnu::always_inline]] inline V Reduce(V x) {
  const fast::kernel::LaneConstants<V>& k = fast::kernel::Constants<V>();
  if (!fast::kernel::AllSet<V>(Below(Magnitude(x), Splat<V>(720)))) [[unlikely]] {
    V r;
    SlowReduce(x, r);
    return r;
  }
  const V r = Select(Below(x, k.turn), x, x - k.turn);
  return Select(Below(-k.turn, x), r, x + k.turn);
}

// Arc tangent of n / d put in the quadrant of the point (d, n): [0, 2 Pi). At n == 0 it
// is Pi for negative d, else 0 (atan(-0) would lose the half turn).
template <Lanes V>
[[gnu::always_inline]] inline V QuadrantArcTan(V n, V d) {
  const fast::kernel::LaneConstants<V>& k = fast::kernel::Constants<V>();
  V c = fast::AtanRatio(n, d);
  c = Select(Below(c, k.zero), c + k.pi, c);
  c = Select(Below(n, k.zero), c + k.pi, c);
  return Select(n == k.zero, Select(Below(d, k.zero), k.pi, k.zero), c);
}


// The sky: the sines and cosines of three angles, each with the scalar kernels (quicker
// for these few single values, at the start of every chain, than a vector and its lanes).
[[gnu::always_inline]] inline Sky FormSky(const HouseInput& in) {
  const double lon = in.ewLetter == 'W' ? in.longitude : -in.longitude;
  const double lat = in.nsLetter == 'S' ? -in.latitude : in.latitude;
  const double T = in.T;
  Sky s;
  if (in.sky.given) {
    s.ramc = Reduce(15 * in.sky.gst - lon);
    s.eps = in.sky.obliquity;
  } else {
    s.ramc = Reduce(15 * (6.6460656 + 2400.0513 * T + 0.0000258 * T * T + in.ut) - lon);
    s.eps = 23.452294 - 0.0130125 * T;
  }
  s.r = RadFromDeg(s.ramc);
  fast::SinCos(s.r, s.sinR, s.cosR);
  fast::SinCos(RadFromDeg(s.eps), s.sinEps, s.cosEps);
  s.tanEps = s.sinEps / s.cosEps;
  double sinPhi;
  fast::SinCos(RadFromDeg(lat), sinPhi, s.cosPhi);
  s.tanPhi = sinPhi / s.cosPhi;
  return s;
}

// The ascendant and the midheaven: two single chains, where the scalar functions, whose
// branches go the same way chart after chart, are quicker than the vector forms (and the
// angles alone need no version for AVX2).
[[gnu::always_inline]] inline HouseAngles AnglesOfSky(const Sky& s) {
  HouseAngles angles;
  angles.ramc = s.ramc;
  angles.obliquity = s.eps;
  angles.ascendant = Reduce(DegFromRad(QuadrantArcTan(s.cosR, -s.sinR * s.cosEps - s.tanPhi * s.sinEps)));
  double m = fast::AtanRatio(s.sinR, s.cosR * s.cosEps);  // atan(tan R / cos eps)
  if (m < 0) m += Pi;
  if (Reduce360(s.ramc) > 180) m += Pi;
  angles.midheaven = Reduce(DegFromRad(m));
  return angles;
}

// Per-house constants that depend on nothing but the house number, formed once; element
// i - 1 is of house i.
struct HouseConstants {
  double sinH[12], cosH[12];  // of Rad(30 i + 60): offset of Regiomontanus and Morinus
  double tanA[12];            // Campanus: a = Rad(30 i + 60.000001)
  double negativeSinA[12];    // 1 where sin a < 0, else 0
};

const HouseConstants& Constants() {
  static const HouseConstants k = [] {
    HouseConstants c{};
    for (int i = 1; i <= 12; ++i) {
      const double h = RadFromDeg(30 * i + 60);
      c.sinH[i - 1] = std::sin(h);
      c.cosH[i - 1] = std::cos(h);
      // 60.000001 keeps the first cusp off the tangent of an exact right angle.
      const double a = RadFromDeg(30 * i + 60.000001);
      c.tanA[i - 1] = std::tan(a);
      c.negativeSinA[i - 1] = std::sin(a) < 0 ? 1 : 0;
    }
    return c;
  }();
  return k;
}

// The ecliptic point cut by the great circle through the north and south points of the
// horizon that lies at offset h from the meridian; sinA and cosA are of RAMC + h.
[[gnu::always_inline]] inline Quad HouseCircleCusp(const Sky& s, Quad sinA, Quad cosA, Quad sinH) {
  return ReduceTurn(Deg(QuadrantArcTan(sinA, cosA * s.cosEps - sinH * s.tanPhi * s.sinEps)));
}

// Regiomontanus and Morinus, houses i + 1 to i + 4 in the lanes of a Quad. Both take
// the sine and cosine of RAMC + H, formed once from those of its parts.
struct OffsetFromRamc {
  Quad sinH, sinA, cosA;
};
[[gnu::always_inline]] inline OffsetFromRamc OffsetOf(const Sky& s, const HouseConstants& k, int i) {
  const Quad sinH = fast::Load<Quad>(k.sinH + i), cosH = fast::Load<Quad>(k.cosH + i);
  return {sinH, s.sinR * cosH + s.cosR * sinH, s.cosR * cosH - s.sinR * sinH};
}
[[gnu::always_inline]] inline void Regiomontanus(const Sky& s, const OffsetFromRamc& a, int i,
                                                 HouseSystems& out) {
  fast::Store(out.cusp[kRegiomontanus] + 1 + i, HouseCircleCusp(s, a.sinA, a.cosA, a.sinH));
}
[[gnu::always_inline]] inline void Morinus(const Sky& s, const OffsetFromRamc& a, int i,
                                           HouseSystems& out) {
  fast::Store(out.cusp[kMorinus] + 1 + i,
              ReduceTurn(Deg(QuadrantArcTan(a.sinA * s.cosEps, a.cosA))));
}

// Campanus: the offset c = atan(tan a cos(latitude)), plus Pi when negative and again
// when sin a < 0. Its sine and cosine come from the tangent u, with the excess of each
// added Pi taken into account.
[[gnu::always_inline]] inline void Campanus(const Sky& s, const HouseConstants& k, int i,
                                            HouseSystems& out) {
  const Quad zero = {}, one = Splat<Quad>(1);
  const Quad u = fast::Load<Quad>(k.tanA + i) * s.cosPhi;
  const Quad turns = Select(Below(u, zero), one, zero) + fast::Load<Quad>(k.negativeSinA + i);
  const Quad norm = one / fast::Sqrt(one + u * u);
  Quad sinC = u * norm, cosC = norm;
  const Quad shift = turns * kPiExcess;
  const Quad sinShifted = sinC + shift * cosC;
  const Quad cosShifted = cosC - shift * sinC;
  const MaskOf<Quad> shifted = Below(zero, turns), once = turns == one;
  sinC = Select(shifted, Select(once, -sinShifted, sinShifted), sinC);
  cosC = Select(shifted, Select(once, -cosShifted, cosShifted), cosC);
  const Quad sinA = s.sinR * cosC + s.cosR * sinC;
  const Quad cosA = s.cosR * cosC - s.sinR * sinC;
  fast::Store(out.cusp[kCampanus] + 1 + i, HouseCircleCusp(s, sinA, cosA, sinC));
}

// Placidus. Each intermediate cusp comes from a semi-arc iteration with a start offset,
// a divisor and a side of the horizon, run for `passes` passes (the classic theory: 10);
// with a tolerance above 0 the passes stop once none moves a cusp by that much. A cusp
// moves at most 1 / cos(obliquity) times its hour angle, which is what is compared. The
// four iterations are the four lanes of one vector, cusps 5, 6, 2 and 3 (5 and 6 face
// 11 and 12, above the horizon). Beyond the polar circles the cosine of the semi-arc
// leaves [-1, 1]: that cusp and its opposite have no value.

[[gnu::always_inline]] inline PlacidusLanes PlacidusStart(const Sky& s, int passes,
                                                          double tolerance) {
  PlacidusLanes p;
  // Above the horizon: x = -sin H tan eps tan phi, H = RAMC + h / F.
  // Below it: x = sin H tan eps tan phi, H = RAMC + Pi - h / F.
  constexpr Quad kStart = {Pi * 30.0 / 180, Pi * 60.0 / 180, Pi * 120.0 / 180,
                           Pi * 150.0 / 180};  // Rad of each, folded by the compiler
  p.h = s.r + kStart;
  p.base = Quad{s.r, s.r, s.r + Pi, s.r + Pi};
  p.sideTanEps = Quad{-s.tanEps, -s.tanEps, s.tanEps, s.tanEps};
  p.halfTanPhi = s.tanPhi * 0.5;
  p.ok = ~MaskOf<Quad>{};
  p.passesDone = 0;
  p.passesLeft = passes;
  p.untilStill = tolerance > 0;
  p.stepLimit = tolerance * s.cosEps / 180 * Pi;
  // A pass puts each hour angle that still has a semi-arc within Pi + Pi / 1.5 of the
  // RAMC, which lies within a turn of 0 but for inputs far out of range.
  p.withinRange = std::fabs(s.r) < 1e5;
  return p;
}

// kernel::Reduce of the hour angles that are ok, h = n Pi / 2 + r; returns n's quadrant.
// Pass after pass, the hour angles settle and n rarely changes: the pass before's n is
// taken, so that r follows h by two subtractions instead of six steps, and checked
// against n formed from h alongside. Where it differs the reduction is formed again
// (the branch goes that way a few times in a thousand charts from the third pass on).
// (Out of line, so by reference: a Quad returned would change the calling convention
// between the versions with and without AVX.)
[[gnu::noinline, gnu::cold]] void ReduceAgain(const Quad& h, Quad& r, fast::BitsOf<Quad>& quadrant) {
  quadrant = fast::kernel::Reduce(h, r) & fast::kernel::Constants<Quad>().bitThree;
}
[[gnu::always_inline]] inline fast::BitsOf<Quad> ReduceHourAngles(PlacidusLanes& p, Quad& r) {
  namespace kernel = fast::kernel;
  const kernel::LaneConstants<Quad>& k = kernel::Constants<Quad>();
  const Quad shifted = p.h * k.twoOverPi + k.round;
  const Quad n = shifted - k.round;
  if (p.passesDone >= 2) {
    if (kernel::AllSet<Quad>((n == p.n) | ~p.ok)) [[likely]] {
      r = (p.h - p.nHead) - p.nTail;
      return p.quadrant;
    }
    ReduceAgain(p.h, r, p.quadrant);
  } else {
    p.quadrant = kernel::Reduce(p.h, r) & k.bitThree;
  }
  p.n = n;
  p.nHead = n * k.halfPiHead;
  p.nTail = n * k.halfPiTail;
  return p.quadrant;
}

// One pass, if any is left: the passes are spread over the work of the other systems, so
// that each pass's chain of dependent steps overlaps with independent work.
[[gnu::always_inline]] inline void PlacidusPass(const Sky& s, PlacidusLanes& p) {
  if (p.passesLeft <= 0) return;
  --p.passesLeft;
  namespace kernel = fast::kernel;
  const kernel::LaneConstants<Quad>& k = kernel::Constants<Quad>();
  const Quad zero = {};

  // x = side sin H tan eps tan phi, with -1 above the horizon and 1 below. A factor -1
  // may go on any factor (a product with -1 is its negation, rounded alike), so the side
  // goes on tan eps, and on 1 / F below. The sine is fast::Sin's, operation for
  // operation, in the lanes that are ok (the others get no meaningful value, and no slow
  // path); its sign, from the quadrant, goes on the product last.
  Quad sine;
  fast::BitsOf<Quad> sign = {};
  if (!p.withinRange && !kernel::AllSet<Quad>(Below(Magnitude(p.h), k.fastLimit) | ~p.ok))
      [[unlikely]] {
    const Quad copy = p.h;
    Quad cosine;
    kernel::SlowSinCos(copy, sine, cosine);
  } else {
    Quad r;
    const fast::BitsOf<Quad> quadrant = ReduceHourAngles(p, r);
    const MaskOf<Quad> odd = (quadrant & k.bitOne) != fast::BitsOf<Quad>{};
    sine = Select(odd, kernel::Cos(r), kernel::Sin(r));
    sign = (quadrant & k.bitTwo) << 62;
  }
  const Quad partial = sine * p.sideTanEps;
  const Quad product = partial * s.tanPhi;       // x but for its sign
  const Quad halfProduct = partial * p.halfTanPhi;  // product / 2 wherever |x| >= 1/2
  const Quad x = kernel::FromBits<Quad>(kernel::Bits(product) ^ sign);
  const Quad ax = Magnitude(product);
  p.ok &= ax <= k.one;  // false for NaN

  // The arc cosine, atan(sqrt(1 - x^2) / x) in [0, Pi]: plus Pi for negative x, and Pi / 2
  // at 0, so that for negative x it is acos(x) - pi + Pi. The arc cosine is fast::Acos's,
  // operation for operation, but for three forms of the same values: z = (1 - |x|) / 2 is
  // formed as 1/2 - |x / 2| (both exact for 1/2 <= |x| <= 1), 2 y as y + y, and the ranges'
  // results are picked so that the last one formed (below zero) passes one select.
  const MaskOf<Quad> small = Below(ax, k.half), negative = Below(x, zero);
  const Quad zOutside = k.half - Magnitude(halfProduct);  // z where |x| >= 1/2
  const Quad z = Select(small, product * product, zOutside);
  const Quad pz = z * (k.p0 + z * (k.p1 + z * (k.p2 + z * (k.p3 + z * (k.p4 + z * k.p5)))));
  const Quad qz = k.one + z * (k.q1 + z * (k.q2 + z * (k.q3 + z * k.q4)));
  const Quad rational = pz / qz;
  // The square root and c serve the lanes where |x| >= 1/2 only.
  const Quad root = fast::Sqrt(zOutside);
  const Quad head = kernel::FromBits<Quad>(kernel::Bits(root) & k.headBits);
  const Quad c = (zOutside - head * head) / (root + head);  // not finite at 0, where not chosen
  const Quad nearZero = k.halfPiHi - (x - (k.halfPiLo - x * rational));
  const Quad belowSum = root + (rational * root - k.halfPiLo);
  const Quad belowZero = k.truePi - (belowSum + belowSum);
  const Quad aboveSum = head + (rational * root + c);
  const Quad aboveZero = aboveSum + aboveSum;
  // The shifts come before the ranges' results: Pi / 2 at x = 0 from the near-zero form,
  // which is then pi / 2 rounded (kHalfPiHi, with nothing of its tail left), and 0 at
  // x = 1 from the below-zero form, which is then pi rounded (kTruePi).
  constexpr double kToHalfPi = Pi / 2 - fast::kernel::kHalfPiHi;  // exact
  const MaskOf<Quad> atOne = x == k.one;
  const Quad nearShift =
      Select(x == zero, Splat<Quad>(kToHalfPi), Select(negative, Splat<Quad>(kPiExcess), zero));
  const Quad belowShift = Select(atOne, -k.truePi, Splat<Quad>(kPiExcess));
  const Quad arc = Select((negative & ~small) | atOne, belowZero + belowShift,
                          Select(small, nearZero + nearShift, aboveZero));

  const Quad sideInverseDivisor = {-1 / 3.0, -1 / 1.5, 1 / 1.5, 1 / 3.0};
  const Quad next = p.base - arc * sideInverseDivisor;
  if (p.untilStill) {
    const Quad moved = Select(p.ok, Magnitude(next - p.h), zero);
    double step = 0;
    for (int j = 0; j < 4; ++j) step = std::max(step, moved[j]);  // never NaN
    if (step < p.stepLimit) p.passesLeft = 0;
  }
  p.h = next;
  ++p.passesDone;
}

[[gnu::always_inline]] inline void PlacidusFinish(const Sky& s, PlacidusLanes& p, double asc,
                                                  double mc, HouseSystems& out) {
  namespace kernel = fast::kernel;
  const Quad zero = {};
  const MaskOf<Quad> above = {-1, -1, 0, 0};
  double* cusp = out.cusp[kPlacidus];
  bool* valid = out.placidusValid;
  // fast::SinCos of the hour angles that are ok, with the passes' reduction.
  Quad sinH, cosH;
  if (p.withinRange) [[likely]] {
    Quad r;
    const fast::BitsOf<Quad> quadrant = ReduceHourAngles(p, r);
    const Quad sine = kernel::Sin(r), cosine = kernel::Cos(r);
    sinH = kernel::Pick(sine, cosine, quadrant, quadrant);
    cosH = kernel::Pick(cosine, sine, quadrant, quadrant + kernel::Constants<Quad>().bitOne);
  } else {
    fast::SinCos(Select(p.ok, p.h, zero), sinH, cosH);
  }
  Quad lambda = fast::AtanRatio(sinH, cosH * s.cosEps, p.ok);  // atan(tan H / cos eps)
  lambda = Select(Below(lambda, zero), lambda + Pi, lambda);
  lambda = Select(Below(sinH, zero), lambda + Pi, lambda);
  const Quad value = Deg(lambda);
  const Quad lanes = Select(p.ok, ReduceTurn(Select(above, value + 180, value)), zero);

  // The opposite cusps: of the lanes, which lie in [0, 360) (or are 0 where lost), and
  // of the ascendant and the lower meridian.
  const Quad opposite = Select(p.ok, ReduceTurn(lanes + 180), zero);
  const double c1 = Reduce(Reduce(asc)), c4 = Reduce(Reduce(mc + 180));
  const Pair opposite14 = Reduce(Pair{c1, c4} + 180);
  cusp[1] = c1;
  cusp[4] = c4;
  cusp[7] = opposite14[0];
  cusp[10] = opposite14[1];
  static constexpr int kLaneCusp[4] = {5, 6, 2, 3};
  for (int j = 0; j < 4; ++j) {
    cusp[kLaneCusp[j]] = lanes[j];
    cusp[kLaneCusp[j] + 6] = opposite[j];
    valid[kLaneCusp[j]] = valid[kLaneCusp[j] + 6] = p.ok[j] != 0;
  }
  valid[1] = valid[4] = valid[7] = valid[10] = true;
}

// Porphyry: cusps 11 and 12 trisect the arc from the midheaven to the ascendant, 2 and 3
// the arc from the ascendant to the lower meridian. Cusps 5, 6, 2 and 3 (and then the
// opposite cusps) are the lanes of one vector.
[[gnu::always_inline]] inline void Porphyry(double asc, double mc, HouseSystems& out) {
  double* cusp = out.cusp[kPorphyry];
  double upper = asc - mc;  // midheaven to ascendant
  if (upper < 0) upper += 360;
  double lower = Reduce(mc + 180) - asc;  // ascendant to the lower meridian
  if (lower < 0) lower += 360;
  const Quad start = {mc + 180, mc + 180, asc, asc};
  const Quad arcs = Quad{1, 2, 1, 2} * Quad{upper, upper, lower, lower} / 3;
  const Quad trisected = Reduce(start + arcs);  // cusps 5, 6, 2 and 3
  const Quad first = {asc, trisected[2], trisected[3], Reduce(asc + 3 * lower / 3)};
  const Pair second = {trisected[0], trisected[1]};
  fast::Store(cusp + 1, first);
  fast::Store(cusp + 5, second);
  fast::Store(cusp + 7, Reduce(first + 180));
  fast::Store(cusp + 11, Reduce(second + 180));
}

[[gnu::always_inline]] inline void Equal(double asc, HouseSystems& out) {
  static constexpr double kOffsets[12] = {30, 60, 90, 120, 150, 180, 210, 240, 270, 300, 330, 360};
  const double b = Reduce(asc - 30);
  for (int i = 0; i < 12; i += 4) {
    fast::Store(out.cusp[kEqual] + 1 + i, Reduce(fast::Load<Quad>(kOffsets + i) + b));
  }
}

// The six systems from a sky already formed, with the Placidus passes that are left
// (all of them, or those that the bodies' steps did not take) spread between the others.
[[gnu::always_inline]] inline void SystemsOfSky(const Sky& s, PlacidusLanes& placidus,
                                                double ascendant, double midheaven,
                                                HouseSystems& out) {
  const HouseConstants& k = Constants();
  for (int i = 0; i < 12; i += 4) {
    const OffsetFromRamc a = OffsetOf(s, k, i);
    PlacidusPass(s, placidus);
    Regiomontanus(s, a, i, out);
    PlacidusPass(s, placidus);
    Morinus(s, a, i, out);
    PlacidusPass(s, placidus);
    Campanus(s, k, i, out);
  }
  PlacidusPass(s, placidus);
  Porphyry(ascendant, midheaven, out);
  Equal(ascendant, out);
  while (placidus.passesLeft > 0) PlacidusPass(s, placidus);
  PlacidusFinish(s, placidus, ascendant, midheaven, out);
}

}  // namespace
}  // namespace zd
