// The one record of the transfer functions of a cycle: how many functions,
// how many terms of each kind, the values typed for every term and the four
// values derived from every complex-pair term.
//
// Tables are indexed [j, s] from 1: term j = 1 … 5 first, function s = 1, 2
// second, written Table(j, s); in memory the function index varies fastest.
// Counts are indexed [s] from 1, written Count[s] (element 0 is unused).
//
// Beside the Reals typed for every term, their exact values (Exact…): the
// decimal typed, or the exact value a computation typed as its rounding.
// The listing's components and the samples are computed from these. A Real
// set without its exact value means exactly itself (ExactBeside).
//
// And beside each of them how precisely it was typed (LastDigit…): the
// power of ten of the last digit of the text ("0.333": -3, "-1": 0,
// "2.5e3": 2), for the check of the fractions typed, which takes a value
// as right to the precision the student gave it.
#pragma once

#include <array>
#include <cassert>
#include <cstdint>

#include "numbers/exact.hpp"
#include "numbers/real.hpp"

inline constexpr int MaxFunctions = 2;
inline constexpr int MaxTerms = 5;

template <typename T>
struct TermTable {
  std::array<std::array<T, MaxFunctions>, MaxTerms> entries{};

  T& operator()(int j, int s) {
    assert(j >= 1 && j <= MaxTerms && s >= 1 && s <= MaxFunctions);
    return entries[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(s - 1)];
  }
  const T& operator()(int j, int s) const {
    assert(j >= 1 && j <= MaxTerms && s >= 1 && s <= MaxFunctions);
    return entries[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(s - 1)];
  }
};

using FunctionCounts = std::array<std::int16_t, MaxFunctions + 1>;

struct FunctionStoreRecord {
  FunctionCounts NumRealPoles{};
  FunctionCounts NumTrinomials{};
  TermTable<Real> Pole;
  TermTable<Real> Residue;
  TermTable<Real> TrinM;
  TermTable<Real> TrinN;
  TermTable<Real> TrinB;
  TermTable<Real> TrinC;
  TermTable<std::int16_t> PoleMult;
  TermTable<std::int16_t> TrinMult;
  TermTable<Real> Omega;
  TermTable<Real> Alpha;
  TermTable<Real> Amplitude;
  TermTable<Real> Phase;
  TermTable<Exact> ExactPole;
  TermTable<Exact> ExactResidue;
  TermTable<Exact> ExactTrinM;
  TermTable<Exact> ExactTrinN;
  TermTable<Exact> ExactTrinB;
  TermTable<Exact> ExactTrinC;
  TermTable<std::int16_t> LastDigitPole;
  TermTable<std::int16_t> LastDigitResidue;
  TermTable<std::int16_t> LastDigitTrinM;
  TermTable<std::int16_t> LastDigitTrinN;
  TermTable<std::int16_t> LastDigitTrinB;
  TermTable<std::int16_t> LastDigitTrinC;
  std::int16_t NumFunctions = 0;
};

// The exact value of a typed Real of the store, e.g.
// ExactOf(FunctionStore.ExactPole, FunctionStore.Pole, j, s).
inline Exact ExactOf(const TermTable<Exact>& exact, const TermTable<Real>& real, int j, int s) {
  return ExactBeside(exact(j, s), real(j, s));
}

// The store of the run. Every field is 0 at start.
extern FunctionStoreRecord FunctionStore;

// Every field back to 0, as at program start.
void ResetFunctionStore();
