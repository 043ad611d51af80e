/* Preloaded into a program (LD_PRELOAD), this library leaves behind the
 * floating-point environment that some libraries and plugins set and never
 * restore: x87 precision control at 53 bits (a double's significand) and
 * rounding upward, on the x87 and in SSE's MXCSR alike. The calculator's
 * results must not change under it. x86 only. */

#include <stdint.h>

/* x87 control word: precision control in bits 8-9 (10 = 53 bits), rounding
 * control in bits 10-11 (10 = upward). */
#define X87_PRECISION_MASK 0x0300u
#define X87_PRECISION_53 0x0200u
#define X87_ROUNDING_MASK 0x0C00u
#define X87_ROUNDING_UP 0x0800u
/* MXCSR: rounding control in bits 13-14 (10 = upward). */
#define MXCSR_ROUNDING_MASK 0x6000u
#define MXCSR_ROUNDING_UP 0x4000u

__attribute__((constructor)) static void SetHostileEnvironment(void) {
    uint16_t control = 0;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    control = (uint16_t)((control & ~(X87_PRECISION_MASK | X87_ROUNDING_MASK)) | X87_PRECISION_53 |
                         X87_ROUNDING_UP);
    __asm__ volatile("fldcw %0" : : "m"(control));

    uint32_t mxcsr = 0;
    __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
    mxcsr = (mxcsr & ~MXCSR_ROUNDING_MASK) | MXCSR_ROUNDING_UP;
    __asm__ volatile("ldmxcsr %0" : : "m"(mxcsr));
}
