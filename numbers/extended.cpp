#include "numbers/extended.h"

#include <algorithm>
#include <bit>

namespace basecalc {

using detail::Uint128;

Extended Extended::FromWide(bool negative, Uint128 q, std::int64_t exponent2, bool sticky) {
    if (q == 0) return FromBits(negative, 0, 0);  // f < 1 alone is below half the last subnormal bit
    const std::int64_t top = q.BitWidth() - 1 + exponent2;
    std::int64_t lsb = std::max(top - (kSignificandBits - 1), kMinLsbExponent);
    const std::int64_t shift = lsb - exponent2;

    std::uint64_t m = 0;  // the significand, in units of 2^lsb
    if (shift <= 0) {
        m = q.Low() << -shift;  // exact: q has at most 64 bits here
    } else if (shift < 128) {
        const int s = static_cast<int>(shift);
        m = (q >> s).Low();
        const Uint128 rest = q & ((Uint128(1) << s) - 1);
        const Uint128 half = Uint128(1) << (s - 1);
        if (rest > half || (rest == half && (sticky || (m & 1) != 0))) {
            if (m == UINT64_MAX) {
                // The carry runs out of the significand: 2^64 × 2^lsb.
                m = std::uint64_t{1} << 63;
                ++lsb;
            } else {
                ++m;
            }
        }
    } else if (shift == 128) {
        // Everything is below the last subnormal bit; q is at most half of it
        // only when its top bit is the half itself.
        const Uint128 half = Uint128(1) << 127;
        if (q > half || (q == half && sticky)) m = 1;
    }
    // Otherwise the value is below half the last subnormal bit: zero.
    if (m == 0) return FromBits(negative, 0, 0);
    const std::int64_t leading = static_cast<std::int64_t>(std::bit_width(m)) - 1 + lsb;
    if (leading > kMaxExponent) return Infinity(negative);
    // A full significand is normal; a subnormal's lsb is the last subnormal bit.
    const auto biased = static_cast<std::uint16_t>((m >> 63) != 0 ? lsb - kMinLsbExponent + 1 : 0);
    return FromBits(negative, biased, m);
}

} // namespace basecalc
