#include "fuzz/check_support.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

namespace basecalc::fuzz {

namespace {

constexpr std::string_view kConvertTail = "' is not a valid floating point value";

} // namespace

void Fail(std::string_view property, std::string_view detail) {
    std::fprintf(stderr, "PROPERTY BROKEN: %.*s\n  %.*s\n", static_cast<int>(property.size()),
                 property.data(), static_cast<int>(detail.size()), detail.data());
    std::fflush(stderr);
    std::abort();
}

Failure ConvertError(std::string_view rejected) {
    return {"EConvertError", "'" + std::string(rejected) + std::string(kConvertTail)};
}
Failure Overflow() { return {"EOverflow", "Floating point overflow"}; }
Failure ZeroDivide() { return {"EZeroDivide", "Floating point division by zero"}; }
Failure InvalidOp() { return {"EInvalidOp", "Invalid floating point operation"}; }

Failure Describe(std::string_view operation, const CalcError& error) {
    Failure failure{error.ClassName(), error.Message()};
    const std::string where(operation);
    // what() is the same message as a C string, which ends at a NUL byte.
    if (failure.message.substr(0, failure.message.find('\0')) != error.what()) {
        Fail(where + ": what() differs from the message", Quote(failure.message) + " and " + Quote(error.what()));
    }
    // The class name must be the dynamic type's, and the message its form.
    bool typeMatches = false;
    bool formMatches = false;
    if (failure.className == "EConvertError") {
        typeMatches = dynamic_cast<const EConvertError*>(&error) != nullptr;
        const std::string& m = failure.message;
        formMatches = m.size() > kConvertTail.size() && m.front() == '\'' &&
                      std::string_view(m).substr(m.size() - kConvertTail.size()) == kConvertTail;
    } else if (failure.className == "EOverflow") {
        typeMatches = dynamic_cast<const EOverflow*>(&error) != nullptr;
        formMatches = failure == Overflow();
    } else if (failure.className == "EZeroDivide") {
        typeMatches = dynamic_cast<const EZeroDivide*>(&error) != nullptr;
        formMatches = failure == ZeroDivide();
    } else if (failure.className == "EInvalidOp") {
        typeMatches = dynamic_cast<const EInvalidOp*>(&error) != nullptr;
        formMatches = failure == InvalidOp();
    } else {
        Fail(where + " raised an error outside the four", failure.className + ": " + failure.message);
    }
    if (!typeMatches) Fail(where + ": class name does not match the error's type", failure.className);
    if (!formMatches) Fail(where + ": message not in its exact form", OutcomeText(failure));
    return failure;
}

void CheckFlagsClear(std::string_view operation) {
    const int flags = std::fetestexcept(FE_ALL_EXCEPT);
    if (flags == 0) return;
    std::string names;
    if ((flags & FE_INVALID) != 0) names += " FE_INVALID";
    if ((flags & FE_DIVBYZERO) != 0) names += " FE_DIVBYZERO";
    if ((flags & FE_OVERFLOW) != 0) names += " FE_OVERFLOW";
    if ((flags & FE_UNDERFLOW) != 0) names += " FE_UNDERFLOW";
    if ((flags & FE_INEXACT) != 0) names += " FE_INEXACT";
    std::feclearexcept(FE_ALL_EXCEPT);
    Fail(std::string(operation) + " left floating-point flags set", names);
}

std::string OutcomeText(const std::optional<Failure>& outcome) {
    if (!outcome) return "success";
    return outcome->className + ": " + outcome->message;
}

void ExpectOutcome(std::string_view operation, std::string_view input,
                   const std::optional<Failure>& actual, const std::optional<Failure>& expected) {
    if (actual == expected) return;
    Fail(std::string(operation) + " outcome", "input " + Quote(input) + ": expected " +
                                                  OutcomeText(expected) + ", got " + OutcomeText(actual));
}

bool SameBits(double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); }

bool SameBits(long double a, long double b) {
    // Only the 10 bytes of the x87 format: the rest is padding.
    return std::signbit(a) == std::signbit(b) && (a == b || (std::isnan(a) && std::isnan(b)));
}

std::string Hex(double value) {
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%a", value);
    return buffer.data();
}

std::string Hex(long double value) {
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%La", value);
    return buffer.data();
}

std::string Quote(std::string_view text) {
    constexpr std::size_t kShown = 200;
    std::string quoted = "\"";
    for (std::size_t i = 0; i < text.size() && i < kShown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 32 && c < 127 && c != '"' && c != '\\') {
            quoted += static_cast<char>(c);
        } else {
            std::array<char, 8> escape{};
            std::snprintf(escape.data(), escape.size(), "\\x%02X", c);
            quoted += escape.data();
        }
    }
    quoted += '"';
    if (text.size() > kShown) quoted += " (" + std::to_string(text.size()) + " bytes)";
    return quoted;
}

char SeparatorFromByte(std::uint8_t byte) {
    constexpr std::array<char, 4> kSeparators = {'.', ',', ';', '\xB7'};
    return kSeparators[byte % kSeparators.size()];
}

} // namespace basecalc::fuzz
