#include "engine/internal/fasttrig.h"

namespace zd::fast::kernel {

namespace {

template <Lanes V>
constexpr V All(double c) {
  if constexpr (kLanesOf<V> == 2) {
    return V{c, c};
  } else {
    return V{c, c, c, c};
  }
}

template <Lanes V>
constexpr BitsOf<V> AllBits(std::uint64_t c) {
  if constexpr (kLanesOf<V> == 2) {
    return BitsOf<V>{c, c};
  } else {
    return BitsOf<V>{c, c, c, c};
  }
}

template <Lanes V>
constexpr LaneConstants<V> MakeConstants() {
  LaneConstants<V> k{};
  k.s1 = All<V>(kS1), k.s2 = All<V>(kS2), k.s3 = All<V>(kS3);
  k.s4 = All<V>(kS4), k.s5 = All<V>(kS5), k.s6 = All<V>(kS6);
  k.c1 = All<V>(kC1), k.c2 = All<V>(kC2), k.c3 = All<V>(kC3);
  k.c4 = All<V>(kC4), k.c5 = All<V>(kC5), k.c6 = All<V>(kC6);
  k.half = All<V>(0.5), k.one = All<V>(1), k.two = All<V>(2), k.oneAndHalf = All<V>(1.5);
  k.halfPiHead = All<V>(kHalfPiHead), k.halfPiTail = All<V>(kHalfPiTail);
  k.twoOverPi = All<V>(kTwoOverPi), k.round = All<V>(kRound), k.fastLimit = All<V>(kFastLimit);
  k.pi = All<V>(Pi), k.degrees = All<V>(180);
  k.magnitudeBits = AllBits<V>(0x7fffffffffffffffu);
  k.signBit = AllBits<V>(0x8000000000000000u);
  k.bitOne = AllBits<V>(1), k.bitTwo = AllBits<V>(2), k.bitThree = AllBits<V>(3);
  for (int i = 0; i < 11; ++i) k.at[i] = All<V>(kAt[i]);
  for (int i = 0; i < 4; ++i) {
    k.atanHi[i] = All<V>(kAtanHi[i]);
    k.atanLo[i] = All<V>(kAtanLo[i]);
  }
  k.atanLimit = All<V>(7.3786976294838206e19);  // 2^66
  k.ratioLimit = All<V>(0x1p60);
  k.ratioDenominatorLimit = All<V>(0x1p1000);
  const double breakpoints[4] = {0.4375, 0.6875, 1.1875, 2.4375};
  for (int i = 0; i < 4; ++i) k.breakpoint[i] = All<V>(breakpoints[i]);
  k.zero = All<V>(0), k.turn = All<V>(360), k.inverseTurn = All<V>(1.0 / 360);
  k.halfTurn = All<V>(180), k.exactLimit = All<V>(0x1p48);
  k.p0 = All<V>(kP0), k.p1 = All<V>(kP1), k.p2 = All<V>(kP2);
  k.p3 = All<V>(kP3), k.p4 = All<V>(kP4), k.p5 = All<V>(kP5);
  k.q1 = All<V>(kQ1), k.q2 = All<V>(kQ2), k.q3 = All<V>(kQ3), k.q4 = All<V>(kQ4);
  k.halfPiHi = All<V>(kHalfPiHi), k.halfPiLo = All<V>(kHalfPiLo), k.truePi = All<V>(kTruePi);
  k.headBits = AllBits<V>(0xffffffff00000000u);
  return k;
}

}  // namespace

alignas(32) constinit const LaneConstants<Pair> kPairConstants = MakeConstants<Pair>();
alignas(32) constinit const LaneConstants<Quad> kQuadConstants = MakeConstants<Quad>();

}  // namespace zd::fast::kernel
