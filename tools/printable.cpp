#include "tools/printable.h"

namespace basecalc {

void AppendEscaped(std::string& out, std::string_view text, char quote, UpperBytes upper) {
    constexpr std::string_view kHex = "0123456789ABCDEF";
    for (const char c : text) {
        const auto code = static_cast<unsigned char>(c);
        if (c == '\\' || (c == quote && quote != '\0')) {
            out += '\\';
            out += c;
        } else if ((code >= 32 && code < 127) || (code > 127 && upper == UpperBytes::Kept)) {
            out += c;
        } else if (c == '\0') {
            out += "\\0";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else {
            out += "\\x";
            out += kHex[code >> 4U];
            out += kHex[code & 0xFU];
        }
    }
}

std::string Printable(std::string_view text, std::size_t length, char quote) {
    std::string shown(1, quote);
    AppendEscaped(shown, text, quote, UpperBytes::Escaped);
    shown += quote;
    if (length > text.size()) shown += "... (" + std::to_string(length) + " characters)";
    return shown;
}

} // namespace basecalc
