#include "numbers/internal/positional_weights.h"

#include "numbers/extended_math.h"

#include <bit>

namespace basecalc::detail {

namespace {

// Beyond 16448 exponents either way a base-2 weight is +0 or infinite:
// 16448 ln 2 > 11400, and e^x is infinite from about 11356.5 up and below
// half the smallest subnormal from about -11399.5 down. Bases 8 and 16 get
// there in a third and a quarter as many.
constexpr std::int32_t kBinarySpan = 16448;

Extended Weight(Extended lnRadix, std::int32_t k) { return Exp(Extended::FromInteger(k) * lnRadix); }

Extended LnOf(int radix) { return Log(Extended::FromInteger(radix)); }

} // namespace

Extended WeightOf(int radix, std::int32_t k) { return Weight(LnOf(radix), k); }

WeightCache& WeightCache::ForThisThread(int radix) {
    thread_local WeightCache binary(2);
    thread_local WeightCache octal(8);
    thread_local WeightCache hexadecimal(16);
    return radix == 2 ? binary : radix == 8 ? octal : hexadecimal;
}

WeightCache::WeightCache(int radix)
    : lnRadix_(LnOf(radix)), span_(kBinarySpan / std::countr_zero(static_cast<unsigned>(radix))) {}

Extended WeightCache::At(std::int32_t k) {
    // Outside the span the weight is +0 or infinite, and Exp finds that at once.
    if (k < -span_ || k > span_) return Weight(lnRadix_, k);
    if (known_.empty()) known_.assign(static_cast<std::size_t>(2 * span_ + 1), Extended::DefaultNaN());
    Extended& w = known_[static_cast<std::size_t>(std::int64_t{k} + span_)];
    if (w.IsNaN()) w = Weight(lnRadix_, k); // a weight is never a NaN
    return w;
}

} // namespace basecalc::detail
