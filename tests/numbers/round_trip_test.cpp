// WriteInBase then ReadInBase in bases 2, 8 and 16 gives back the double: the
// writer's expansion is exact, and a reading of at most 53 significant bits
// in the normal range is exact too.

#include "numbers/positional.h"
#include "tests/support/matches.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace basecalc::test {
namespace {

// GetParam() is added to this in the fixture, so each base draws a sequence of its own.
constexpr std::uint64_t kSeed = 0x726f756e64; // fixed: every run sees the same values
constexpr int kMaxReported = 10;

// GoogleTest builds a new fixture for each test and base, so the generator starts from its seed
// and `reported` from zero every time.
class RoundTrip : public ::testing::TestWithParam<BaseIndex> {
protected:
    // Check draws the separator from this same generator, so a draw added or removed there also
    // changes the values RandomValues goes on to produce.
    std::mt19937_64 rng{kSeed + static_cast<std::uint64_t>(GetParam())};
    int reported = 0;

    // Returns whether the caller should go on, not whether the value passed: a mismatch is
    // recorded and still gives true until the limit is reached.
    bool Check(double value) {
        const BaseIndex base = GetParam();
        const NumberFormat format{(rng() & 1) != 0 ? ',' : '.'};
        const auto written = Capture([&] { return WriteInBase(value, base, format); });
        std::string failure;
        // The outer optional is empty when the call returned nothing, the inner one when it
        // returned no text. Both are tested before the double dereference below.
        if (written.failure || written.flagsLeft != 0 || !written.value || !*written.value) {
            failure = "WriteInBase: " + Describe(written.failure) + ", flags " + FlagNames(written.flagsLeft);
        } else {
            const std::string& text = **written.value;
            const auto read = Capture([&] { return ReadInBase(text, base, format); });
            if (read.failure || read.flagsLeft != 0 || !read.value || !*read.value)
                failure = "ReadInBase(" + Quote(text) + "): " + Describe(read.failure) + ", flags " +
                          FlagNames(read.flagsLeft);
            else if (!SameValue(**read.value, value))
                failure = "ReadInBase(" + Quote(text) + ") gave " + Hex(**read.value);
        }
        if (failure.empty()) return true;
        ADD_FAILURE() << failure << "\n  value " << Hex(value) << ", base index " << base << ", separator '"
                      << format.decimalSeparator << "', seed " << kSeed;
        // The first nine mismatches let the loop go on; the tenth adds the closing message and
        // stops it.
        if (++reported < kMaxReported) return true;
        ADD_FAILURE() << "stopping after " << kMaxReported << " mismatches";
        return false;
    }
};

TEST_P(RoundTrip, EdgeValues) {
    // The smallest non-zero value is the smallest normal, as the reading is exact only from there
    // up; the largest is the last double below 2^63, the positive limit of the writer.
    for (double v : {0.0, 0x1p-1022, 0x1.fffffffffffffp-1022, 0x1.0000000000001p-1022, 0x1.fffffffffffffp-1,
                     1.0, 0x1.0000000000001p+0, 0x1.999999999999ap-4, 0x1.fffffffffffffp+30, 0x1p+31,
                     0x1.0000000000001p+31, 0x1.fffffffffffffp+31, 0x1p+32, 0x1.000000008p+32,
                     0x1.0000000000001p+51, 0x1p+52, 0x1.fffffffffffffp+52, 0x1.fffffffffffffp+62})
        if (!Check(v)) return;
}

// Exponents drawn evenly from 2^-1022 up to 2^62, significands at random, so
// texts run from a few digits to over a thousand.
TEST_P(RoundTrip, RandomValues) {
    std::uniform_int_distribution<int> exponent(-1022, 62);
    for (int i = 0; i < 10000; ++i) {
        // The biased exponent runs from -1022 + 1023 = 1 to 62 + 1023 = 1085, so neither a
        // subnormal (field 0) nor an infinity or NaN (field 2047) can arise, and the sign bit
        // stays clear.
        const std::uint64_t bits =
            (static_cast<std::uint64_t>(exponent(rng) + 1023) << 52) | (rng() & ((1ULL << 52) - 1));
        if (!Check(std::bit_cast<double>(bits))) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Bases, RoundTrip, ::testing::Values(kBinary, kOctal, kHexadecimal),
                         [](const ::testing::TestParamInfo<BaseIndex>& row) {
                             return row.param == kBinary  ? std::string("Binary")
                                    : row.param == kOctal ? std::string("Octal")
                                                          : std::string("Hexadecimal");
                         });

} // namespace
} // namespace basecalc::test
