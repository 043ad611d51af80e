#pragma once
// A double read from its bits alone. Copying a double's bits is no
// floating-point operation: no rounding mode, flush-to-zero or
// denormals-are-zero setting changes what these give, and no unmasked
// exception can trap. A comparison such as `x == 0` or `std::isinf(x)` is an
// operation: with denormals read as zero, 2^-1074 == 0 holds, and with the
// denormal exception unmasked it traps.

#include <bit>
#include <cstdint>

namespace basecalc::detail {

inline constexpr int kDoubleFractionBits = 52;
inline constexpr std::uint64_t kDoubleSignBit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t kDoubleFractionMask = (std::uint64_t{1} << kDoubleFractionBits) - 1;
inline constexpr std::uint64_t kDoubleExponentMask = std::uint64_t{0x7FF} << kDoubleFractionBits;
// The last bit of a subnormal, and of the smallest binade of normals.
inline constexpr int kDoubleMinLsbExponent = -1074;

constexpr std::uint64_t BitsOf(double x) { return std::bit_cast<std::uint64_t>(x); }
constexpr double DoubleFromBits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

constexpr bool SignBit(double x) { return (BitsOf(x) & kDoubleSignBit) != 0; }
constexpr bool IsFiniteDouble(double x) { return (BitsOf(x) & kDoubleExponentMask) != kDoubleExponentMask; }
constexpr bool IsInfiniteDouble(double x) { return (BitsOf(x) & ~kDoubleSignBit) == kDoubleExponentMask; }
constexpr bool IsNaNDouble(double x) { return (BitsOf(x) & ~kDoubleSignBit) > kDoubleExponentMask; }
// +0 or -0; never a subnormal.
constexpr bool IsZeroDouble(double x) { return (BitsOf(x) & ~kDoubleSignBit) == 0; }
// The same magnitude with the other sign, NaNs included.
constexpr double Negated(double x) { return DoubleFromBits(BitsOf(x) ^ kDoubleSignBit); }

// The integer n below 2^53 as a double, exactly; +0 for 0.
//   DoubleFromInteger(255) == 255.0
constexpr double DoubleFromInteger(std::uint64_t n) {
    if (n == 0) return 0.0;
    const int top = static_cast<int>(std::bit_width(n)) - 1;
    const std::uint64_t field = static_cast<std::uint64_t>(top) + 1023;
    return DoubleFromBits(field << kDoubleFractionBits |
                          ((n << (kDoubleFractionBits - top)) & kDoubleFractionMask));
}

// A finite double as significand × 2^exponent, exact: the significand below
// 2^53, with its implicit leading bit for a normal value; 0 for a zero.
//   Decompose(1.5)       == {false, 3 << 51, -51}
//   Decompose(-0x1p-1074) == {true, 1, -1074}
struct DecomposedDouble {
    bool negative = false;
    std::uint64_t significand = 0;
    int exponent = 0;
};

constexpr DecomposedDouble Decompose(double finite) {
    const std::uint64_t bits = BitsOf(finite);
    const auto field = static_cast<int>((bits & kDoubleExponentMask) >> kDoubleFractionBits);
    const std::uint64_t fraction = bits & kDoubleFractionMask;
    const bool negative = (bits & kDoubleSignBit) != 0;
    if (field == 0) return {negative, fraction, kDoubleMinLsbExponent};
    return {negative, fraction | std::uint64_t{1} << kDoubleFractionBits, field - 1 + kDoubleMinLsbExponent};
}

} // namespace basecalc::detail
