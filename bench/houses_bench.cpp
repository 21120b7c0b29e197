// The six house systems of one chart, and the angles alone. Target: the six systems in
// under 2 microseconds.
//
// Measured on the build machine (a shared virtual machine, AMD EPYC with AVX2; minima of
// interleaved runs pinned to one processor, against the build before): 0.61 to 0.63
// microseconds for the six systems (0.76 to 0.79 before, and 1.38 with the scalar code),
// 0.08 for the angles (as before). Placidus' four semi-arc iterations are the four lanes
// of one vector, ten dependent passes of a sine and an arc cosine (about 43 ns a pass):
// that chain bounds the six systems, and the cusps of the other five are computed, a
// vector at a time, between its passes. The passes and the step after them are written
// for that chain: the fewest steps after one another that give the same bits.
#include <benchmark/benchmark.h>

#include "engine/houses.h"

namespace {

zd::HouseInput London1990() {
  zd::HouseInput in;
  in.T = (2447951.5 + 0.5 - 2415020) / 36525;
  in.ut = 12;
  in.longitude = 10.0 / 60;
  in.ewLetter = 'W';
  in.latitude = 51.5;
  in.nsLetter = 'N';
  return in;
}

void BM_HouseSystems(benchmark::State& state) {
  zd::HouseInput in = London1990();
  const zd::HouseAngles angles = zd::ComputeHouseAngles(in);
  double asc = angles.ascendant, mc = angles.midheaven;
  for (auto _ : state) {
    benchmark::DoNotOptimize(in);
    benchmark::DoNotOptimize(asc);
    benchmark::DoNotOptimize(mc);
    zd::HouseSystems h = zd::ComputeHouseSystems(in, asc, mc);
    benchmark::DoNotOptimize(h);
  }
}
BENCHMARK(BM_HouseSystems);

void BM_HouseAngles(benchmark::State& state) {
  zd::HouseInput in = London1990();
  for (auto _ : state) {
    benchmark::DoNotOptimize(in);
    zd::HouseAngles a = zd::ComputeHouseAngles(in);
    benchmark::DoNotOptimize(a);
  }
}
BENCHMARK(BM_HouseAngles);

}  // namespace
