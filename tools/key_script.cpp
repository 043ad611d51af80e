#include "tools/key_script.h"

#include <array>
#include <cstdio>

namespace basecalc::keyscript {

namespace {

// C's %a form as glibc writes it: 0x1.4p+2, 0x0p+0, -0x0p+0.
std::string HexFloat(double value) {
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%a", value);
    return buffer.data();
}

} // namespace

std::optional<Key> KeyFromCaption(std::string_view caption) {
    for (const KeyCaption& row : kKeyCaptions)
        if (row.caption == caption) return row.key;
    return std::nullopt;
}

std::string_view Caption(const Key& key) {
    for (const KeyCaption& row : kKeyCaptions)
        if (row.key == key) return row.caption;
    return "?";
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

void Type(Calculator& calc, std::string_view text) {
    constexpr char kBackspace = 8;
    for (const char c : text) {
        if (!DisplayAdmits(c, calc.format)) continue;
        if (c == kBackspace) {
            if (!calc.display.empty()) calc.display.pop_back();
        } else {
            calc.display.push_back(c);
        }
    }
}

std::string StateLine(const CalcState& s) {
    return "state operand1=" + HexFloat(s.operand1) + " operand2=" + HexFloat(s.operand2) +
           " resultValue=" + HexFloat(s.resultValue) + " opCode=" + std::to_string(s.opCode) +
           " newEntry=" + std::to_string(s.newEntry) + " commaEntered=" + std::to_string(s.commaEntered) +
           " commaReset=" + std::to_string(s.commaReset) +
           " operatorPressed=" + std::to_string(s.operatorPressed);
}

} // namespace basecalc::keyscript
