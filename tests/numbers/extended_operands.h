#pragma once
// Seeded operands for the extended arithmetic, random and hard: both
// operands anywhere in the range, exponents close together (alignment,
// cancellation), exact and near cancellations, results at the overflow
// threshold and in the subnormal range, sparse significands (ties), and the
// non-numbers. Plain integer code, so every CPU draws the same operands from
// the same seed: no expression draws twice, since the order in which a
// function's arguments are evaluated differs between compilers and CPUs.

#include "numbers/extended.h"

#include <cstdint>
#include <ostream>
#include <random>
#include <string>

namespace basecalc::test {

enum class Operation { kAdd, kSubtract, kMultiply, kDivide };

const char* NameOf(Operation op);
inline void PrintTo(Operation op, std::ostream* out) { *out << NameOf(op); }
Extended Apply(Operation op, Extended a, Extended b);

struct OperandPair {
    Extended a;
    Extended b;
};

class OperandSource {
public:
    explicit OperandSource(std::uint64_t seed) : rng_(seed) {}

    // Two operands for `op`, of a randomly chosen hard kind.
    OperandPair Pair(Operation op);
    // One value for the conversion to double: around the double's range,
    // ties and near-ties at 53 bits and at the subnormal grid, the double's
    // overflow threshold, and the non-numbers.
    Extended ForDouble();

private:
    std::uint64_t Bits() { return rng_(); }
    // 0..n-1; n is far below 2^64, so the bias is negligible.
    std::int64_t Below(std::int64_t n) {
        return static_cast<std::int64_t>(rng_() % static_cast<std::uint64_t>(n));
    }
    std::int64_t Between(std::int64_t lo, std::int64_t hi) { return lo + Below(hi - lo + 1); }
    bool Sign() { return (rng_() & 1) != 0; }

    std::uint64_t Significand(); // leading bit set
    // A number with the leading bit at 2^exponent, the significand shifted
    // into the subnormals below the normal range and clamped at the top.
    Extended Finite(bool negative, std::int64_t exponent, std::uint64_t significand);
    // The same with a random sign and significand, drawn in that order.
    Extended Finite(std::int64_t exponent);
    Extended Anywhere();
    Extended Special();
    std::int64_t SmallDistance();

    std::mt19937_64 rng_;
};

// The exponent of a finite value's leading bit, as Finite takes it.
std::int64_t LeadingExponent(Extended x);

} // namespace basecalc::test
