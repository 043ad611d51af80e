#pragma once
// The x87 itself as the reference for the integer extended arithmetic, on
// x86 only (BASECALC_HAS_X87): values move between Extended and the x87's
// registers by their fields, and the operations run under a control word set
// explicitly to 64-bit precision and round to nearest.

#include "numbers/extended.h"

#if defined(__x86_64__) || defined(__i386__)
#define BASECALC_HAS_X87 1

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace basecalc::test {

static_assert(std::numeric_limits<long double>::digits == 64, "the x87 80-bit format is the reference");

// The x87 control word for a comparison, whatever the program started with:
// every exception masked (bits 0-5), 64-bit precision (bits 8-9 = 11), round
// to nearest (bits 10-11 = 00). The old word comes back, and the x87 status
// flags are cleared, when the scope ends.
class X87Scope {
public:
    X87Scope() {
        asm volatile("fnstcw %0" : "=m"(saved_));
        const std::uint16_t word = 0x037F;
        asm volatile("fldcw %0" : : "m"(word));
    }
    ~X87Scope() {
        asm volatile("fnclex");
        asm volatile("fldcw %0" : : "m"(saved_));
    }
    X87Scope(const X87Scope&) = delete;
    X87Scope& operator=(const X87Scope&) = delete;

private:
    std::uint16_t saved_ = 0;
};

// The encoding in memory on x86: the significand's 8 bytes, then sign and
// exponent, little-endian; padding after that.
using X87Bytes = std::array<unsigned char, sizeof(long double)>;

inline long double ToX87(Extended x) {
    X87Bytes bytes{};
    for (std::size_t i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(x.Significand() >> (8 * i));
    const unsigned signExponent = x.BiasedExponent() | (x.Negative() ? 0x8000U : 0U);
    bytes[8] = static_cast<unsigned char>(signExponent);
    bytes[9] = static_cast<unsigned char>(signExponent >> 8);
    return std::bit_cast<long double>(bytes);
}

inline Extended FromX87(long double v) {
    const auto bytes = std::bit_cast<X87Bytes>(v);
    std::uint64_t significand = 0;
    for (std::size_t i = 8; i-- > 0;) significand = significand << 8 | bytes[i];
    const unsigned signExponent = bytes[8] | static_cast<unsigned>(bytes[9]) << 8;
    return Extended::FromBits((signExponent & 0x8000U) != 0,
                              static_cast<std::uint16_t>(signExponent & 0x7FFFU), significand);
}

// a op b on the x87, op one of '+', '-', '*', '/', inside an X87Scope. The
// volatile reads and writes keep the operation at run time, inside the scope.
inline Extended OnX87(char op, Extended a, Extended b) {
    volatile long double x = ToX87(a);
    volatile long double y = ToX87(b);
    volatile long double r = 0;
    switch (op) {
    case '+': r = x + y; break;
    case '-': r = x - y; break;
    case '*': r = x * y; break;
    default: r = x / y; break;
    }
    return FromX87(r);
}

// The x87's rounding to double (a store to memory), inside an X87Scope.
inline double ToDoubleOnX87(Extended x) {
    volatile long double v = ToX87(x);
    volatile double d = static_cast<double>(v);
    return d;
}

// The x87's load of a double.
inline Extended FromDoubleOnX87(double d) {
    volatile double v = d;
    volatile long double x = v;
    return FromX87(x);
}

} // namespace basecalc::test

#endif
