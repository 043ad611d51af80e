#pragma once
// A number converted as the window's "=" converts its display: for
// --as-window, and for whoever wants the calculator's own result.

#include "numbers/format.h"
#include "numbers/positional.h"

#include <string>

namespace basecalc {

// The position in the window's base lists of the base with that radix:
//   IndexOfRadix(2) == kBinary    IndexOfRadix(16) == kHexadecimal
// An integer that is no radix of the four gives an index that selects no base.
BaseIndex IndexOfRadix(int radix);

// The text that the display shows after "=" is pressed on a new calculator
// whose display holds text (the engine's single-byte text), with the source
// and target bases given: the conversion of the window, nothing else.
// Throws what the result key throws (CalcError and its kinds).
//   ConvertNumber("FF", 3, 2, {'.'})  == "255"
//   ConvertNumber("101,1", 0, 3, {'.'}) == "5,8"
//   ConvertNumber("1,5", 2, 0, {'.'}) throws EConvertError "'1,5' is not a valid floating point value"
std::string ConvertNumber(const std::string& text, BaseIndex from, BaseIndex to, NumberFormat format);

// ConvertNumber on `display` itself, whose room is reused: the result
// replaces the text; after a throw it holds what the display would.
void ConvertInPlace(std::string& display, BaseIndex from, BaseIndex to, NumberFormat format);

// ConvertNumber for the terminal, one number after another, without the
// exception (a throw costs more than the whole conversion of a line):
// `text` is UTF-8, turned into the code page in place; the result goes to
// `out` in UTF-8. A refusal appends to `message` the error box's text in
// UTF-8, its control characters and backslashes escaped as AppendEscaped
// (tools/printable.h) escapes them, and gives false.
//   {16 -> 10}: "FF" gives 255;  "x" gives the message 'x' is not a valid floating point value.
class WindowConversion {
public:
    WindowConversion(int from, int to, NumberFormat format);
    bool Convert(std::string& text, std::string& out, std::string& message);

private:
    BaseIndex from_;
    BaseIndex to_;
    NumberFormat format_;
    std::string boxText_; // a refusal's text in the code page, its room reused
    std::string piece_;
};

} // namespace basecalc
