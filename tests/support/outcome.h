#pragma once
// What one call into numbers/ did: the value it returned or the error it
// raised, and the floating-point status flags left behind when it ended.
// Every public operation must leave the flags clear, on success and on
// failure alike, so that nothing surfaces in a later operation.
//
// Shared by the tests and the fuzz checks, with the four errors in their
// exact form and values and texts as a failure message shows them.

#include "numbers/errors.h"
#include "numbers/extended.h"
#include "tools/printable.h"

#include <algorithm>
#include <cfenv>
#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

namespace basecalc::test {

struct Failure {
    std::string className;
    std::string message;
    friend bool operator==(const Failure&, const Failure&) = default;
};

// The class name and the whole message of a caught error, NUL bytes kept.
inline Failure FailureOf(const CalcError& error) { return {error.ClassName(), error.Message()}; }

// The class name and message of an error learnt of without its exception.
inline Failure FailureOf(CalcErrorKind kind, std::string_view rejected) {
    Failure failure{ClassNameOf(kind), {}};
    AppendErrorMessage(failure.message, kind, rejected);
    return failure;
}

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
        out.failure = FailureOf(e);
    }
    return out;
}

// The flags set in fetestexcept(FE_ALL_EXCEPT): "FE_INVALID|FE_INEXACT", or
// "none".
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

// C's %a form: Hex(10.5) is "0x1.5p+3", Hex(-0.0) is "-0x0p+0".
inline std::string Hex(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a", v);
    return buf;
}

// An extended value in the same form, the first hex digit holding the
// explicit leading bit: Hex of 0.1 to 64 bits is "0xc.ccccccccccccccdp-7",
// of 2^-16445 "0x0.000000000000001p-16385". A NaN shows its whole
// significand, "nan(0xc000000000000123)"; an encoding the x87 refuses or
// reads as another (unnormal, pseudo-infinity, pseudo-NaN, pseudo-denormal)
// shows its fields, "{+ field 0x7fff significand 0x0000000000000000}". So the
// text tells any two encodings apart, the one printer of the tests.
inline std::string Hex(Extended v) {
    const std::string sign = v.Negative() ? "-" : "";
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016" PRIx64, v.Significand());
    const bool leading = (v.Significand() >> 63) != 0;
    if (leading == (v.BiasedExponent() == 0)) {
        if (v.IsZero()) return sign + "0x0p+0";
        char fields[64];
        std::snprintf(fields, sizeof fields, "{%c field 0x%04x significand 0x%s}", v.Negative() ? '-' : '+',
                      static_cast<unsigned>(v.BiasedExponent()), digits);
        return fields;
    }
    if (v.IsInf()) return sign + "inf";
    if (v.IsNaN()) return sign + "nan(0x" + digits + ")";
    std::string fraction(digits + 1);
    fraction.erase(fraction.find_last_not_of('0') + 1);
    // The first digit's last bit is 2^3 below the leading bit.
    const int exponent = std::max<int>(v.BiasedExponent(), 1) - Extended::kExponentBias - 3;
    return sign + "0x" + digits[0] + (fraction.empty() ? "" : "." + fraction) + "p" +
           (exponent < 0 ? "" : "+") + std::to_string(exponent);
}

// Same value and same sign (so +0 and -0 differ); NaN matches NaN.
template <class F>
bool SameValue(F a, F b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}
template <>
inline bool SameValue<Extended>(Extended a, Extended b) {
    if (a.IsNaN() || b.IsNaN()) return a.IsNaN() && b.IsNaN();
    return a == b && a.Negative() == b.Negative();
}

// The same encoding to the bit: sign, exponent field and significand, so a
// NaN's payload and the pseudo-encodings count.
inline bool SameBits(Extended a, Extended b) {
    return a.Negative() == b.Negative() && a.BiasedExponent() == b.BiasedExponent() &&
           a.Significand() == b.Significand();
}

// The text in double quotes for a message, its bytes escaped as Printable()
// does and cut after `limit` characters: Quote("1\r") is "1\r" with the quotes.
inline std::string Quote(std::string_view text, std::size_t limit = 200) {
    return Printable(text.substr(0, limit), text.size(), '"');
}

// `piece` repeated `count` times: long texts for the range and length cases.
inline std::string Rep(std::string_view piece, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += piece;
    return s;
}

// ConvertError("1x") is EConvertError "'1x' is not a valid floating point value".
inline Failure ConvertError(std::string_view rejected) {
    return {"EConvertError", "'" + std::string(rejected) + "' is not a valid floating point value"};
}
inline Failure OverflowError() { return {"EOverflow", "Floating point overflow"}; }
inline Failure ZeroDivideError() { return {"EZeroDivide", "Floating point division by zero"}; }
inline Failure InvalidOpError() { return {"EInvalidOp", "Invalid floating point operation"}; }

// `EOverflow "Floating point overflow"`, or "no error" for none.
inline std::string Describe(const std::optional<Failure>& f) {
    return f ? f->className + " " + Quote(f->message) : std::string("no error");
}

} // namespace basecalc::test

namespace basecalc {

// How GoogleTest prints an extended value (a parameter, an EXPECT_EQ operand).
inline void PrintTo(const Extended& value, std::ostream* out) { *out << test::Hex(value); }

} // namespace basecalc
