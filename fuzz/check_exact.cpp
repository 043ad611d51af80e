// The exact converter's check: the grammar against a table-free automaton
// written apart from the reader, the refusal's message (base, character,
// position), the output's form, and reading every output without "..."
// back to the same number.

#include "exact/exact_number.h"
#include "fuzz/check_support.h"
#include "fuzz/checks.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace basecalc::fuzz {
namespace {

// Both base fields of byte 0 are two bits wide, so the index masked with 3 reaches all four
// entries and nothing outside them.
constexpr std::array<int, 4> kBases = {2, 8, 10, 16};

int DigitOf(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsDigit(char c, int base) { return DigitOf(c) >= 0 && DigitOf(c) < base; }

// The model's verdict on a trimmed text: accepted, or where it stops.
struct Verdict {
    bool accepted = false;
    bool atEnd = false;
    // A byte index into the trimmed text. CheckRefusal turns it into a character count from 1.
    std::size_t position = 0; // the byte where no state follows
    // The base in force where reading stopped, after a prefix may have replaced the one passed in.
    int base = 10;
    bool exponent = false;
    std::uint64_t exponentMagnitude = 0; // saturated at 2^32
};

enum class State {
    Start,
    Signed,
    Zero,
    AfterPrefix,
    Integer,
    IntegerMark,
    Point,
    Fraction,
    FractionMark,
    GroupOpen,
    Group,
    GroupMark,
    GroupClosed,
    ExponentLetter,
    ExponentSign,
    ExponentDigits,
};

// The base a prefix letter names, or 0: the grammar's table, written out
// here again so that the model shares nothing with the reader it checks.
int PrefixBase(char c) {
    struct Prefix {
        char letter;
        int base;
    };
    static constexpr Prefix kPrefixes[] = {{'x', 16}, {'X', 16}, {'o', 8}, {'O', 8}, {'b', 2}, {'B', 2}};
    for (const Prefix& prefix : kPrefixes)
        if (prefix.letter == c) return prefix.base;
    return 0;
}

// One pass over the text, a state for each character. A character that no state accepts ends the
// pass at its index. Running out of text is judged after the loop, by the state reached.
Verdict Model(std::string_view text, int base, bool baseGiven, char localePoint) {
    Verdict verdict;
    State state = State::Start;
    // Tells "5." (a number) from "." (incomplete) and lets an exponent follow a point, as in
    // "5.e3".
    bool anyDigit = false;
    auto isPoint = [&](char c) { return c == '.' || c == localePoint; };
    // Captures base by reference, so a prefix read earlier counts: "0x1p3" has an exponent even
    // when the pass began in base 10. In base 16 "e" is a digit, hence the "p"; bases 2 and 8 have
    // no exponent.
    auto isExponent = [&](char c) {
        return anyDigit && ((base == 10 && (c == 'e' || c == 'E')) || (base == 16 && (c == 'p' || c == 'P')));
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        State next = State::Start;
        bool ok = true;
        // Zero reads on as an integer when no prefix follows.
        if (state == State::Zero) {
            const int named = PrefixBase(c);
            // With no given base each prefix switches to its own base. With one, just the prefix
            // of that base is taken, and other letters are read on as ordinary characters: "0b1"
            // in a given base 16 is the three digits 0, b, 1, but without a given base it is
            // binary 1.
            const bool allowed = named != 0 && (!baseGiven || (named == base && !(base == 16 && named == 2)));
            if (allowed) {
                base = named;
                // The "0" of a prefix is no digit of the number, so "0x." stays incomplete where
                // "0." is accepted.
                anyDigit = false;
                state = State::AfterPrefix;
                continue;
            }
            // The same character is now judged as one after an integer digit, so "0_1", "07" and
            // "0.5" need no rules of their own, and the switch never meets Zero.
            state = State::Integer;
        }
        switch (state) {
        case State::Start:
        case State::Signed:
            if (state == State::Start && (c == '+' || c == '-')) next = State::Signed;
            else if (c == '0') next = State::Zero, anyDigit = true;
            else if (IsDigit(c, base)) next = State::Integer, anyDigit = true;
            else if (isPoint(c)) next = State::Point;
            else ok = false;
            break;
        // A digit or a point must come next: "0x.8" goes on, "0x_1" stops at the mark.
        case State::AfterPrefix:
            if (IsDigit(c, base)) next = State::Integer, anyDigit = true;
            else if (isPoint(c)) next = State::Point;
            else ok = false;
            break;
        case State::Integer:
            if (IsDigit(c, base)) next = State::Integer;
            else if (c == '_') next = State::IntegerMark;
            else if (isPoint(c)) next = State::Point;
            else if (isExponent(c)) next = State::ExponentLetter;
            else ok = false;
            break;
        // A mark needs a digit right after it, so "1__2" and "1_.5" stop at the character behind
        // the first mark.
        case State::IntegerMark:
        case State::FractionMark:
        case State::GroupMark:
            if (IsDigit(c, base)) {
                next = state == State::IntegerMark    ? State::Integer
                       : state == State::FractionMark ? State::Fraction
                                                      : State::Group;
            } else {
                ok = false;
            }
            break;
        // A mark needs a fraction digit before it, so "1._5" stops at the mark, while "1.(3)" may
        // open its group at once.
        case State::Point:
        case State::Fraction:
            if (IsDigit(c, base)) next = State::Fraction, anyDigit = true;
            else if (state == State::Fraction && c == '_') next = State::FractionMark;
            else if (c == '(') next = State::GroupOpen;
            else if (isExponent(c)) next = State::ExponentLetter;
            else ok = false;
            break;
        case State::GroupOpen:
            if (IsDigit(c, base)) next = State::Group, anyDigit = true;
            else ok = false;
            break;
        case State::Group:
            if (IsDigit(c, base)) next = State::Group;
            else if (c == '_') next = State::GroupMark;
            else if (c == ')') next = State::GroupClosed;
            else ok = false;
            break;
        case State::GroupClosed:
            if (isExponent(c)) next = State::ExponentLetter;
            else ok = false;
            break;
        // Exponent digits are decimal in base 16 too, and take no marks.
        case State::ExponentLetter:
            verdict.exponent = true;
            if (c == '+' || c == '-') next = State::ExponentSign;
            else if (IsDigit(c, 10)) next = State::ExponentDigits;
            else ok = false;
            break;
        case State::ExponentSign:
        case State::ExponentDigits:
            if (IsDigit(c, 10)) next = State::ExponentDigits;
            else ok = false;
            break;
        case State::Zero: break;
        }
        if (ok && next == State::ExponentDigits) {
            // The cap is applied after each digit, so the product stays near 10 * 2^32 and cannot
            // wrap, however many digits follow.
            verdict.exponentMagnitude = verdict.exponentMagnitude * 10 + static_cast<std::uint64_t>(c - '0');
            if (verdict.exponentMagnitude > (std::uint64_t{1} << 32))
                verdict.exponentMagnitude = std::uint64_t{1} << 32;
        }
        if (!ok) {
            verdict.position = i;
            verdict.base = base;
            return verdict;
        }
        state = next;
    }
    verdict.base = base;
    // The other states still wait for something: "1_", "1.(3" and "1e" all end here as incomplete,
    // as do a lone sign and an empty text.
    verdict.accepted = state == State::Zero || state == State::Integer ||
                       (state == State::Point && anyDigit) || state == State::Fraction ||
                       state == State::GroupClosed || state == State::ExponentDigits;
    verdict.atEnd = !verdict.accepted;
    verdict.position = text.size();
    return verdict;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The message's form for a text the model refuses.
void CheckRefusal(std::string_view text, const Verdict& verdict, const std::string& message) {
    const std::string where = " is not a number in base " + std::to_string(verdict.base) + ": ";
    // Searches from the back, so that if the input itself holds this phrase, an echo of it earlier
    // in the message is not taken for the real one.
    const auto at = message.rfind(where);
    if (at == std::string::npos) Fail("exact refusal", Quote(text) + ": " + Quote(message));
    const std::string tail = message.substr(at + where.size());
    if (verdict.atEnd) {
        if (tail != "incomplete at the end")
            Fail("exact refusal at the end", Quote(text) + ": " + Quote(message));
        return;
    }
    // Counts from 1 and skips UTF-8 continuation bytes (10xxxxxx). For "12x" in base 10 the model
    // stops at byte 2, so the message must say position 3.
    std::size_t characters = 1;
    for (std::size_t i = 0; i < verdict.position; ++i)
        characters += (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    const std::string suffix = " at position " + std::to_string(characters);
    if (!tail.ends_with(suffix)) Fail("exact refusal's position", Quote(text) + ": " + Quote(message));
}

// [-][prefix](0|[1-9A-F]digits)[.digits[(digits)|...]], the fraction
// without trailing zeros unless cut, the group within the budget.
void CheckForm(const std::string& out, const exact::WriteOptions& write, std::string_view text) {
    // Fail does not return, so each later step may rely on the checks before it, such as an index
    // being inside the string.
    auto fail = [&](const char* why) {
        Fail(std::string("exact output form: ") + why, Quote(text) + " gave " + Quote(out));
    };
    std::size_t i = 0;
    const bool negative = !out.empty() && out[0] == '-';
    if (negative) ++i;
    if (write.prefix && write.base != 10) {
        const char* prefix = write.base == 16 ? "0x" : write.base == 8 ? "0o" : "0b";
        if (out.compare(i, 2, prefix) != 0) fail("no prefix");
        i += 2;
    }
    // Narrows IsDigit, which takes both cases, to the letter case that was asked for.
    auto digit = [&](char c) {
        if (!IsDigit(c, write.base)) return false;
        return !(c >= 'a' && c <= 'f' && !write.lower) && !(c >= 'A' && c <= 'F' && write.lower);
    };
    const std::size_t integerStart = i;
    while (i < out.size() && digit(out[i])) ++i;
    if (i == integerStart) fail("no integer digits");
    if (out[integerStart] == '0' && i - integerStart > 1) fail("leading zero");
    if (i == out.size()) {
        // Only a bare "-0" is wrong; "-0.5" goes on to the fraction.
        if (negative && i - integerStart == 1 && out[integerStart] == '0') fail("negative zero");
        return;
    }
    if (out[i] != '.') fail("not a point");
    const std::size_t fractionStart = ++i;
    while (i < out.size() && digit(out[i])) ++i;
    const std::size_t fraction = i - fractionStart;
    if (i == out.size()) {
        // Catches "1." and "1.50".
        if (fraction == 0 || out.back() == '0') fail("an ending fraction ends badly");
        return;
    }
    if (out.compare(i, std::string::npos, "...") == 0) {
        // A cut must have used the whole budget: with 3 digits "0.333..." passes and "0.33..."
        // fails. Zeros before the dots are allowed.
        if (fraction != write.digits) fail("a cut without the budget's digits");
        return;
    }
    if (out[i] != '(' || out.back() != ')') fail("not a group");
    // Cannot wrap: the check above needs "(" here and ")" at the end, so at least two characters
    // remain. For "0.1(6)", i is 3 and the size 6, which leaves a group of 1.
    const std::size_t group = out.size() - i - 2;
    for (std::size_t j = i + 1; j + 1 < out.size(); ++j)
        if (!digit(out[j])) fail("not a digit in the group");
    if (group == 0 || fraction + group > write.digits) fail("a group beyond the budget");
}

} // namespace

void CheckExactInput(const std::uint8_t* data, std::size_t size) {
    // The three option bytes must be there; the text after them may be empty.
    if (size < 3) return;
    // Byte 0: the bases, the given base, the locale's point, the form.
    exact::ReadOptions read{.base = kBases[data[0] & 3U],
                            .baseGiven = (data[0] & 4U) != 0,
                            .localePoint = (data[0] & 8U) != 0 ? ',' : '.'};
    exact::WriteOptions write{.base = kBases[(data[0] >> 4) & 3U],
                              .digits = 1U + data[1] % 100U,
                              .lower = (data[0] & 64U) != 0,
                              .prefix = (data[0] & 128U) != 0};
    // Byte 2: --bits for one in five inputs.
    if (data[2] >= 205) read.bits = write.bits = (data[2] - 204) * 3;
    const std::string_view text(reinterpret_cast<const char*>(data + 3), size - 3);

    // The model gets the trimmed text but Convert the whole one, so the converter must skip the
    // same blanks and count positions from behind them.
    const std::string_view trimmed = Trim(text);
    const Verdict verdict = Model(trimmed, read.base, read.baseGiven, read.localePoint);
    // Exponents from 10^4 to 10^8 ask for work that the bound allows and
    // that takes seconds under the sanitizers (millions of digits); the
    // tests' rows and the benchmark cover it. Beyond, the bound refuses at
    // once, which is checked.
    if (verdict.exponentMagnitude > 10'000 && verdict.exponentMagnitude < 100'000'000) return;
    // Marks both strings, so that a write to the wrong one shows: a refusal must leave out alone
    // and append to message, a success must leave message alone.
    std::string out = "kept";
    std::string message = "kept";
    const bool ok = exact::Convert(text, read, write, out, message);
    if (!ok) {
        if (out != "kept") Fail("exact refusal left output", Quote(text));
        if (message.compare(0, 4, "kept") != 0 || message.size() == 4)
            Fail("exact refusal's message", Quote(text));
        message.erase(0, 4);
        for (const char c : message)
            if (c < ' ' || c > '~') Fail("exact message's bytes", Quote(message));
        if (!verdict.accepted) return CheckRefusal(trimmed, verdict, message);
        // A text the grammar accepts may be refused for two reasons only: an exponent beyond the
        // bound, or, with bits set, a value that is no integer or does not fit.
        const bool bound =
            verdict.exponent && message.find(" is too large: the exponent ") != std::string::npos;
        const bool bits = read.bits != 0 && (message.find(" does not fit in ") != std::string::npos ||
                                             message.find(" is not an integer, as ") != std::string::npos);
        if (!bound && !bits) Fail("exact refused a number", Quote(text) + ": " + Quote(message));
        return;
    }
    if (message != "kept") Fail("exact success wrote a message", Quote(text));
    if (!verdict.accepted) Fail("exact took what is no number", Quote(text) + " gave " + Quote(out));
    out.erase(0, 4);
    if (write.bits == 0) CheckForm(out, write, text);
    // A cut output is not the whole value, so reading it back proves nothing.
    if (out.ends_with("...")) return;

    // Read back in the target base, the same text again; and the same value
    // as the text in its own base.
    exact::ReadOptions back{.base = write.base, .baseGiven = !write.prefix, .bits = write.bits};
    std::string again;
    if (!exact::Convert(out, back, write, again, message) || again != out)
        Fail("exact read-back", Quote(text) + " gave " + Quote(out) + ", read back " + Quote(again));
    // Differs from read.base when the text's prefix chose the base: "0x1F" without a given base
    // has source 16.
    const int source = verdict.base;
    // The read-back above would also pass for a wrong output that repeats itself. So the text and
    // its output are both written in the source base, with the same budget of 1000 digits, and
    // must agree.
    const exact::WriteOptions plain{.base = source, .digits = 1000, .bits = write.bits};
    std::string direct;
    std::string returned;
    const exact::ReadOptions original{
        .base = read.base, .baseGiven = read.baseGiven, .localePoint = read.localePoint, .bits = read.bits};
    if (!exact::Convert(text, original, plain, direct, message) ||
        !exact::Convert(out, back, plain, returned, message) || direct != returned)
        Fail("exact value kept",
             Quote(text) + " gave " + Quote(out) + ": " + Quote(direct) + " vs " + Quote(returned));
}

} // namespace basecalc::fuzz
