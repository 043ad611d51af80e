#include "tools/key_script.h"

#include <algorithm>

namespace basecalc::keyscript {

namespace {
constexpr char kSpace = ' ';
}

std::string_view SkipSpaces(std::string_view text) {
    while (!text.empty() && text.front() == kSpace) text.remove_prefix(1);
    return text;
}

std::vector<std::string_view> SplitTokens(std::string_view text) {
    std::vector<std::string_view> tokens;
    for (text = SkipSpaces(text); !text.empty(); text = SkipSpaces(text)) {
        const auto end = std::min(text.find(kSpace), text.size());
        tokens.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return tokens;
}

std::optional<Key> KeyFromCaption(std::string_view caption) {
    if (caption.size() == 1) {
        const char c = caption.front();
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) return Key{Key::Digit, c};
        switch (c) {
        case ',': return Key{Key::Comma};
        case '+': return Key{Key::Operator, 0, opAdd};
        case '-': return Key{Key::Operator, 0, opSubtract};
        case '*': return Key{Key::Operator, 0, opMultiply};
        case '/': return Key{Key::Operator, 0, opDivide};
        case '=': return Key{Key::Result};
        default: break;
        }
    }
    if (caption == "+/-") return Key{Key::Sign};
    if (caption == "CA") return Key{Key::Clear};
    if (caption == "DEL") return Key{Key::Delete};
    return std::nullopt;
}

std::optional<BaseIndex> ParseBaseIndex(std::string_view arguments) {
    const auto tokens = SplitTokens(arguments);
    if (tokens.size() != 1) return std::nullopt;
    std::string_view digits = tokens.front();
    const bool negative = digits.front() == '-';
    if (digits.front() == '-' || digits.front() == '+') digits.remove_prefix(1);
    if (digits.empty()) return std::nullopt;
    // The magnitude is checked digit by digit, so it never overflows: 2^31 is
    // the largest a 32-bit integer's magnitude can be (for -2^31).
    std::int64_t magnitude = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > std::int64_t{1} << 31) return std::nullopt;
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    if (value > INT32_MAX) return std::nullopt;
    return static_cast<BaseIndex>(value);
}

void Press(Calculator& calc, const Key& key) {
    auto& [state, display, sourceBase, targetBase, format] = calc;
    switch (key.kind) {
    case Key::Digit: DigitKey(state, display, sourceBase, key.digit); break;
    case Key::Comma: CommaKey(state, display); break;
    case Key::Sign: SignKey(display, format); break;
    case Key::Clear: ClearKey(state, display); break;
    case Key::Delete: DeleteKey(display); break;
    case Key::Operator: OperatorKey(state, display, sourceBase, key.code, format); break;
    case Key::Result: ResultKey(state, display, sourceBase, targetBase, format); break;
    }
}

} // namespace basecalc::keyscript
