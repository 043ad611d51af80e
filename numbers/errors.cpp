#include "numbers/errors.h"

namespace basecalc {

namespace {

// The message of the kind, built in one allocation: the rejected text may be
// the whole display.
std::string MessageOf(CalcErrorKind kind, std::string_view rejected = {}) {
    std::string message;
    AppendErrorMessage(message, kind, rejected);
    return message;
}

} // namespace

void AppendErrorMessage(std::string& out, CalcErrorKind kind, std::string_view rejected) {
    switch (kind) {
    case CalcErrorKind::ConvertError: {
        constexpr std::string_view kOpen = "'";
        constexpr std::string_view kClose = "' is not a valid floating point value";
        // For "x" this reserves 1 + 1 + 37 bytes beyond the current size. Growing may move the
        // buffer, so `rejected` must not view `out` itself.
        out.reserve(out.size() + kOpen.size() + rejected.size() + kClose.size());
        out.append(kOpen).append(rejected).append(kClose);
        return;
    }
    case CalcErrorKind::Overflow: out.append("Floating point overflow"); return;
    case CalcErrorKind::ZeroDivide: out.append("Floating point division by zero"); return;
    case CalcErrorKind::InvalidOp: out.append("Invalid floating point operation"); return;
    }
}

void ThrowCalcError(CalcErrorKind kind, std::string_view rejected) {
    switch (kind) {
    case CalcErrorKind::ConvertError: throw EConvertError(rejected);
    case CalcErrorKind::Overflow: throw EOverflow();
    case CalcErrorKind::ZeroDivide: throw EZeroDivide();
    case CalcErrorKind::InvalidOp: throw EInvalidOp();
    }
    // Returning from a [[noreturn]] function is undefined, so a value cast from outside the
    // enumerators ends here.
    throw EInvalidOp(); // no other kind exists
}

// The text is copied during construction, so the viewed buffer need not outlive the throw.
EConvertError::EConvertError(std::string_view rejected)
    : CalcError(MessageOf(CalcErrorKind::ConvertError, rejected)) {}

template <CalcErrorKind kKind>
FixedMessageError<kKind>::FixedMessageError() : CalcError(MessageOf(kKind)) {}

template class FixedMessageError<CalcErrorKind::Overflow>;
template class FixedMessageError<CalcErrorKind::ZeroDivide>;
template class FixedMessageError<CalcErrorKind::InvalidOp>;

} // namespace basecalc
