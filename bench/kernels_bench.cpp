// The engine's trigonometric kernels, time per lane (the counter "per lane"): each
// benchmark runs its function over 256 independent arguments, so the figure is the
// throughput a chart's independent evaluations can reach. With the lane counts of one
// chart (docs/DEVELOPING.md) they give the chart's trigonometric floor. The Quad forms are
// built for AVX2 and for any other processor, as the engine's are; the benchmark runs the
// one the processor takes.
#include <benchmark/benchmark.h>

#include <array>

#include "engine/internal/fasttrig.h"

namespace zd::fast {
namespace {

constexpr int kArgs = 256;

// Arguments over the range the engine gives each kernel: radians within a few turns,
// degrees within a turn and a half, ratios of both signs.
struct Arguments {
  alignas(32) std::array<double, kArgs> radians, degrees, ratio, ratioN, ratioD, unit;
  Arguments() {
    for (int i = 0; i < kArgs; ++i) {
      radians[i] = -9.0 + 18.0 * i / kArgs;
      degrees[i] = -180.0 + 540.0 * i / kArgs;
      ratio[i] = -40.0 + 80.0 * (i * 37 % kArgs) / kArgs;
      ratioN[i] = -1.0 + 2.0 * (i * 53 % kArgs) / kArgs;
      ratioD[i] = 1.0 - 2.0 * (i * 29 % kArgs) / kArgs + 1e-3;
      unit[i] = -0.999 + 1.998 * (i * 61 % kArgs) / kArgs;
    }
  }
};
const Arguments kIn;

void PerLane(benchmark::State& state) {
  state.counters["per lane"] = benchmark::Counter(
      kArgs, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// One pass of a vector kernel over the arguments, the kernel inlined into each of the
// builds (a Quad must not be passed between an AVX2 build and a function without one).
#define ZD_PASS(V, EXPR)                                                  \
  V sum{};                                                                \
  for (int i = 0; i < kArgs; i += kLanesOf<V>) {                          \
    [[maybe_unused]] const V x = Load<V>(a + i), y = Load<V>(b + i);      \
    sum += EXPR;                                                          \
  }                                                                       \
  double s = 0;                                                           \
  for (int i = 0; i < kLanesOf<V>; ++i) s += sum[i];                      \
  return s;

#define ZD_KERNEL_BENCH(NAME, ARG_A, ARG_B, EXPR)                                       \
  ZD_VECTOR_CLONES double NAME##Pair(const double* a, const double* b) {              \
    using V = Pair;                                                                    \
    ZD_PASS(Pair, EXPR)                                                                \
  }                                                                                    \
  ZD_VECTOR_CLONES double NAME##Quad(const double* a, const double* b) {              \
    using V = Quad;                                                                    \
    ZD_PASS(Quad, EXPR)                                                                \
  }                                                                                    \
  void BM_Kernel##NAME##Pair(benchmark::State& state) {                               \
    for (auto _ : state) benchmark::DoNotOptimize(NAME##Pair(kIn.ARG_A.data(), kIn.ARG_B.data())); \
    PerLane(state);                                                                    \
  }                                                                                    \
  BENCHMARK(BM_Kernel##NAME##Pair);                                                    \
  void BM_Kernel##NAME##Quad(benchmark::State& state) {                               \
    for (auto _ : state) benchmark::DoNotOptimize(NAME##Quad(kIn.ARG_A.data(), kIn.ARG_B.data())); \
    PerLane(state);                                                                    \
  }                                                                                    \
  BENCHMARK(BM_Kernel##NAME##Quad);

template <Lanes V>
[[gnu::always_inline]] inline V SinPlusCos(V x) {
  V s, c;
  SinCos(x, s, c);
  return s + c;
}
template <Lanes V>
[[gnu::always_inline]] inline V SinPlusCosDeg(V x) {
  V s, c;
  SinCosDeg(x, s, c);
  return s + c;
}

ZD_KERNEL_BENCH(Sin, radians, radians, Sin<V>(x))
ZD_KERNEL_BENCH(SinCos, radians, radians, SinPlusCos<V>(x))
ZD_KERNEL_BENCH(SinCosDeg, degrees, degrees, SinPlusCosDeg<V>(x))
ZD_KERNEL_BENCH(Atan, ratio, ratio, Atan<V>(x))
ZD_KERNEL_BENCH(AtanRatio, ratioN, ratioD, AtanRatio<V>(x, y))
ZD_KERNEL_BENCH(Reduce360, degrees, degrees, Reduce360<V>(x))
ZD_KERNEL_BENCH(Sqrt, ratioD, ratioD, Sqrt<V>(x * x))
ZD_KERNEL_BENCH(Acos, unit, unit, Acos<V>(x))

// The latency of a dependent chain, as opposed to the throughput above: one Quad through
// 16 passes of x = side * sin(x) * c, then the arc cosine, as each Placidus pass is (the
// counter "per pass"). Ten such passes are the chain that the house systems cannot go
// below.
ZD_VECTOR_CLONES double PlacidusChainQuad(const double* a) {
  Quad x = Load<Quad>(a);
  const Quad scale = {0.3, -0.3, 0.5, -0.5};
  for (int pass = 0; pass < 16; ++pass) x = Acos(Sin(x) * scale) * 0.5;
  return x[0] + x[1] + x[2] + x[3];
}
void BM_KernelPlacidusChainQuad(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(PlacidusChainQuad(kIn.unit.data()));
  state.counters["per pass"] = benchmark::Counter(
      16, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_KernelPlacidusChainQuad);

// The scalar kernels, for the parts of a chart not yet in lanes.
#define ZD_SCALAR_BENCH(NAME, ARG_A, ARG_B, EXPR)                               \
  void BM_Kernel##NAME##Scalar(benchmark::State& state) {                      \
    for (auto _ : state) {                                                      \
      double sum = 0;                                                           \
      for (int i = 0; i < kArgs; ++i) {                                         \
        [[maybe_unused]] const double x = kIn.ARG_A[i], y = kIn.ARG_B[i];       \
        sum += EXPR;                                                            \
      }                                                                         \
      benchmark::DoNotOptimize(sum);                                            \
    }                                                                           \
    PerLane(state);                                                             \
  }                                                                             \
  BENCHMARK(BM_Kernel##NAME##Scalar);

ZD_SCALAR_BENCH(Sin, radians, radians, Sin(x))
ZD_SCALAR_BENCH(Atan, ratio, ratio, Atan(x))
ZD_SCALAR_BENCH(AtanRatio, ratioN, ratioD, AtanRatio(x, y))
ZD_SCALAR_BENCH(Acos, unit, unit, Acos(x))

}  // namespace
}  // namespace zd::fast
