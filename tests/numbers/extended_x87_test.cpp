// The integer extended arithmetic bit for bit against the x87 itself, on
// seeded random and hard operands: + - * /, the conversion to double and the
// one from double, every encoding the generator makes (subnormals, the
// overflow threshold, ties, operands far apart, exact cancellations, zeros of
// both signs, NaNs and the encodings the x87 refuses).
//
// BASECALC_X87_PAIRS sets the pairs per operation (10^6 by default; the long
// run asks for 10^8), BASECALC_X87_SEED another seed.
//
// Other CPUs have no x87 to ask; there a digest of the results of fixed pairs
// must equal the one that the x87 gives for them, so every CPU is held to the
// same bits.

#include "extended_operands.h"
#include "tests/support/outcome.h"
#include "tests/support/x87.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

namespace basecalc::test {
namespace {

#ifdef BASECALC_HAS_X87

// What only the comparisons with the x87 need.
constexpr std::uint64_t kSeed = 0x7838375f6172; // fixed unless BASECALC_X87_SEED asks for another
constexpr std::uint64_t kDefaultPairs = 1000000;
constexpr int kMaxReported = 10; // mismatches shown before a test goes on counting quietly

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    return std::strtoull(text, nullptr, 0);
}

std::uint64_t PairCount() { return FromEnvironment("BASECALC_X87_PAIRS", kDefaultPairs); }
std::uint64_t SeedFor(int stream) {
    return FromEnvironment("BASECALC_X87_SEED", kSeed) + static_cast<std::uint64_t>(stream);
}

std::string DoubleBits(double d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "0x%016" PRIx64, std::bit_cast<std::uint64_t>(d));
    return buf;
}

#endif

constexpr std::array<Operation, 4> kOperations = {Operation::kAdd, Operation::kSubtract, Operation::kMultiply,
                                                  Operation::kDivide};

// A digest of every result of the fixed pairs (FNV-1a over the fields).
class Digest {
public:
    void Add(std::uint64_t word) {
        for (int i = 0; i < 8; ++i) {
            value_ = (value_ ^ ((word >> (8 * i)) & 0xFF)) * 0x100000001b3;
        }
    }
    void Add(Extended x) {
        Add(x.Significand());
        Add(std::uint64_t{x.BiasedExponent()} | (x.Negative() ? 0x8000U : 0U));
    }
    [[nodiscard]] std::uint64_t Value() const { return value_; }

private:
    std::uint64_t value_ = 0xcbf29ce484222325;
};

constexpr std::uint64_t kDigestPairs = 100000;
constexpr std::uint64_t kDigestSeed = 0x646967657374;
// What the x87 gives for the digest's pairs, + - * / and then the
// conversions; a change of the operand generator changes these, and the
// x86 run prints the new ones.
constexpr std::array<std::uint64_t, 5> kX87Digests = {
    0xbee1f4994ddde8e7, 0xa491fc130757c408, 0xf825ac403aceee1a, 0x8c777910ee5fbbaa, 0x2de3844d7db4538d};

#ifdef BASECALC_HAS_X87

// The operation on the x87, inside an X87Scope.
Extended X87Result(Operation op, Extended a, Extended b) { return OnX87(NameOf(op)[0], a, b); }

class AgainstX87 : public ::testing::TestWithParam<Operation> {};

TEST_P(AgainstX87, SameBitsOnRandomAndHardPairs) {
    const Operation op = GetParam();
    const X87Scope scope;
    OperandSource source(SeedFor(static_cast<int>(op)));
    const std::uint64_t count = PairCount();
    std::uint64_t mismatches = 0;
    for (std::uint64_t i = 0; i < count; ++i) {
        const OperandPair p = source.Pair(op);
        const Extended ours = Apply(op, p.a, p.b);
        const Extended x87 = X87Result(op, p.a, p.b);
        if (SameBits(ours, x87)) continue;
        if (++mismatches <= kMaxReported) {
            ADD_FAILURE() << "pair " << i << ": " << Hex(p.a) << ' ' << NameOf(op) << ' ' << Hex(p.b)
                          << "\n  x87:      " << Hex(x87) << "\n  Extended: " << Hex(ours);
        }
    }
    EXPECT_EQ(mismatches, 0U) << "of " << count << " pairs";
}

std::string OperationName(const ::testing::TestParamInfo<Operation>& info) {
    constexpr std::array<const char*, 4> kNames = {"Add", "Subtract", "Multiply", "Divide"};
    return kNames[static_cast<std::size_t>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Operations, AgainstX87, ::testing::ValuesIn(kOperations), OperationName);

TEST(AgainstX87Conversions, ToDoubleAndFromDouble) {
    const X87Scope scope;
    OperandSource source(SeedFor(4));
    std::mt19937_64 rng(SeedFor(5));
    const std::uint64_t count = PairCount();
    std::uint64_t mismatches = 0;
    auto report = [&](const std::string& what) {
        if (++mismatches <= kMaxReported) ADD_FAILURE() << what;
    };
    for (std::uint64_t i = 0; i < count; ++i) {
        const Extended x = source.ForDouble();
        const double ours = x.ToDouble();
        const double x87 = ToDoubleOnX87(x);
        if (std::bit_cast<std::uint64_t>(ours) != std::bit_cast<std::uint64_t>(x87)) {
            report("ToDouble(" + Hex(x) + "): x87 " + DoubleBits(x87) + ", Extended " + DoubleBits(ours));
        }
        // Back from the double just made, and from any 64 bits at all (NaN
        // payloads, signaling NaNs, subnormals).
        for (const double d : {x87, std::bit_cast<double>(rng())}) {
            const Extended back = Extended::FromDouble(d);
            const Extended backX87 = FromDoubleOnX87(d);
            if (!SameBits(back, backX87)) {
                report("FromDouble(" + DoubleBits(d) + "): x87 " + Hex(backX87) + ", Extended " + Hex(back));
            }
        }
    }
    EXPECT_EQ(mismatches, 0U) << "of " << count << " values";
}

#else

TEST(AgainstX87, NeedsAnX87) {
    GTEST_SKIP() << "this CPU has no x87 to compare with; ExtendedDigest holds it to the x87's results";
}

#endif

// The digests of the fixed pairs' results: the same on every CPU, and on
// x86 the same as the x87's own.
TEST(ExtendedDigest, SameResultsAsTheX87) {
    std::array<Digest, 5> ours{};
#ifdef BASECALC_HAS_X87
    const X87Scope scope;
    std::array<Digest, 5> x87{};
#endif
    for (const Operation op : kOperations) {
        const auto index = static_cast<std::size_t>(op);
        OperandSource source(kDigestSeed + index);
        for (std::uint64_t i = 0; i < kDigestPairs; ++i) {
            const OperandPair p = source.Pair(op);
            ours[index].Add(Apply(op, p.a, p.b));
#ifdef BASECALC_HAS_X87
            x87[index].Add(X87Result(op, p.a, p.b));
#endif
        }
    }
    OperandSource source(kDigestSeed + kOperations.size());
    for (std::uint64_t i = 0; i < kDigestPairs; ++i) {
        const Extended x = source.ForDouble();
        const double d = x.ToDouble();
        ours[4].Add(std::bit_cast<std::uint64_t>(d));
        ours[4].Add(Extended::FromDouble(d));
#ifdef BASECALC_HAS_X87
        const double dX87 = ToDoubleOnX87(x);
        x87[4].Add(std::bit_cast<std::uint64_t>(dX87));
        x87[4].Add(FromDoubleOnX87(dX87));
#endif
    }
    std::string printed;
    for (const Digest& d : ours) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "0x%016" PRIx64 ", ", d.Value());
        printed += buf;
    }
    for (std::size_t i = 0; i < ours.size(); ++i) {
        EXPECT_EQ(ours[i].Value(), kX87Digests[i]) << "digest " << i << "; all five: " << printed;
#ifdef BASECALC_HAS_X87
        EXPECT_EQ(ours[i].Value(), x87[i].Value()) << "digest " << i << " differs from the x87's";
#endif
    }
}

} // namespace
} // namespace basecalc::test
