#include "numbers/decimal.h"

#include "numbers/internal/bignum.h"
#include "numbers/internal/decimal_parse.h"
#include "numbers/internal/powers_of_5.h"
#include "numbers/errors.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace basecalc {

using detail::BigUint;
using detail::Uint128;

namespace {

// An exponent's digits are taken while the exponent so far is below this; it
// keeps the exponent within four digits without rejecting "0E4999".
constexpr int kExponentDigitLimit = 500;

// Decimal bounds that decide a text's fate without big arithmetic:
// 10^4933 > largest extended (about 1.19e4932), so a value from there up is
// refused; 10^-4952 < half the smallest subnormal (about 1.8e-4951), so a
// value below it rounds to zero.
constexpr std::int64_t kOverflowDecade = 4933;
constexpr std::int64_t kUnderflowDecade = -4952;

// Clinger's fast path: an integer below 2^64 and 10^k with k <= 27 (5^27 <
// 2^63) are both exact in extended, so one multiplication or division gives
// the correctly rounded result.
constexpr int kExactPowerOf10Limit = detail::kMaxWordPowerOf5;

// The significant digits of a mantissa, no leading or trailing zeros: one
// integer while there are at most 19 of them (10^19 < 2^64), as nearly every
// text has, so that reading one allocates nothing; text from the 20th on.
class SignificantDigits {
public:
    static constexpr std::int64_t kMaxHeld = 19;

    // Appends `zeros` zero digits, then the digit d (1..9).
    void Append(std::int64_t zeros, char d) {
        if (text_.empty() && count_ + zeros + 1 <= kMaxHeld) {
            for (std::int64_t z = 0; z < zeros; ++z) value_ *= 10;
            value_ = value_ * 10 + static_cast<std::uint64_t>(d - '0');
        } else {
            // Leading zeros are never held, so a first digit takes the branch above.
            if (text_.empty()) text_ = std::to_string(value_);
            text_.append(static_cast<std::size_t>(zeros), '0');
            text_ += d;
        }
        count_ += zeros + 1;
    }

    // Takes the digits of `text` from `at` on while they fit one word, on
    // local copies: the loop that nearly every text spends its time in.
    // `zeros` are the zero digits after the last nonzero one, as Append takes
    // them. Returns where it stopped: at a character that is no digit, or at
    // the nonzero digit that would make the digits more than kMaxHeld.
    std::size_t TakeHeldRun(std::string_view text, std::size_t at, std::int64_t& zeros) {
        if (!text_.empty()) return at;
        std::uint64_t value = value_;
        std::int64_t count = count_;
        std::int64_t pending = zeros;
        for (; at < text.size(); ++at) {
            const auto d = static_cast<unsigned>(static_cast<unsigned char>(text[at])) - '0';
            if (d > 9) break;
            if (d == 0) {
                pending += count != 0 ? 1 : 0; // a leading zero is no digit at all
                continue;
            }
            if (count + pending + 1 > kMaxHeld) break;
            count += pending + 1;
            for (; pending > 0; --pending) value *= 10;
            value = value * 10 + d;
        }
        value_ = value;
        count_ = count;
        zeros = pending;
        return at;
    }

    [[nodiscard]] std::int64_t Count() const { return count_; }
    // The digits as one integer, for at most kMaxHeld of them.
    [[nodiscard]] std::uint64_t Value() const { return value_; }
    [[nodiscard]] std::string Text() const {
        if (!text_.empty()) return text_;
        return count_ == 0 ? std::string() : std::to_string(value_);
    }

private:
    std::int64_t count_ = 0;
    std::uint64_t value_ = 0;
    std::string text_; // empty while the digits are held in value_
};

// What the grammar pass leaves: value = sign * digits * 10^exponent10.
struct DecimalParts {
    bool negative = false;
    SignificantDigits digits;
    std::int64_t mantissaDigits = 0; // significant digits of the mantissa read as one integer
    std::int64_t exponent10 = 0;
};

// Steps through the grammar; no value when a character is out of place, or
// when the mantissa already has more digits than the extended range holds.
std::optional<DecimalParts> SplitDecimal(std::string_view text, char separator) {
    DecimalParts parts;
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto isDigit = [&](std::size_t at) { return at < n && text[at] >= '0' && text[at] <= '9'; };

    // Step 1: leading spaces (code 32 only).
    while (i < n && text[i] == ' ') ++i;
    // Step 2: optional sign.
    if (i < n && (text[i] == '+' || text[i] == '-')) parts.negative = text[i++] == '-';
    // Step 3: mantissa, digits with at most one separator, at least one of either.
    const std::size_t mantissaStart = i;
    std::int64_t trailingZeros = 0;
    // Takes a run of digits; false when the mantissa read as one integer is
    // already beyond the extended range: the text is refused whatever follows.
    const auto takeDigits = [&] {
        i = parts.digits.TakeHeldRun(text, i, trailingZeros);
        for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
            const char c = text[i];
            if (c == '0') {
                if (parts.digits.Count() != 0) ++trailingZeros;
                continue;
            }
            if (parts.digits.Count() + trailingZeros + 1 > kOverflowDecade) return false;
            parts.digits.Append(trailingZeros, c);
            trailingZeros = 0;
        }
        return true;
    };
    // The integer digits, then the separator and the fraction's digits. A
    // separator that is itself a digit is read as the digit.
    if (!takeDigits()) return std::nullopt;
    std::int64_t fractionDigits = 0;
    if (i < n && text[i] == separator) {
        const std::size_t fractionStart = ++i;
        if (!takeDigits()) return std::nullopt;
        fractionDigits = static_cast<std::int64_t>(i - fractionStart);
    }
    if (i == mantissaStart) return std::nullopt;
    parts.mantissaDigits = parts.digits.Count() + trailingZeros;
    // Step 4: optional exponent.
    std::int64_t exponent = 0;
    if (i < n && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
        while (isDigit(i) && exponent < kExponentDigitLimit) exponent = exponent * 10 + (text[i++] - '0');
        if (negativeExponent) exponent = -exponent;
    }
    // Step 5: trailing spaces, then the end.
    while (i < n && text[i] == ' ') ++i;
    if (i != n) return std::nullopt;

    parts.exponent10 = trailingZeros - fractionDigits + exponent;
    return parts;
}

// value = (q + f) * 2^exponent2 with 0 <= f < 1, and f > 0 exactly when
// `sticky`, rounded once to the extended format; no value when that is
// beyond the largest finite extended.
std::optional<Extended> RoundToExtended(Uint128 q, std::int64_t exponent2, bool sticky) {
    const Extended x = Extended::FromWide(false, q, exponent2, sticky);
    if (x.IsInf()) return std::nullopt;
    return x;
}

// The correctly rounded extended value of a big integer.
std::optional<Extended> RoundInteger(const BigUint& n) {
    const std::int64_t bits = n.BitLength();
    const std::int64_t low = std::max<std::int64_t>(0, bits - 100);
    return RoundToExtended(n.BitsFrom(low), low, n.AnyBitBelow(low));
}

// The correctly rounded extended value of numerator / denominator, both
// nonzero: 68 quotient bits by restoring division, the remainder as sticky.
std::optional<Extended> RoundQuotient(BigUint numerator, BigUint denominator) {
    constexpr int kQuotientBits = 68;
    // Scale so that the quotient lies in [2^67, 2^69).
    const std::int64_t scale = denominator.BitLength() - numerator.BitLength() + kQuotientBits;
    if (scale > 0) {
        numerator.ShiftLeft(scale);
    } else {
        denominator.ShiftLeft(-scale);
    }
    denominator.ShiftLeft(kQuotientBits);
    Uint128 q;
    for (int bit = kQuotientBits; bit >= 0; --bit) {
        if (numerator >= denominator) {
            numerator.Subtract(denominator);
            q |= Uint128(1) << bit;
        }
        denominator.ShiftRightOne();
    }
    return RoundToExtended(q, -scale, !numerator.IsZero());
}

std::optional<Extended> MagnitudeOf(const DecimalParts& parts) {
    const std::int64_t count = parts.digits.Count();
    const std::int64_t e10 = parts.exponent10;
    if (count == 0) return Extended();
    if (count - 1 + e10 >= kOverflowDecade) return std::nullopt;
    if (count + e10 < kUnderflowDecade) return Extended();

    if (count <= SignificantDigits::kMaxHeld && e10 >= -kExactPowerOf10Limit && e10 <= kExactPowerOf10Limit) {
        const std::uint64_t n = parts.digits.Value();
        const std::int64_t k = e10 < 0 ? -e10 : e10;
        // n is nonzero: its leading bit moved to bit 63 makes it an extended value.
        const int shift = std::countl_zero(n);
        const Extended exact = Extended::FromBits(
            false, static_cast<std::uint16_t>(Extended::kExponentBias + 63 - shift), n << shift);
        if (e10 == 0) return exact;
        const Extended power =
            Extended::FromWide(false, detail::kPowersOf5[static_cast<std::size_t>(k)], k, false);
        return e10 < 0 ? exact / power : exact * power;
    }

    BigUint n = BigUint::FromDecimalDigits(parts.digits.Text());
    if (e10 >= 0) {
        n.MultiplyByPowerOf10(e10);
        return RoundInteger(n);
    }
    BigUint denominator(1);
    denominator.MultiplyByPowerOf10(-e10);
    return RoundQuotient(std::move(n), std::move(denominator));
}

// The mantissa's digits read as one integer must lie in the extended range:
// refuse the text when that integer rounds to infinity.
bool MantissaInRange(const DecimalParts& parts) {
    if (parts.mantissaDigits < kOverflowDecade - 1) return true;
    if (parts.mantissaDigits > kOverflowDecade) return false;
    BigUint n = BigUint::FromDecimalDigits(parts.digits.Text());
    n.MultiplyByPowerOf10(parts.mantissaDigits - parts.digits.Count());
    return RoundInteger(n).has_value();
}

} // namespace

namespace detail {

std::optional<Extended> ParseDecimal(std::string_view text, NumberFormat format) {
    const auto parts = SplitDecimal(text, format.decimalSeparator);
    if (!parts || !MantissaInRange(*parts)) return std::nullopt;
    const auto magnitude = MagnitudeOf(*parts);
    if (!magnitude) return std::nullopt;
    return parts->negative ? -*magnitude : *magnitude;
}

} // namespace detail

Extended DecimalToExtended(std::string_view text, NumberFormat format) {
    const auto value = detail::ParseDecimal(text, format);
    if (!value) throw EConvertError(text);
    return *value;
}

} // namespace basecalc
