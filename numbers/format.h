#pragma once
// The one setting the conversions depend on: the locale's decimal separator.
// The window owns this value and refreshes it from the locale; the conversions
// only ever see it as an argument, so nothing global leaks between callers.

namespace basecalc {

struct NumberFormat {
    // The character that separates the integer and fractional digits of
    // decimal text. Positional bases always use ',' whatever this is.
    char decimalSeparator = '.';
};

} // namespace basecalc
