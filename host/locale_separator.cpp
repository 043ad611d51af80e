#include "host/locale_separator.h"

#include <langinfo.h>
#include <locale.h> // NOLINT(modernize-deprecated-headers): newlocale and locale_t are POSIX, declared only here

namespace basecalc {

namespace {

constexpr char kFallbackSeparator = '.';

// The separator the numbers can use: one byte, and ASCII. A longer one (a
// multi-byte UTF-8 character) cannot be one byte of the display; a byte above
// 127 is a character of the locale's own 8-bit charset (KOI8-R, ISO 8859-x),
// which the window's code page would read as some other letter.
bool Usable(const char* radix) {
    return radix != nullptr && radix[0] != '\0' && radix[1] == '\0' &&
           static_cast<unsigned char>(radix[0]) < 128;
}

} // namespace

char ReadLocaleSeparator() {
    // A locale of its own, so the libraries never see a global LC_NUMERIC change.
    const locale_t numeric = newlocale(LC_NUMERIC_MASK, "", locale_t{});
    if (numeric == locale_t{}) return kFallbackSeparator;
    const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
    const char separator = Usable(radix) ? radix[0] : kFallbackSeparator;
    freelocale(numeric);
    return separator;
}

} // namespace basecalc
