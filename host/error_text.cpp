/*
 * Ends a message with a dot, judged by its last byte alone.
 */
#include "host/error_text.h"

namespace basecalc {

bool TakesFinalDot(std::string_view message) {
    // Without the casts, bytes from 0x80 up would be negative where char is signed.
    return !message.empty() && static_cast<unsigned char>(message.back()) > static_cast<unsigned char>('.');
}

std::string BoxText(std::string_view message) {
    std::string text(message);
    if (TakesFinalDot(message)) text.push_back('.');
    return text;
}

} // namespace basecalc
