#pragma once
// The pieces of a key script that the player and the key-script fuzzer share:
// what the window holds, the buttons by caption, and the pressing of one.

#include "engine/calc.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    char digit = 0;         // Digit: '0'..'9', 'A'..'F'
    OpCode code = opNone;   // Operator: opAdd..opDivide
};

// The text without its leading spaces (code 32 only).
std::string_view SkipSpaces(std::string_view text);

// Splits at runs of spaces; empty tokens are dropped.
std::vector<std::string_view> SplitTokens(std::string_view text);

// A button caption to its key: "0".."9", "A".."F", ",", "+/-", "CA", "DEL",
// "+", "-", "*", "/", "=". Case-sensitive, as the letter buttons carry
// capitals: "a" gives no key.
std::optional<Key> KeyFromCaption(std::string_view caption);

// One decimal integer in the 32-bit range, optionally signed, with spaces
// around it: "3", " -1", "+2", "2147483647". No value for anything else.
std::optional<BaseIndex> ParseBaseIndex(std::string_view arguments);

// Presses the key: the engine operation the window's button calls, with the
// window's arguments. Throws what the operation throws.
void Press(Calculator& calc, const Key& key);

} // namespace basecalc::keyscript
