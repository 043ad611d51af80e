#pragma once
// The decimal separator of the user's locale, the one outside setting the
// conversions depend on.

namespace basecalc {

// Reads LC_NUMERIC from the environment (LC_ALL, LC_NUMERIC, LANG) without
// touching the process's global locale. Gives '.' when the locale is unknown,
// or its separator is empty, longer than one byte (a multi-byte UTF-8
// separator included) or not ASCII (a byte of an 8-bit charset).
//   LC_ALL=C           -> '.'
//   LC_ALL=de_DE.UTF-8 -> ','
//   LC_ALL=ps_AF.UTF-8 -> '.'   (U+066B, two bytes)
char ReadLocaleSeparator();

} // namespace basecalc
