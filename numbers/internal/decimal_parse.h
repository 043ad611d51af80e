#pragma once
// The non-throwing core of DecimalToExtended, shared with the positional
// reading, which asks it for the value of one-character texts.

#include "numbers/extended.h"
#include "numbers/format.h"

#include <optional>
#include <string_view>

namespace basecalc::detail {

// The correctly rounded extended value of decimal text, or no value when the
// text is refused (outside the grammar, or beyond the extended range).
std::optional<Extended> ParseDecimal(std::string_view text, NumberFormat format);

} // namespace basecalc::detail
