#pragma once
// The pieces of a key script that the player and the key-script fuzzer share:
// what the window holds, the buttons by caption, the pressing of one, and
// the transcript's state line. The script's parser is script_reader.h.

#include "engine/calc.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace basecalc::keyscript {

// What the window holds: the state, the display text, the two base lists and
// the locale's separator. It starts like the program: a new state, an empty
// display, both lists on decimal, separator '.'.
struct Calculator {
    CalcState state{.newEntry = 1};
    std::string display;
    BaseIndex sourceBase = kDecimal;
    BaseIndex targetBase = kDecimal;
    NumberFormat format{'.'};
};

// One button, as the window binds it: the operation and its argument.
struct Key {
    enum Kind { Digit, Comma, Sign, Clear, Delete, Operator, Result } kind;
    char digit = 0;       // Digit: '0'..'9', 'A'..'F'
    OpCode code = opNone; // Operator: opAdd..opDivide

    friend constexpr bool operator==(const Key&, const Key&) = default;
};

// Every button by its caption, the one list the player reads and writes
// captions from. Case-sensitive, as the letter buttons carry capitals.
struct KeyCaption {
    std::string_view caption;
    Key key;
};
// clang-format off
inline constexpr std::array kKeyCaptions = {
    KeyCaption{"0", {Key::Digit, '0'}},
    KeyCaption{"1", {Key::Digit, '1'}},
    KeyCaption{"2", {Key::Digit, '2'}},
    KeyCaption{"3", {Key::Digit, '3'}},
    KeyCaption{"4", {Key::Digit, '4'}},
    KeyCaption{"5", {Key::Digit, '5'}},
    KeyCaption{"6", {Key::Digit, '6'}},
    KeyCaption{"7", {Key::Digit, '7'}},
    KeyCaption{"8", {Key::Digit, '8'}},
    KeyCaption{"9", {Key::Digit, '9'}},
    KeyCaption{"A", {Key::Digit, 'A'}},
    KeyCaption{"B", {Key::Digit, 'B'}},
    KeyCaption{"C", {Key::Digit, 'C'}},
    KeyCaption{"D", {Key::Digit, 'D'}},
    KeyCaption{"E", {Key::Digit, 'E'}},
    KeyCaption{"F", {Key::Digit, 'F'}},
    KeyCaption{",", {Key::Comma}},
    KeyCaption{"+/-", {Key::Sign}},
    KeyCaption{"CA", {Key::Clear}},
    KeyCaption{"DEL", {Key::Delete}},
    KeyCaption{"+", {Key::Operator, 0, opAdd}},
    KeyCaption{"-", {Key::Operator, 0, opSubtract}},
    KeyCaption{"*", {Key::Operator, 0, opMultiply}},
    KeyCaption{"/", {Key::Operator, 0, opDivide}},
    KeyCaption{"=", {Key::Result}},
};
// clang-format on

// The length of the longest caption: a longer token names no key.
inline constexpr std::size_t kLongestCaption =
    std::ranges::max(kKeyCaptions, {}, [](const KeyCaption& k) { return k.caption.size(); }).caption.size();

// A button caption to its key, from kKeyCaptions: "a" gives no key.
std::optional<Key> KeyFromCaption(std::string_view caption);

// The caption of the key's button, "?" for a key no button has:
// Caption(*KeyFromCaption("CA")) is "CA".
std::string_view Caption(const Key& key);

// Presses the key: the engine operation the window's button calls, with the
// window's arguments. Throws what the operation throws.
void Press(Calculator& calc, const Key& key);

// Types the characters at the end of the display through the window's key
// filter: admitted ones are appended, an admitted backspace deletes the last
// character, the others are dropped. Changes no field of the state.
void Type(Calculator& calc, std::string_view text);

// The transcript line of `state`, without its line end:
// "state operand1=0x1p+1 operand2=0x1.8p+1 resultValue=0x1.4p+2 opCode=1
// newEntry=1 commaEntered=0 commaReset=1 operatorPressed=1" (one line), each
// double in C's %a form.
std::string StateLine(const CalcState& state);

} // namespace basecalc::keyscript
