#include "exact/exact_number.h"

#include "exact/internal/big.h"
#include "exact/internal/grammar.h"
#include "exact/internal/period.h"
#include "tools/printable.h"

#include <gmp.h>

#include <cstdint>
#include <cstring>
#include <limits>

namespace basecalc::exact {
namespace {

using internal::Big;
using internal::ParsedNumber;
using internal::ParseFailure;

// A message quotes a long number by its start only.
constexpr std::size_t kQuotedBytes = 64;

// GMP's numbers stay within what the bound of digits needs: a number of
// kMaxDigits hexadecimal digits, and a little for the estimate's rounding.
constexpr std::uint64_t kWorkBits = 4 * std::uint64_t{kMaxDigits} + 1024;

bool ValidBase(int base) { return base == 2 || base == 8 || base == 10 || base == 16; }
bool ValidBits(int bits) { return bits == 0 || (bits >= kMinBits && bits <= kMaxBits); }
bool PowerOfTwo(int base) { return base != 10; }
// log2 of a power-of-two base.
unsigned BitsPerDigit(int base) { return base == 2 ? 1 : base == 8 ? 3 : 4; }

std::string Quoted(std::string_view number) {
    return Printable(number.substr(0, kQuotedBytes), number.size(), '\'');
}

// Step: the messages.

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

void AppendNotANumber(std::string& message, std::string_view number, const ParseFailure& failure) {
    message += Quoted(number);
    message += " is not a number in base ";
    message += std::to_string(failure.base);
    if (failure.atEnd) {
        message += ": it ends too soon";
        return;
    }
    std::size_t characters = 1;
    for (std::size_t i = 0; i < failure.position; ++i) characters += !IsContinuationByte(number[i]);
    std::size_t end = failure.position + 1;
    while (end < number.size() && end - failure.position < 4 && IsContinuationByte(number[end])) ++end;
    const std::string_view character = number.substr(failure.position, end - failure.position);
    message += ": ";
    message += Printable(character, character.size(), '\'');
    message += " at position ";
    message += std::to_string(characters);
}

void AppendTooLong(std::string& message, std::string_view number, std::size_t digits) {
    message += Quoted(number);
    message += " is too long: " + std::to_string(digits) + " digits, more than " + std::to_string(kMaxDigits);
}

void AppendTooLarge(std::string& message, std::string_view number, const ParsedNumber& parsed) {
    message += Quoted(number);
    message += " is too large: ";
    if (parsed.hasExponent) {
        std::string_view exponent = parsed.exponentText;
        if (!exponent.empty() && exponent.front() == '+') exponent.remove_prefix(1);
        const bool shortened = exponent.size() > 24;
        message += "the exponent ";
        message += exponent.substr(0, shortened ? 20 : exponent.size());
        message += shortened ? "... makes" : " makes";
    } else {
        message += "it would have";
    }
    message += " more than " + std::to_string(kMaxDigits) + " digits";
}

// "-128 to 127" for 8 bits; powers of two where the numbers would be long.
std::string BitsRange(int bits) {
    if (bits > 64) return "-2^" + std::to_string(bits - 1) + " to 2^" + std::to_string(bits - 1) + " - 1";
    const std::uint64_t half = std::uint64_t{1} << (bits - 1);
    return (half == 1 ? "-1" : "-" + std::to_string(half)) + " to " + std::to_string(half - 1);
}

void AppendOutOfRange(std::string& message, std::string_view number, int bits, bool pattern) {
    message += Quoted(number) + " does not fit in " + std::to_string(bits) + " bits";
    if (!pattern) message += ": " + BitsRange(bits);
}

void AppendNotInteger(std::string& message, std::string_view number, int bits) {
    message += Quoted(number) + " is not an integer, as " + std::to_string(bits) + " bits need";
}

// Step: the value, sign and magnitude over a denominator, in lowest terms.
struct Value {
    bool negative = false;
    Big numerator;
    Big denominator{1};
};

bool IsInteger(const Value& value) { return mpz_cmp_ui(value.denominator.get(), 1) == 0; }

// The digits as an integer in `base`; "" is 0.
void SetDigits(mpz_ptr out, const std::string& digits, int base) {
    if (digits.empty()) {
        mpz_set_ui(out, 0);
        return;
    }
    mpz_set_str(out, digits.c_str(), base);
}

// out *= power^exponent, power 2 or 10.
void MultiplyByPower(mpz_ptr out, unsigned power, std::uint64_t exponent) {
    if (exponent == 0) return;
    if (power == 2) {
        mpz_mul_2exp(out, out, exponent);
        return;
    }
    Big factor;
    mpz_ui_pow_ui(factor.get(), power, exponent);
    mpz_mul(out, out, factor.get());
}

// The number's value is C / (b^m - 1 when there is a group of m digits) * B^x,
// where B is 10 for decimal digits and 2 for the others: these are x and B.
struct Shape {
    unsigned power;          // B
    std::int64_t exponent;   // x
    std::uint64_t cBits;     // bits of C at most
    std::uint64_t groupBits; // bits of b^m - 1 at most
};

// log2 of 10, rounded up, in thousandths.
constexpr std::uint64_t kLog2TenMilli = 3322;

std::uint64_t DigitBits(int base, std::uint64_t digits) {
    if (PowerOfTwo(base)) return digits * BitsPerDigit(base);
    return (digits * kLog2TenMilli + 999) / 1000;
}

Shape ShapeOf(const ParsedNumber& n) {
    Shape shape{};
    shape.power = n.base == 10 ? 10 : 2;
    const auto fraction = static_cast<std::int64_t>(n.fractionDigits.size());
    const std::int64_t perDigit = n.base == 10 ? 1 : static_cast<std::int64_t>(BitsPerDigit(n.base));
    shape.exponent = n.exponent - fraction * perDigit;
    const std::size_t cDigits = n.integerDigits.size() + n.fractionDigits.size() + n.groupDigits.size();
    shape.cBits = DigitBits(n.base, cDigits) + 1;
    shape.groupBits = DigitBits(n.base, n.groupDigits.size()) + 1;
    return shape;
}

std::uint64_t Magnitude(std::int64_t v) {
    return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

// Whether the numerator and the denominator stay within the work's bound.
bool WithinWork(const Shape& shape) {
    const std::uint64_t powerBits =
        shape.power == 2 ? Magnitude(shape.exponent) : (Magnitude(shape.exponent) * kLog2TenMilli + 999) / 1000;
    const std::uint64_t numerator = shape.cBits + (shape.exponent > 0 ? powerBits : 0);
    const std::uint64_t denominator = shape.groupBits + (shape.exponent < 0 ? powerBits : 0);
    return numerator <= kWorkBits && denominator <= kWorkBits;
}

void Reduce(Value& value) {
    if (IsInteger(value)) return;
    Big common;
    mpz_gcd(common.get(), value.numerator.get(), value.denominator.get());
    if (mpz_cmp_ui(common.get(), 1) == 0) return;
    mpz_divexact(value.numerator.get(), value.numerator.get(), common.get());
    mpz_divexact(value.denominator.get(), value.denominator.get(), common.get());
}

void BuildValue(const ParsedNumber& n, const Shape& shape, Value& value) {
    value.negative = n.negative;
    mpz_ptr c = value.numerator.get();
    if (n.groupDigits.empty()) {
        SetDigits(c, n.integerDigits + n.fractionDigits, n.base);
    } else {
        // I.F(G) is (IFG - IF) / (b^|F| (b^|G| - 1)).
        Big withoutGroup;
        SetDigits(withoutGroup.get(), n.integerDigits + n.fractionDigits, n.base);
        SetDigits(c, n.integerDigits + n.fractionDigits + n.groupDigits, n.base);
        mpz_sub(c, c, withoutGroup.get());
        mpz_ui_pow_ui(value.denominator.get(), static_cast<unsigned long>(n.base), n.groupDigits.size());
        mpz_sub_ui(value.denominator.get(), value.denominator.get(), 1);
    }
    if (shape.exponent >= 0) MultiplyByPower(c, shape.power, Magnitude(shape.exponent));
    else MultiplyByPower(value.denominator.get(), shape.power, Magnitude(shape.exponent));
    Reduce(value);
    if (mpz_sgn(c) == 0) value.negative = false;
}

// Step: --bits. Reading takes the digits of bases 2, 8 and 16 as an N-bit
// pattern; both directions check the range of N-bit integers.

bool InRange(const Value& value, int bits) {
    // |v| < 2^(N-1), or v == -2^(N-1).
    const std::size_t length = mpz_sgn(value.numerator.get()) == 0 ? 0 : mpz_sizeinbase(value.numerator.get(), 2);
    if (length < static_cast<std::size_t>(bits)) return true;
    return value.negative && length == static_cast<std::size_t>(bits) &&
           mpz_scan1(value.numerator.get(), 0) == static_cast<mp_bitcnt_t>(bits - 1);
}

bool ReadBits(const ParsedNumber& n, std::string_view text, int bits, Value& value, std::string& message) {
    if (!IsInteger(value)) {
        AppendNotInteger(message, text, bits);
        return false;
    }
    if (n.base != 10) {
        mpz_ptr pattern = value.numerator.get();
        if (mpz_sgn(pattern) != 0 && mpz_sizeinbase(pattern, 2) > static_cast<std::size_t>(bits)) {
            AppendOutOfRange(message, text, bits, true);
            return false;
        }
        if (mpz_tstbit(pattern, static_cast<mp_bitcnt_t>(bits - 1))) {
            // pattern - 2^N, a negative value of magnitude 2^N - pattern.
            Big full;
            mpz_setbit(full.get(), static_cast<mp_bitcnt_t>(bits));
            mpz_sub(pattern, full.get(), pattern);
            value.negative = !value.negative;
        }
    }
    if (!InRange(value, bits)) {
        AppendOutOfRange(message, text, bits, false);
        return false;
    }
    return true;
}

bool WriteBits(std::string_view text, int bits, int base, Value& value, std::string& message) {
    if (!IsInteger(value)) {
        AppendNotInteger(message, text, bits);
        return false;
    }
    if (!InRange(value, bits)) {
        AppendOutOfRange(message, text, bits, false);
        return false;
    }
    if (base != 10 && value.negative) {
        // The value modulo 2^N.
        Big full;
        mpz_setbit(full.get(), static_cast<mp_bitcnt_t>(bits));
        mpz_sub(value.numerator.get(), full.get(), value.numerator.get());
        value.negative = false;
    }
    return true;
}

// Step: writing.

// Appends `v` in `base`, at least `width` digits with zeros before.
void AppendDigits(std::string& out, mpz_srcptr v, int base, bool lower, std::size_t width = 0) {
    const std::size_t start = out.size();
    const std::size_t room = mpz_sizeinbase(v, base) + 2;
    out.resize(start + room);
    mpz_get_str(out.data() + start, lower ? base : -base, v);
    std::size_t length = std::strlen(out.data() + start);
    if (length == 1 && out[start] == '0' && width > 0) length = 0;
    out.resize(start + length);
    if (length < width) out.insert(start, width - length, '0');
}

// How the fraction R/Q (0 < R < Q, in lowest terms) is written in base t:
// `preperiod` digits before any group, which are all of them when the rest
// of Q (`periodic`, Q without the base's prime factors) is 1.
struct FractionPlan {
    std::size_t preperiod = 0;
    Big periodic;
};

FractionPlan PlanFraction(mpz_srcptr q, int base) {
    FractionPlan plan;
    const mp_bitcnt_t twos = mpz_scan1(q, 0);
    mpz_tdiv_q_2exp(plan.periodic.get(), q, twos);
    if (base == 10) {
        Big five(5);
        const mp_bitcnt_t fives = mpz_remove(plan.periodic.get(), plan.periodic.get(), five.get());
        plan.preperiod = twos > fives ? twos : fives;
    } else {
        const unsigned s = BitsPerDigit(base);
        plan.preperiod = (twos + s - 1) / s;
    }
    return plan;
}

// floor(R * t^digits / Q): the first `digits` fraction digits as an integer.
void LeadingDigits(mpz_ptr out, mpz_srcptr r, mpz_srcptr q, int base, std::size_t digits) {
    if (base == 10) {
        mpz_ui_pow_ui(out, 10, digits);
        mpz_mul(out, out, r);
    } else {
        mpz_mul_2exp(out, r, digits * BitsPerDigit(base));
    }
    mpz_tdiv_q(out, out, q);
}

// The digits after the point of R/Q. Returns false when they are too many
// for the bound, with `out` as it was.
bool AppendFraction(std::string& out, mpz_srcptr r, mpz_srcptr q, std::size_t integerDigits,
                    const WriteOptions& write) {
    const int t = write.base;
    FractionPlan plan = PlanFraction(q, t);
    Big digits;
    if (mpz_cmp_ui(plan.periodic.get(), 1) == 0) {
        if (integerDigits + plan.preperiod > kMaxDigits) return false;
        LeadingDigits(digits.get(), r, q, t, plan.preperiod);
        out += '.';
        AppendDigits(out, digits.get(), t, write.lower, plan.preperiod);
        return true;
    }
    const std::size_t budget = write.digits;
    bool groupMayFit = plan.preperiod < budget;
    const std::size_t room = groupMayFit ? budget - plan.preperiod : 0;
    // A group of m digits needs t^m - 1 >= the periodic part.
    if (groupMayFit && PowerOfTwo(t))
        groupMayFit = mpz_sizeinbase(plan.periodic.get(), 2) <= room * BitsPerDigit(t);
    if (groupMayFit && t == 10) groupMayFit = mpz_sizeinbase(plan.periodic.get(), 10) <= room + 1;
    if (groupMayFit) {
        // Twice the room after the preperiod: a group that fits shows as the
        // smallest period of that window, and one that does not leaves it
        // without a period of at most `room`, or with one that is not the
        // fraction's own.
        const std::size_t window = 2 * room;
        LeadingDigits(digits.get(), r, q, t, plan.preperiod + window);
        std::string all;
        AppendDigits(all, digits.get(), t, write.lower, plan.preperiod + window);
        const auto period = internal::SmallestPeriod(std::string_view(all).substr(plan.preperiod));
        if (period && *period <= room) {
            // The digits repeat for ever with that period when t^p = 1
            // modulo the periodic part.
            Big check;
            Big base(static_cast<unsigned long>(t));
            mpz_powm_ui(check.get(), base.get(), *period, plan.periodic.get());
            if (mpz_cmp_ui(check.get(), 1) == 0) {
                out += '.';
                out.append(all, 0, plan.preperiod);
                out += '(';
                out.append(all, plan.preperiod, *period);
                out += ')';
                return true;
            }
        }
        out += '.';
        out.append(all, 0, budget);
        out += "...";
        return true;
    }
    LeadingDigits(digits.get(), r, q, t, budget);
    out += '.';
    AppendDigits(out, digits.get(), t, write.lower, budget);
    out += "...";
    return true;
}

// The number of digits of v in base t, exactly.
std::size_t DigitCount(mpz_srcptr v, int base) {
    if (mpz_sgn(v) == 0) return 1;
    std::size_t size = mpz_sizeinbase(v, base);
    if (base == 10 && size > 1) {
        Big power;
        mpz_ui_pow_ui(power.get(), 10, size - 1);
        if (mpz_cmpabs(v, power.get()) < 0) --size;
    }
    return size;
}

void AppendPrefix(std::string& out, const WriteOptions& write) {
    if (!write.prefix || write.base == 10) return;
    out += write.base == 16 ? "0x" : write.base == 8 ? "0o" : "0b";
}

// Returns false when the result would pass the bound of digits.
bool WriteValue(const Value& value, const WriteOptions& write, std::string& out) {
    const std::size_t start = out.size();
    if (value.negative) out += '-';
    AppendPrefix(out, write);
    if (IsInteger(value)) {
        if (DigitCount(value.numerator.get(), write.base) > kMaxDigits) {
            out.resize(start);
            return false;
        }
        AppendDigits(out, value.numerator.get(), write.base, write.lower);
        return true;
    }
    Big integer;
    Big remainder;
    mpz_tdiv_qr(integer.get(), remainder.get(), value.numerator.get(), value.denominator.get());
    const std::size_t integerDigits = DigitCount(integer.get(), write.base);
    if (integerDigits > kMaxDigits) {
        out.resize(start);
        return false;
    }
    AppendDigits(out, integer.get(), write.base, write.lower);
    if (!AppendFraction(out, remainder.get(), value.denominator.get(), integerDigits, write)) {
        out.resize(start);
        return false;
    }
    return true;
}

// Step: the fast path for integers of at most 64 bits, with no --bits.

bool SmallInteger(const ParsedNumber& n, std::uint64_t& value) {
    if (n.hasPoint || n.hasExponent) return false;
    value = 0;
    for (const char c : n.integerDigits) {
        const auto digit = static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
        if (__builtin_mul_overflow(value, static_cast<std::uint64_t>(n.base), &value) ||
            __builtin_add_overflow(value, digit, &value))
            return false;
    }
    return true;
}

void AppendSmall(std::string& out, std::uint64_t value, const WriteOptions& write) {
    char digits[64];
    char* end = digits + sizeof digits;
    char* at = end;
    const char* symbols = write.lower ? "0123456789abcdef" : "0123456789ABCDEF";
    const auto base = static_cast<std::uint64_t>(write.base);
    do {
        *--at = symbols[value % base];
        value /= base;
    } while (value != 0);
    out.append(at, end);
}

bool CheckOptions(const ReadOptions& read, const WriteOptions& write, std::string& message) {
    if (!ValidBase(read.base) || !ValidBase(write.base)) {
        message += "the base " + std::to_string(ValidBase(read.base) ? write.base : read.base) +
                   " is not 2, 8, 10 or 16";
        return false;
    }
    if (write.digits < kMinFractionDigits || write.digits > kMaxFractionDigits) {
        message += "the number of fraction digits " + std::to_string(write.digits) + " is not from " +
                   std::to_string(kMinFractionDigits) + " to " + std::to_string(kMaxFractionDigits);
        return false;
    }
    if (!ValidBits(read.bits) || !ValidBits(write.bits)) {
        message += "the number of bits " + std::to_string(ValidBits(read.bits) ? write.bits : read.bits) +
                   " is not from " + std::to_string(kMinBits) + " to " + std::to_string(kMaxBits);
        return false;
    }
    return true;
}

bool AllZero(const ParsedNumber& n) {
    return n.integerDigits.empty() && n.fractionDigits.find_first_not_of('0') == std::string::npos &&
           n.groupDigits.find_first_not_of('0') == std::string::npos;
}

} // namespace

bool Convert(std::string_view text, const ReadOptions& read, const WriteOptions& write, std::string& out,
             std::string& message) {
    if (!CheckOptions(read, write, message)) return false;
    const std::string_view number = internal::Trimmed(text);
    ParsedNumber parsed;
    ParseFailure failure;
    if (!internal::ParseNumber(number, read.base, read.baseGiven, read.localePoint, kMaxDigits, parsed, failure)) {
        AppendNotANumber(message, number, failure);
        return false;
    }
    if (parsed.digitCount > kMaxDigits) {
        AppendTooLong(message, number, parsed.digitCount);
        return false;
    }
    std::uint64_t small = 0;
    if (read.bits == 0 && write.bits == 0 && SmallInteger(parsed, small)) {
        if (small != 0 && parsed.negative) out += '-';
        AppendPrefix(out, write);
        AppendSmall(out, small, write);
        return true;
    }
    Value value;
    if (!AllZero(parsed)) {
        const Shape shape = ShapeOf(parsed);
        if (!WithinWork(shape)) {
            AppendTooLarge(message, number, parsed);
            return false;
        }
        BuildValue(parsed, shape, value);
    }
    if (read.bits != 0 && !ReadBits(parsed, number, read.bits, value, message)) return false;
    if (write.bits != 0 && !WriteBits(number, write.bits, write.base, value, message)) return false;
    if (!WriteValue(value, write, out)) {
        AppendTooLarge(message, number, parsed);
        return false;
    }
    return true;
}

} // namespace basecalc::exact
