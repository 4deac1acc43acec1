// The listing's text of the inverse transform of a trinomial term, three
// lines for every component of its exact transform (see trinomial_transforms).
//
// The term's fraction stands on the left of its first three lines, and its
// first component on the right of them, in the columns of the listing's
// complex-pair line: the "1" in column 33, the short bar "-------" in columns
// 30 … 36 after the arrow "--->", the factorial text from column 31. Every
// further component takes three lines of its own with the same columns and a
// "+" in column 27, where the arrow's tip stands on the first line:
//
//    0.0*S+  2.0                  1
// ---------------------  --->  -------*t^(0)*  0.1*e^(  0.0*t)*sin(  2.0*t+  0.0)
// (S^2+  0.0*S+  4.0)^2         (1-1)!
//                                 1
//                           +  -------*t^(1)*  0.3*e^(  0.0*t)*sin(  2.0*t-  1.6)
//                               (2-1)!
//
// The left parts of the fraction's lines are " " fix(B) C sign fix(abs(C)),
// 21 dashes, and "(" M sign fix(abs(M)) N sign fix(abs(N)) ")^" int(k). The
// right part of a component's middle line, after the short bar, is
//   complex roots  "*t^(" m ")*" fix(A_m) "*e^(" fix(Alpha) "*t)*sin("
//                  fix(Omega) phase sign fix(abs(φ_m)) ")"
//   real roots     "*t^(" m ")*" fix(a_m) "*e^(" fix(r1) "*t)", then the
//                  same with b_m and r2, for m = 0 … k−1
//   double root    "*t^(" 2k−2 ")*" fix(B) "*e^(" fix(Alpha) "*t)", then
//                  "*t^(" 2k−1 ")*" fix(C + Alpha·B) "*e^(" fix(Alpha) "*t)"
// and the line under the bar is "(" int(m+1) "-1)!", so that every component
// reads t^m/m! times its function. The sign texts are "*S+"/"*S-" (C, N),
// "S^2+"/"S^2-" (M) and "*t+"/"*t-" (φ_m), the plus for 0 and above. fix and
// int are FixedText and IntegerText. A simple pair of complex roots (k = 1)
// gives the listing's sine-form lines.
//
// A term takes 3 lines per component: complex roots 3k, real roots 6k (up to
// 30 lines, more than a page holds for k ≥ 4: a page may break between any
// two components, that is after any multiple of 3 lines), double root 6.
#pragma once

#include <array>
#include <string>

#include "functions/trinomial_transforms.hpp"

inline constexpr int MaxTrinomialTransformLines = 3 * MaxTrinomialComponents;

struct TrinomialTransformText {
  int LineCount = 0;
  // Code page 437 texts, without line ends; lines 0 … LineCount − 1 are used.
  std::array<std::string, MaxTrinomialTransformLines> Lines;
};

// All lines of a term: the fraction's three left parts with the first
// component, then three lines for every further component.
TrinomialTransformText TrinomialTransformLines(const TrinomialTerm& term);
