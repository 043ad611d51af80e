// The smallest period of a string against the definition, on every string
// of up to 14 letters over two and three letters (where periods and their
// near misses are densest), and on long random ones built with a period.

#include "exact/internal/period.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <string>

namespace basecalc::exact::internal {
namespace {

// The smallest p <= |s| / 2 with s[i] == s[i + p] for all i, by trying each.
std::optional<std::size_t> Brute(const std::string& s) {
    for (std::size_t p = 1; p <= s.size() / 2; ++p) {
        bool periodic = true;
        for (std::size_t i = 0; i + p < s.size() && periodic; ++i) periodic = s[i] == s[i + p];
        if (periodic) return p;
    }
    return std::nullopt;
}

TEST(SmallestPeriod, EveryShortStringOverFewLetters) {
    for (int letters : {2, 3}) {
        const std::size_t longest = letters == 2 ? 14 : 9;
        for (std::size_t length = 0; length <= longest; ++length) {
            std::string s(length, '0');
            std::size_t count = 1;
            for (std::size_t i = 0; i < length; ++i) count *= static_cast<std::size_t>(letters);
            for (std::size_t n = 0; n < count; ++n) {
                std::size_t v = n;
                for (std::size_t i = 0; i < length; ++i) {
                    s[i] = static_cast<char>('0' + v % static_cast<std::size_t>(letters));
                    v /= static_cast<std::size_t>(letters);
                }
                ASSERT_EQ(SmallestPeriod(s), Brute(s)) << "'" << s << "'";
            }
        }
    }
}

// A random word repeated, sometimes with one letter changed near either end
// (the period then is long or the word's own).
TEST(SmallestPeriod, LongStringsWithAPeriod) {
    std::mt19937_64 random(23);
    for (int round = 0; round < 3000; ++round) {
        const auto wordLength = static_cast<std::size_t>(1 + random() % 40);
        const std::size_t length = wordLength + static_cast<std::size_t>(random() % 200);
        std::string word;
        for (std::size_t i = 0; i < wordLength; ++i)
            word += "0123456789ABCDEF"[random() % static_cast<std::uint64_t>(2 + round % 15)];
        std::string s;
        while (s.size() < length) s += word;
        s.resize(length);
        if (round % 3 == 1) s[static_cast<std::size_t>(random() % s.size())] = 'Z';
        ASSERT_EQ(SmallestPeriod(s), Brute(s)) << "'" << s << "'";
    }
}

TEST(SmallestPeriod, Examples) {
    EXPECT_EQ(SmallestPeriod("abcabcab"), 3u);
    EXPECT_EQ(SmallestPeriod("abcab"), std::nullopt);
    EXPECT_EQ(SmallestPeriod("aaaa"), 1u);
    EXPECT_EQ(SmallestPeriod(""), std::nullopt);
    EXPECT_EQ(SmallestPeriod("a"), std::nullopt);
}

} // namespace
} // namespace basecalc::exact::internal
