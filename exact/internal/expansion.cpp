#include "exact/internal/expansion.h"

#include "exact/internal/period.h"

#include <gmp.h>

#include <cstdint>
#include <cstring>

namespace basecalc::exact::internal {
namespace {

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

} // namespace

void AppendPrefix(std::string& out, const WriteOptions& write) {
    if (!write.prefix || write.base == 10) return;
    out += write.base == 16 ? "0x" : write.base == 8 ? "0o" : "0b";
}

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
        // The digit bound keeps the zeros within a std::size_t on every CPU.
        out.append(static_cast<std::size_t>(value.tens), '0');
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

} // namespace basecalc::exact::internal
