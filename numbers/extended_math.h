#pragma once
// The natural exponential and logarithm of the 80-bit extended format, done
// with integers like the rest of its arithmetic: the same bits on every CPU
// and in any floating-point environment. The positional reading forms its
// digit weights with them, as Exp(k × Log(base)).
//
// Accuracy: both reduce their argument and sum their series in fixed point
// with more than 122 correct bits (over 190 for e^x near 0 and ln x near 1,
// where short arguments put the leading terms exactly on or halfway between
// extended values), then round once to the 64-bit significand (subnormals
// included, ties to even). The error of every result is below 0.5 + 2^-58
// units in its last place, so below one unit (faithful rounding); the result
// is the correctly rounded value unless the exact value lies within 2^-58 of
// a unit in the last place from a point halfway between two extended values,
// which no argument tried has shown. Log(2), Log(8) and Log(16) are the
// correctly rounded values.

#include "numbers/extended.h"

namespace basecalc {

// e^x. Special values as the x87 library gives them:
//   Exp(±0) == 1               Exp(+inf) == +inf          Exp(-inf) == +0
//   Exp(NaN) == the same NaN, made quiet
//   Exp(x) == +inf from about 11356.52 up (beyond the extended range), and
//   +0 below about -11399.5 (below half the smallest subnormal); between
//   about -11355.1 and that, the result is subnormal.
// An encoding that the arithmetic never produces (a non-zero exponent with
// the leading significand bit clear) gives the default NaN.
//
//   Exp(Extended::FromInteger(1)) == 0xa.df85458a2bb4a9bp-2 (e, rounded)
//   Exp(-Extended::FromInteger(11400)) == +0
[[nodiscard]] Extended Exp(Extended x);

// The natural logarithm ln x. Subnormal arguments are read at their value.
// Special values as the x87 library gives them:
//   Log(1) == +0               Log(±0) == -inf            Log(+inf) == +inf
//   Log(x) for x < 0, -inf included: the default NaN
//   Log(NaN) == the same NaN, made quiet
// Non-canonical encodings give the default NaN, as for Exp.
//
//   Log(Extended::FromInteger(2)) == 0xb.17217f7d1cf79acp-4 (ln 2, rounded)
//   Log(Extended::FromInteger(16)) == 0xb.17217f7d1cf79acp-2
[[nodiscard]] Extended Log(Extended x);

} // namespace basecalc
