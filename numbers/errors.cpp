#include "numbers/errors.h"

namespace basecalc {

EConvertError::EConvertError(std::string_view rejected)
    : CalcError("'" + std::string(rejected) + "' is not a valid floating point value") {}

EOverflow::EOverflow() : CalcError("Floating point overflow") {}

EZeroDivide::EZeroDivide() : CalcError("Floating point division by zero") {}

EInvalidOp::EInvalidOp() : CalcError("Invalid floating point operation") {}

} // namespace basecalc
