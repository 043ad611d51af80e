// Readings on several threads at once: each thread fills weight tables of its
// own, so the results are those of one thread reading alone, in any order.

#include "numbers/errors.h"
#include "numbers/positional.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace basecalc::test {
namespace {

// Texts that use many weights: long integer parts and long fractions.
std::vector<std::pair<std::string, BaseIndex>> LongTexts() {
    std::vector<std::pair<std::string, BaseIndex>> texts;
    std::mt19937_64 rng(3);
    for (int n = 0; n < 60; ++n) {
        const BaseIndex base = n % 3 == 0 ? kBinary : n % 3 == 1 ? kOctal : kHexadecimal;
        const std::uint64_t digits = base == kHexadecimal ? 16 : 8;
        std::string t;
        for (std::uint64_t i = 0, length = rng() % 900; i < length; ++i)
            t += "0123456789ABCDEF"[rng() % digits];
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
        return std::nullopt; // an overflow: the same on every thread too
    }
}

TEST(PositionalThreads, ReadingsAgreeOnEveryThreadInAnyOrder) {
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
