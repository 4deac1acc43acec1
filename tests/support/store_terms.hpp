// Complex-pair terms put into the function store as the entry dialogue
// puts them there, and analysed as it has them analysed.
#pragma once

#include <cstdint>
#include <vector>

#include "functions/function_store.hpp"
#include "functions/trinomials.hpp"

namespace testing_support {

// (B·S + C)/(S² + M·S + N)^k, in the order the entry asks for the values.
struct TypedTrinomial {
  Real m, n;
  int k;
  Real b, c;
};

inline void EnterTrinomials(int s, const std::vector<TypedTrinomial>& terms) {
  FunctionStore.NumTrinomials[static_cast<std::size_t>(s)] = static_cast<std::int16_t>(terms.size());
  for (std::size_t i = 0; i < terms.size(); ++i) {
    const int j = static_cast<int>(i) + 1;
    FunctionStore.TrinM(j, s) = terms[i].m;
    FunctionStore.TrinN(j, s) = terms[i].n;
    FunctionStore.TrinMult(j, s) = static_cast<std::int16_t>(terms[i].k);
    FunctionStore.TrinB(j, s) = terms[i].b;
    FunctionStore.TrinC(j, s) = terms[i].c;
  }
  AnalyseTrinomials(s);
}

}  // namespace testing_support
