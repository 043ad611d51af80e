#pragma once
// The property checks behind the fuzz targets and the corpus replay. Each
// takes one raw input, runs the operations it describes and aborts with a
// message when a property does not hold.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace basecalc::fuzz {

// First byte: the decimal separator. The rest: text for DecimalToExtended,
// checked against the grammar and the correctly rounded value; an accepted
// value's decimal text must read back to the same text.
void CheckDecimalInput(const std::uint8_t* data, std::size_t size);

// First byte: the base (0..3 and four indexes outside) and the separator.
// The rest: text for ReadInBase, checked against the decimal reference or
// the positional sum: its value, its exactness, its error and the character
// an error names.
void CheckReadInput(const std::uint8_t* data, std::size_t size);

// Eight bytes: a double (missing bytes are zero); a ninth picks the separator.
// WriteInBase in every base: the exact expansion and its grammar, the refusal
// from 2^63, the decimal text form, and reading the text back.
void CheckWriteInput(const std::uint8_t* data, std::size_t size);

// A key script in the key-script player's format, read by the player's
// parser and played against the engine (a malformed line up to its fault);
// after every key the state and display must be those of a reference
// model, failures included.
void CheckScriptInput(const std::uint8_t* data, std::size_t size);

// Byte 0: the source and target bases, whether the source base is given,
// "," as the locale's point, small digits, the prefix; byte 1: the budget of
// fraction digits; byte 2: --bits for some values. The rest: text for the
// exact converter, checked against an automaton of the grammar (and the
// base, character and position a refusal names), the output's form, and
// the read-back of every output without "..." to the same number. Only in
// builds with the exact converter.
void CheckExactInput(const std::uint8_t* data, std::size_t size);

// The checks by the name of their corpus folder: "decimal", "read_in_base",
// "write_in_base", "key_script", "exact". Null for another name.
using CheckFunction = void (*)(const std::uint8_t*, std::size_t);
CheckFunction CheckByName(std::string_view name);

} // namespace basecalc::fuzz
