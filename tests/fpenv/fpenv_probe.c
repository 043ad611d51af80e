/* Shows the floating-point environment the program starts with, so that a
 * test can see that a preloaded library has set it. First the x87 control
 * word and MXCSR as they read:
 *
 *   x87=0x037f mxcsr=0x1f80
 *
 * then, on a line of its own, what a few operations give in that
 * environment, each chosen so that one setting changes its result:
 *
 *   sse_sum        1 + 2^-60 in double: 1 to nearest, the next double upward
 *   sse_difference 1 - 2^-60 in double: 1 to nearest, the double below 1
 *                  toward zero
 *   sse_subnormal  2^-1074 + 0 in double: 2^-1074, 0 when subnormal
 *                  operands are read as zero
 *   sse_flushed    2^-1022 x 2^-1 in double: 2^-1023, 0 when subnormal
 *                  results are flushed to zero
 *   x87_sum        1 + 2^-60 on the x87 (exponent:significand): exact at 64
 *                  bits of precision, 1 + 2^-52 at 53 bits upward
 *   x87_difference 1 - 2^-60 on the x87: exact at 64 bits, 1 - 2^-24 at 24
 *                  bits toward zero
 *
 * Doubles are shown as their bits in hexadecimal. With exceptions unmasked
 * the first inexact operation stops the probe with SIGFPE after the first
 * line. x86 only. */

#include <stdint.h>
#include <stdio.h>
#include <string.h>

static uint64_t DoubleBits(double x) {
    uint64_t bits = 0;
    memcpy(&bits, &x, sizeof bits);
    return bits;
}

/* The x87 register's exponent and significand fields, stored as they are. */
static void PrintExtended(const char* name, long double x) {
    unsigned char bytes[sizeof(long double)];
    memcpy(bytes, &x, sizeof bytes);
    uint64_t significand = 0;
    uint16_t signExponent = 0;
    memcpy(&significand, bytes, sizeof significand);
    memcpy(&signExponent, bytes + 8, sizeof signExponent);
    printf(" %s=%04x:%016llx", name, (unsigned)signExponent, (unsigned long long)significand);
}

int main(void) {
    uint16_t control = 0;
    uint32_t mxcsr = 0;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
    printf("x87=0x%04x mxcsr=0x%04x\n", (unsigned)control, (unsigned)mxcsr);
    fflush(stdout);

    volatile double one = 1.0;
    volatile double tiny = 0x1p-60;
    volatile double smallest = 0x1p-1074;
    volatile double zero = 0.0;
    volatile double smallestNormal = 0x1p-1022;
    volatile double half = 0.5;
    printf("sse_sum=%016llx", (unsigned long long)DoubleBits(one + tiny));
    printf(" sse_difference=%016llx", (unsigned long long)DoubleBits(one - tiny));
    printf(" sse_subnormal=%016llx", (unsigned long long)DoubleBits(smallest + zero));
    printf(" sse_flushed=%016llx", (unsigned long long)DoubleBits(smallestNormal * half));

    volatile long double oneX87 = 1.0L;
    volatile long double tinyX87 = 0x1p-60L;
    PrintExtended("x87_sum", oneX87 + tinyX87);
    PrintExtended("x87_difference", oneX87 - tinyX87);
    printf("\n");
    return 0;
}
