#pragma once
// The four errors a calculation can raise. Each carries the exact message the
// user sees (the error box appends a final "." by its own rule) and the class
// name that the key-script player prints.

#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace basecalc {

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
