// The wide integers under the extended arithmetic, each by a small table:
// products, shifts across the word boundaries, carries and borrows from one
// word into the next.

#include "numbers/internal/wide.h"
#include "numbers/internal/wide192.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
#include <ostream>
#include <random>
#include <vector>

namespace basecalc::detail {

// Word by word in hex, the most significant first: "{0x1, 0x0}".
void PrintTo(Uint128 x, std::ostream* out) {
    *out << std::hex << "{0x" << x.High() << ", 0x" << x.Low() << "}";
}
void PrintTo(Uint192 x, std::ostream* out) {
    *out << std::hex << "{0x" << x.Word(2) << ", 0x" << x.Word(1) << ", 0x" << x.Word(0) << "}";
}

namespace {

constexpr std::uint64_t kMax = UINT64_MAX;
constexpr std::uint64_t kTop = std::uint64_t{1} << 63;

template <class T>
struct Row {
    const char* name;
    T got;
    T expected;
};

TEST(Uint128, ProductsShiftsAndCarries) {
    const Row<Uint128> rows[] = {
        {"largest product", Uint128::Multiply(kMax, kMax), {kMax - 1, 1}},
        {"product carries into the high word",
         Uint128::Multiply(std::uint64_t{1} << 32, std::uint64_t{1} << 32),
         {1, 0}},
        {"product in halves", Uint128::MultiplyInHalves(kMax, kMax), {kMax - 1, 1}},
        {"shift into the high word", Uint128(0, kTop | 1) << 1, {1, 2}},
        {"shift to the top bit", Uint128(1) << 127, {kTop, 0}},
        {"shift out of the high word", Uint128(0xAB, 0) >> 68, {0, 0xA}},
        {"shift across the boundary", Uint128(1, 0) >> 1, {0, kTop}},
        {"carry across words", Uint128(kMax) + Uint128(1), {1, 0}},
        {"borrow across words", Uint128(1, 0) - Uint128(1), {0, kMax}},
        {"sum wraps at 2^128", Uint128(kMax, kMax) + Uint128(1), {0, 0}},
    };
    for (const auto& row : rows) EXPECT_EQ(row.got, row.expected) << row.name;
    EXPECT_EQ(Uint128(1, 0).BitWidth(), 65);
    EXPECT_LT(Uint128(0, kMax), Uint128(1, 0));
}

// The product of two words is one multiplication on 64-bit CPUs and four of
// 32-bit halves elsewhere; the two must give the same integer. On a target
// without a 128-bit type both are the halves, and the extended digests,
// the same on every CPU, check them there.
TEST(Uint128, HalvesGiveTheSameProduct) {
    std::vector<std::uint64_t> words = {
        0,    1,        2,    0xFFFFFFFFU, 0x100000000U,        0x1FFFFFFFFU,
        kTop, kTop - 1, kMax, kMax - 1,    0xFFFFFFFF00000000U, 0x00000000FFFFFFFFU};
    std::mt19937_64 rng(7);
    for (int i = 0; i < 2000; ++i) words.push_back(rng());
    for (const std::uint64_t a : words) {
        for (const std::uint64_t b : {words[static_cast<std::size_t>(rng() % words.size())], a, kMax}) {
            const Uint128 native = Uint128::Multiply(a, b);
            const Uint128 halves = Uint128::MultiplyInHalves(a, b);
            ASSERT_EQ(native, halves) << std::hex << a << " x " << b;
            ASSERT_EQ(halves.Low(), a * b);
        }
    }
}

TEST(Uint192, ProductsShiftsAndCarries) {
    const Row<Uint192> rows[] = {
        {"product by a word wraps at 2^192", Uint192(kMax, kMax, kMax) * 2, {kMax, kMax, kMax - 1}},
        {"product by a word carries up", Uint192(0, 1, kMax) * 3, {0, 5, kMax - 2}},
        {"high half of the largest product",
         MultiplyHigh(Uint192(kMax, kMax, kMax), Uint192(kMax, kMax, kMax)),
         {kMax, kMax, kMax - 1}},
        {"shift to the top bit", Uint192(1) << 191, {kTop, 0, 0}},
        {"shift across a boundary", Uint192(0, 1, 0) << 63, {0, kTop, 0}},
        {"shift down a whole word", Uint192(1, 0, 0) >> 64, {0, 1, 0}},
        {"shift down across a boundary", Uint192(1, 0, 0) >> 1, {0, kTop, 0}},
        {"carry across two words", Uint192(0, kMax, kMax) + 1, {1, 0, 0}},
        {"borrow across two words", Uint192(1, 0, 0) - 1, {0, kMax, kMax}},
        {"the bits below 64", Uint192(0xA, 0xB, 0xC).LowBits(64), {0, 0, 0xC}},
        {"a quotient with a remainder", Uint192(0, 0, 10).DividedBy(3), {0, 0, 3}},
        {"a quotient across words", Uint192(1, 0, 0).DividedBy(2), {0, kTop, 0}},
    };
    for (const auto& row : rows) EXPECT_EQ(row.got, row.expected) << row.name;
    EXPECT_EQ(Uint192(0xA, 0xB, 0xC).Bits(64), Uint128(0xA, 0xB));
    EXPECT_EQ(Uint192(1, 0, 0).BitWidth(), 129);
    const Product256 full = MultiplyFull(Uint128(kMax, kMax), Uint128(kMax, kMax));
    EXPECT_EQ(full.high, Uint128(kMax, kMax - 1)) << "(2^128 - 1)^2, high half";
    EXPECT_EQ(full.low, Uint128(0, 1)) << "(2^128 - 1)^2, low half";
}

} // namespace
} // namespace basecalc::detail
