// The listing's text of the inverse transform of a trinomial term, three
// lines for every component of its exact transform (see trinomial_transforms).
//
// The term's fraction stands on the left of its first three lines, and its
// first component on the right of them, in the columns of the listing's
// complex-pair line: the "1" in column 33, the short bar "-------" in columns
// 30 … 36 after the arrow "--->", the factorial text from column 31. Every
// further component takes three lines of its own with the same columns and a
// "+" in column 27, where the arrow's tip stands on the first line. The left
// parts of the fraction's lines are " " fix(B) C sign fix(abs(C)), 21
// dashes, and "(" M sign fix(abs(M)) N sign fix(abs(N)) ")^" int(k).
//
// A simple pair of complex roots (k = 1) is the analysis's own sine form and
// keeps the listing's sine-form line, every value in the fixed form:
//
//    1.0*S+  3.0                  1
// ---------------------  --->  -------*t^(0)*  1.4*e^( -1.0*t)*sin(  2.0*t+  0.8)
// (S^2+  2.0*S+  5.0)^1         (1-1)!
//
// Every other term writes the numbers of its components in the scientific
// form of the real-pole page, four significant digits and the exponent, so
// that a small coefficient never reads 0.0. The middle line of a component
// holds t^m, the coefficient and the exponential; for complex roots the sine
// goes on under it, on the factorial's line from column 43, where its "*"
// stands under the "*" before the coefficient and keeps the line within the
// 80 columns:
//
//    1.0*S+  3.0                  1
// ---------------------  --->  -------*t^(0)* 1.068E-03*e^(-1.000E+00*t)
// (S^2+  2.0*S+  5.0)^5         (1-1)!      *sin( 2.000E+00*t+ 0.000E+00)
//                                 1
//                           +  -------*t^(1)* 2.158E-03*e^(-1.000E+00*t)
//                               (2-1)!      *sin( 2.000E+00*t- 1.429E+00)
//
// The right part of a component's middle line, after the short bar, is
//   complex roots  "*t^(" m ")*" sci(A_m) "*e^(" sci(Alpha) "*t)", and on
//                  the next line "*sin(" sci(Omega) phase sign
//                  sci(abs(φ_m)) ")"
//   real roots     "*t^(" m ")*" sci(a_m) "*e^(" sci(r1) "*t)", then the
//                  same with b_m and r2, for m = 0 … k−1
//   double root    "*t^(" 2k−2 ")*" sci(B) "*e^(" sci(Alpha) "*t)", then
//                  "*t^(" 2k−1 ")*" sci(C + Alpha·B) "*e^(" sci(Alpha) "*t)"
// and the line under the bar is "(" int(m+1) "-1)!", so that every component
// reads t^m/m! times its function. The sign texts are "*S+"/"*S-" (C, N),
// "S^2+"/"S^2-" (M) and "*t+"/"*t-" (the phase), the plus for 0 and above.
// fix, sci and int are FixedText, ScientificText and IntegerText.
//
// A further component that opens a page of its own writes the fraction's
// three left parts again in place of the blanks, so that the page says
// which term goes on:
//
//    2.0*S-  1.0                  1
// ---------------------     +  -------*t^(3)* 3.704E-02*e^( 2.000E+00*t)
// (S^2-  1.0*S-  2.0)^4         (4-1)!
//
// (Only a term with real roots and k ≥ 4 is taller than a page.)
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
  int line_count = 0;
  // Code page 437 texts, without line ends; lines 0 … line_count − 1 are used.
  std::array<std::string, MaxTrinomialTransformLines> lines;
  // The same lines with the term's fraction again on the left of every
  // further component, for the component that opens a new page when a term
  // breaks between pages: its "+" keeps column 27, the fraction's parts
  // stand in the blanks before it.
  std::array<std::string, MaxTrinomialTransformLines> lines_with_fraction;
};

// All lines of a term: the fraction's three left parts with the first
// component, then three lines for every further component.
TrinomialTransformText TrinomialTransformLines(const TrinomialTerm& term);
