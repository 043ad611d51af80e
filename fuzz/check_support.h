#pragma once
// What every property check shares: how a broken property is reported, how
// an operation's outcome is captured, and what must hold after every
// operation: a failure is one of the four errors with its message in the
// exact form, and no floating-point status flag is left set.

#include "numbers/errors.h"
#include "numbers/format.h"
#include "tests/support/outcome.h"

#include <cfenv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace basecalc::fuzz {

// Reports a broken property on stderr and aborts: the fuzzer records the
// input as a crash, the replay driver fails.
[[noreturn]] void Fail(std::string_view property, std::string_view detail);

using test::ConvertError;
using test::Describe;
using test::Failure;
using test::Hex;
using test::InvalidOpError;
using test::OverflowError;
using test::Quote;
using test::SameValue;
using test::ZeroDivideError;

// The class name and message of a caught error, after checking that it is
// one of the four with its message in the exact form.
Failure CheckedFailure(std::string_view operation, const CalcError& error);

// Fails unless every floating-point status flag is clear.
void CheckFlagsClear(std::string_view operation);

// Runs `op` with the status flags cleared beforehand and returns the error it
// raised, if any. Checks the flags right after `op` returns or fails, and the
// error's form. An exception that is not a CalcError escapes and ends the run.
template <class Op>
std::optional<Failure> Run(std::string_view operation, Op&& op) {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::optional<Failure> failure;
    try {
        op();
    } catch (const CalcError& error) {
        CheckFlagsClear(operation);
        return CheckedFailure(operation, error);
    }
    CheckFlagsClear(operation);
    return failure;
}

// Fails unless the outcome is the expected one (no value means success).
void ExpectOutcome(std::string_view operation, std::string_view input, const std::optional<Failure>& actual,
                   const std::optional<Failure>& expected);

// The fuzzer's first byte picks the decimal separator: the usual two, a
// character of no other meaning, and a byte above 127 (of code 65 or more,
// so no hexadecimal digit).
char SeparatorFromByte(std::uint8_t byte);

} // namespace basecalc::fuzz
