/* Preloaded into a program (LD_PRELOAD), this library leaves behind a
 * floating-point environment of the kind that some libraries and plugins set
 * and never restore. The calculator's results must not change under any of
 * them. Built once per environment, chosen by one macro; x86 only.
 *
 *   HOSTILE_UP53      x87 precision at 53 bits (a double's significand) and
 *                     rounding upward, on the x87 and in SSE's MXCSR alike;
 *   HOSTILE_FTZ_DAZ   SSE flushes subnormal results to zero and reads
 *                     subnormal operands as zero, as a library built with
 *                     -ffast-math sets it when it is loaded;
 *   HOSTILE_ZERO24    x87 precision at 24 bits (a float's significand) and
 *                     rounding toward zero, on the x87 and in MXCSR;
 *   HOSTILE_TRAPS     every x87 and SSE exception unmasked: any inexact,
 *                     underflowing, overflowing, invalid, denormal-operand or
 *                     dividing-by-zero operation stops the program with
 *                     SIGFPE. */

#include <stdint.h>

/* x87 control word: exception masks in bits 0-5, precision control in bits
 * 8-9 (00 = 24 bits, 10 = 53 bits), rounding control in bits 10-11
 * (10 = upward, 11 = toward zero). */
#define X87_EXCEPTION_MASKS 0x003Fu
#define X87_PRECISION_MASK 0x0300u
#define X87_PRECISION_24 0x0000u
#define X87_PRECISION_53 0x0200u
#define X87_ROUNDING_MASK 0x0C00u
#define X87_ROUNDING_UP 0x0800u
#define X87_ROUNDING_TOWARD_ZERO 0x0C00u

/* MXCSR: exception flags in bits 0-5, denormals-are-zero in bit 6,
 * exception masks in bits 7-12, rounding control in bits 13-14 (10 = upward,
 * 11 = toward zero), flush-to-zero in bit 15. */
#define MXCSR_EXCEPTION_FLAGS 0x003Fu
#define MXCSR_DENORMALS_ARE_ZERO 0x0040u
#define MXCSR_EXCEPTION_MASKS 0x1F80u
#define MXCSR_ROUNDING_MASK 0x6000u
#define MXCSR_ROUNDING_UP 0x4000u
#define MXCSR_ROUNDING_TOWARD_ZERO 0x6000u
#define MXCSR_FLUSH_TO_ZERO 0x8000u

#if defined(HOSTILE_UP53)
#define X87_CLEAR (X87_PRECISION_MASK | X87_ROUNDING_MASK)
#define X87_SET (X87_PRECISION_53 | X87_ROUNDING_UP)
#define MXCSR_CLEAR MXCSR_ROUNDING_MASK
#define MXCSR_SET MXCSR_ROUNDING_UP
#elif defined(HOSTILE_FTZ_DAZ)
#define X87_CLEAR 0u
#define X87_SET 0u
#define MXCSR_CLEAR 0u
#define MXCSR_SET (MXCSR_FLUSH_TO_ZERO | MXCSR_DENORMALS_ARE_ZERO)
#elif defined(HOSTILE_ZERO24)
#define X87_CLEAR (X87_PRECISION_MASK | X87_ROUNDING_MASK)
#define X87_SET (X87_PRECISION_24 | X87_ROUNDING_TOWARD_ZERO)
#define MXCSR_CLEAR MXCSR_ROUNDING_MASK
#define MXCSR_SET MXCSR_ROUNDING_TOWARD_ZERO
#elif defined(HOSTILE_TRAPS)
#define X87_CLEAR X87_EXCEPTION_MASKS
#define X87_SET 0u
/* The flags set so far are cleared too: a pending one would trap at once. */
#define MXCSR_CLEAR (MXCSR_EXCEPTION_MASKS | MXCSR_EXCEPTION_FLAGS)
#define MXCSR_SET 0u
#else
#error "define one of HOSTILE_UP53, HOSTILE_FTZ_DAZ, HOSTILE_ZERO24, HOSTILE_TRAPS"
#endif

__attribute__((constructor)) static void SetHostileEnvironment(void) {
    /* Pending x87 exceptions would trap at the next x87 instruction once
     * unmasked: clear them before loading the control word. */
    __asm__ volatile("fnclex");
    uint16_t control = 0;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    control = (uint16_t)((control & ~X87_CLEAR) | X87_SET);
    __asm__ volatile("fldcw %0" : : "m"(control));

    uint32_t mxcsr = 0;
    __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
    mxcsr = (mxcsr & ~MXCSR_CLEAR) | MXCSR_SET;
    __asm__ volatile("ldmxcsr %0" : : "m"(mxcsr));
}
