/* gmp_floor: the least a program can do to turn one decimal integer into
 * hexadecimal with GMP, the floor the converter is measured against.
 *
 *   gmp_floor < decimal > hexadecimal
 *
 * Reads all of standard input (one integer, digits only, a final newline
 * allowed), converts it with mpz_set_str and mpz_get_str, and writes the
 * capital hexadecimal digits and a newline. Status 1 when the input is not
 * an integer. */

#include <gmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(void) {
    size_t size = 0;
    size_t room = 1 << 20;
    char* text = malloc(room);
    for (size_t n; text != NULL && (n = fread(text + size, 1, room - size - 1, stdin)) > 0;) {
        size += n;
        if (room - size < 2) text = realloc(text, room *= 2);
    }
    if (text == NULL) return 1;
    while (size > 0 && text[size - 1] == '\n') --size;
    text[size] = '\0';
    mpz_t value;
    mpz_init(value);
    if (mpz_set_str(value, text, 10) != 0) return 1;
    free(text);
    char* hex = mpz_get_str(NULL, -16, value);
    puts(hex);
    return 0;
}
