#pragma once
// The four errors a calculation can raise. Each carries the exact message the
// user sees (the error box appends a final "." by its own rule) and the class
// name that the key-script player prints.

#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace basecalc {

// The four errors by kind, for a caller that learns of one without its
// exception (TryReadInBase): the same class names and the same messages.
enum class CalcErrorKind { ConvertError, Overflow, ZeroDivide, InvalidOp };

// "EConvertError", "EOverflow", "EZeroDivide" or "EInvalidOp".
constexpr const char* ClassNameOf(CalcErrorKind kind) {
    switch (kind) {
    case CalcErrorKind::ConvertError: return "EConvertError";
    case CalcErrorKind::Overflow: return "EOverflow";
    case CalcErrorKind::ZeroDivide: return "EZeroDivide";
    case CalcErrorKind::InvalidOp: return "EInvalidOp";
    }
    return "";
}

// Appends the message of the error of that kind to `out`, the one text that
// the error's exception also carries. `rejected` is the text an
// EConvertError names; the other kinds ignore it. Allocates nothing when
// `out` has the room.
//
//   AppendErrorMessage(s, kConvert, "x") appends "'x' is not a valid floating point value"
//   AppendErrorMessage(s, kOverflow, "") appends "Floating point overflow"
//   (kConvert, kOverflow: CalcErrorKind::ConvertError, CalcErrorKind::Overflow)
void AppendErrorMessage(std::string& out, CalcErrorKind kind, std::string_view rejected);

// Throws the error of that kind: EConvertError naming `rejected`, or one of
// the other three.
[[noreturn]] void ThrowCalcError(CalcErrorKind kind, std::string_view rejected);

// Common base: the message is the one text of the error. It is held once and
// shared by every copy of the error, so a rejected text of any length is
// copied into the message and nowhere else, and copying the error never
// throws.
class CalcError : public std::exception {
public:
    explicit CalcError(std::string message)
        : message_(std::make_shared<const std::string>(std::move(message))) {}
    // The whole message. Prefer it to what(): a rejected text may hold a NUL
    // byte, where the C string of what() would end.
    [[nodiscard]] const std::string& Message() const noexcept { return *message_; }
    [[nodiscard]] const char* what() const noexcept override { return message_->c_str(); }
    // "EConvertError", "EOverflow", "EZeroDivide" or "EInvalidOp".
    [[nodiscard]] virtual const char* ClassName() const noexcept = 0;

private:
    std::shared_ptr<const std::string> message_;
};

// Text that the decimal conversion refuses, or a character that has no digit
// value in a positional base: "'%s' is not a valid floating point value".
class EConvertError final : public CalcError {
public:
    explicit EConvertError(std::string_view rejected);
    [[nodiscard]] const char* ClassName() const noexcept override {
        return ClassNameOf(CalcErrorKind::ConvertError);
    }
};

// An error whose message is its kind's alone, with no text in it.
template <CalcErrorKind kKind>
class FixedMessageError final : public CalcError {
public:
    FixedMessageError();
    [[nodiscard]] const char* ClassName() const noexcept override { return ClassNameOf(kKind); }
};

// A value too large for a double (or, inside a reading, for the extended format).
using EOverflow = FixedMessageError<CalcErrorKind::Overflow>;

// A non-zero value divided by zero.
using EZeroDivide = FixedMessageError<CalcErrorKind::ZeroDivide>;

// Zero divided by zero, or a value whose truncation does not fit a signed
// 64-bit integer.
using EInvalidOp = FixedMessageError<CalcErrorKind::InvalidOp>;

// The three are built in errors.cpp.
extern template class FixedMessageError<CalcErrorKind::Overflow>;
extern template class FixedMessageError<CalcErrorKind::ZeroDivide>;
extern template class FixedMessageError<CalcErrorKind::InvalidOp>;

} // namespace basecalc
