#pragma once
// The smallest period of a run of digits, in linear time and constant space,
// for finding a repeating group among the digits of an expansion without
// keeping its remainders.

#include <cstddef>
#include <optional>
#include <string_view>

namespace basecalc::exact::internal {

// The smallest p such that text[i] == text[i + p] for every i, when it is at
// most text.size() / 2; std::nullopt when the smallest period is longer.
//   SmallestPeriod("abcabcab") gives 3 (and "abcab" gives nothing)
//   SmallestPeriod("aaaa") gives 1
std::optional<std::size_t> SmallestPeriod(std::string_view text);

} // namespace basecalc::exact::internal
