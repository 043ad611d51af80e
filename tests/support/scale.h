#pragma once
// x × 2^n for the tests and fuzz checks, which build their edge values and
// bounds from powers of two.

#include "numbers/extended.h"
#include "numbers/internal/non_numbers.h"

#include <algorithm>
#include <cstdint>

namespace basecalc::test {

// × 2^n, rounded like any result of the arithmetic (exact unless it leaves
// the normal range); a NaN made quiet, an unsupported encoding the default
// NaN, an infinity kept.
//   ScaleB(Extended::FromInteger(3), -1) == 1.5
//   ScaleB(Extended::FromDouble(0x1p-1074), -1).ToDouble() == 0  (a tie, to even)
inline Extended ScaleB(Extended x, std::int64_t n) {
    if (const auto nan = detail::NotANumberResult(x)) return *nan;
    if (x.IsInf()) return x;
    // Beyond twice the width of the whole exponent range every scale gives
    // the same zero or infinity; the limit keeps the sum below in range.
    constexpr std::int64_t kLimit = 2 * (Extended::kMaxExponent - Extended::kMinLsbExponent);
    // The subnormals (exponent field 0) share the last bit of exponent field 1.
    const std::int64_t field = std::max<std::int64_t>(x.BiasedExponent(), 1);
    const std::int64_t lsb = field - 1 + Extended::kMinLsbExponent;
    return Extended::FromWide(x.Negative(), x.Significand(), lsb + std::clamp(n, -kLimit, kLimit), false);
}

} // namespace basecalc::test
