#include "numbers/positional.h"

#include "numbers/decimal.h"
#include "numbers/decimal_parse.h"
#include "numbers/errors.h"
#include "numbers/fp_env.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace basecalc {

namespace {

// Values of the hexadecimal letters "A".."F".
constexpr std::array<std::int32_t, 6> HexLetterValues = {10, 11, 12, 13, 14, 15};

constexpr std::int32_t kNoDigit = -1;
constexpr std::int32_t kUnknown = -2;

// The digit value of each character within one reading. A hexadecimal
// letter takes its table value. Any other character is worth what the
// decimal conversion makes of it as a one-character text: its digit, 0 for
// the decimal separator, nothing otherwise. Looked up once per distinct
// character, so a long text costs one table lookup a character.
class DigitValues {
public:
    DigitValues(BaseIndex base, NumberFormat format) : hex_(base == kHexadecimal), format_(format) {
        values_.fill(kUnknown);
    }

    // The value of `c`, or throws EConvertError naming `c`.
    std::int32_t Of(char c) {
        std::int32_t& value = values_[static_cast<unsigned char>(c)];
        if (value == kUnknown) value = Compute(c);
        if (value == kNoDigit) throw EConvertError(std::string_view(&c, 1));
        return value;
    }

private:
    [[nodiscard]] std::int32_t Compute(char c) const {
        const auto code = static_cast<unsigned char>(c);
        if (hex_ && code >= 'A') {
            if (code >= 'A' && code <= 'F') return HexLetterValues[code - 'A'];
            if (code >= 'a' && code <= 'f') return HexLetterValues[code - 'a'];
            return kNoDigit;  // no letter outside the six has a value
        }
        const auto value = detail::ParseDecimal(std::string_view(&c, 1), format_);
        return value ? static_cast<std::int32_t>(*value) : kNoDigit;
    }

    bool hex_;
    NumberFormat format_;
    std::array<std::int32_t, 256> values_{};
};

// The positional sum: accum starts at +0 and takes digit * weight for each
// position left to right, the sum worked in extended precision and rounded
// to double after every addition.
class PositionalReader {
public:
    PositionalReader(int radix, BaseIndex base, NumberFormat format)
        : lnRadix_(std::log(static_cast<long double>(radix))), digits_(base, format) {}

    // Adds the character with the exponent k of its position.
    void Add(char c, std::int32_t k) {
        const std::int32_t d = digits_.Of(c);
        if (negligible_) return;  // the sum can no longer change; the character still had to be valid
        // The weight b^k as e^(k ln b), not by exact scaling.
        const long double w = std::exp(static_cast<long double>(k) * lnRadix_);
        if (std::isinf(w)) throw EOverflow();
        const long double sum = static_cast<long double>(accum_) + d * w;
        const auto rounded = static_cast<double>(sum);
        if (std::isinf(rounded)) throw EOverflow();  // accum keeps its value
        accum_ = rounded;
        negligible_ = kLargestDigit * w * kMargin < UnitInLastPlace(accum_);
    }

    [[nodiscard]] double Result() const { return accum_; }

private:
    // Weights only shrink from left to right and accum never decreases, so
    // once the largest digit times the weight is below an eighth of accum's
    // unit in the last place (with a factor 2 to spare for the rounding of the
    // next weights), no later position can change the rounded sum.
    static constexpr long double kLargestDigit = 15;
    static constexpr long double kMargin = 16;

    // The spacing of doubles at a non-negative x (the smallest subnormal for
    // zero and subnormals).
    static long double UnitInLastPlace(double x) {
        if (x < 0x1p-1022) return 0x1p-1074L;
        return std::ldexp(1.0L, std::ilogb(x) - 52);
    }

    long double lnRadix_;
    DigitValues digits_;
    double accum_ = +0.0;
    bool negligible_ = false;
};

double ReadPositional(std::string_view text, BaseIndex base, NumberFormat format) {
    PositionalReader reader(*PositionalRadix(base), base, format);
    // Positions count from 1; exponents fit 32 bits for any text we can hold.
    const auto length = static_cast<std::int32_t>(text.size());
    const auto charAt = [text](std::int32_t position) { return text[static_cast<std::size_t>(position - 1)]; };
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) {
        for (std::int32_t i = 1; i <= length; ++i) reader.Add(charAt(i), length - i);
        return reader.Result();
    }
    const auto commaPos = static_cast<std::int32_t>(comma) + 1;
    for (std::int32_t i = 1; i < commaPos; ++i) reader.Add(charAt(i), commaPos - 1 - i);
    for (std::int32_t i = commaPos + 1; i <= length; ++i) reader.Add(charAt(i), commaPos - i);
    return reader.Result();
}

double ReadDecimal(std::string_view text, NumberFormat format) {
    const long double value = DecimalToExtended(text, format);
    const auto rounded = static_cast<double>(value);
    if (std::isinf(rounded)) throw EOverflow();
    return rounded;
}

constexpr char kDigitChars[] = "0123456789ABCDEF";

// 2^63: the first magnitude whose truncation does not fit a signed 64-bit
// integer (-2^63 itself does).
constexpr double kTwoTo63 = 0x1p63;

std::string WritePositional(double value, int radix) {
    if (!(value >= -kTwoTo63 && value < kTwoTo63)) throw EInvalidOp();  // NaN fails both tests
    const double magnitude = std::fabs(value);
    auto integer = static_cast<std::uint64_t>(magnitude);
    double fraction = magnitude - static_cast<double>(integer);  // exact

    std::string text = value < 0 ? "-" : "";
    // Integer digits, least significant first, then reversed.
    const std::size_t start = text.size();
    do {
        text += kDigitChars[integer % static_cast<unsigned>(radix)];
        integer /= static_cast<unsigned>(radix);
    } while (integer != 0);
    std::reverse(text.begin() + static_cast<std::ptrdiff_t>(start), text.end());

    // Fraction digits: multiplying by a power of two is exact, so this is the
    // exact expansion and ends with a nonzero digit.
    if (fraction != 0) text += ',';
    while (fraction != 0) {
        fraction *= radix;
        const auto digit = static_cast<int>(fraction);
        fraction -= digit;
        text += kDigitChars[digit];
    }
    return text;
}

} // namespace

std::optional<double> ReadInBase(std::string_view text, BaseIndex base, NumberFormat format) {
    if (!IsBase(base)) return std::nullopt;
    FlagsScope flags;
    if (base == kDecimal) return ReadDecimal(text, format);
    return ReadPositional(text, base, format);
}

std::optional<std::string> WriteInBase(double value, BaseIndex base, NumberFormat format) {
    if (!IsBase(base)) return std::nullopt;
    FlagsScope flags;
    if (base == kDecimal) return DecimalText(value, format);
    return WritePositional(value, *PositionalRadix(base));
}

} // namespace basecalc
