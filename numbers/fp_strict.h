#pragma once
// Refuses to compile under options that let the compiler change what the
// floating-point code computes. Every result is meant to be the same to the
// last bit on every machine, so each of these is a wrong answer, not a
// question of speed:
//   -ffinite-math-only  folds away the infinity and NaN tests that detect an
//                       overflow ("1E200 * =" would print a NUL byte);
//   -fno-signed-zeros   lets -0 become +0, so "-0" would no longer read or
//                       negate as a value of its own;
//   -fassociative-math  reorders sums that are rounded after every addition;
//   -freciprocal-math   turns a quotient into a product by the reciprocal,
//                       two roundings instead of one.
// -ffast-math and -funsafe-math-optimizations switch these on. Left alone:
// -fno-math-errno and -fno-trapping-math, which change no value (nothing
// here reads errno or relies on a trap).
//
// g++ announces each option by a macro. clang 14 announces only -ffast-math
// (__FAST_MATH__) and -ffinite-math-only; its -fno-signed-zeros,
// -fassociative-math and -freciprocal-math leave no trace a header can see.

#if defined(__FAST_MATH__)
#error "-ffast-math changes basecalc's results (overflow tests folded away): build without it"
#endif

#if defined(__FINITE_MATH_ONLY__) && __FINITE_MATH_ONLY__
#error "-ffinite-math-only (part of -ffast-math) folds away basecalc's overflow tests: build without it"
#endif

#if defined(__NO_SIGNED_ZEROS__)
#error "-fno-signed-zeros (part of -ffast-math) loses basecalc's -0: build without it"
#endif

#if defined(__ASSOCIATIVE_MATH__)
#error "-fassociative-math (part of -ffast-math) reorders basecalc's rounded sums: build without it"
#endif

#if defined(__RECIPROCAL_MATH__)
#error "-freciprocal-math (part of -ffast-math) rounds basecalc's quotients twice: build without it"
#endif
