#include "engine/sunmoon.h"

#include <cmath>
#include <iterator>
#include <utility>

#include "engine/angles.h"
#include "engine/internal/fasttrig.h"

namespace zd {

namespace {

// The Sun routine's own pi and the whole number 180 for its conversions.
constexpr double kSunPi = Pi;

}  // namespace

SunElements SunMeanElements(double jd) {
  SunElements s;
  const double T = (jd - 2415020) / 36525;
  const double T2 = std::pow(T, 2);
  const double T3 = std::pow(T, 3);
  s.T = T;
  s.T2 = T2;
  s.T3 = T3;
  s.L = 36000.76892 * T + 279.69668 + 0.0003025 * T2;
  s.M = Reduce360(35999.04975 * T - 0.00015 * T2 - 0.0000033 * T3 + 358.475833);
  s.e = 0.01675104 - 0.0000418 * T - 0.000000126 * T2;
  s.keplerFactor = 180 * s.e / kSunPi;
  return s;
}

SunResult SunPosition(double jd) {
  const SunElements elements = SunMeanElements(jd);
  // Kepler's equation in degrees: ten fixed passes, enough for the Earth's orbit.
  double ecc = elements.M;
  for (int i = 0; i < 10; ++i) ecc = elements.keplerFactor * fast::SinDeg(ecc) + elements.M;
  return SunFromAnomaly(elements, ecc);
}

ZD_VECTOR_CLONES SunTerms SunPeriodicTerms(const SunElements& elements, double ecc) {
  const double T = elements.T, T2 = elements.T2, e = elements.e;
  const double a = 22518.7541 * T + 153.23;
  const double b = 45037.5082 * T + 216.57;
  const double c = 32964.3577 * T + 312.69;
  const double d = Reduce360(445267.1142 * T - 0.00144 * T2 + 350.74);
  const double f = 20.2 * T + 231.19;
  const double h = 65928.7155 * T + 353.4;
  const double er = ecc / 180 * kSunPi;

  // The sines and cosines of a, b, c, d, and of f, h, the nutation's argument and E
  // (in degrees), four at a time.
  const double lambdaArg = 259.18 - 1934.142 * T;
  fast::Quad sinABCD, cosABCD, sinRest, cosRest;
  fast::SinCosDeg(fast::Quad{a, b, c, d}, sinABCD, cosABCD);
  fast::SinCosDeg(fast::Quad{f, h, lambdaArg, 180 * er / kSunPi}, sinRest, cosRest);
  const double sinA = sinABCD[0], sinB = sinABCD[1], sinC = sinABCD[2], sinD = sinABCD[3];
  const double cosA = cosABCD[0], cosB = cosABCD[1], cosC = cosABCD[2], cosD = cosABCD[3];
  const double sinF = sinRest[0], sinH = sinRest[1];
  const double cosE = cosRest[3];
  SunTerms terms;
  terms.delta = 0.00134 * cosA + 0.00154 * cosB + 0.002 * cosC + 0.00179 * sinD + 0.00178 * sinF;
  terms.sinNutation = sinRest[2];
  terms.R = (1 - e * cosE) * 1.0000002 + 0.00000543 * sinA + 0.00001575 * sinB + 0.00001627 * sinC +
            0.00003076 * cosD + 0.00000927 * sinH;
  return terms;
}

SunResult SunFromTrueAnomaly(const SunElements& elements, const SunTerms& terms, double v) {
  SunResult s;
  s.T = elements.T;
  s.T2 = elements.T2;
  s.T3 = elements.T3;
  s.L = elements.L;
  s.M = elements.M;
  s.TrueLongitude = (v - s.M) + s.L + terms.delta;
  s.Longitude = Reduce360(Reduce360(s.TrueLongitude) - 0.00569 - 0.00479 * terms.sinNutation);
  s.R = terms.R;
  return s;
}

SunResult SunFromAnomaly(const SunElements& elements, double ecc) {
  // The true anomaly 2 atan(q tan(E / 2)), the tangent taken as sine over cosine.
  const double er = ecc / 180 * kSunPi;
  const double q = std::sqrt((1 + elements.e) / (1 - elements.e));
  double sinHalf, cosHalf;
  fast::SinCos(er / 2, sinHalf, cosHalf);
  const double v = Reduce360(180 * fast::AtanRatio(q * sinHalf, cosHalf) * 2 / kSunPi);
  return SunFromTrueAnomaly(elements, SunPeriodicTerms(elements, ecc), v);
}

namespace {

// Periodic terms of the Moon's longitude: coefficient (degrees) times a factor 1, E or E^2
// times the sine of an argument. The argument is a sum of up to three multiples of the
// mean elements, kept in the order they are written (2D - N is 2D, then -N).
enum MoonVar : int { kD, kM, kN, kF };  // elongation, Sun's anomaly, Moon's anomaly, latitude
enum MoonFactor : int { kOne, kE, kE2 };

struct ArgPart {
  int multiple;  // 0 ends the argument
  MoonVar var;
};

struct MoonTerm {
  double coefficient;
  MoonFactor factor;
  ArgPart parts[3];
};

constexpr MoonTerm kMoonTerms[] = {
    {6.28875, kOne, {{1, kN}}},                       // 1  N
    {1.274018, kOne, {{2, kD}, {-1, kN}}},            // 2  2D - N
    {0.658309, kOne, {{2, kD}}},                      // 3  2D
    {0.213616, kOne, {{2, kN}}},                      // 4  2N
    {-0.185596, kE, {{1, kM}}},                       // 5  M
    {-0.114336, kOne, {{2, kF}}},                     // 6  2F
    {0.058793, kOne, {{2, kD}, {-2, kN}}},            // 7  2D - 2N
    {0.057212, kE, {{2, kD}, {-1, kM}, {-1, kN}}},    // 8  2D - M - N
    {0.05332, kOne, {{2, kD}, {1, kN}}},              // 9  2D + N
    {0.045874, kE, {{2, kD}, {-1, kM}}},              // 10 2D - M
    {0.041024, kE, {{1, kN}, {-1, kM}}},              // 11 N - M
    {-0.034718, kOne, {{1, kD}}},                     // 12 D
    {-0.030465, kE, {{1, kM}, {1, kN}}},              // 13 M + N
    {0.015326, kOne, {{2, kD}, {-2, kF}}},            // 14 2D - 2F
    {-0.012528, kOne, {{2, kF}, {1, kN}}},            // 15 2F + N
    {-0.01098, kOne, {{2, kF}, {-1, kN}}},            // 16 2F - N
    {0.010674, kOne, {{4, kD}, {-1, kN}}},            // 17 4D - N
    {0.010034, kOne, {{3, kN}}},                      // 18 3N
    {0.008548, kOne, {{4, kD}, {-2, kN}}},            // 19 4D - 2N
    {-0.00791, kE, {{1, kM}, {-1, kN}, {2, kD}}},     // 20 M - N + 2D
    {-0.006783, kE, {{1, kM}, {2, kD}}},              // 21 M + 2D
    {0.005162, kOne, {{1, kN}, {-1, kD}}},            // 22 N - D
    {0.005, kE, {{1, kM}, {1, kD}}},                  // 23 M + D
    {0.004049, kE, {{1, kN}, {-1, kM}, {2, kD}}},     // 24 N - M + 2D
    {0.003996, kOne, {{2, kN}, {2, kD}}},             // 25 2N + 2D
    {0.003862, kOne, {{4, kD}}},                      // 26 4D
    {0.003665, kOne, {{2, kD}, {-3, kN}}},            // 27 2D - 3N
    {0.002695, kE, {{2, kN}, {-1, kM}}},              // 28 2N - M
    {0.002602, kOne, {{1, kN}, {-2, kF}, {-2, kD}}},  // 29 N - 2F - 2D
    {0.002396, kE, {{2, kD}, {-1, kM}, {-2, kN}}},    // 30 2D - M - 2N
    {-0.002349, kOne, {{1, kN}, {1, kD}}},            // 31 N + D
    {0.002249, kE2, {{2, kD}, {-2, kM}}},             // 32 2D - 2M
    {-0.002125, kE, {{1, kM}, {2, kN}}},              // 33 M + 2N
    {-0.002079, kE2, {{2, kM}}},                      // 34 2M
    {0.002059, kE2, {{2, kD}, {-1, kN}, {-2, kM}}},   // 35 2D - N - 2M
    {-0.001773, kOne, {{2, kD}, {-2, kF}, {1, kN}}},  // 36 2D - 2F + N
    {-0.001595, kOne, {{2, kF}, {2, kD}}},            // 37 2F + 2D
    {0.00122, kE, {{4, kD}, {-1, kM}, {-1, kN}}},     // 38 4D - M - N
    {-0.00111, kOne, {{2, kN}, {2, kF}}},             // 39 2N + 2F
    {0.000892, kOne, {{1, kN}, {-3, kD}}},            // 40 N - 3D
    {-0.000811, kE, {{1, kM}, {1, kN}, {2, kD}}},     // 41 M + N + 2D
    {0.000761, kE, {{4, kD}, {-1, kM}, {-2, kN}}},    // 42 4D - M - 2N
    {0.000717, kE2, {{1, kN}, {-2, kM}}},             // 43 N - 2M
    {0.000704, kE2, {{1, kN}, {-2, kM}, {-2, kD}}},   // 44 N - 2M - 2D
    {0.000693, kE, {{1, kM}, {-2, kN}, {2, kD}}},     // 45 M - 2N + 2D
    {0.000598, kE, {{2, kD}, {-1, kM}, {-2, kF}}},    // 46 2D - M - 2F
    {0.00055, kOne, {{1, kN}, {4, kD}}},              // 47 N + 4D
    {0.000538, kOne, {{4, kN}}},                      // 48 4N
    {0.000521, kE, {{4, kD}, {-1, kM}}},              // 49 4D - M
    {0.000486, kOne, {{2, kN}, {-1, kD}}},            // 50 2N - D
};
static_assert(std::size(kMoonTerms) == 50);
constexpr std::size_t kMoonTermCount = std::size(kMoonTerms);
// The terms' arguments padded to a whole number of Quads.
constexpr std::size_t kMoonArgSlots = (kMoonTermCount + 3) / 4 * 4;

// The argument of term I from the elements vars (D, M, N, F): its parts added in the
// order they are written, each part its multiple times the element.
template <std::size_t I>
inline double MoonArgument(const double (&vars)[4]) {
  constexpr MoonTerm kTerm = kMoonTerms[I];
  double arg = kTerm.parts[0].multiple * vars[kTerm.parts[0].var];
  if constexpr (kTerm.parts[1].multiple != 0) {
    arg = arg + kTerm.parts[1].multiple * vars[kTerm.parts[1].var];
  }
  if constexpr (kTerm.parts[2].multiple != 0) {
    arg = arg + kTerm.parts[2].multiple * vars[kTerm.parts[2].var];
  }
  return arg;
}

// The argument of term I, or 0 past the last term.
template <std::size_t I>
[[gnu::always_inline]] inline double MoonSlot(const double (&vars)[4]) {
  if constexpr (I < kMoonTermCount) {
    return MoonArgument<I>(vars);
  } else {
    return 0;
  }
}

// The arguments of terms 4 Q to 4 Q + 3, stored as one vector.
template <std::size_t... Q>
[[gnu::always_inline]] inline void MoonArguments(const double (&vars)[4], double* args,
                                                 std::index_sequence<Q...>) {
  (fast::Store(args + 4 * Q, fast::Quad{MoonSlot<4 * Q>(vars), MoonSlot<4 * Q + 1>(vars),
                                        MoonSlot<4 * Q + 2>(vars), MoonSlot<4 * Q + 3>(vars)}),
   ...);
}

// The fifty terms summed in their order.
template <std::size_t... I>
[[gnu::always_inline]] inline double MoonTermSum(const double* sines, const double (&factors)[3],
                                                 std::index_sequence<I...>) {
  double sum = 0;
  ((sum += kMoonTerms[I].coefficient * factors[kMoonTerms[I].factor] * sines[I]), ...);
  return sum;
}

static_assert(kMoonArgSlots / 4 + 3 == kMoonSineGroups);
constexpr int kNutationSlot = kMoonArgSlots;  // the nutation's twelve angles follow

}  // namespace

ZD_VECTOR_CLONES MoonState MoonStart(double T, double T2, double T3, double M, double L) {
  MoonState st;
  double l1 = 481267.8831 * T - 0.001133 * T2 + 270.434164 + 0.0000019 * T3;
  double n = 477198.8491 * T + 296.104608 + 0.009192 * T2 + 0.0000144 * T3;
  // The reductions two at a time (each lane the scalar Reduce360's value).
  const fast::Pair df =
      fast::Reduce360(fast::Pair{445267.1142 * T - 0.001436 * T2 + 350.737486 + 0.0000019 * T3,
                                 483202.0251 * T - 0.003211 * T2 - 0.0000003 * T3 + 11.250889});
  double d = df[0];
  double f = df[1];
  const double node = 259.183275 - 1934.142 * T + 0.002078 * T2 + 0.0000022 * T3;
  const double l0 = l1;

  const fast::Quad sines = fast::SinDeg(fast::Quad{
      1034.2401 * T, 346.56 + 132.87 * T - 0.0091731 * T2, node, 275.05 - 2.3 * T + node});
  const double a = sines[0], b = sines[1], s = sines[2];
  const fast::Pair ln = fast::Reduce360(fast::Pair{0.000233 * a + l1 + 0.003964 * b + 0.001964 * s,
                                                   0.000817 * a + n + 0.002541 * s + 0.003964 * b});
  l1 = ln[0];
  M = M - 0.001778 * a;
  n = ln[1];
  d = 0.002011 * a + d + 0.003964 * b + 0.001964 * s;
  f = 0.003964 * b - 0.024691 * s - 0.004328 * sines[3] + f;

  const double e = 1 - 0.002495 * T - 0.00000752 * T2;
  st.factors[0] = 1;
  st.factors[1] = e;
  st.factors[2] = std::pow(e, 2);
  st.T = T;
  st.l1 = l1;
  st.sinNode = s;
  st.M = M;
  // Multiples formed once from the corrected elements (2D, 2N, 2F, 4D, 3N, 2M and the rest).
  const double vars[4] = {d, M, n, f};
  MoonArguments(vars, st.args, std::make_index_sequence<kMoonArgSlots / 4>());
  // The nutation's angles (the sine of the node is s above).
  double* nutation = st.args + kNutationSlot;
  fast::Store(nutation, fast::Quad{2 * L, 2 * node, 2 * l0, M});
  fast::Store(nutation + 4, fast::Quad{n, 2 * L + M, 2 * l0 - node, 2 * l0 + n});
  fast::Store(nutation + 8, fast::Quad{2 * L - M, 2 * L - 2 * l0 + n, 2 * L - node, 2 * l0 - n});
  return st;
}

ZD_VECTOR_CLONES void MoonSines(MoonState& st, int first, int count) {
  for (int g = first; g < first + count; ++g) {
    fast::Store(st.sines + 4 * g, fast::SinDeg(fast::Load<fast::Quad>(st.args + 4 * g)));
  }
}

ZD_VECTOR_CLONES MoonResult MoonFinish(const MoonState& st) {
  const double T = st.T, s = st.sinNode;
  MoonResult r;
  r.Longitude =
      st.l1 + MoonTermSum(st.sines, st.factors, std::make_index_sequence<kMoonTermCount>());
  const double* q = st.sines + kNutationSlot;
  const double psi = -(17.2327 + 0.01737 * T) * s - (1.2729 + 0.00013 * T) * q[0] + 0.2088 * q[1] -
                     0.2037 * q[2] + (0.1261 - 0.00031 * T) * q[3] + 0.0675 * q[4] -
                     (0.0497 - 0.00012 * T) * q[5] - 0.0342 * q[6] - 0.0261 * q[7] + 0.0214 * q[8] -
                     0.0149 * q[9] + 0.0124 * q[10] + 0.0114 * q[11];
  r.DeltaPsi = psi / 3600;
  return r;
}

}  // namespace zd
