/* Prints the x87 control word and MXCSR the program starts with, so that a
 * test can see that a preloaded library has set them: "x87=0x0a7f mxcsr=0x5f80". */

#include <stdint.h>
#include <stdio.h>

int main(void) {
    uint16_t control = 0;
    uint32_t mxcsr = 0;
    __asm__ volatile("fnstcw %0" : "=m"(control));
    __asm__ volatile("stmxcsr %0" : "=m"(mxcsr));
    printf("x87=0x%04x mxcsr=0x%04x\n", (unsigned)control, (unsigned)mxcsr);
    return 0;
}
