/*
 * Turns outcomes into verdicts: a property that holds lets control return to the caller, one that
 * does not ends the process through Fail. Run, in the header, calls CheckFlagsClear straight after
 * the operation and CheckedFailure only after that, so the flags are read before the work on
 * strings can disturb them. ExpectOutcome later compares what Run returned with what a check
 * expects. The state they share is the floating-point status flags.
 */
#include "fuzz/check_support.h"

#include <array>
#include <cstdio>
#include <cstdlib>

namespace basecalc::fuzz {

namespace {

// Begins with the quote that closes the offending text; the opening quote is tested on its own.
constexpr std::string_view kConvertTail = "' is not a valid floating point value";

} // namespace

void Fail(std::string_view property, std::string_view detail) {
    // The precision bounds each view, since a string_view need not end in a NUL byte.
    std::fprintf(stderr, "PROPERTY BROKEN: %.*s\n  %.*s\n", static_cast<int>(property.size()),
                 property.data(), static_cast<int>(detail.size()), detail.data());
    // abort() need not flush streams, so the report is pushed out first.
    std::fflush(stderr);
    std::abort();
}

Failure CheckedFailure(std::string_view operation, const CalcError& error) {
    Failure failure = test::FailureOf(error);
    const std::string where(operation);
    // what() is the same message as a C string, which ends at a NUL byte.
    if (failure.message.substr(0, failure.message.find('\0')) != error.what()) {
        Fail(where + ": what() differs from the message",
             Quote(failure.message) + " and " + Quote(error.what()));
    }
    // The class name must be the dynamic type's, and the message its form.
    bool typeMatches = false;
    bool formMatches = false;
    if (failure.className == "EConvertError") {
        // The pointer form of dynamic_cast gives null on a mismatch instead of throwing, so a
        // wrong type reaches the report below.
        typeMatches = dynamic_cast<const EConvertError*>(&error) != nullptr;
        const std::string& m = failure.message;
        // Strictly longer than the tail, so the opening quote is a character of its own; an empty
        // text between the quotes still passes.
        formMatches = m.size() > kConvertTail.size() && m.front() == '\'' &&
                      std::string_view(m).substr(m.size() - kConvertTail.size()) == kConvertTail;
    } else if (failure.className == "EOverflow") {
        typeMatches = dynamic_cast<const EOverflow*>(&error) != nullptr;
        formMatches = failure == OverflowError();
    } else if (failure.className == "EZeroDivide") {
        typeMatches = dynamic_cast<const EZeroDivide*>(&error) != nullptr;
        formMatches = failure == ZeroDivideError();
    } else if (failure.className == "EInvalidOp") {
        typeMatches = dynamic_cast<const EInvalidOp*>(&error) != nullptr;
        formMatches = failure == InvalidOpError();
    } else {
        Fail(where + " raised an error outside the four", Describe(failure));
    }
    if (!typeMatches) Fail(where + ": class name does not match the error's type", failure.className);
    if (!formMatches) Fail(where + ": message not in its exact form", Describe(failure));
    return failure;
}

void CheckFlagsClear(std::string_view operation) {
    const int flags = std::fetestexcept(FE_ALL_EXCEPT);
    if (flags == 0) return;
    std::feclearexcept(FE_ALL_EXCEPT);
    Fail(std::string(operation) + " left floating-point flags set", test::FlagNames(flags));
}

void ExpectOutcome(std::string_view operation, std::string_view input, const std::optional<Failure>& actual,
                   const std::optional<Failure>& expected) {
    if (actual == expected) return;
    Fail(std::string(operation) + " outcome",
         "input " + Quote(input) + ": expected " + Describe(expected) + ", got " + Describe(actual));
}

char SeparatorFromByte(std::uint8_t byte) {
    constexpr std::array<char, 4> kSeparators = {'.', ',', ';', '\xB7'};
    // The remainder maps all 256 byte values onto the four entries: 6 gives 6 % 4 = 2, the ';'.
    return kSeparators[byte % kSeparators.size()];
}

} // namespace basecalc::fuzz
