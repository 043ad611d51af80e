#include "cli/locale_separator.h"

#include <langinfo.h>
#include <locale.h> // NOLINT(modernize-deprecated-headers): newlocale and locale_t are POSIX, declared only here

namespace basecalc {

namespace {
constexpr char kFallbackSeparator = '.';
}

char ReadLocaleSeparator() {
    // A locale of its own, so the libraries never see a global LC_NUMERIC change.
    const locale_t numeric = newlocale(LC_NUMERIC_MASK, "", locale_t{});
    if (numeric == locale_t{}) return kFallbackSeparator;
    const char* radix = nl_langinfo_l(RADIXCHAR, numeric);
    const char separator =
        radix != nullptr && radix[0] != '\0' && radix[1] == '\0' ? radix[0] : kFallbackSeparator;
    freelocale(numeric);
    return separator;
}

} // namespace basecalc
