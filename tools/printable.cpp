#include "tools/printable.h"

#include <array>
#include <cstdio>

namespace basecalc {

std::string Printable(std::string_view text, std::size_t length, char quote) {
    std::string shown(1, quote);
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (c == quote || c == '\\') {
            shown += '\\';
            shown += c;
        } else if (code >= 32 && code < 127) {
            shown += c;
        } else if (c == '\0') {
            shown += "\\0";
        } else if (c == '\t') {
            shown += "\\t";
        } else if (c == '\n') {
            shown += "\\n";
        } else if (c == '\r') {
            shown += "\\r";
        } else {
            std::array<char, 8> escape{};
            std::snprintf(escape.data(), escape.size(), "\\x%02X", code);
            shown += escape.data();
        }
    }
    shown += quote;
    if (length > text.size()) shown += "... (" + std::to_string(length) + " characters)";
    return shown;
}

} // namespace basecalc
