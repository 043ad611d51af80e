#include "exact/internal/grammar.h"

#include <array>

namespace basecalc::exact::internal {
namespace {

// The value of each byte as a digit, or -1.
constexpr std::array<signed char, 256> kDigitValues = [] {
    std::array<signed char, 256> values{};
    values.fill(-1);
    for (int c = '0'; c <= '9'; ++c) values[static_cast<std::size_t>(c)] = static_cast<signed char>(c - '0');
    for (int c = 'a'; c <= 'f'; ++c)
        values[static_cast<std::size_t>(c)] = static_cast<signed char>(c - 'a' + 10);
    for (int c = 'A'; c <= 'F'; ++c)
        values[static_cast<std::size_t>(c)] = static_cast<signed char>(c - 'A' + 10);
    return values;
}();

int DigitValue(char c) { return kDigitValues[static_cast<unsigned char>(c)]; }

bool IsDigitOf(char c, int base) {
    const int value = DigitValue(c);
    return value >= 0 && value < base;
}

// The base a prefix letter names, or 0.
int PrefixBase(char letter) {
    switch (letter) {
    case 'x':
    case 'X': return 16;
    case 'o':
    case 'O': return 8;
    case 'b':
    case 'B': return 2;
    default: return 0;
    }
}

// A separator that could be read as anything else is not taken as a point.
bool UsablePoint(char c) {
    return c != '.' && c > ' ' && c < 127 && DigitValue(c) < 0 && PrefixBase(c) == 0 && c != '_' &&
           c != '(' && c != ')' && c != '+' && c != '-' && c != 'e' && c != 'E' && c != 'p' && c != 'P';
}

class Reader {
public:
    Reader(std::string_view text, std::size_t keep, ParseFailure& failure)
        : text_(text), failure_(failure), keep_(keep) {}

    bool AtEnd() const { return at_ == text_.size(); }
    char Peek() const { return text_[at_]; }
    std::size_t At() const { return at_; }
    void Skip(std::size_t n) { at_ += n; }

    char Ahead(std::size_t ahead) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }

    // Fails at the current byte, or at the end.
    bool Fail(int base) {
        failure_ = {at_, AtEnd(), base};
        return false;
    }

    // Digits of `base` with "_" between two of them, appended to `digits`
    // (while fewer than `keep` are kept). Stops at the first byte that is
    // neither; fails where a "_" is not followed by a digit.
    bool Digits(int base, std::string& digits) {
        while (true) {
            const std::size_t run = at_;
            while (at_ < text_.size() && IsDigitOf(text_[at_], base)) ++at_;
            const std::size_t length = at_ - run;
            const std::size_t kept = length < keep_ - kept_ ? length : keep_ - kept_;
            const std::size_t end = digits.size();
            digits.resize(end + kept);
            for (std::size_t i = 0; i < kept; ++i)
                digits[end + i] = static_cast<char>(DigitValue(text_[run + i]));
            kept_ += kept;
            count_ += length;
            if (length == 0 || AtEnd() || Peek() != '_') return true;
            ++at_;
            if (AtEnd() || !IsDigitOf(Peek(), base)) return Fail(base);
        }
    }

    // Every digit read, kept or not.
    std::size_t Count() const { return count_; }

private:
    std::string_view text_;
    ParseFailure& failure_;
    std::size_t keep_;
    std::size_t kept_ = 0;
    std::size_t count_ = 0;
    std::size_t at_ = 0;
};

bool IsPoint(char c, char localePoint) { return c == '.' || (c == localePoint && UsablePoint(localePoint)); }

// The exponent after its letter: a sign and decimal digits.
bool Exponent(Reader& reader, int base, ParsedNumber& number, std::string_view text) {
    const std::size_t start = reader.At();
    bool negative = false;
    if (!reader.AtEnd() && (reader.Peek() == '+' || reader.Peek() == '-')) {
        negative = reader.Peek() == '-';
        reader.Skip(1);
    }
    if (reader.AtEnd() || !IsDigitOf(reader.Peek(), 10)) return reader.Fail(base);
    std::int64_t magnitude = 0;
    while (!reader.AtEnd() && IsDigitOf(reader.Peek(), 10)) {
        magnitude = magnitude * 10 + (reader.Peek() - '0');
        if (magnitude > kExponentCap) magnitude = kExponentCap;
        reader.Skip(1);
    }
    number.hasExponent = true;
    number.exponent = negative ? -magnitude : magnitude;
    number.exponentText = text.substr(start, reader.At() - start);
    return true;
}

} // namespace

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool ParseNumber(std::string_view text, int base, bool baseGiven, char localePoint, std::size_t keep,
                 ParsedNumber& number, ParseFailure& failure) {
    number = {};
    Reader reader(text, keep, failure);
    if (!reader.AtEnd() && (reader.Peek() == '+' || reader.Peek() == '-')) {
        number.negative = reader.Peek() == '-';
        reader.Skip(1);
    }
    // Step 1: a prefix, when it names a base that may be taken.
    if (!reader.AtEnd() && reader.Peek() == '0') {
        const char letter = reader.Ahead(1);
        const int named = PrefixBase(letter);
        const bool hexDigits = base == 16 && baseGiven && named == 2;
        if (named != 0 && !hexDigits && (!baseGiven || named == base)) {
            base = named;
            reader.Skip(2);
        }
    }
    number.base = base;

    // Step 2: the integer digits, the point and the fraction's, the group.
    if (!reader.Digits(base, number.digits)) return false;
    number.integerLength = number.digits.size();
    if (!reader.AtEnd() && IsPoint(reader.Peek(), localePoint)) {
        number.hasPoint = true;
        reader.Skip(1);
        if (!reader.Digits(base, number.digits)) return false;
        number.fractionLength = number.digits.size() - number.integerLength;
        if (!reader.AtEnd() && reader.Peek() == '(') {
            reader.Skip(1);
            const std::size_t before = reader.Count();
            if (!reader.Digits(base, number.digits)) return false;
            if (reader.Count() == before || reader.AtEnd() || reader.Peek() != ')') return reader.Fail(base);
            reader.Skip(1);
            number.groupLength = number.digits.size() - number.integerLength - number.fractionLength;
        }
    }
    number.digitCount = reader.Count();
    if (number.digitCount == 0) return reader.Fail(base);

    // Step 3: the exponent, in the bases that have one.
    if (!reader.AtEnd()) {
        const char c = reader.Peek();
        const bool letter = (base == 10 && (c == 'e' || c == 'E')) || (base == 16 && (c == 'p' || c == 'P'));
        if (letter) {
            reader.Skip(1);
            if (!Exponent(reader, base, number, text)) return false;
        }
    }
    if (!reader.AtEnd()) return reader.Fail(base);

    return true;
}

} // namespace basecalc::exact::internal
