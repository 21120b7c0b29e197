// Perturbation series as constexpr tables of rows, and their sums: the machinery the
// Jupiter-Saturn and the Uranus-Neptune series share. Private to the engine.
//
// A row contributes (c0 + c1 * x1 + c2 * x1^2) * F, where x1 is the series' time factor and
// F a sine or cosine of a multiple of one argument, the product of two such, or 1 (a
// constant row). The arguments are degrees and are never reduced. Which sines and cosines
// a set of tables uses is found at compile time, so that each one is computed once per
// call, four at a time.
#pragma once

#include <cstddef>
#include <iterator>
#include <utility>

#include "engine/internal/fasttrig.h"

namespace zd::series {

enum class Fn : unsigned char { kNone, kSin, kCos };

// One trigonometric function of mult * x[arg]; kNone stands for the factor 1.
struct Factor {
  Fn fn = Fn::kNone;
  int arg = 0;
  int mult = 1;
};

constexpr Factor Sin(int arg, int mult = 1) {
  return {Fn::kSin, arg, mult};
}
constexpr Factor Cos(int arg, int mult = 1) {
  return {Fn::kCos, arg, mult};
}

// A series term: factor f, times g when g is given.
struct Row {
  Factor f;
  Factor g;
  double c0, c1, c2;
};

inline constexpr int kMaxMultiple = 5;

// The arguments of a family of series: x[1] the time factor, x[2..N-1] the angles, and
// sinOf[i][m], cosOf[i][m] the sine and cosine of m * x[i] degrees for the multiples the
// series use (the entries of other multiples are not set).
template <int N>
struct Args {
  static constexpr int kCount = N;
  double x[N] = {};
  double sinOf[N][kMaxMultiple + 1];
  double cosOf[N][kMaxMultiple + 1];
};

// Which sin(m * x[i]) and cos(m * x[i]) a set of tables uses.
template <int N>
struct TrigNeeds {
  bool sinOf[N][kMaxMultiple + 1] = {};
  bool cosOf[N][kMaxMultiple + 1] = {};
};

template <int N>
constexpr void Mark(TrigNeeds<N>& needs, const Factor& f) {
  if (f.fn == Fn::kSin) needs.sinOf[f.arg][f.mult] = true;
  if (f.fn == Fn::kCos) needs.cosOf[f.arg][f.mult] = true;
}

template <int N, std::size_t R>
constexpr void Mark(TrigNeeds<N>& needs, const Row (&rows)[R]) {
  for (const Row& row : rows) {
    Mark(needs, row.f);
    Mark(needs, row.g);
  }
}

// What a set of tables uses, all of them together.
template <int N, std::size_t... R>
constexpr TrigNeeds<N> NeedsOf(const Row (&... tables)[R]) {
  TrigNeeds<N> needs;
  (Mark(needs, tables), ...);
  return needs;
}

// The (i, m) of every sin(m * x[i]) or cos(m * x[i]) used, in order, padded to a whole
// number of Quads with repeats of the last one.
struct Multiple {
  int arg = 0, mult = 0;
};

template <int N>
constexpr int CountMultiples(const TrigNeeds<N>& needs) {
  int count = 0;
  for (int i = 1; i < N; ++i) {
    for (int m = 1; m <= kMaxMultiple; ++m) count += needs.sinOf[i][m] || needs.cosOf[i][m];
  }
  return count;
}

template <int Slots>
struct Multiples {
  static constexpr int kSlots = Slots;
  Multiple at[Slots];
};

constexpr int SlotsFor(int count) {
  return (count + 3) / 4 * 4;
}

template <int Slots, int N>
constexpr Multiples<Slots> ListMultiples(const TrigNeeds<N>& needs) {
  Multiples<Slots> list;
  int count = 0;
  for (int i = 1; i < N; ++i) {
    for (int m = 1; m <= kMaxMultiple; ++m) {
      if (needs.sinOf[i][m] || needs.cosOf[i][m]) list.at[count++] = {i, m};
    }
  }
  for (; count < Slots; ++count) list.at[count] = list.at[count - 1];
  return list;
}

// sin and cos of m * x[i] degrees for the (i, m) of slots 4 Q to 4 Q + 3, the angles
// gathered in registers.
template <const auto& kList, std::size_t Q, class A>
[[gnu::always_inline]] inline void FillQuad(A& args) {
  constexpr Multiple kA = kList.at[4 * Q], kB = kList.at[4 * Q + 1];
  constexpr Multiple kC = kList.at[4 * Q + 2], kD = kList.at[4 * Q + 3];
  const fast::Quad angles = {kA.mult * args.x[kA.arg], kB.mult * args.x[kB.arg],
                             kC.mult * args.x[kC.arg], kD.mult * args.x[kD.arg]};
  fast::Quad sines, cosines;
  fast::SinCosDeg(angles, sines, cosines);
  args.sinOf[kA.arg][kA.mult] = sines[0];
  args.cosOf[kA.arg][kA.mult] = cosines[0];
  args.sinOf[kB.arg][kB.mult] = sines[1];
  args.cosOf[kB.arg][kB.mult] = cosines[1];
  args.sinOf[kC.arg][kC.mult] = sines[2];
  args.cosOf[kC.arg][kC.mult] = cosines[2];
  args.sinOf[kD.arg][kD.mult] = sines[3];
  args.cosOf[kD.arg][kD.mult] = cosines[3];
}

template <const auto& kList, class A, std::size_t... Q>
[[gnu::always_inline]] inline void FillTrigQuads(A& args, std::index_sequence<Q...>) {
  (FillQuad<kList, Q>(args), ...);
}

// sin and cos of m * x[i] degrees for every (i, m) of kList, four at a time.
template <const auto& kList, class A>
[[gnu::always_inline]] inline void FillTrig(A& args) {
  FillTrigQuads<kList>(args, std::make_index_sequence<kList.kSlots / 4>());
}

// One row's contribution (c0 + c1 * x1 + c2 * x1^2) * F; terms whose coefficient is 0
// are left out, which changes nothing for a finite x1.
template <const auto& kRows, std::size_t I, class A>
inline double RowTerm(const A& args, double x1, double x1Squared) {
  constexpr Row kRow = kRows[I];
  double factor = 1;
  if constexpr (kRow.f.fn != Fn::kNone) {
    factor = kRow.f.fn == Fn::kSin ? args.sinOf[kRow.f.arg][kRow.f.mult]
                                   : args.cosOf[kRow.f.arg][kRow.f.mult];
  }
  if constexpr (kRow.g.fn != Fn::kNone) {
    factor *= kRow.g.fn == Fn::kSin ? args.sinOf[kRow.g.arg][kRow.g.mult]
                                    : args.cosOf[kRow.g.arg][kRow.g.mult];
  }
  double coefficient = kRow.c0;
  if constexpr (kRow.c1 != 0) coefficient = coefficient + kRow.c1 * x1;
  if constexpr (kRow.c2 != 0) coefficient = coefficient + kRow.c2 * x1Squared;
  if constexpr (kRow.f.fn == Fn::kNone && kRow.g.fn == Fn::kNone) {
    return coefficient;
  } else {
    return coefficient * factor;
  }
}

// Row I of a table added to its sum, when the table has one.
template <const auto& kRows, std::size_t I, class A>
[[gnu::always_inline]] inline void AddRow(double& sum, const A& args, double x1, double x1Squared) {
  if constexpr (I < std::size(kRows)) sum += RowTerm<kRows, I>(args, x1, x1Squared);
}

template <const auto& kRows, class A, std::size_t... I>
inline double SumRows(const A& args, std::index_sequence<I...>) {
  const double x1 = args.x[1];
  const double x1Squared = x1 * x1;
  double sum = 0;
  ((sum += RowTerm<kRows, I>(args, x1, x1Squared)), ...);
  return sum;
}

// The rows of one table summed in their order.
template <const auto& kRows, class A>
inline double Sum(const A& args) {
  return SumRows<kRows>(args, std::make_index_sequence<std::size(kRows)>());
}

}  // namespace zd::series
