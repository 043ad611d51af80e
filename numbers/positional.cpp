#include "numbers/positional.h"

#include "numbers/decimal.h"
#include "numbers/internal/decimal_parse.h"
#include "numbers/errors.h"
#include "numbers/extended.h"
#include "numbers/internal/double_bits.h"
#include "numbers/internal/positional_weights.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace basecalc {

namespace {

constexpr std::int8_t kNoDigit = -1;

// The digits' values by character code: '0'..'9' in every base, and in base
// 16 also the letters "A".."F" and "a".."f" (10..15); kNoDigit elsewhere.
constexpr std::array<std::int8_t, 256> DigitTable(bool hex) {
    std::array<std::int8_t, 256> table{};
    table.fill(kNoDigit);
    for (std::size_t d = 0; d < 10; ++d) table['0' + d] = static_cast<std::int8_t>(d);
    if (hex) {
        for (std::size_t d = 0; d < 6; ++d) {
            table['A' + d] = static_cast<std::int8_t>(10 + d);
            table['a' + d] = static_cast<std::int8_t>(10 + d);
        }
    }
    return table;
}
constexpr std::array<std::int8_t, 256> kHexDigitTable = DigitTable(true);
constexpr std::array<std::int8_t, 256> kDigitTable = DigitTable(false);

// The digit value of each character within one reading. A hexadecimal
// letter takes its table value, and in base 16 no other character from "A"
// up has a value. Any other character is worth what the decimal conversion
// makes of it as a one-character text: a digit its value, the decimal
// separator 0 (or nothing, when the separator cannot stand alone, as a space
// or a sign cannot), anything else nothing, as a one-character text without
// a digit or the separator has no mantissa. The separator's value is asked
// of the decimal conversion once, when the reading first meets it. A
// character without a value gives kNoDigit: the reading refuses the text,
// naming it.
class DigitValues {
public:
    DigitValues(BaseIndex base, NumberFormat format)
        : table_(base == kHexadecimal ? &kHexDigitTable : &kDigitTable),
          hex_(base == kHexadecimal),
          format_(format) {}

    // The value of `c`, or kNoDigit.
    std::int32_t Of(char c) {
        const std::int8_t value = (*table_)[static_cast<unsigned char>(c)];
        return value != kNoDigit ? value : OfOther(c);
    }

    // Where the first character of text[from, to) without a digit value
    // stands, or npos.
    std::size_t FirstWithout(std::string_view text, std::size_t from, std::size_t to) {
        for (std::size_t at = from; at < to; ++at) {
            const char c = text[at];
            if ((*table_)[static_cast<unsigned char>(c)] == kNoDigit && OfOther(c) == kNoDigit) return at;
        }
        return std::string_view::npos;
    }

private:
    // A character outside the digit table: the separator's value, or kNoDigit.
    std::int32_t OfOther(char c) {
        const bool letterPlace = hex_ && static_cast<unsigned char>(c) >= 'A';
        if (c != format_.decimalSeparator || letterPlace) return kNoDigit;
        if (!separatorKnown_) {
            const auto value = detail::ParseDecimal(std::string_view(&c, 1), format_);
            separatorValue_ = value ? SmallIntegerValue(*value) : kNoDigit;
            separatorKnown_ = true;
        }
        return separatorValue_;
    }

    // The value of an integer 0..9, as a one-character decimal text reads.
    static std::int32_t SmallIntegerValue(Extended x) {
        if (x.IsZero()) return 0;
        const int shift = 63 - (x.BiasedExponent() - Extended::kExponentBias);
        return static_cast<std::int32_t>(x.Significand() >> shift);
    }

    const std::array<std::int8_t, 256>* table_;
    bool hex_;
    NumberFormat format_;
    bool separatorKnown_ = false;
    std::int32_t separatorValue_ = kNoDigit;
};

// The digit values 0..15 as extended values.
constexpr Extended SmallInteger(std::int32_t d) {
    if (d == 0) return {};
    const int top = static_cast<int>(std::bit_width(static_cast<std::uint32_t>(d))) - 1;
    return Extended::FromBits(false, static_cast<std::uint16_t>(Extended::kExponentBias + top),
                              static_cast<std::uint64_t>(d) << (63 - top));
}
constexpr std::array<Extended, 16> kDigitValues = [] {
    std::array<Extended, 16> values{};
    for (std::int32_t d = 0; d < 16; ++d) values[static_cast<std::size_t>(d)] = SmallInteger(d);
    return values;
}();

// The exponent u of the spacing 2^u of doubles at a non-negative finite x:
// e - 52 for x in [2^e, 2^(e + 1)), and -1074 for zero and the subnormals.
int UnitInLastPlaceExponent(double x) {
    const auto field = static_cast<int>(std::bit_cast<std::uint64_t>(x) >> 52); // x >= +0: no sign bit
    return std::max(field, 1) - 1075;
}

// The exponent of the last bit of a finite non-negative extended value.
std::int64_t LsbExponent(Extended x) {
    return x.BiasedExponent() == 0 ? Extended::kMinLsbExponent
                                   : x.BiasedExponent() + Extended::kMinLsbExponent - 1;
}

// The refusals of a reading: the character at `at` without a digit value,
// and a value beyond the double range.
ReadRefusal NoDigitAt(std::string_view text, std::size_t at) {
    return {CalcErrorKind::ConvertError, text.substr(at, 1)};
}
constexpr ReadRefusal kOverflow{CalcErrorKind::Overflow, {}};

ReadOutcome Refused(ReadRefusal refusal) { return {std::nullopt, refusal}; }
ReadOutcome Read(double value) { return {value, std::nullopt}; }

// The positional sum: accum starts at +0 and takes digit × weight for each
// position left to right, the sum worked in extended precision and rounded
// to double after every addition.
class PositionalReader {
public:
    PositionalReader(int radix, BaseIndex base, NumberFormat format)
        : weights_(detail::WeightCache::ForThisThread(radix)), digits_(base, format) {}

    // What one position did to the reading.
    enum class Step {
        More,     // a later position may still change the sum
        Done,     // no later position can change the sum
        NoDigit,  // the character has no digit value
        Overflow, // the weight or the sum is beyond the double range
    };

    // Adds the character with the exponent k of its position.
    Step Add(char c, std::int32_t k) {
        const std::int32_t d = digits_.Of(c);
        if (d == kNoDigit) return Step::NoDigit;
        // The weight b^k as e^(k ln b), not by exact scaling, whatever the digit.
        const Extended w = weights_.At(k);
        if (w.IsInf()) return Step::Overflow;
        // A zero digit adds +0, which leaves accum as it is; a digit 1 gives
        // the product w itself, exactly.
        if (d != 0) {
            const Extended product = d == 1 ? w : kDigitValues[static_cast<std::size_t>(d)] * w;
            const double rounded = (Extended::FromDouble(accum_) + product).ToDouble();
            if (detail::IsInfiniteDouble(rounded)) return Step::Overflow;
            accum_ = rounded;
        }
        return SumCanStillChange(w) ? Step::More : Step::Done;
    }

    // An integer text (no comma) read at once, when its value is below 2^53:
    // the integer itself, which is what the positional sum gives. Each
    // weight b^k is within 2^-57.5 of b^k relative to it (the error of ln b
    // and of k ln b, times k ln b < 53 ln 2, through a correctly rounded
    // exponential), so every partial sum, an integer S below 2^53, is
    // computed within S × 2^-57 of itself, less than half the spacing of
    // doubles at S: rounded to double it is S again, and the sum never stops
    // early, as no integer position's weight is below the unit of S.
    // No outcome for a longer text or a larger value; the refusal of the
    // first character without a digit value, as the sum would give (no
    // position of so short a text can overflow).
    std::optional<ReadOutcome> SmallInteger(std::string_view text, int radix) {
        // 59 bits of positions keep 15 × b^k summed below 2^63: no wrap.
        const int bitsPerDigit = std::countr_zero(static_cast<unsigned>(radix));
        if (static_cast<int>(text.size()) * bitsPerDigit > 59) return std::nullopt;
        std::uint64_t n = 0;
        for (std::size_t at = 0; at < text.size(); ++at) {
            const std::int32_t d = digits_.Of(text[at]);
            if (d == kNoDigit) return Refused(NoDigitAt(text, at));
            n = n * static_cast<unsigned>(radix) + static_cast<std::uint64_t>(d);
        }
        if (n >= std::uint64_t{1} << 53) return std::nullopt;
        return Read(detail::DoubleFromInteger(n));
    }

    // Where the first character of text[from, to) without a digit value
    // stands, or npos: the rest of the text, once Add has said that its
    // positions can no longer change the sum.
    std::size_t FirstWithoutDigit(std::string_view text, std::size_t from, std::size_t to) {
        return digits_.FirstWithout(text, from, to);
    }

    [[nodiscard]] double Result() const { return accum_; }

private:
    // Weights shrink from left to right, by the base from one position to the
    // next, and accum never decreases. Once 15 times the weight is below
    // accum's unit in the last place over 2^kMarginBits, the next product is
    // below 0.3 of that unit over 2^kMarginBits (no digit above 9 occurs in
    // bases 2 and 8, and base 16's weights fall by 16), every later one is
    // smaller still, and a product well below half a unit leaves accum as it
    // is through both roundings. A margin of 1 (kMarginBits 0) is thus still
    // exact and one of 1/2 is not (a 9 four places below accum's last bit
    // would be lost); 16 leaves room to spare.
    static constexpr std::uint64_t kLargestDigit = 15;
    static constexpr int kMarginBits = 4;

    // Whether kLargestDigit × w × 2^kMarginBits reaches accum's unit in the
    // last place 2^u, on the exact product: with w = m × 2^e, whether
    // 15 m × 2^(e + kMarginBits) >= 2^u.
    [[nodiscard]] bool SumCanStillChange(Extended w) const {
        const int width = detail::Uint128::Multiply(w.Significand(), kLargestDigit).BitWidth();
        return width + LsbExponent(w) + kMarginBits > UnitInLastPlaceExponent(accum_);
    }

    detail::WeightCache& weights_;
    DigitValues digits_;
    double accum_ = +0.0;
};

ReadOutcome ReadPositional(std::string_view text, BaseIndex base, NumberFormat format) {
    PositionalReader reader(*PositionalRadix(base), base, format);
    // Positions count from 1; exponents fit 32 bits for any text we can hold.
    // Without a comma the whole text is the integer part, as if the comma
    // stood just after it.
    const auto length = static_cast<std::int32_t>(text.size());
    const auto charAt = [text](std::int32_t position) {
        return text[static_cast<std::size_t>(position - 1)];
    };
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) {
        if (const auto integer = reader.SmallInteger(text, *PositionalRadix(base))) return *integer;
    }
    const auto commaPos = comma == std::string_view::npos ? length + 1 : static_cast<std::int32_t>(comma) + 1;
    // The text after position i (the comma itself excluded), checked alone
    // once the sum can no longer change.
    const auto checkAfter = [&](std::int32_t i) {
        const auto at = static_cast<std::size_t>(i);
        const auto comma0 = static_cast<std::size_t>(commaPos - 1); // the comma's index, or the end
        std::size_t bad = std::string_view::npos;
        if (i < commaPos) {
            bad = reader.FirstWithoutDigit(text, at, comma0);
            if (bad == std::string_view::npos && commaPos <= length)
                bad = reader.FirstWithoutDigit(text, comma0 + 1, text.size());
        } else {
            bad = reader.FirstWithoutDigit(text, at, text.size());
        }
        return bad == std::string_view::npos ? Read(reader.Result()) : Refused(NoDigitAt(text, bad));
    };
    // The outcome once position i, of exponent k, is added, if it ends the reading.
    const auto add = [&](std::int32_t i, std::int32_t k) -> std::optional<ReadOutcome> {
        switch (reader.Add(charAt(i), k)) {
        case PositionalReader::Step::More: return std::nullopt;
        case PositionalReader::Step::Done: return checkAfter(i);
        case PositionalReader::Step::NoDigit:
            return Refused(NoDigitAt(text, static_cast<std::size_t>(i - 1)));
        case PositionalReader::Step::Overflow: return Refused(kOverflow);
        }
        return std::nullopt;
    };
    for (std::int32_t i = 1; i < commaPos; ++i) {
        if (auto outcome = add(i, commaPos - 1 - i)) return *outcome;
    }
    for (std::int32_t i = commaPos + 1; i <= length; ++i) {
        if (auto outcome = add(i, commaPos - i)) return *outcome;
    }
    return Read(reader.Result());
}

// The decimal reading: the extended value of the decimal conversion, rounded
// to double.
ReadOutcome ReadDecimal(std::string_view text, NumberFormat format) {
    const auto extended = detail::ParseDecimal(text, format);
    if (!extended) return Refused({CalcErrorKind::ConvertError, text});
    const double rounded = extended->ToDouble();
    if (detail::IsInfiniteDouble(rounded)) return Refused(kOverflow);
    return Read(rounded);
}

constexpr char kDigitChars[] = "0123456789ABCDEF";

// The count of digits of n in base 2^bitsPerDigit; 1 for zero.
int IntegerDigitCount(std::uint64_t n, int bitsPerDigit) {
    return (std::max(static_cast<int>(std::bit_width(n)), 1) + bitsPerDigit - 1) / bitsPerDigit;
}

// The digits of n in base 2^bitsPerDigit, most significant first, into the
// `count` characters at `out`.
void WriteIntegerDigits(char* out, int count, std::uint64_t n, int bitsPerDigit) {
    const std::uint64_t mask = (std::uint64_t{1} << bitsPerDigit) - 1;
    for (int i = count - 1; i >= 0; --i, n >>= bitsPerDigit) out[i] = kDigitChars[n & mask];
}

// The fraction f / 2^fractionBits (0 < f < 2^fractionBits, f < 2^53) in base
// 2^bitsPerDigit, padded at its end to a whole number of digits: `padded`
// holds `digits` digits, of which the first `last` are written, the rest
// zeros (the exact expansion ends with a nonzero digit, as the base is a
// power of two).
struct FractionDigits {
    std::uint64_t padded = 0; // below 2^56: f shifted by fewer than bitsPerDigit bits
    int digits = 0;
    int last = 0;
};

FractionDigits SplitFraction(std::uint64_t f, int fractionBits, int bitsPerDigit) {
    FractionDigits d;
    d.digits = (fractionBits + bitsPerDigit - 1) / bitsPerDigit;
    d.padded = f << (d.digits * bitsPerDigit - fractionBits);
    // The last nonzero digit holds the padded fraction's lowest set bit.
    d.last = d.digits - std::countr_zero(d.padded) / bitsPerDigit;
    return d;
}

void WriteFractionDigits(char* out, const FractionDigits& d, int bitsPerDigit) {
    const std::uint64_t mask = (std::uint64_t{1} << bitsPerDigit) - 1;
    // From the last digit back: its bits at the bottom (the shift is at most
    // the padded fraction's trailing zeros), then one digit's bits at a time;
    // the digits above the fraction's top bit are zeros.
    std::uint64_t rest = d.padded >> ((d.digits - d.last) * bitsPerDigit);
    int i = d.last;
    for (; i > 0 && rest != 0; --i, rest >>= bitsPerDigit) out[i - 1] = kDigitChars[rest & mask];
    for (; i > 0; --i) out[i - 1] = '0';
}

// The exact expansion, from the double's bits: magnitude = m × 2^e splits
// into the integer m >> -e and the fraction of -e bits below the point. The
// text's length is known before its first digit, so it is written in place.
// No text when the value truncated toward zero does not fit a signed 64-bit
// integer.
std::optional<std::string> WritePositional(double value, int radix) {
    if (!detail::IsFiniteDouble(value)) return std::nullopt;
    const detail::DecomposedDouble d = detail::Decompose(value);
    // Magnitudes from 2^63 up do not fit a signed 64-bit integer; -2^63 does.
    const int top = static_cast<int>(std::bit_width(d.significand)) - 1 + d.exponent;
    const bool twoTo63 = top == 63 && (d.significand & (d.significand - 1)) == 0;
    if (top > 63 || (top == 63 && !(d.negative && twoTo63))) return std::nullopt;

    const int bitsPerDigit = std::countr_zero(static_cast<unsigned>(radix));
    std::uint64_t integer = 0;
    std::uint64_t fraction = 0;
    int fractionBits = 0;
    if (d.exponent >= 0) {
        integer = d.significand << d.exponent;
    } else {
        fractionBits = -d.exponent;
        integer = fractionBits >= 64 ? 0 : d.significand >> fractionBits;
        fraction =
            fractionBits >= 64 ? d.significand : d.significand & ((std::uint64_t{1} << fractionBits) - 1);
    }

    const bool minus = d.negative && d.significand != 0;
    const int integerDigits = IntegerDigitCount(integer, bitsPerDigit);
    const FractionDigits digits =
        fraction != 0 ? SplitFraction(fraction, fractionBits, bitsPerDigit) : FractionDigits{};
    const int length = (minus ? 1 : 0) + integerDigits + (digits.last > 0 ? 1 + digits.last : 0);
    std::string text(static_cast<std::size_t>(length), '-');
    char* out = text.data() + (minus ? 1 : 0);
    WriteIntegerDigits(out, integerDigits, integer, bitsPerDigit);
    if (digits.last > 0) {
        out[integerDigits] = ',';
        WriteFractionDigits(out + integerDigits + 1, digits, bitsPerDigit);
    }
    return text;
}

} // namespace

ReadOutcome TryReadInBase(std::string_view text, BaseIndex base, NumberFormat format) {
    if (!IsBase(base)) return {};
    if (base == kDecimal) return ReadDecimal(text, format);
    return ReadPositional(text, base, format);
}

std::optional<double> ReadInBase(std::string_view text, BaseIndex base, NumberFormat format) {
    const ReadOutcome outcome = TryReadInBase(text, base, format);
    if (outcome.refusal) ThrowCalcError(outcome.refusal->error, outcome.refusal->rejected);
    return outcome.value;
}

WriteOutcome TryWriteInBase(double value, BaseIndex base, NumberFormat format) {
    if (!IsBase(base)) return {};
    if (base == kDecimal) return {DecimalText(value, format), std::nullopt};
    auto text = WritePositional(value, *PositionalRadix(base));
    if (!text) return {std::nullopt, CalcErrorKind::InvalidOp};
    return {std::move(text), std::nullopt};
}

std::optional<std::string> WriteInBase(double value, BaseIndex base, NumberFormat format) {
    WriteOutcome outcome = TryWriteInBase(value, base, format);
    if (outcome.refusal) ThrowCalcError(*outcome.refusal, {});
    return std::move(outcome.text);
}

} // namespace basecalc
