#pragma once
// The one check every numbers/ and engine/ test makes of a captured call.

#include "tests/support/outcome.h"

#include <gtest/gtest.h>

#include <optional>

namespace basecalc::test {

// The checks every test makes: the call either returned `expected` (compared
// with `same`) or raised exactly `expectedFailure`, and left no flag set.
template <class T, class Same, class Show>
::testing::AssertionResult Matches(const Outcome<T>& got, const std::optional<T>& expected,
                                   const std::optional<Failure>& expectedFailure, Same same, Show show) {
    if (got.flagsLeft != 0)
        return ::testing::AssertionFailure() << "status flags left set: " << FlagNames(got.flagsLeft);
    if (expectedFailure) {
        if (got.failure == expectedFailure) return ::testing::AssertionSuccess();
        auto r = ::testing::AssertionFailure() << "expected " << Describe(expectedFailure) << ", got ";
        if (got.failure) return r << Describe(got.failure);
        return r << "a result " << show(*got.value);
    }
    if (got.failure)
        return ::testing::AssertionFailure()
               << "expected " << show(*expected) << ", got " << Describe(got.failure);
    if (!same(*got.value, *expected))
        return ::testing::AssertionFailure()
               << "expected " << show(*expected) << ", got " << show(*got.value);
    return ::testing::AssertionSuccess();
}

} // namespace basecalc::test
