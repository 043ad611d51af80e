// The positional weights e^(k ln b): a few exact values, and the per-thread
// cache that remembers them across readings, which must give exactly the
// weights computed afresh, in any order, on any thread, after any readings.

#include "numbers/errors.h"
#include "numbers/positional.h"
#include "numbers/positional_weights.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace basecalc::test {
namespace {

using detail::WeightCache;
using detail::WeightOf;

bool SameBits(Extended a, Extended b) {
    return a.Negative() == b.Negative() && a.BiasedExponent() == b.BiasedExponent() &&
           a.Significand() == b.Significand();
}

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

// Every exponent the cache remembers and a few beyond, in a shuffled order,
// against the weights computed afresh.
void ExpectCacheMatches(std::uint64_t seed) {
    for (const int radix : {2, 8, 16}) {
        std::vector<std::int32_t> ks(34000);
        std::iota(ks.begin(), ks.end(), -17000);
        std::shuffle(ks.begin(), ks.end(), std::mt19937_64(seed));
        WeightCache& cache = WeightCache::ForThisThread(radix);
        int mismatches = 0;
        for (const std::int32_t k : ks) {
            if (!SameBits(cache.At(k), WeightOf(radix, k)) && ++mismatches <= 10) {
                ADD_FAILURE() << "radix " << radix << ", k " << k;
            }
        }
    }
}

TEST(PositionalWeights, CacheGivesTheWeightsComputedAfresh) {
    // On a thread of its own (a table of its own, empty at first), then on
    // this one, whose tables earlier tests may have filled.
    std::thread fresh([] { ExpectCacheMatches(1); });
    fresh.join();
    ExpectCacheMatches(2);
}

// Texts that use many weights: long integer parts and long fractions.
std::vector<std::pair<std::string, BaseIndex>> LongTexts() {
    std::vector<std::pair<std::string, BaseIndex>> texts;
    std::mt19937_64 rng(3);
    for (int n = 0; n < 60; ++n) {
        const BaseIndex base = n % 3 == 0 ? kBinary : n % 3 == 1 ? kOctal : kHexadecimal;
        const std::uint64_t digits = base == kHexadecimal ? 16 : 8;
        std::string t;
        for (std::uint64_t i = 0, length = rng() % 900; i < length; ++i) t += "0123456789ABCDEF"[rng() % digits];
        t += ',';
        t += std::string(static_cast<std::size_t>(rng() % 1200), '0');
        for (int i = 0; i < 70; ++i) t += "01234567"[rng() % 8];
        texts.emplace_back(std::move(t), base);
    }
    return texts;
}

std::optional<double> Read(const std::pair<std::string, BaseIndex>& text) {
    try {
        return ReadInBase(text.first, text.second, NumberFormat{','});
    } catch (const CalcError&) {
        return std::nullopt;  // an overflow: the same on every thread too
    }
}

TEST(PositionalWeights, ReadingsAgreeOnEveryThreadInAnyOrder) {
    const auto texts = LongTexts();
    std::vector<std::optional<double>> here;
    for (const auto& t : texts) here.push_back(Read(t));
    // Two threads at once, one reading the texts backwards.
    std::vector<std::optional<double>> forwards(texts.size()), backwards(texts.size());
    std::thread a([&] {
        for (std::size_t i = 0; i < texts.size(); ++i) forwards[i] = Read(texts[i]);
    });
    std::thread b([&] {
        for (std::size_t i = texts.size(); i-- > 0;) backwards[i] = Read(texts[i]);
    });
    a.join();
    b.join();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE("text " + std::to_string(i));
        EXPECT_EQ(forwards[i], here[i]);
        EXPECT_EQ(backwards[i], here[i]);
    }
}

} // namespace
} // namespace basecalc::test
