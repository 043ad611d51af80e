/*
 * Holds a non-negative integer of any size as 32-bit limbs, least significant first, and gives it
 * the exact arithmetic needed to go between decimal digits and binary. Digits come in through
 * repeated multiply-and-add and go out through repeated division, while bit queries read a 128-bit
 * window and what lies beneath it. The operations share one rule: the top limb is never zero, so
 * zero is an empty vector. Comparison and bit length rely on that, and operations that can shrink
 * the value end by trimming.
 */
#include "numbers/internal/bignum.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace basecalc::detail {

namespace {
constexpr std::uint32_t kBillion = 1'000'000'000; // the largest power of 10 in a limb
}

BigUint::BigUint(std::uint64_t value) {
    while (value != 0) {
        limbs_.push_back(static_cast<std::uint32_t>(value));
        value >>= 32;
    }
}

// Expects only the characters '0' to '9', since nothing here checks them. Empty text and text of
// zeros both give the empty vector.
BigUint BigUint::FromDecimalDigits(std::string_view digits) {
    BigUint result;
    // Nine digits at a time: result = result * 10^n + chunk.
    std::size_t pos = 0;
    while (pos < digits.size()) {
        const std::size_t n = std::min<std::size_t>(9, digits.size() - pos);
        std::uint32_t chunk = 0;
        std::uint32_t scale = 1;
        for (std::size_t i = 0; i < n; ++i) {
            chunk = chunk * 10 + static_cast<std::uint32_t>(digits[pos + i] - '0');
            scale *= 10;
        }
        result.MultiplySmall(scale);
        std::uint64_t carry = chunk;
        // The carry may run past the top limb. A limb is appended only while the carry is
        // non-zero, so no zero limb ends up on top.
        for (std::size_t i = 0; carry != 0; ++i) {
            if (i == result.limbs_.size()) result.limbs_.push_back(0);
            carry += result.limbs_[i];
            result.limbs_[i] = static_cast<std::uint32_t>(carry);
            carry >>= 32;
        }
        pos += n;
    }
    return result;
}

// 2^32 is stored as limbs {0, 1} and gives 32 + 1 = 33.
std::int64_t BigUint::BitLength() const {
    if (limbs_.empty()) return 0;
    return static_cast<std::int64_t>(limbs_.size() - 1) * 32 +
           static_cast<std::int64_t>(std::bit_width(limbs_.back()));
}

// Tells whether cutting off the lowest `count` bits would lose anything; bits past the top limb
// count as zero.
bool BigUint::AnyBitBelow(std::int64_t count) const {
    if (count <= 0) return false;
    const auto whole = static_cast<std::size_t>(count / 32);
    for (std::size_t i = 0; i < whole && i < limbs_.size(); ++i) {
        if (limbs_[i] != 0) return true;
    }
    const int rest = static_cast<int>(count % 32);
    if (rest != 0 && whole < limbs_.size()) {
        return (limbs_[whole] & ((std::uint32_t{1} << rest) - 1)) != 0;
    }
    return false;
}

Uint128 BigUint::BitsFrom(std::int64_t low) const {
    assert(low >= 0);
    Uint128 result;
    const auto first = static_cast<std::size_t>(low / 32);
    const int offset = static_cast<int>(low % 32);
    // Five limbs cover 128 bits from any offset inside the first one.
    for (std::size_t i = 0; i < 5; ++i) {
        const std::size_t index = first + i;
        if (index >= limbs_.size()) break;
        // With low = 40, first is 1 and offset 8: limb 1 moves right by 8, limb 2 lands at bit 24,
        // and limb 5 at bit 120.
        const int at = static_cast<int>(i) * 32 - offset;
        const Uint128 limb(limbs_[index]);
        if (at < 0) {
            result |= limb >> -at;
        } else if (at < 128) {
            result |= limb << at;
        }
    }
    return result;
}

void BigUint::MultiplySmall(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (auto& limb : limbs_) {
        // Cannot overflow: (2^32 - 1)^2 plus a carry below 2^32 still fits in 64 bits.
        carry += static_cast<std::uint64_t>(limb) * factor;
        limb = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    // A zero factor leaves only zero limbs, which must go for the value to count as zero.
    if (factor == 0) limbs_.clear();
}

// Uses 10^n = 5^n × 2^n, so the power of two costs only a shift. A negative exponent changes
// nothing.
void BigUint::MultiplyByPowerOf10(std::int64_t exponent) {
    MultiplyByPowerOf5(exponent);
    ShiftLeft(exponent);
}

void BigUint::MultiplyByPowerOf5(std::int64_t exponent) {
    constexpr std::uint32_t kFive13 = 1'220'703'125; // 5^13, the largest power of 5 in a limb
    // An exponent of 30 takes two rounds of 5^13 and leaves 5^4 = 625 for the last multiplication.
    for (; exponent >= 13; exponent -= 13) MultiplySmall(kFive13);
    std::uint32_t rest = 1;
    for (; exponent > 0; --exponent) rest *= 5;
    if (rest != 1) MultiplySmall(rest);
}

void BigUint::ShiftLeft(std::int64_t bits) {
    if (limbs_.empty() || bits <= 0) return;
    const auto whole = static_cast<std::size_t>(bits / 32);
    const int rest = static_cast<int>(bits % 32);
    // A shift of 32 - rest would be undefined for rest = 0, so whole-limb shifts skip this pass.
    if (rest != 0) {
        std::uint32_t carry = 0;
        for (auto& limb : limbs_) {
            const std::uint32_t next = limb >> (32 - rest);
            limb = (limb << rest) | carry;
            carry = next;
        }
        if (carry != 0) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), whole, 0);
}

void BigUint::ShiftRightOne() {
    std::uint32_t carry = 0;
    for (auto it = limbs_.rbegin(); it != limbs_.rend(); ++it) {
        const std::uint32_t next = *it & 1;
        *it = (*it >> 1) | (carry << 31);
        carry = next;
    }
    Trim();
}

// Needs other <= *this; a final borrow would otherwise be lost.
void BigUint::Subtract(const BigUint& other) {
    assert(*this >= other);
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        std::int64_t diff = static_cast<std::int64_t>(limbs_[i]) - borrow -
                            (i < other.limbs_.size() ? static_cast<std::int64_t>(other.limbs_[i]) : 0);
        borrow = diff < 0 ? 1 : 0;
        limbs_[i] = static_cast<std::uint32_t>(diff + (borrow << 32));
    }
    Trim();
}

std::uint32_t BigUint::DivideSmall(std::uint32_t divisor) {
    std::uint64_t remainder = 0;
    for (auto it = limbs_.rbegin(); it != limbs_.rend(); ++it) {
        // The remainder is below the divisor, so each quotient fits in one limb. The divisor must
        // not be zero.
        const std::uint64_t current = (remainder << 32) | *it;
        *it = static_cast<std::uint32_t>(current / divisor);
        remainder = current % divisor;
    }
    Trim();
    return static_cast<std::uint32_t>(remainder);
}

std::string BigUint::ToDecimalDigits() const {
    if (limbs_.empty()) return "0";
    BigUint rest = *this;
    std::vector<std::uint32_t> chunks; // groups of nine digits, least significant first
    while (!rest.IsZero()) chunks.push_back(rest.DivideSmall(kBillion));
    std::string digits = std::to_string(chunks.back());
    for (auto it = chunks.rbegin() + 1; it != chunks.rend(); ++it) {
        const std::string group = std::to_string(*it);
        // Inner groups need their leading zeros: 1000000005 splits into 1 and 5, and the 5 must
        // become "000000005".
        digits.append(9 - group.size(), '0');
        digits += group;
    }
    return digits;
}

std::strong_ordering operator<=>(const BigUint& a, const BigUint& b) {
    // More limbs means a larger value only because top limbs are never zero.
    if (a.limbs_.size() != b.limbs_.size()) return a.limbs_.size() <=> b.limbs_.size();
    for (std::size_t i = a.limbs_.size(); i-- > 0;) {
        if (a.limbs_[i] != b.limbs_[i]) return a.limbs_[i] <=> b.limbs_[i];
    }
    return std::strong_ordering::equal;
}

void BigUint::Trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
}

} // namespace basecalc::detail
