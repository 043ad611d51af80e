#pragma once
// What one call into numbers/ did: the value it returned or the error it
// raised, and the floating-point status flags left behind when it ended.
// Every public operation must leave the flags clear, on success and on
// failure alike, so that nothing surfaces in a later operation.

#include "numbers/errors.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace basecalc::test {

struct Failure {
    std::string className;
    std::string message;
    friend bool operator==(const Failure&, const Failure&) = default;
};

template <class T>
struct Outcome {
    std::optional<T> value;         // set when the call returned
    std::optional<Failure> failure; // set when it raised a CalcError
    int flagsLeft = 0;              // fetestexcept(FE_ALL_EXCEPT) right after
};

// Runs `call` with clear status flags and records how it ended. The flags are
// read before anything else happens, in the return path and the catch alike.
template <class Call>
auto Capture(Call&& call) -> Outcome<decltype(call())> {
    Outcome<decltype(call())> out;
    std::feclearexcept(FE_ALL_EXCEPT);
    try {
        auto result = std::forward<Call>(call)();
        out.flagsLeft = std::fetestexcept(FE_ALL_EXCEPT);
        out.value = std::move(result);
    } catch (const CalcError& e) {
        out.flagsLeft = std::fetestexcept(FE_ALL_EXCEPT);
        out.failure = Failure{e.ClassName(), e.Message()};
    }
    return out;
}

inline std::string FlagNames(int flags) {
    std::string names;
    auto add = [&](int bit, const char* name) {
        if (flags & bit) names += std::string(names.empty() ? "" : "|") + name;
    };
    add(FE_INVALID, "FE_INVALID");
    add(FE_DIVBYZERO, "FE_DIVBYZERO");
    add(FE_OVERFLOW, "FE_OVERFLOW");
    add(FE_UNDERFLOW, "FE_UNDERFLOW");
    add(FE_INEXACT, "FE_INEXACT");
    return names.empty() ? "none" : names;
}

inline std::string Hex(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a", v);
    return buf;
}

inline std::string Hex(long double v) {
    char buf[80];
    std::snprintf(buf, sizeof buf, "%La", v);
    return buf;
}

// Same value and same sign (so +0 and -0 differ); NaN matches NaN. Never the
// raw bytes: a long double carries padding.
template <class F>
bool SameValue(F a, F b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

// Printable form of a text that may hold control bytes, bytes above 127 or a
// NUL, and may be very long.
inline std::string Shown(std::string_view text, std::size_t limit = 200) {
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == limit) {
            out += "\"... (" + std::to_string(text.size()) + " characters)";
            return out;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 32 || c > 126 || c == '"' || c == '\\') {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// `piece` repeated `count` times: long texts for the range and length cases.
inline std::string Rep(std::string_view piece, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += piece;
    return s;
}

inline std::string ConvertMessage(std::string_view rejected) {
    return "'" + std::string(rejected) + "' is not a valid floating point value";
}

inline Failure ConvertError(std::string_view rejected) {
    return {"EConvertError", ConvertMessage(rejected)};
}
inline Failure OverflowError() { return {"EOverflow", "Floating point overflow"}; }
inline Failure InvalidOpError() { return {"EInvalidOp", "Invalid floating point operation"}; }

inline std::string Describe(const std::optional<Failure>& f) {
    return f ? f->className + " \"" + f->message + "\"" : std::string("no error");
}

// The checks every test makes: the call either returned `expected` (compared
// with `same`) or raised exactly `expectedFailure`, and left no flag set.
template <class T, class Same, class Show>
::testing::AssertionResult Matches(const Outcome<T>& got, const std::optional<T>& expected,
                                   const std::optional<Failure>& expectedFailure, Same same,
                                   Show show) {
    if (got.flagsLeft != 0)
        return ::testing::AssertionFailure()
               << "status flags left set: " << FlagNames(got.flagsLeft);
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
