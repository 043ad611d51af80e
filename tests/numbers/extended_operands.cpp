#include "extended_operands.h"

#include <algorithm>
#include <bit>

namespace basecalc::test {

namespace {

constexpr std::int64_t kMinNormalExponent = 1 - Extended::kExponentBias; // -16382
constexpr std::int64_t kMaxExponent = Extended::kMaxExponent;            // 16383
// Below this a leading bit falls off the last subnormal bit: the value is 0.
constexpr std::int64_t kMinExponent = Extended::kMinLsbExponent; // -16445
constexpr std::uint64_t kLeading = std::uint64_t{1} << 63;

// Bits 0..n-1 set, n from 0 to 64.
constexpr std::uint64_t LowBits(std::int64_t n) { return n >= 64 ? UINT64_MAX : (std::uint64_t{1} << n) - 1; }

} // namespace

const char* NameOf(Operation op) {
    switch (op) {
    case Operation::kAdd: return "+";
    case Operation::kSubtract: return "-";
    case Operation::kMultiply: return "*";
    case Operation::kDivide: return "/";
    }
    return "?";
}

Extended Apply(Operation op, Extended a, Extended b) {
    switch (op) {
    case Operation::kAdd: return a + b;
    case Operation::kSubtract: return a - b;
    case Operation::kMultiply: return a * b;
    case Operation::kDivide: return a / b;
    }
    return {};
}

std::int64_t LeadingExponent(Extended x) {
    if (x.Significand() == 0) return kMinExponent - 1;
    const std::int64_t field = std::max<std::int64_t>(x.BiasedExponent(), 1);
    return field - 1 + Extended::kMinLsbExponent + static_cast<int>(std::bit_width(x.Significand())) - 1;
}

std::uint64_t OperandSource::Significand() {
    const std::int64_t kind = Below(20);
    if (kind < 10) return Bits() | kLeading;
    if (kind < 17) {
        // Runs of ones and zeros: products and sums of these land on ties
        // and on carries that run through the whole significand.
        std::uint64_t m = Sign() ? 0 : UINT64_MAX;
        for (std::int64_t runs = Between(1, 4); runs > 0; --runs) {
            const std::int64_t start = Below(64);
            m ^= LowBits(Between(1, 64 - start)) << start;
        }
        return m | kLeading;
    }
    // The extremes: 1 or a few units above it, the largest significand or a
    // few units below it, one bit above 1 or below 2.
    switch (Below(4)) {
    case 0: return kLeading + static_cast<std::uint64_t>(Below(4));
    case 1: return UINT64_MAX - static_cast<std::uint64_t>(Below(4));
    case 2: return kLeading | std::uint64_t{1} << Below(63);
    default: return UINT64_MAX ^ std::uint64_t{1} << Below(63);
    }
}

Extended OperandSource::Finite(std::int64_t exponent) {
    const bool negative = Sign();
    return Finite(negative, exponent, Significand());
}

Extended OperandSource::Finite(bool negative, std::int64_t exponent, std::uint64_t significand) {
    exponent = std::min(exponent, kMaxExponent);
    if (exponent >= kMinNormalExponent) {
        return Extended::FromBits(negative, static_cast<std::uint16_t>(exponent + Extended::kExponentBias),
                                  significand);
    }
    const std::int64_t shift = kMinNormalExponent - exponent;
    return Extended::FromBits(negative, 0, shift >= 64 ? 0 : significand >> shift);
}

Extended OperandSource::Special() {
    const bool negative = Sign();
    const std::uint64_t payload = Bits() & LowBits(62);
    const auto field = static_cast<std::uint16_t>(Bits() & 0x7FFF);
    switch (Below(14)) {
    case 0: return Extended::FromBits(negative, 0, 0); // a zero of either sign
    case 1: return Extended::Infinity(negative);
    case 2: return Extended::DefaultNaN();
    case 3:
        return Extended::FromBits(negative, Extended::kMaxBiasedExponent, 3ULL << 62 | payload); // quiet NaN
    case 4:
        return Extended::FromBits(negative, Extended::kMaxBiasedExponent,
                                  kLeading | (payload | 1));     // signaling
    case 5: return Extended::FromBits(negative, 0, 1);           // the smallest subnormal
    case 6: return Extended::FromBits(negative, 0, LowBits(63)); // the largest subnormal
    case 7: return Extended::FromBits(negative, 1, kLeading);    // the smallest normal
    case 8: return Extended::FromBits(negative, Extended::kMaxBiasedExponent - 1, UINT64_MAX); // the largest
    case 9: return Extended::FromBits(negative, 0, kLeading | payload);            // a pseudo-denormal
    case 10: return Extended::FromBits(negative, field == 0 ? 1 : field, payload); // unnormal (or pseudo-NaN)
    case 11:
        return Extended::FromBits(negative, Extended::kMaxBiasedExponent, payload); // pseudo-NaN or -infinity
    case 12: return Extended::FromInteger(Between(-3, 3));
    default: return Extended::FromBits(negative, field, payload << 2 | (Bits() & 3)); // any bits
    }
}

Extended OperandSource::Anywhere() {
    const std::int64_t kind = Below(16);
    if (kind == 0) return Special();
    if (kind == 1) return Finite(Between(kMinExponent, kMinNormalExponent - 1)); // subnormal
    return Finite(Between(kMinNormalExponent, kMaxExponent));
}

// A distance between two exponents, mostly where the alignment of an
// addition changes its course: 0 and 1 (cancellation), around 64 (the
// smaller operand's bits reach just below the larger's last bit), up to
// beyond the 127 bits of the sum.
std::int64_t OperandSource::SmallDistance() {
    const std::int64_t magnitude = Below(3) == 0   ? Between(0, 2)
                                   : Below(2) == 0 ? Between(60, 68)
                                                   : Between(0, 140);
    return Sign() ? magnitude : -magnitude;
}

OperandPair OperandSource::Pair(Operation op) {
    const bool additive = op == Operation::kAdd || op == Operation::kSubtract;
    // For * and /: the exponent of b that puts the product's or quotient's
    // leading bit at `target` or next to it.
    auto partner = [&](std::int64_t ea, std::int64_t target) {
        return op == Operation::kMultiply ? target - ea : ea - target;
    };
    // An exponent of a from which partner() stays within the range.
    auto anchor = [&](std::int64_t target) {
        if (additive) return target;
        const std::int64_t lo = op == Operation::kMultiply ? target - kMaxExponent : target + kMinExponent;
        const std::int64_t hi = op == Operation::kMultiply ? target - kMinExponent : target + kMaxExponent;
        return Between(std::max(lo, kMinExponent), std::min(hi, kMaxExponent));
    };
    switch (Below(8)) {
    case 0: return {Anywhere(), Anywhere()};
    case 1: {
        // Exponents close together: alignment, carries and cancellation.
        const Extended a = Finite(Between(kMinExponent, kMaxExponent));
        return {a, Finite(LeadingExponent(a) + SmallDistance())};
    }
    case 2: {
        // b beside a: a - a exactly, or with its last bits changed (for * and
        // /, results at 1 and at a's square).
        const Extended a = Anywhere();
        std::uint64_t m = a.Significand();
        switch (Below(3)) {
        case 0: break;
        case 1: {
            const std::uint64_t low = LowBits(Below(65));
            m ^= Bits() & low;
            break;
        }
        default: m += static_cast<std::uint64_t>(Between(-2, 2)); break;
        }
        m = (m & ~kLeading) | (a.Significand() & kLeading);
        const bool cancels = op == Operation::kAdd ? !a.Negative() : a.Negative();
        return {a, Extended::FromBits(additive ? cancels : Sign(), a.BiasedExponent(), m)};
    }
    case 3: {
        // The result at the overflow threshold.
        const std::int64_t target = kMaxExponent + Between(-1, 1);
        const std::int64_t ea = anchor(target);
        const bool negative = Sign();
        const std::int64_t eb = additive ? ea - Between(0, 70) : partner(ea, target);
        const Extended a = Finite(negative, ea, Significand());
        // For + and -, mostly signs that add the magnitudes.
        const bool negativeB = additive && Below(4) != 0 ? negative != (op == Operation::kSubtract) : Sign();
        return {a, Finite(negativeB, eb, Significand())};
    }
    case 4: {
        // The result in or beside the subnormal range.
        const std::int64_t target = Between(kMinExponent - 2, kMinNormalExponent + 2);
        const std::int64_t ea = anchor(target);
        return {Finite(ea), Finite(additive ? ea + SmallDistance() : partner(ea, target))};
    }
    case 5: {
        // Subnormal operands against anything.
        const Extended a = Finite(Between(kMinExponent, kMinNormalExponent - 1));
        const Extended b = Below(2) == 0 ? Anywhere() : Finite(LeadingExponent(a) + SmallDistance());
        return Sign() ? OperandPair{a, b} : OperandPair{b, a};
    }
    case 6: {
        // The non-numbers, zeros and the ends of the range.
        const Extended a = Special();
        const Extended b = Below(3) == 0 ? Special() : Anywhere();
        return Sign() ? OperandPair{a, b} : OperandPair{b, a};
    }
    default: {
        // Results in the middle of the range, operands anywhere that allows.
        const std::int64_t target = Between(-200, 200);
        const std::int64_t ea = anchor(target);
        return {Finite(ea), Finite(additive ? ea + SmallDistance() : partner(ea, target))};
    }
    }
}

Extended OperandSource::ForDouble() {
    constexpr std::int64_t kDoubleMaxExponent = 1023;
    constexpr std::int64_t kDoubleMinNormal = -1022;
    constexpr std::int64_t kDoubleMinLsb = -1074;
    constexpr std::uint64_t kBelowDouble = LowBits(11); // the 11 bits a normal double drops
    constexpr std::uint64_t kHalf = std::uint64_t{1} << 10;
    switch (Below(6)) {
    case 0: return Anywhere();
    case 1: return Finite(Between(kDoubleMinLsb - 66, kDoubleMaxExponent + 2));
    case 2: {
        // A tie at 53 bits, or one unit of 2^64 beside it.
        const std::uint64_t high = Significand() & ~kBelowDouble;
        const std::uint64_t m = high | (kHalf + static_cast<std::uint64_t>(Between(-1, 1)));
        const bool negative = Sign();
        return Finite(negative, Between(kDoubleMinNormal, kDoubleMaxExponent), m);
    }
    case 3: {
        // The overflow threshold: the largest double's significand with half
        // a unit or less added, or 2^1024 itself.
        const std::uint64_t low =
            Below(2) == 0 ? kHalf + static_cast<std::uint64_t>(Between(-1, 1)) : Bits() & kBelowDouble;
        const bool negative = Sign();
        return Finite(negative, kDoubleMaxExponent + Below(2), (UINT64_MAX & ~kBelowDouble) | low);
    }
    case 4: {
        // The double subnormals, often exactly halfway between two of them.
        const std::int64_t exponent = Between(kDoubleMinLsb - 2, kDoubleMinNormal);
        std::uint64_t m = Significand();
        const std::int64_t dropped = kDoubleMinLsb - (exponent - 63); // bits below the grid
        if (dropped > 0 && dropped < 64 && Below(2) == 0) {
            m = (m & ~LowBits(dropped)) | (std::uint64_t{1} << (dropped - 1));
        }
        const bool negative = Sign();
        return Finite(negative, exponent, m | kLeading);
    }
    default: return Special();
    }
}

} // namespace basecalc::test
