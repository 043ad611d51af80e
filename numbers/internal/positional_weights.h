#pragma once
// The weights of the positional digits, b^k formed as e^(k × ln b): ln b
// rounded to extended, times k rounded to extended, then the exponential
// rounded to extended. Not exact powers: in base 2, e^(1023 × ln 2) is a
// little off 2^1023, and the reading must see exactly that value.

#include "numbers/extended.h"

#include <cstdint>
#include <vector>

namespace basecalc::detail {

// The weight of exponent k in base `radix` (2, 8 or 16), computed afresh.
//
//   WeightOf(2, 0)     == 1
//   WeightOf(16, 1)    == 16
//   WeightOf(2, 16384) == +infinity;  WeightOf(2, -16447) == +0
Extended WeightOf(int radix, std::int32_t k);

// The same weights, remembered per radix and exponent across readings:
// every reading of a long text needs the same few thousand weights, each an
// exponential. Each thread has its own tables, filled as exponents are asked
// for, so no thread waits for another, and a weight once computed is the
// one WeightOf gives: nothing a reading leaves behind can change another.
class WeightCache {
public:
    // The calling thread's table for the radix (2, 8 or 16).
    static WeightCache& ForThisThread(int radix);

    // A table of one's own, empty at first.
    explicit WeightCache(int radix);
    WeightCache(const WeightCache&) = delete;
    WeightCache& operator=(const WeightCache&) = delete;

    // WeightOf(radix, k).
    Extended At(std::int32_t k);

private:
    Extended lnRadix_;
    std::int64_t span_;           // exponents -span_..span_ are remembered
    std::vector<Extended> known_; // weight of k at k + span_; a NaN until computed
};

} // namespace basecalc::detail
