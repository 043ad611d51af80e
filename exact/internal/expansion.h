#pragma once
// A value's digits in a base: the integer part, and the fraction written
// whole when it ends, with its repeating group when the budget holds it, or
// cut with "...".

#include "exact/exact_number.h"
#include "exact/internal/value.h"

#include <string>

namespace basecalc::exact::internal {

// Appends 0x, 0o or 0b when the options ask for a prefix (none in base 10).
void AppendPrefix(std::string& out, const WriteOptions& write);

// Appends the value in write.base, sign and prefix included. Returns false,
// with `out` as it was, when the result would pass the bound of digits
// (kMaxDigits), which only the value in lowest terms can tell.
bool WriteValue(const Value& value, const WriteOptions& write, std::string& out);

} // namespace basecalc::exact::internal
