#pragma once
// A number's text read as the exact rational number it denotes, and written
// in another base with every digit it has: the command line's converter.
// Plain C++ over GMP; no global state, nothing rounded without "..." to say
// so.
//
// The text, after the spaces and tabs around it are dropped:
//   [+|-] [0x|0X|0o|0O|0b|0B] digits [. digits [( digits )]] [exponent]
// The digits are those of the source base only, hexadecimal ones in either
// case; "_" between two digits groups them and counts for nothing; at least
// one digit comes before or after the point ("5." and ".5" are numbers). A
// leading 0 is a digit like any other, never an octal mark. A prefix sets
// the source base when none was given, and must agree with the one given
// otherwise; in base 16, "0b" and "0B" are two digits, and only 0x is a
// prefix. The point is "." in every base, and also the locale's separator
// when that is another single ASCII character. "(digits)" right after the
// fraction's digits repeats them for ever: "0.(3)" for 1/3, "0.1(6)" for
// 1/6. The exponent is a power that C's formats write: in base 10 e or E
// and a signed decimal power of 10, in base 16 p or P and a signed decimal
// power of 2 ("0x1.8p+3" for 12); bases 2 and 8 have none.

#include <cstddef>
#include <string>
#include <string_view>

namespace basecalc::exact {

// No result may have more digits than this (integer and fraction digits
// together, the digits of a repeating group counted once), and no text more
// digits: 2^24, 16 MiB of output for one number, which GMP converts in well
// under a second. A number beyond it is refused before any big-number work,
// as GMP cannot report an allocation that fails.
inline constexpr std::size_t kMaxDigits = std::size_t{1} << 24;

// The range of WriteOptions::digits.
inline constexpr std::size_t kMinFractionDigits = 1;
inline constexpr std::size_t kMaxFractionDigits = 1'000'000;

// The range of ReadOptions::bits and WriteOptions::bits (0 is "none"):
// 65536 bits hold any integer type a program declares.
inline constexpr int kMinBits = 1;
inline constexpr int kMaxBits = 1 << 16;

struct ReadOptions {
    int base = 10;          // the source base: 2, 8, 10 or 16
    bool baseGiven = false; // the user chose the base: a prefix must agree with it
    char localePoint =
        '.'; // the locale's decimal separator when it is a single ASCII character other than '.', else '.'
    int bits = 0; // signed `bits`-bit integers (kMinBits .. kMaxBits); 0: any number
};

struct WriteOptions {
    int base = 10;           // the target base: 2, 8, 10 or 16
    std::size_t digits = 64; // the fraction-digit budget, kMinFractionDigits .. kMaxFractionDigits
    bool lower = false;      // small hexadecimal digits
    bool prefix = false;     // 0x, 0o or 0b before the digits (nothing in base 10)
    int bits = 0;            // signed `bits`-bit integers (kMinBits .. kMaxBits); 0: any number
};

// Converts one number's text from read.base (or its prefix's base) into
// write.base.
//
// The result is the number exactly, in the form: "-" only before a value
// that is not zero, and before the prefix; no leading zeros, one "0" before
// the point; the point always "."; capital hexadecimal digits unless
// `lower`; no point for an integer. An expansion that ends is written
// whole, without trailing zeros, whatever the budget. Otherwise, when the
// shortest run of digits before a repeating group and the shortest group
// take at most `digits` together, the run and the group in parentheses;
// otherwise the first `digits` fraction digits as they stand (not rounded),
// then "...".
// Every result without "..." reads back as the same number.
//
// With `bits` N (in either options): the value must be an integer from
// -2^(N-1) to 2^(N-1) - 1. Digits of bases 2, 8 and 16 are then an N-bit
// pattern (at most N bits, read as two's complement, a "-" before them
// negating the value read) and are written as the value modulo 2^N,
// unpadded; base 10 reads and writes the signed value.
//
// On success appends the result (no newline) to `out` and returns true.
// Otherwise appends to `message` the whole error text (no newline, no
// program name), in which the number is quoted with its bytes escaped as
// tools/printable.h escapes them (its first 64 bytes when it is longer), and
// returns false with `out` as it was. A position counts characters (UTF-8
// sequences) from 1 at the number's first character, the sign included.
// Options out of their ranges are refused with a message too. Throws nothing
// but std::bad_alloc, and that only for work the bound allowed.
//
//   Convert("FFFFFFFFFFFFFFFF", {.base = 16}, {}) gives 18446744073709551615
//   Convert("1.8", {.base = 16}, {}) gives 1.5
//   Convert("0.1", {}, {.base = 2}) gives 0.0(0011)
//   Convert("0.1", {}, {.base = 16}) gives 0.1(9)
//   Convert("0.5", {}, {.base = 2, .digits = 1}) gives 0.1
//   Convert("0.(6)", {}, {.digits = 3}) gives 0.(6)
//   Convert("0.(142857)", {}, {.digits = 5}) gives 0.14285...
//   Convert("0xff", {}, {}) gives 255
//   Convert("-255", {}, {.base = 16, .lower = true, .prefix = true}) gives -0xff
//   Convert("0x1.999999999999ap-4", {}, {}) gives 0.1000000000000000055511151231257827021181583404541015625
//   Convert("-1", {.bits = 32}, {.base = 16, .bits = 32}) gives FFFFFFFF
//   Convert("FF", {.base = 16, .bits = 8}, {.bits = 8}) gives -1
//   Convert("789", {.base = 8, .baseGiven = true}, {}) gives the message
//     '789' is not a number in base 8: '8' at position 2
//   Convert("0x", {}, {}) gives the message
//     '0x' is not a number in base 16: incomplete at the end
//   Convert("1e1000000000", {}, {}) gives the message
//     '1e1000000000' is too large: the exponent 1000000000 makes more than 16777216 digits
//   Convert("128", {.bits = 8}, {.bits = 8}) gives the message
//     '128' does not fit in 8 bits: -128 to 127
//   Convert("1.5", {.bits = 8}, {.bits = 8}) gives the message
//     '1.5' is not an integer, as 8 bits need
bool Convert(std::string_view text, const ReadOptions& read, const WriteOptions& write, std::string& out,
             std::string& message);

} // namespace basecalc::exact
