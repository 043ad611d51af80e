// Convert against an exact reference that shares no code with it: GMP's
// rationals, a schoolbook long division that keeps every remainder to find
// the repeating group, and a reader of the output form. In all 16 pairs of
// bases: random integers of up to 10^4 digits, random texts of the whole
// grammar (prefixes, group marks, repeating groups, exponents), random
// fractions with small and large denominators under small and large budgets
// (so that groups fit, just fit and are cut), and --bits patterns. Every
// result that does not end in "..." is read back, by the reference reader
// and by Convert itself, to the same number.
//
// Built for another CPU and run under an emulator, where the full run costs
// some 45 s of CPU, the test takes a quarter of its random cases and half
// of its wide fractions (BASECALC_REFERENCE_SHARE is then 4): the cases
// are the same on every CPU (see Generator), and these counts still fill
// every category checked at the end (groups, wide groups, cuts in each
// pair), as a native build with that definition shows.

#include "exact/exact_number.h"

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <map>
#include <random>
#include <string>

namespace basecalc::exact {
namespace {

constexpr std::array<int, 4> kBases = {2, 8, 10, 16};

#ifndef BASECALC_REFERENCE_SHARE
#define BASECALC_REFERENCE_SHARE 1
#endif
// How many of each kind of random case one pair of bases gets. The wide
// fractions, the only ones that give wide groups and rarely so between
// some pairs, keep twice that share.
constexpr int Cases(int full) { return full / BASECALC_REFERENCE_SHARE; }
constexpr int WideCases(int full) { return std::min(full, 2 * Cases(full)); }

// Step 1: the reference writer.

std::string Symbol(unsigned long digit) { return std::string(1, "0123456789ABCDEF"[digit]); }

// Whether the expansion of 1/den in base t ends: den has no prime but t's.
bool Ends(mpz_class den, int t) {
    for (mpz_class common; (common = gcd(den, mpz_class(t))) > 1;) den /= common;
    return den == 1;
}

// `value` in base t by long division: every digit of an expansion that
// ends; otherwise the first remainder seen twice gives the group, when the
// digits before it and the group take at most `budget`; otherwise `budget`
// digits and "...".
std::string ReferenceText(const mpq_class& value, int t, std::size_t budget) {
    const mpz_class numerator = abs(value.get_num());
    const mpz_class& den = value.get_den();
    const mpz_class integer = numerator / den;
    mpz_class remainder = numerator % den;
    std::string text = (value < 0 ? "-" : "") + integer.get_str(-t);
    if (remainder == 0) return text;
    text += '.';
    const bool ends = Ends(den, t);
    std::string digits;
    std::map<std::string, std::size_t> seen;
    while (true) {
        if (!ends) {
            const std::string key = remainder.get_str(16);
            const auto found = seen.find(key);
            if (found != seen.end())
                return text + digits.substr(0, found->second) + "(" + digits.substr(found->second) + ")";
            seen.emplace(key, digits.size());
            if (digits.size() == budget) return text + digits + "...";
        }
        remainder *= t;
        const mpz_class digit = remainder / den;
        remainder %= den;
        digits += Symbol(digit.get_ui());
        if (remainder == 0) return text + digits;
    }
}

// The reference text with Convert's options of form applied.
std::string Styled(std::string text, const WriteOptions& write) {
    if (write.lower)
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (write.prefix && write.base != 10)
        text.insert(text[0] == '-' ? 1 : 0, write.base == 16 ? "0x" : write.base == 8 ? "0o" : "0b");
    return text;
}

// Step 2: the reference reader of the output form.

mpz_class Power(int base, std::size_t exponent) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), static_cast<unsigned long>(base), exponent);
    return power;
}

mpz_class Integer(const std::string& digits, int base) {
    return digits.empty() ? mpz_class(0) : mpz_class(digits, base);
}

// [-][prefix]digits[.digits[(digits)]] in base t.
mpq_class ReadOutput(std::string text, int t) {
    bool negative = false;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        text.erase(0, 1);
    }
    if (text.size() > 2 && text[0] == '0' && std::isalpha(static_cast<unsigned char>(text[1])) && t != 10)
        text.erase(0, 2);
    const auto point = text.find('.');
    const auto open = text.find('(');
    const std::string integer = text.substr(0, point);
    std::string fraction;
    std::string group;
    if (point != std::string::npos) {
        fraction = text.substr(point + 1, open == std::string::npos ? std::string::npos : open - point - 1);
        if (open != std::string::npos) group = text.substr(open + 1, text.size() - open - 2);
    }
    mpq_class value(Integer(integer, t));
    value += mpq_class(Integer(fraction, t), Power(t, fraction.size()));
    if (!group.empty())
        value += mpq_class(Integer(group, t), Power(t, fraction.size()) * (Power(t, group.size()) - 1));
    value.canonicalize();
    return negative ? mpq_class(-value) : value;
}

// Step 3: the inputs.

struct Source {
    std::string text;
    mpq_class value;
    bool prefixed = false;
};

struct Counts {
    int integers = 0, fractions = 0, groups = 0, cuts = 0, readBacks = 0, bits = 0;
    int wideGroups = 0; // groups of a denominator whose part prime to the base is 2^64 or more
};

// Every draw is its own statement, or the first operand of && or ?:, so
// that the cases are the same on every CPU and compiler: the operands of +
// and * and a call's arguments are evaluated in no fixed order.
class Generator {
public:
    explicit Generator(std::uint64_t seed) : random_(seed) {}

    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(random_() % n); }
    bool OneIn(std::size_t n) { return Below(n) == 0; }

    std::string Digits(int base, std::size_t length, bool marks) {
        std::string digits;
        for (std::size_t i = 0; i < length; ++i) {
            if (marks && i > 0 && OneIn(5)) digits += '_';
            char c = Symbol(Below(static_cast<std::size_t>(base)))[0];
            if (OneIn(2)) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            digits += c;
        }
        return digits;
    }

    // An integer of 1 to 20 digits, or up to 10^4.
    std::string IntegerDigits(int base) {
        const std::size_t length = OneIn(4) ? 1 + Below(10'000) : 1 + Below(20);
        return Digits(base, length, false);
    }

    // Any text of the grammar in base s and its value, built from its parts.
    Source Text(int s, bool prefixAllowed) {
        Source source;
        const std::string sign = OneIn(3) ? "-" : OneIn(4) ? "+" : "";
        std::string prefix;
        if (prefixAllowed && s != 10 && OneIn(3)) prefix = s == 16 ? "0x" : s == 8 ? "0o" : "0b";
        const std::string integer = Digits(s, Below(12), true);
        const bool point = OneIn(4) || integer.empty() || !OneIn(3);
        const std::string fraction = point ? Digits(s, Below(12), true) : "";
        const std::string group = point && OneIn(2) ? Digits(s, 1 + Below(6), true) : "";
        std::string exponentText;
        long exponent = 0;
        if ((s == 10 || s == 16) && OneIn(3)) {
            exponent = static_cast<long>(Below(s == 10 ? 40 : 120)) - (s == 10 ? 20 : 60);
            const bool capital = OneIn(2);
            const bool plus = exponent >= 0 && OneIn(2);
            exponentText = std::string(s == 10 ? (capital ? "E" : "e") : (capital ? "P" : "p")) +
                           (plus ? "+" : "") + std::to_string(exponent);
        }
        source.prefixed = !prefix.empty();
        source.text = sign + prefix + integer + (point ? "." : "") + fraction +
                      (group.empty() ? "" : "(" + group + ")") + exponentText;
        if (integer.empty() && fraction.empty() && group.empty()) return Text(s, prefixAllowed);

        auto plain = [](std::string digits) {
            std::erase(digits, '_');
            return digits;
        };
        const std::string f = plain(fraction);
        const std::string g = plain(group);
        mpq_class value(Integer(plain(integer) + f, s), Power(s, f.size()));
        if (!g.empty()) value += mpq_class(Integer(g, s), Power(s, f.size()) * (Power(s, g.size()) - 1));
        const int power = s == 10 ? 10 : 2;
        if (exponent > 0) value *= Power(power, static_cast<std::size_t>(exponent));
        if (exponent < 0) value /= Power(power, static_cast<std::size_t>(-exponent));
        value.canonicalize();
        source.value = sign == "-" ? mpq_class(-value) : value;
        return source;
    }

    // A random fraction p/q with q of 1 to 15 digits times powers of 2 and 5,
    // written in base s by the reference with its group.
    Source Fraction(int s) {
        const std::size_t qDigits = 1 + Below(OneIn(2) ? 4 : 15);
        mpz_class q(Digits(10, qDigits, false), 10);
        if (q == 0) q = 7;
        const std::size_t twos = Below(12);
        q *= Power(2, twos) * Power(5, Below(6));
        const mpz_class p(Digits(10, 1 + Below(18), false), 10);
        mpq_class value(p, q);
        value.canonicalize();
        if (OneIn(3)) value = -value;
        Source source{ReferenceText(value, s, 400), value};
        if (source.text.ends_with("...")) return Fraction(s);
        return source;
    }

    // A fraction whose denominator holds b^m - 1 or b^m + 1 for some base b
    // and m from 10 to 40 (90 for b = 2): its part prime to the target base is then often
    // above 2^64 while its group is short enough for the budget.
    Source WideFraction(int s, int t) {
        const bool sameKind = (s == 10) == (t == 10);
        const unsigned long b = static_cast<unsigned long>(sameKind && !OneIn(4) ? t : kBases[Below(4)]);
        mpz_class q;
        mpz_ui_pow_ui(q.get_mpz_t(), b, 10 + Below(b == 2 ? 81 : 31));
        q += OneIn(2) ? 1 : -1;
        if (OneIn(2)) q *= 3 + Below(1000);
        q *= Power(2, Below(8));
        mpq_class value(mpz_class(Digits(10, 1 + Below(30), false), 10), q);
        value.canonicalize();
        Source source{ReferenceText(value, s, 400), value};
        if (source.text.ends_with("...")) return WideFraction(s, t);
        return source;
    }

    WriteOptions Write(int t) {
        WriteOptions write{.base = t};
        const std::size_t budgets[] = {1, 2, 3, 5, 8, 13, 24, 64, 100};
        write.digits = budgets[Below(std::size(budgets))];
        write.lower = OneIn(4);
        write.prefix = OneIn(4);
        return write;
    }

private:
    std::mt19937_64 random_;
};

// Step 4: one conversion checked, and read back.

void Check(const Source& source, const ReadOptions& read, const WriteOptions& write, Counts& counts) {
    std::string out;
    std::string message;
    ASSERT_TRUE(Convert(source.text, read, write, out, message))
        << "'" << source.text << "' from " << read.base << ": " << message;
    const std::string expected = Styled(ReferenceText(source.value, write.base, write.digits), write);
    ASSERT_EQ(out, expected) << "'" << source.text << "' from " << read.base << " to " << write.base
                             << " with " << write.digits << " digits";
    if (source.value.get_den() == 1) ++counts.integers;
    else ++counts.fractions;
    if (out.find('(') != std::string::npos) {
        ++counts.groups;
        mpz_class periodic = source.value.get_den();
        for (mpz_class common; (common = gcd(periodic, mpz_class(write.base))) > 1;) periodic /= common;
        if (periodic >= mpz_class(1) << 64) ++counts.wideGroups;
    }
    if (out.ends_with("...")) {
        ++counts.cuts;
        return;
    }
    ASSERT_EQ(ReadOutput(out, write.base), source.value) << "'" << out << "' read back";
    std::string again;
    ASSERT_TRUE(Convert(out, {.base = write.base, .baseGiven = !write.prefix}, write, again, message))
        << "'" << out << "': " << message;
    ASSERT_EQ(again, out) << "'" << out << "' read back in base " << write.base;
    ++counts.readBacks;
}

// An N-bit integer as the value modulo 2^N in base b, or signed in decimal.
std::string BitsText(const mpz_class& value, int bits, int base) {
    if (base == 10) return value.get_str(10);
    mpz_class pattern = value;
    if (pattern < 0) pattern += mpz_class(1) << static_cast<mp_bitcnt_t>(bits);
    return pattern.get_str(-base);
}

TEST(ExactReference, AllBasePairs) {
    Generator generator(20270102);
    std::map<std::pair<int, int>, Counts> table;
    for (const int s : kBases) {
        for (const int t : kBases) {
            Counts& counts = table[{s, t}];
            SCOPED_TRACE("from " + std::to_string(s) + " to " + std::to_string(t));
            for (int i = 0; i < Cases(150); ++i) {
                const std::string digits = generator.IntegerDigits(s);
                const Source source{(generator.OneIn(3) ? "-" : "") + digits, mpq_class()};
                Source signedSource = source;
                signedSource.value = Integer(digits, s);
                if (source.text[0] == '-') signedSource.value = -signedSource.value;
                Check(signedSource, {.base = s, .baseGiven = true}, generator.Write(t), counts);
            }
            for (int i = 0; i < Cases(500); ++i) {
                const Source source = generator.Text(s, true);
                // Without a given base, decimal or a prefix says it.
                ReadOptions read{.base = s, .baseGiven = true};
                if ((s == 10 || source.prefixed) && generator.OneIn(3)) read = {};
                Check(source, read, generator.Write(t), counts);
            }
            for (int i = 0; i < Cases(400); ++i) {
                const Source source = generator.Fraction(s);
                Check(source, {.base = s, .baseGiven = true}, generator.Write(t), counts);
            }
            for (int i = 0; i < WideCases(300); ++i) {
                const Source source = generator.WideFraction(s, t);
                Check(source, {.base = s, .baseGiven = true}, generator.Write(t), counts);
            }
            for (int i = 0; i < Cases(100); ++i) {
                const int bits = 1 + static_cast<int>(generator.Below(generator.OneIn(2) ? 64 : 200));
                const mpz_class half = mpz_class(1) << static_cast<mp_bitcnt_t>(bits - 1);
                mpz_class value(generator.Digits(16, 1 + generator.Below(60), false), 16);
                value = value % (2 * half) - half;
                std::string out;
                std::string message;
                const std::string text = BitsText(value, bits, s);
                ASSERT_TRUE(Convert(text, {.base = s, .baseGiven = true, .bits = bits},
                                    {.base = t, .bits = bits}, out, message))
                    << text << " in " << bits << " bits: " << message;
                ASSERT_EQ(out, BitsText(value, bits, t)) << text << " in " << bits << " bits";
                ++counts.bits;
            }
        }
    }
    std::printf("from to  integers fractions groups (wide)  cuts read-backs  bits\n");
    Counts total;
    for (const auto& [pair, c] : table) {
        std::printf("%4d %2d %9d %9d %6d %6d %5d %10d %5d\n", pair.first, pair.second, c.integers,
                    c.fractions, c.groups, c.wideGroups, c.cuts, c.readBacks, c.bits);
        total.integers += c.integers, total.fractions += c.fractions, total.groups += c.groups;
        total.cuts += c.cuts, total.readBacks += c.readBacks, total.bits += c.bits;
        total.wideGroups += c.wideGroups;
    }
    std::printf("total %9d %9d %6d %6d %5d %10d %5d\n", total.integers, total.fractions, total.groups,
                total.wideGroups, total.cuts, total.readBacks, total.bits);
    for (const auto& [pair, c] : table) {
        EXPECT_GT(c.groups, 0) << pair.first << " to " << pair.second;
        // Between decimal and the others, a wide denominator with short
        // groups in both bases needs a longer source than these.
        if ((pair.first == 10) == (pair.second == 10)) {
            EXPECT_GT(c.wideGroups, 0) << pair.first << " to " << pair.second;
        }
        EXPECT_GT(c.cuts, 0) << pair.first << " to " << pair.second;
    }
}

} // namespace
} // namespace basecalc::exact
