#pragma once
// The four errors a calculation can raise. Each carries the exact message the
// user sees (the error box appends a final "." by its own rule) and the class
// name that the key-script player prints.

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace basecalc {

// Common base: the message is the one text of the error.
class CalcError : public std::runtime_error {
public:
    explicit CalcError(std::string message) : std::runtime_error(message), message_(std::move(message)) {}
    // The whole message. Prefer it to what(): a rejected text may hold a NUL
    // byte, where the C string of what() would end.
    [[nodiscard]] const std::string& Message() const noexcept { return message_; }
    // "EConvertError", "EOverflow", "EZeroDivide" or "EInvalidOp".
    [[nodiscard]] virtual const char* ClassName() const noexcept = 0;

private:
    std::string message_;
};

// Text that the decimal conversion refuses, or a character that has no digit
// value in a positional base: "'%s' is not a valid floating point value".
class EConvertError final : public CalcError {
public:
    explicit EConvertError(std::string_view rejected);
    [[nodiscard]] const char* ClassName() const noexcept override { return "EConvertError"; }
};

// A value too large for a double (or, inside a reading, for the extended format).
class EOverflow final : public CalcError {
public:
    EOverflow();
    [[nodiscard]] const char* ClassName() const noexcept override { return "EOverflow"; }
};

// A non-zero value divided by zero.
class EZeroDivide final : public CalcError {
public:
    EZeroDivide();
    [[nodiscard]] const char* ClassName() const noexcept override { return "EZeroDivide"; }
};

// Zero divided by zero, or a value whose truncation does not fit a signed
// 64-bit integer.
class EInvalidOp final : public CalcError {
public:
    EInvalidOp();
    [[nodiscard]] const char* ClassName() const noexcept override { return "EInvalidOp"; }
};

} // namespace basecalc
