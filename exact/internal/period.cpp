#include "exact/internal/period.h"

#include <cstring>

namespace basecalc::exact::internal {
namespace {

// The start of the lexicographically greatest suffix of `x`, by one of two
// orders (`reversed` flips the comparison of two bytes), and that suffix's
// period. This is the maximal-suffix step of Crochemore and Perrin's
// two-way string matching.
std::size_t MaximalSuffix(std::string_view x, bool reversed, std::size_t& period) {
    std::size_t start = 0; // the best suffix found so far
    std::size_t j = 1;     // the candidate being compared with it
    std::size_t k = 0;     // how far the two agree
    std::size_t p = 1;
    const std::size_t n = x.size();
    while (j + k < n) {
        const unsigned char a = static_cast<unsigned char>(x[j + k]);
        const unsigned char b = static_cast<unsigned char>(x[start + k]);
        if (a == b) {
            if (k + 1 == p) {
                j += p;
                k = 0;
            } else {
                ++k;
            }
        } else if ((a < b) != reversed) {
            j += k + 1;
            k = 0;
            p = j - start;
        } else {
            start = j;
            j = start + 1;
            k = 0;
            p = 1;
        }
    }
    period = p;
    return start;
}

} // namespace

std::optional<std::size_t> SmallestPeriod(std::string_view text) {
    if (text.size() < 2) return std::nullopt;
    // Step 1: a critical factorisation text = u v, where v is the greater of
    // the two maximal suffixes and p its period.
    std::size_t forwardPeriod = 0;
    std::size_t reversedPeriod = 0;
    const std::size_t forward = MaximalSuffix(text, false, forwardPeriod);
    const std::size_t reversed = MaximalSuffix(text, true, reversedPeriod);
    const std::size_t split = forward > reversed ? forward : reversed;
    const std::size_t p = forward > reversed ? forwardPeriod : reversedPeriod;
    // Step 2: when u occurs again p bytes on, p is the period of the whole
    // text; otherwise the period exceeds both |u| and |v|, so half the text.
    if (split + p <= text.size() && std::memcmp(text.data(), text.data() + p, split) == 0 &&
        p <= text.size() / 2)
        return p;
    return std::nullopt;
}

} // namespace basecalc::exact::internal
