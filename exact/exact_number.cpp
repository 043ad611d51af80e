/*
 * Turns one number's text into another base through a chain of stages that each either finish the
 * job, refuse with a message, or pass the number on. Options are checked first, then the text is
 * parsed; integers that fit 64 bits, and integers staying in their base, are written straight from
 * the parsed digits. Other numbers pass two size bounds, become a sign and a GMP fraction, take
 * the N-bit steps if asked for, and go to the writer. The parsed number holds digit values 0 to
 * 15, not characters, and helpers report failure by appending to the message and returning false.
 */
#include "exact/exact_number.h"

#include "exact/internal/big.h"
#include "exact/internal/expansion.h"
#include "exact/internal/grammar.h"
#include "exact/internal/value.h"
#include "tools/printable.h"

#include <gmp.h>

#include <cstdint>

namespace basecalc::exact {
namespace {

using internal::AppendPrefix;
using internal::Big;
using internal::BitsPerDigit;
using internal::FinishValue;
using internal::IntegerPartMayFit;
using internal::IsInteger;
using internal::ParsedNumber;
using internal::ParseFailure;
using internal::Plan;
using internal::StartPlan;
using internal::Value;
using internal::WithinBound;
using internal::WriteValue;

// A message quotes a long number by its start only.
constexpr std::size_t kQuotedBytes = 64;

bool ValidBase(int base) { return base == 2 || base == 8 || base == 10 || base == 16; }
bool ValidBits(int bits) { return bits == 0 || (bits >= kMinBits && bits <= kMaxBits); }

std::string Quoted(std::string_view number) {
    return Printable(number.substr(0, kQuotedBytes), number.size(), '\'');
}

// The messages.

bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The base named is the one the parser settled on, which a prefix may have set: "0x" read with the
// default options is reported as base 16. The position is meaningful when atEnd is false, so the
// incomplete case returns before using it.
void AppendNotANumber(std::string& message, std::string_view number, const ParseFailure& failure) {
    message += Quoted(number);
    message += " is not a number in base ";
    message += std::to_string(failure.base);
    if (failure.atEnd) {
        message += ": incomplete at the end";
        return;
    }
    // The parser gives a byte offset, the message a character count from 1. Each byte before the
    // offset that starts a character adds one: in '789' the offset 1 gives position 2.
    std::size_t characters = 1;
    for (std::size_t i = 0; i < failure.position; ++i) characters += !IsContinuationByte(number[i]);
    // Takes in the continuation bytes of the refused character, up to the four bytes of the
    // longest UTF-8 sequence, so that it is quoted whole.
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

// Uses the exponent fields of the parsed number and not its digits, because Convert may have
// released the digits before calling this.
void AppendTooLarge(std::string& message, std::string_view number, const ParsedNumber& parsed) {
    message += Quoted(number);
    message += " is too large: ";
    if (parsed.hasExponent) {
        std::string_view exponent = parsed.exponentText;
        if (!exponent.empty() && exponent.front() == '+') exponent.remove_prefix(1);
        // Up to 24 characters are shown whole; 25 or more are cut to the first 20 and "...".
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
    // The limit also keeps the shift below defined: 64 bits shift by 63, while 65 would shift a
    // 64-bit value by 64. One bit gives "-1 to 0".
    if (bits > 64) return "-2^" + std::to_string(bits - 1) + " to 2^" + std::to_string(bits - 1) + " - 1";
    const std::uint64_t half = std::uint64_t{1} << (bits - 1);
    return (half == 1 ? "-1" : "-" + std::to_string(half)) + " to " + std::to_string(half - 1);
}

// With pattern set the signed range is left out, as it would mislead: FF is a fine 8-bit pattern
// although 255 lies above 127.
void AppendOutOfRange(std::string& message, std::string_view number, int bits, bool pattern) {
    message += Quoted(number) + " does not fit in " + std::to_string(bits) + " bits";
    if (!pattern) message += ": " + BitsRange(bits);
}

void AppendNotInteger(std::string& message, std::string_view number, int bits) {
    message += Quoted(number) + " is not an integer, as " + std::to_string(bits) + " bits need";
}

// --bits. Reading takes the digits of bases 2, 8 and 16 as an N-bit
// pattern; both directions check the range of N-bit integers.

bool InRange(const Value& value, int bits) {
    // |v| < 2^(N-1), or v == -2^(N-1).
    const std::size_t length =
        mpz_sgn(value.numerator.get()) == 0 ? 0 : mpz_sizeinbase(value.numerator.get(), 2);
    // GMP gives zero a size of 1, so zero is given length 0 above; otherwise 0 would be refused
    // for 1 bit.
    if (length < static_cast<std::size_t>(bits)) return true;
    // A magnitude of exactly N bits fits when it is negative and its lowest set bit is also its
    // top one. For 8 bits, 128 has its lowest set bit at 7, so -128 passes; 129 has it at 0, so
    // -129 does not.
    return value.negative && length == static_cast<std::size_t>(bits) &&
           mpz_scan1(value.numerator.get(), 0) == static_cast<mp_bitcnt_t>(bits - 1);
}

// Replaces the pattern in value by the signed number it stands for, so later steps see an ordinary
// value. Base 10 skips that part and gets the range check alone.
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
        // The top bit marks a negative pattern. FF in 8 bits is 255 with bit 7 set, so the
        // magnitude becomes 256 - 255 = 1 and the value -1.
        if (mpz_tstbit(pattern, static_cast<mp_bitcnt_t>(bits - 1))) {
            // pattern - 2^N, a negative value of magnitude 2^N - pattern.
            Big full;
            mpz_setbit(full.get(), static_cast<mp_bitcnt_t>(bits));
            mpz_sub(pattern, full.get(), pattern);
            // The sign is flipped, not set, because the text may have had its own "-": "-FF" in 8
            // bits is 1.
            value.negative = !value.negative;
        }
    }
    // Still needed after a pattern was accepted: "-80" in base 16 and 8 bits negates -128 to 128,
    // which does not fit.
    if (!InRange(value, bits)) {
        AppendOutOfRange(message, text, bits, false);
        return false;
    }
    return true;
}

// Prepares value for WriteValue and appends nothing to the output. It repeats the integer and
// range checks because the number may have been read without bits, or with a different count.
bool WriteBits(std::string_view text, int bits, int base, Value& value, std::string& message) {
    if (!IsInteger(value)) {
        AppendNotInteger(message, text, bits);
        return false;
    }
    if (!InRange(value, bits)) {
        AppendOutOfRange(message, text, bits, false);
        return false;
    }
    // The range check must come first: it keeps the magnitude at most 2^(N-1), so the difference
    // is positive and has exactly N bits. For -1 in 32 bits it is 2^32 - 1, written FFFFFFFF.
    if (base != 10 && value.negative) {
        // The value modulo 2^N.
        Big full;
        mpz_setbit(full.get(), static_cast<mp_bitcnt_t>(bits));
        mpz_sub(value.numerator.get(), full.get(), value.numerator.get());
        value.negative = false;
    }
    return true;
}

// The fast paths: integers of at most 64 bits, with no --bits.

bool SmallInteger(const ParsedNumber& n, std::uint64_t& value) {
    // On overflow value holds a partial result, so callers may use it after true alone.
    // 18446744073709551615 passes; one more overflows in the last addition.
    if (n.hasPoint || n.hasExponent) return false;
    value = 0;
    for (const char digit : std::string_view(n.digits).substr(0, n.integerLength)) {
        if (__builtin_mul_overflow(value, static_cast<std::uint64_t>(n.base), &value) ||
            __builtin_add_overflow(value, static_cast<unsigned char>(digit), &value))
            return false;
    }
    return true;
}

// Fills the buffer from its end, lowest digit first; 64 characters hold the longest case, a 64-bit
// value in base 2. The loops test after writing, so zero gives "0".
void AppendSmall(std::string& out, std::uint64_t value, const WriteOptions& write) {
    char digits[64];
    char* const end = digits + sizeof digits;
    char* at = end;
    if (write.base == 10) {
        // A constant divisor, which the compiler turns into a multiplication.
        do {
            *--at = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value != 0);
    } else {
        const char* symbols = write.lower ? "0123456789abcdef" : "0123456789ABCDEF";
        const unsigned shift = BitsPerDigit(write.base);
        const std::uint64_t mask = (std::uint64_t{1} << shift) - 1;
        do {
            *--at = symbols[value & mask];
            value >>= shift;
        } while (value != 0);
    }
    out.append(at, end);
}

// An integer written in the base it was read in is its digits again: no
// arithmetic, where GMP would read and write a long decimal one again at
// length for nothing.
bool SameBaseInteger(const ParsedNumber& n, int target) {
    return n.base == target && !n.hasPoint && !n.hasExponent;
}

void AppendSameBase(std::string& out, const ParsedNumber& n, const WriteOptions& write) {
    std::string_view digits = std::string_view(n.digits).substr(0, n.integerLength);
    const auto first = digits.find_first_not_of('\0');
    // Drops leading zeros but keeps one digit when all are zero, which needs at least one integer
    // digit. "-007" becomes "-7", and "-000" becomes "0" since the sign is tied to a nonzero
    // digit.
    digits.remove_prefix(first == std::string_view::npos ? digits.size() - 1 : first);
    if (n.negative && first != std::string_view::npos) out += '-';
    AppendPrefix(out, write);
    const char* symbols = write.lower ? "0123456789abcdef" : "0123456789ABCDEF";
    const std::size_t start = out.size();
    out.resize(start + digits.size());
    for (std::size_t i = 0; i < digits.size(); ++i)
        out[start + i] = symbols[static_cast<unsigned char>(digits[i])];
}

// When both the source and the target value are invalid, the message names the source's. Later
// code relies on these ranges, for instance when it shifts by bits - 1.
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

bool AllZero(const ParsedNumber& n) { return n.digits.find_first_not_of('\0') == std::string::npos; }

} // namespace

bool Convert(std::string_view text, const ReadOptions& read, const WriteOptions& write, std::string& out,
             std::string& message) {
    if (!CheckOptions(read, write, message)) return false;
    const std::string_view number = internal::Trimmed(text);
    ParsedNumber parsed;
    ParseFailure failure;
    if (!internal::ParseNumber(number, read.base, read.baseGiven, read.localePoint, kMaxDigits, parsed,
                               failure)) {
        AppendNotANumber(message, number, failure);
        return false;
    }
    if (parsed.digitCount > kMaxDigits) {
        AppendTooLong(message, number, parsed.digitCount);
        return false;
    }
    std::uint64_t small = 0;
    // Bits on either side rule out both short ways, which check no range and know no patterns.
    if (read.bits == 0 && write.bits == 0 && SmallInteger(parsed, small)) {
        if (small != 0 && parsed.negative) out += '-';
        AppendPrefix(out, write);
        AppendSmall(out, small, write);
        return true;
    }
    // Needs no bound on the result: it has no more digits than the text, whose count was checked
    // above.
    if (read.bits == 0 && write.bits == 0 && SameBaseInteger(parsed, write.base)) {
        AppendSameBase(out, parsed, write);
        return true;
    }
    Value value;
    // Zero keeps the default value and skips the size bounds, so a huge exponent on zero digits,
    // as in "0e1000000000", is not refused as too large.
    if (!AllZero(parsed)) {
        // This bound works from the parsed text alone, before StartPlan hands the digits to GMP;
        // the second one needs the plan.
        if (!IntegerPartMayFit(parsed, write.base)) {
            AppendTooLarge(message, number, parsed);
            return false;
        }
        Plan plan;
        StartPlan(parsed, plan);
        // The digits are in GMP now; writing needs their room.
        std::string().swap(parsed.digits);
        if (!WithinBound(plan, write.base)) {
            AppendTooLarge(message, number, parsed);
            return false;
        }
        // --bits works on the value itself; decimal output may keep its
        // power of ten apart.
        const bool keepTens = write.base == 10 && read.bits == 0 && write.bits == 0;
        FinishValue(parsed, plan, keepTens, value);
    }
    // Reading comes first because it settles the sign that writing then checks against its own N.
    // FF read with 8 bits is -1, and written in base 16 with 16 bits it is 65536 - 1, or FFFF.
    if (read.bits != 0 && !ReadBits(parsed, number, read.bits, value, message)) return false;
    if (write.bits != 0 && !WriteBits(number, write.bits, write.base, value, message)) return false;
    if (!WriteValue(value, write, out)) {
        AppendTooLarge(message, number, parsed);
        return false;
    }
    return true;
}

} // namespace basecalc::exact
