/*
 * Closes a message with a dot, judging by its last byte alone.
 */
#include "window/error_text.h"

namespace basecalc {

std::string BoxText(std::string_view message) {
    std::string text(message);
    // Unsigned, so Cyrillic bytes, 0x80 and up, get the dot too.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text.push_back('.');
    return text;
}

} // namespace basecalc
