#pragma once
// How the x87 treats the encodings that are not finite numbers, for every
// operation of the extended type: which encodings it refuses, which NaN an
// operation on a NaN gives, and how a NaN is made quiet.

#include "numbers/extended.h"

#include <cstdint>
#include <optional>

namespace basecalc::detail {

// How the x87 sees an encoding. Unnormals (a nonzero exponent without the
// leading bit), pseudo-infinities and pseudo-NaNs are not numbers to it: an
// operation on them is invalid. A zero exponent with the leading bit set (a
// pseudo-denormal) is read as the value it spells.
enum class Kind { kFinite, kInfinity, kQuietNaN, kSignalingNaN, kUnsupported };

constexpr Kind KindOf(Extended x) {
    const bool leading = (x.Significand() >> 63) != 0;
    if (x.BiasedExponent() == Extended::kMaxBiasedExponent) {
        if (!leading) return Kind::kUnsupported;
        if ((x.Significand() << 1) == 0) return Kind::kInfinity;
        return (x.Significand() >> 62 & 1) != 0 ? Kind::kQuietNaN : Kind::kSignalingNaN;
    }
    if (x.BiasedExponent() != 0 && !leading) return Kind::kUnsupported;
    return Kind::kFinite;
}

constexpr bool IsNaNKind(Kind k) { return k == Kind::kQuietNaN || k == Kind::kSignalingNaN; }

// The NaN with its quiet bit set, sign and payload kept.
constexpr Extended Quiet(Extended nan) {
    return Extended::FromBits(nan.Negative(), Extended::kMaxBiasedExponent,
                              nan.Significand() | std::uint64_t{1} << 62);
}

// The result of an operation of one operand that is not a number: the
// default NaN for an unsupported encoding, a NaN made quiet. No value for a
// number or an infinity.
constexpr std::optional<Extended> NotANumberResult(Extended x) {
    const Kind k = KindOf(x);
    if (k == Kind::kUnsupported) return Extended::DefaultNaN();
    if (IsNaNKind(k)) return Quiet(x);
    return std::nullopt;
}

// The same for two operands: an unsupported encoding makes the operation
// invalid; otherwise the NaN operand made quiet. Of two NaNs the quiet one
// wins over a signaling one, then the larger significand, then the positive
// one. No value when neither operand is a NaN or unsupported.
constexpr std::optional<Extended> NotANumberResult(Extended a, Extended b) {
    const Kind ka = KindOf(a);
    const Kind kb = KindOf(b);
    if (ka == Kind::kUnsupported || kb == Kind::kUnsupported) return Extended::DefaultNaN();
    if (!IsNaNKind(ka) && !IsNaNKind(kb)) return std::nullopt;
    if (!IsNaNKind(kb)) return Quiet(a);
    if (!IsNaNKind(ka)) return Quiet(b);
    if (ka != kb) return ka == Kind::kQuietNaN ? a : b;
    if (a.Significand() != b.Significand()) return Quiet(a.Significand() > b.Significand() ? a : b);
    return Quiet(a.Negative() ? b : a);
}

} // namespace basecalc::detail
