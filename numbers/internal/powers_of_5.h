#pragma once
// The powers of 5 that fit one 64-bit word, shared by the decimal reading
// (10^k is 5^k × 2^k) and the decimal text.

#include <array>
#include <cstdint>

namespace basecalc::detail {

// 5^27 < 2^63 < 5^28: the last power below 2^63.
inline constexpr int kMaxWordPowerOf5 = 27;

// 5^0 .. 5^27.
inline constexpr std::array<std::uint64_t, kMaxWordPowerOf5 + 1> kPowersOf5 = [] {
    std::array<std::uint64_t, kMaxWordPowerOf5 + 1> powers{};
    powers[0] = 1;
    for (std::size_t k = 1; k < powers.size(); ++k) powers[k] = powers[k - 1] * 5;
    return powers;
}();

} // namespace basecalc::detail
