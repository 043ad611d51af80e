// The positional weights e^(k ln b): a few exact values, and the tables that
// remember them across readings, which must give exactly the weights
// computed afresh, in any order and after any readings.

#include "numbers/internal/positional_weights.h"
#include "tests/support/outcome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <random>
#include <vector>

namespace basecalc::test {
namespace {

using detail::WeightCache;
using detail::WeightOf;

Extended Value(std::uint64_t m, std::int64_t e) { return Extended::FromWide(false, m, e, false); }

TEST(PositionalWeights, Values) {
    struct Row {
        const char* name;
        int radix;
        std::int32_t k;
        Extended expected;
    };
    const Row rows[] = {
        {"b^0 is 1", 2, 0, Value(1, 0)},
        {"2^1", 2, 1, Value(2, 0)},
        {"16^1", 16, 1, Value(16, 0)},
        {"8^-1 is one unit below", 8, -1, Value(0xffffffffffffffff, -67)},
        // ln 2 is rounded up by 0.21 of its last unit, and k ln 2 carries k
        // times that: the weights drift off the powers of two.
        {"2^64 is seven units above", 2, 64, Value(0x8000000000000007, 1)},
        {"2^1023 is 322 units above", 2, 1023, Value(0x8000000000000142, 960)},
        {"2^-1074 is 331 units below", 2, -1074, Value(0xfffffffffffffeb5, -1138)},
        {"2^16383, the largest", 2, 16383, Value(0x8000000000000399, 16320)},
        {"2^16384 is beyond the range", 2, 16384, Extended::Infinity(false)},
        {"16^4096 is beyond the range", 16, 4096, Extended::Infinity(false)},
        {"2^-16447 is below half the smallest subnormal", 2, -16447, Extended()},
        {"a far exponent", 8, -2000000000, Extended()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_TRUE(SameBits(WeightOf(row.radix, row.k), row.expected));
        EXPECT_TRUE(SameBits(WeightCache::ForThisThread(row.radix).At(row.k), row.expected));
    }
}

// Every exponent a table remembers and a few beyond, in a shuffled order,
// against the weights computed afresh: a new table, and this thread's, which
// earlier tests and readings may have filled.
TEST(PositionalWeights, CacheGivesTheWeightsComputedAfresh) {
    for (const int radix : {2, 8, 16}) {
        WeightCache fresh(radix);
        for (WeightCache* cache : {&fresh, &WeightCache::ForThisThread(radix)}) {
            std::vector<std::int32_t> ks(34000);
            std::iota(ks.begin(), ks.end(), -17000);
            std::shuffle(ks.begin(), ks.end(), std::mt19937_64(static_cast<std::uint64_t>(radix)));
            int mismatches = 0;
            for (const std::int32_t k : ks) {
                if (!SameBits(cache->At(k), WeightOf(radix, k)) && ++mismatches <= 10) {
                    ADD_FAILURE() << "radix " << radix << ", k " << k;
                }
            }
        }
    }
}

} // namespace
} // namespace basecalc::test
