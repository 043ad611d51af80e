#include "exact/internal/value.h"

#include <gmp.h>

#include <string_view>

namespace basecalc::exact::internal {
namespace {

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

// out *= 5^exponent.
void MultiplyByPowerOfFive(mpz_ptr out, std::uint64_t exponent) {
    if (exponent == 0) return;
    Big factor;
    // The digit bound keeps the exponent within an unsigned long on every CPU.
    mpz_ui_pow_ui(factor.get(), 5, static_cast<unsigned long>(exponent));
    mpz_mul(out, out, factor.get());
}

} // namespace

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
    mpz_mul_2exp(p, p, static_cast<mp_bitcnt_t>(Positive(plan.e2)));
    MultiplyByPowerOfFive(p, Positive(plan.e5));
    // Only the group can have a factor in common with the rest.
    mpz_swap(q, plan.group.get());
    if (mpz_cmp_ui(q, 1) != 0) {
        Big common;
        mpz_gcd(common.get(), p, q);
        mpz_divexact(p, p, common.get());
        mpz_divexact(q, q, common.get());
    }
    mpz_mul_2exp(q, q, static_cast<mp_bitcnt_t>(Positive(-plan.e2)));
    MultiplyByPowerOfFive(q, Positive(-plan.e5));
    if (mpz_sgn(p) == 0) value.negative = false;
}

} // namespace basecalc::exact::internal
