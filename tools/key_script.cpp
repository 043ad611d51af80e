/*
 * Maps button captions to keys and back, applies keys and typed characters to a Calculator, and
 * writes its state as one line of text. Captions are looked up in kKeyCaptions in both directions,
 * and a key found there is what Press hands to the matching engine operation. Type bypasses those
 * operations and edits the display alone. Nothing is kept here between calls: whatever one key
 * leaves for the next lives in the Calculator passed in.
 */
#include "tools/key_script.h"

#include <bit>
#include <cstdint>

namespace basecalc::keyscript {

namespace {

// C's %a form as glibc writes it: 0x1.4p+2, 0x0p+0, -0x0p+0, subnormals as
// 0x0.00000000007e8p-1022. Written from the double's bits rather than by
// printf, so that no floating-point setting of the process can change or
// trap it.
std::string HexFloat(double value) {
    constexpr int kFractionBits = 52;
    constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFractionBits) - 1;
    constexpr int kMaxField = 0x7FF;
    constexpr int kBias = 1023;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    // The shift leaves the sign bit just above the 11 exponent bits; the mask drops it.
    const auto field = static_cast<int>((bits >> kFractionBits) & kMaxField);
    std::uint64_t fraction = bits & kFractionMask;
    std::string text = negative ? "-" : "";
    if (field == kMaxField) return text + (fraction == 0 ? "inf" : "nan");
    if (field == 0 && fraction == 0) return text + "0x0p+0";

    // The leading digit, then the fraction's 13 hexadecimal digits without
    // their trailing zeros.
    text += field == 0 ? "0x0" : "0x1";
    if (fraction != 0) {
        text += '.';
        int digits = kFractionBits / 4;
        // Ends because the fraction is nonzero here. For 2.5 it is 0x4000000000000: twelve zero
        // digits go, digits falls from 13 to 1, and the result is 0x1.4p+1.
        while ((fraction & 0xF) == 0) {
            fraction >>= 4;
            --digits;
        }
        static constexpr char kHexDigits[] = "0123456789abcdef";
        for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4)
            text += kHexDigits[(fraction >> shift) & 0xF];
    }
    // A subnormal is written with the exponent of the smallest normal.
    const int exponent = field == 0 ? 1 - kBias : field - kBias;
    text += exponent < 0 ? "p-" : "p+";
    text += std::to_string(exponent < 0 ? -exponent : exponent);
    return text;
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
    // These names are references bound by position, so the operations change calc itself. The two
    // bases share a type: swapping them in the struct would still compile and exchange them here.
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
            // Calling pop_back on an empty string is undefined, so a backspace on an empty display
            // does nothing.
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
