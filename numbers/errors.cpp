#include "numbers/errors.h"

namespace basecalc {

namespace {

// "'" + rejected + "' is not a valid floating point value", built in one
// allocation: the rejected text may be the whole display.
std::string ConvertMessage(std::string_view rejected) {
    constexpr std::string_view kOpen = "'";
    constexpr std::string_view kClose = "' is not a valid floating point value";
    std::string message;
    message.reserve(kOpen.size() + rejected.size() + kClose.size());
    message.append(kOpen).append(rejected).append(kClose);
    return message;
}

} // namespace

EConvertError::EConvertError(std::string_view rejected) : CalcError(ConvertMessage(rejected)) {}

EOverflow::EOverflow() : CalcError("Floating point overflow") {}

EZeroDivide::EZeroDivide() : CalcError("Floating point division by zero") {}

EInvalidOp::EInvalidOp() : CalcError("Invalid floating point operation") {}

} // namespace basecalc
