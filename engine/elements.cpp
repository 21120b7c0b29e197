#include "engine/elements.h"

#include <cmath>
#include <cstddef>
#include <iterator>

#include "engine/internal/fasttrig.h"

namespace zd {

namespace {

// One element of one planet: c0 + c1 T + c2 T^2 + c3 T^3. Rows are planets 1..7
// (Mercury..Neptune) in order.
struct Poly {
  double c0, c1, c2, c3;
};

// Mean longitude L, degrees (not reduced).
constexpr Poly kMeanLongitude[] = {
    {178.179078, 149474.07078, 0.0003011, 0},
    {342.767053, 58519.21191, 0.0003097, 0},
    {293.737334, 19141.69551, 0.0003107, 0},
    {238.049257, 3036.301986, 0.0003347, -0.00000165},
    {266.564377, 1223.509884, 0.0003245, -0.0000058},
    {244.19747, 429.863546, 0.000316, -0.0000006},
    {84.457994, 219.885914, 0.0003205, -0.0000006},
};

// Semi-major axis a, astronomical units (constant).
constexpr double kSemiMajorAxis[] = {0.3870986, 0.7233316, 1.5236883, 5.202561,
                                     9.554747,  19.21814,  30.10957};

// Eccentricity e, pure number.
constexpr Poly kEccentricity[] = {
    {0.20561421, 0.00002046, -0.00000003, 0},
    {0.00682069, -0.00004774, 0.000000091, 0},
    {0.0933129, 0.000092064, -0.000000077, 0},
    {0.04833475, 0.00016418, -0.0000004676, -0.0000000017},
    {0.05589232, -0.0003455, -0.000000728, 0.00000000074},
    {0.0463444, -0.00002658, -0.000000077, 0},
    {0.00899704, 0.00000633, -0.000000002, 0},
};

// Inclination i to the ecliptic, degrees.
constexpr Poly kInclination[] = {
    {7.002881, 0.0018608, -0.0000183, 0},
    {3.393631, 0.0010058, -0.000001, 0},
    {1.850333, -0.000675, 0.0000126, 0},
    {1.308736, -0.0056961, 0.0000039, 0},
    {2.492519, -0.0039189, -0.00001549, 0.00000004},
    {0.772464, 0.0006253, 0.0000395, 0},
    {1.779242, -0.0095436, -0.0000091, 0},
};

// Longitude of the ascending node, degrees.
constexpr Poly kAscendingNode[] = {
    {47.145944, 1.1852083, 0.0001739, 0},
    {75.779647, 0.89985, 0.00041, 0},
    {48.786442, 0.7709917, -0.0000014, -0.00000533},
    {99.443414, 1.01053, 0.00035222, -0.00000851},
    {112.790414, 0.8731951, -0.00015218, -0.00000531},
    {73.477111, 0.4986678, 0.0013117, 0},
    {130.681389, 1.098935, 0.00024987, -0.000004718},
};

// Mean anomaly M, degrees (not reduced).
constexpr Poly kMeanAnomaly[] = {
    {102.27938, 149472.51529, 0.000007, 0},
    {212.60322, 58517.80387, 0.001286, 0},
    {319.51913, 19139.85475, 0.00181, 0},
    {225.32833, 3034.69202, -0.000722, 0},
    {175.46622, 1221.55147, -0.000502, 0},
    {72.64878, 428.37911, 0.000079, 0},
    {37.73063, 218.46134, -0.00007, 0},
};

static_assert(std::size(kMeanLongitude) == kElementPlanets);
static_assert(std::size(kSemiMajorAxis) == kElementPlanets);
static_assert(std::size(kEccentricity) == kElementPlanets);
static_assert(std::size(kInclination) == kElementPlanets);
static_assert(std::size(kAscendingNode) == kElementPlanets);
static_assert(std::size(kMeanAnomaly) == kElementPlanets);

// The polynomials of one element as columns of coefficients, planets 1..7 in lanes 0..6
// and 0 in lane 7, so that four planets' values are formed at once.
struct Columns {
  alignas(32) double c0[8], c1[8], c2[8], c3[8];
};

template <std::size_t N>
constexpr Columns ColumnsOf(const Poly (&rows)[N]) {
  Columns k{};
  for (std::size_t p = 0; p < N; ++p) {
    k.c0[p] = rows[p].c0;
    k.c1[p] = rows[p].c1;
    k.c2[p] = rows[p].c2;
    k.c3[p] = rows[p].c3;
  }
  return k;
}

constexpr Columns kMeanLongitudeColumns = ColumnsOf(kMeanLongitude);
constexpr Columns kEccentricityColumns = ColumnsOf(kEccentricity);
constexpr Columns kInclinationColumns = ColumnsOf(kInclination);
constexpr Columns kAscendingNodeColumns = ColumnsOf(kAscendingNode);
constexpr Columns kMeanAnomalyColumns = ColumnsOf(kMeanAnomaly);

// c0 + c1 T + c2 T^2 + c3 T^3 for planets 1..7 into entries 1..7, four planets at a time,
// each lane in the order of the terms as written.
[[gnu::always_inline]] inline void Evaluate(const Columns& k, fast::Quad T, fast::Quad T2,
                                            fast::Quad T3, double (&entries)[kElementPlanets + 1]) {
  using fast::Load;
  using fast::Quad;
  const auto value = [&](int lane) {
    return Load<Quad>(k.c0 + lane) + Load<Quad>(k.c1 + lane) * T + Load<Quad>(k.c2 + lane) * T2 +
           Load<Quad>(k.c3 + lane) * T3;
  };
  fast::Store(entries + 1, value(0));
  const Quad last = value(4);
  entries[5] = last[0];
  entries[6] = last[1];
  entries[7] = last[2];
}

}  // namespace

void PlanetElements(double T, ElementTables& tables) {
  PlanetElements(T, std::pow(T, 2), std::pow(T, 3), tables);
}

ZD_VECTOR_CLONES void PlanetElements(double T, double T2, double T3, ElementTables& tables) {
  const fast::Quad t = {T, T, T, T}, t2 = {T2, T2, T2, T2}, t3 = {T3, T3, T3, T3};
  Evaluate(kMeanLongitudeColumns, t, t2, t3, tables.MeanLongitude);
  Evaluate(kEccentricityColumns, t, t2, t3, tables.Eccentricity);
  Evaluate(kInclinationColumns, t, t2, t3, tables.Inclination);
  Evaluate(kAscendingNodeColumns, t, t2, t3, tables.AscendingNode);
  Evaluate(kMeanAnomalyColumns, t, t2, t3, tables.MeanAnomaly);
  for (int p = 1; p <= kElementPlanets; ++p) tables.SemiMajorAxis[p] = kSemiMajorAxis[p - 1];
}

}  // namespace zd
