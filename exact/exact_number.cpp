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
// log2 of a base that is a power of two.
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
    // An integer written in decimal keeps its factor 10^tens apart, written
    // as zeros, as GMP would take longer to write them than to write
    // anything else.
    std::uint64_t tens = 0;
};

bool IsInteger(const Value& value) { return mpz_cmp_ui(value.denominator.get(), 1) == 0; }

// Digit values (0 to 15) as an integer in `base`; none is 0.
void SetDigits(mpz_ptr out, std::string_view digits, int base) {
    const auto first = digits.find_first_not_of('\0');
    if (first == std::string_view::npos) {
        mpz_set_ui(out, 0);
        return;
    }
    digits.remove_prefix(first);
    // mpn_set_str needs room for the largest number of that many digits and
    // a limb more; 4 bits a digit is enough for every base.
    const auto limbs = static_cast<mp_size_t>(digits.size() * 4 / GMP_NUMB_BITS + 2);
    mp_limb_t* room = mpz_limbs_write(out, limbs);
    const mp_size_t size =
        mpn_set_str(room, reinterpret_cast<const unsigned char*>(digits.data()), digits.size(), base);
    mpz_limbs_finish(out, size);
}

std::uint64_t Positive(std::int64_t v) { return v > 0 ? static_cast<std::uint64_t>(v) : 0; }

// log2 of 10 and of 5 in billionths, rounded down and up: the bound's
// estimates of sizes round towards what they bound, so that only a result
// within a digit of the bound needs the exact count made on writing.
constexpr std::int64_t kUnit = 1'000'000'000;
constexpr std::int64_t kLog2TenLow = 3'321'928'094, kLog2TenHigh = 3'321'928'095;
constexpr std::int64_t kLog2FiveLow = 2'321'928'094, kLog2FiveHigh = 2'321'928'095;

// log2 of a base in billionths, low or high.
std::int64_t Log2Units(int base, bool high) {
    if (base == 10) return high ? kLog2TenHigh : kLog2TenLow;
    return kUnit * static_cast<std::int64_t>(BitsPerDigit(base));
}

// Whether the integer part, told from the text alone, can be within the
// bound of digits: a text of 2^24 decimal digits is refused as binary before
// GMP reads it. Its integer digits, d of them after any leading zeros, are
// at least b^(d-1), times B^e for the exponent.
bool IntegerPartMayFit(const ParsedNumber& n, int target) {
    const std::string_view integer = std::string_view(n.digits).substr(0, n.integerLength);
    const auto first = integer.find_first_not_of('\0');
    if (first == std::string_view::npos) return true;
    const auto d = static_cast<std::int64_t>(integer.size() - first);
    const std::int64_t e = n.exponent;
    // B^e alone has more than 2^24 digits in every base beyond this.
    constexpr std::int64_t kSurelyTooLarge = std::int64_t{1} << 27;
    if (e > kSurelyTooLarge) return false;
    if (e < -kSurelyTooLarge) return true;
    std::int64_t digits = 0;
    if (n.base == 10 && target == 10 && e >= 0) {
        digits = d + e;
    } else {
        const std::int64_t power = n.base == 10 ? (e > 0 ? kLog2TenLow : kLog2TenHigh) : kUnit;
        const std::int64_t low = (d - 1) * Log2Units(n.base, false) + e * power;
        digits = low > 0 ? low / Log2Units(target, true) + 1 : 1;
    }
    return digits <= static_cast<std::int64_t>(kMaxDigits);
}

// The text's value is C / G * B^x: C the digits as one integer (with a
// group of m digits: the digits with the group, less those without it), G
// = b^m - 1 (1 without a group), B = 10 for decimal digits and 2 for the
// others, and x the exponent less the fraction's digits (times log2 b). G
// has no factor 2 or 5, so the powers of 2 and 5 left in the denominator
// follow from C's alone, and the result's size is known before any power
// is built: 2^e2 5^e5 times C without its 2s and 5s, over G.
struct Plan {
    Big core;  // C without its factors 2 (and 5 when B is 10)
    Big group; // G
    std::int64_t e2 = 0;
    std::int64_t e5 = 0;
};

void StartPlan(const ParsedNumber& n, Plan& plan) {
    const std::string_view all = n.digits;
    const std::string_view digits = all.substr(0, n.integerLength + n.fractionLength);
    mpz_ptr c = plan.core.get();
    if (n.groupLength == 0) {
        SetDigits(c, digits, n.base);
        mpz_set_ui(plan.group.get(), 1);
    } else {
        Big withoutGroup;
        SetDigits(withoutGroup.get(), digits, n.base);
        SetDigits(c, all, n.base);
        mpz_sub(c, c, withoutGroup.get());
        mpz_ui_pow_ui(plan.group.get(), static_cast<unsigned long>(n.base), n.groupLength);
        mpz_sub_ui(plan.group.get(), plan.group.get(), 1);
    }
    const auto fraction = static_cast<std::int64_t>(n.fractionLength);
    const std::int64_t x =
        n.exponent - fraction * (n.base == 10 ? 1 : static_cast<std::int64_t>(BitsPerDigit(n.base)));
    const auto twos = static_cast<std::int64_t>(mpz_scan1(c, 0));
    mpz_tdiv_q_2exp(c, c, static_cast<mp_bitcnt_t>(twos));
    plan.e2 = x + twos;
    if (n.base == 10) {
        Big five(5);
        plan.e5 = x + static_cast<std::int64_t>(mpz_remove(c, c, five.get()));
    }
}

// Whether the value's numbers stay within the work's bound and its result
// within the bound of digits, as far as they can be told from the plan: the
// integer digits at least, and the fraction's when its expansion surely
// ends (no group, and a denominator of 2s and 5s for decimal, of 2s only
// otherwise). What only the reduction can tell is checked on writing.
bool WithinBound(const Plan& plan, int target) {
    // C has at most 4 kMaxDigits bits, so a power of 2 or 5 beyond the
    // work's bound either way leaves the numerator or the denominator
    // beyond it; within, the sums below stay far inside 64 bits.
    const auto work = static_cast<std::int64_t>(kWorkBits);
    if (plan.e2 > work || plan.e2 < -work || plan.e5 > work || plan.e5 < -work) return false;
    const auto coreBits = static_cast<std::int64_t>(mpz_sizeinbase(plan.core.get(), 2));
    const auto groupBits = static_cast<std::int64_t>(mpz_sizeinbase(plan.group.get(), 2));
    const std::int64_t up2 = plan.e2 > 0 ? plan.e2 : 0;
    const std::int64_t up5 = plan.e5 > 0 ? plan.e5 : 0;
    const std::int64_t down2 = plan.e2 < 0 ? -plan.e2 : 0;
    const std::int64_t down5 = plan.e5 < 0 ? -plan.e5 : 0;
    const std::int64_t numerator = (coreBits + up2) * kUnit + up5 * kLog2FiveHigh;
    const std::int64_t denominator = (groupBits + down2) * kUnit + down5 * kLog2FiveHigh;
    if (numerator > work * kUnit || denominator > work * kUnit) return false;

    // The value is at least 2^(coreBits - 1 + e2) 5^e5 / G, and G is below
    // 2^groupBits (or 1).
    // In decimal, a factor 10^k adds k digits exactly, which the estimate
    // through log2 10 would miss by one at a power of ten.
    const bool noGroup = mpz_cmp_ui(plan.group.get(), 1) == 0;
    const std::int64_t tens = target == 10 && noGroup && up2 > 0 && up5 > 0 ? (up2 < up5 ? up2 : up5) : 0;
    const std::int64_t low = (coreBits - 1 - (noGroup ? 0 : groupBits) + plan.e2 - tens) * kUnit +
                             (plan.e5 - tens) * (plan.e5 > 0 ? kLog2FiveLow : kLog2FiveHigh);
    const std::int64_t integerDigits = (low > 0 ? low / Log2Units(target, true) + 1 : 1) + tens;
    std::int64_t fractionDigits = 0;
    if (noGroup) {
        if (target == 10) {
            fractionDigits = down2 > down5 ? down2 : down5;
        } else if (down5 == 0) {
            const auto s = static_cast<std::int64_t>(BitsPerDigit(target));
            fractionDigits = (down2 + s - 1) / s;
        }
    }
    return integerDigits + fractionDigits <= static_cast<std::int64_t>(kMaxDigits);
}

// out *= 5^exponent.
void MultiplyByPowerOfFive(mpz_ptr out, std::uint64_t exponent) {
    if (exponent == 0) return;
    Big factor;
    mpz_ui_pow_ui(factor.get(), 5, exponent);
    mpz_mul(out, out, factor.get());
}

void FinishValue(const ParsedNumber& n, Plan& plan, bool keepTens, Value& value) {
    value.negative = n.negative;
    if (keepTens && mpz_cmp_ui(plan.group.get(), 1) == 0 && plan.e2 > 0 && plan.e5 > 0) {
        const std::int64_t tens = plan.e2 < plan.e5 ? plan.e2 : plan.e5;
        plan.e2 -= tens;
        plan.e5 -= tens;
        value.tens = static_cast<std::uint64_t>(tens);
    }
    mpz_ptr p = value.numerator.get();
    mpz_ptr q = value.denominator.get();
    mpz_swap(p, plan.core.get());
    mpz_mul_2exp(p, p, Positive(plan.e2));
    MultiplyByPowerOfFive(p, Positive(plan.e5));
    // Only the group can have a factor in common with the rest.
    mpz_swap(q, plan.group.get());
    if (mpz_cmp_ui(q, 1) != 0) {
        Big common;
        mpz_gcd(common.get(), p, q);
        mpz_divexact(p, p, common.get());
        mpz_divexact(q, q, common.get());
    }
    mpz_mul_2exp(q, q, Positive(-plan.e2));
    MultiplyByPowerOfFive(q, Positive(-plan.e5));
    if (mpz_sgn(p) == 0) value.negative = false;
}

// Step: --bits. Reading takes the digits of bases 2, 8 and 16 as an N-bit
// pattern; both directions check the range of N-bit integers.

bool InRange(const Value& value, int bits) {
    // |v| < 2^(N-1), or v == -2^(N-1).
    const std::size_t length =
        mpz_sgn(value.numerator.get()) == 0 ? 0 : mpz_sizeinbase(value.numerator.get(), 2);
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
    mp_bitcnt_t twos = 0; // the powers of 2 and 5 in Q
    mp_bitcnt_t fives = 0;
};

FractionPlan PlanFraction(mpz_srcptr q, int base) {
    FractionPlan plan;
    plan.twos = mpz_scan1(q, 0);
    mpz_tdiv_q_2exp(plan.periodic.get(), q, plan.twos);
    if (base == 10) {
        Big five(5);
        plan.fives = mpz_remove(plan.periodic.get(), plan.periodic.get(), five.get());
        plan.preperiod = plan.twos > plan.fives ? plan.twos : plan.fives;
    } else {
        const unsigned s = BitsPerDigit(base);
        plan.preperiod = (plan.twos + s - 1) / s;
    }
    return plan;
}

// A periodic part below 2^59 keeps its powers' remainders times 16 within
// 64 bits.
constexpr std::size_t kSmallPeriodicBits = 59;

// The length of the repeating group for a periodic part q > 1 below
// 2^kSmallPeriodicBits: the order of t modulo q, the smallest m with t^m = 1
// modulo q, or 0 when it is above `room`. As m < q, at most min(q, room)
// steps.
std::size_t SmallGroupLength(mpz_srcptr periodic, int base, std::size_t room) {
    std::uint64_t q = 0;
    mpz_export(&q, nullptr, -1, sizeof q, 0, 0, periodic);
    const auto t = static_cast<std::uint64_t>(base);
    std::uint64_t power = t % q;
    for (std::size_t m = 1; m <= room && m < q; ++m) {
        if (power == 1) return m;
        power = power * t % q;
    }
    return 0;
}

// All the digits of R/Q when Q = 2^a 5^c has only the base's primes:
// R t^k / Q with k the preperiod, which is R times the powers of 2 and 5
// that t^k has beyond Q's, with no division.
void EndingDigits(mpz_ptr out, mpz_srcptr r, const FractionPlan& plan, int base) {
    const mp_bitcnt_t twos = base == 10 ? plan.preperiod : plan.preperiod * BitsPerDigit(base);
    mpz_mul_2exp(out, r, twos - plan.twos);
    if (base == 10 && plan.preperiod > plan.fives) {
        Big power;
        mpz_ui_pow_ui(power.get(), 5, plan.preperiod - plan.fives);
        mpz_mul(out, out, power.get());
    }
}

// The first window's half, in digits.
constexpr std::size_t kFirstWindow = 32;

// Whether t^period = 1 modulo the periodic part: then the digits after the
// preperiod repeat with that period for ever.
bool RepeatsWith(mpz_srcptr periodic, int base, std::size_t period) {
    Big power;
    Big t(static_cast<unsigned long>(base));
    mpz_powm_ui(power.get(), t.get(), period, periodic);
    return mpz_cmp_ui(power.get(), 1) == 0;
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
        EndingDigits(digits.get(), r, plan, t);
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
    if (groupMayFit && mpz_sizeinbase(plan.periodic.get(), 2) <= kSmallPeriodicBits) {
        const std::size_t group = SmallGroupLength(plan.periodic.get(), t, room);
        if (group != 0) {
            const std::size_t length = plan.preperiod + group;
            LeadingDigits(digits.get(), r, q, t, length);
            std::string all;
            AppendDigits(all, digits.get(), t, write.lower, length);
            out += '.';
            out.append(all, 0, plan.preperiod);
            out += '(';
            out.append(all, plan.preperiod, group);
            out += ')';
            return true;
        }
        groupMayFit = false;
    }
    if (groupMayFit) {
        // Windows of twice L digits after the preperiod, L doubling up to
        // the room. A group of m <= L digits shows as the smallest period
        // of the window (two periods m and p <= m of a text of 2L digits
        // have a common divisor that is also one, by Fine and Wilf, so p
        // divides m, and the group repeats with p), and t^p = 1 modulo the
        // periodic part tells a period of the whole expansion from one of
        // the window only. No group of m digits has t^m - 1 below the
        // periodic part, so L starts near its size.
        const std::size_t size = mpz_sizeinbase(plan.periodic.get(), t);
        std::size_t half = size > kFirstWindow ? size : kFirstWindow;
        std::string all;
        while (true) {
            if (half > room) half = room;
            const std::size_t length = plan.preperiod + 2 * half;
            LeadingDigits(digits.get(), r, q, t, length);
            all.clear();
            AppendDigits(all, digits.get(), t, write.lower, length);
            const auto period = internal::SmallestPeriod(std::string_view(all).substr(plan.preperiod));
            if (period && RepeatsWith(plan.periodic.get(), t, *period)) {
                out += '.';
                out.append(all, 0, plan.preperiod);
                out += '(';
                out.append(all, plan.preperiod, *period);
                out += ')';
                return true;
            }
            if (half == room) break;
            half *= 2;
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
        if (DigitCount(value.numerator.get(), write.base) + value.tens > kMaxDigits) {
            out.resize(start);
            return false;
        }
        AppendDigits(out, value.numerator.get(), write.base, write.lower);
        out.append(value.tens, '0');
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
    for (const char digit : std::string_view(n.digits).substr(0, n.integerLength)) {
        if (__builtin_mul_overflow(value, static_cast<std::uint64_t>(n.base), &value) ||
            __builtin_add_overflow(value, static_cast<unsigned char>(digit), &value))
            return false;
    }
    return true;
}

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
    digits.remove_prefix(first == std::string_view::npos ? digits.size() - 1 : first);
    if (n.negative && first != std::string_view::npos) out += '-';
    AppendPrefix(out, write);
    const char* symbols = write.lower ? "0123456789abcdef" : "0123456789ABCDEF";
    const std::size_t start = out.size();
    out.resize(start + digits.size());
    for (std::size_t i = 0; i < digits.size(); ++i)
        out[start + i] = symbols[static_cast<unsigned char>(digits[i])];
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
    if (read.bits == 0 && write.bits == 0 && SmallInteger(parsed, small)) {
        if (small != 0 && parsed.negative) out += '-';
        AppendPrefix(out, write);
        AppendSmall(out, small, write);
        return true;
    }
    if (read.bits == 0 && write.bits == 0 && SameBaseInteger(parsed, write.base)) {
        AppendSameBase(out, parsed, write);
        return true;
    }
    Value value;
    if (!AllZero(parsed)) {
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
    if (read.bits != 0 && !ReadBits(parsed, number, read.bits, value, message)) return false;
    if (write.bits != 0 && !WriteBits(number, write.bits, write.base, value, message)) return false;
    if (!WriteValue(value, write, out)) {
        AppendTooLarge(message, number, parsed);
        return false;
    }
    return true;
}

} // namespace basecalc::exact
