/*
 * Escapes text in one pass, copying runs of plain bytes whole and spelling out the byte that ends
 * each run. Kept decides where a run stops, and the branches in AppendEscaped must have an escape
 * for whatever it refuses; Printable adds the quotes and the length note.
 */
#include "tools/printable.h"

namespace basecalc {

namespace {

// Whether the byte goes out as it is.
bool Kept(char c, char quote, UpperBytes upper) {
    // Where char is signed, 0xC6 would compare as negative; the cast makes it 198.
    const auto code = static_cast<unsigned char>(c);
    if (c == '\\' || (c == quote && quote != '\0')) return false;
    return (code >= 32 && code < 127) || (code > 127 && upper == UpperBytes::Kept);
}

} // namespace

void AppendEscaped(std::string& out, std::string_view text, char quote, UpperBytes upper) {
    constexpr std::string_view kHex = "0123456789ABCDEF";
    for (std::size_t at = 0; at < text.size(); ++at) {
        // A run of bytes that go out as they are, the usual text, in one piece.
        std::size_t end = at;
        while (end < text.size() && Kept(text[end], quote, upper)) ++end;
        out.append(text, at, end - at);
        if (end == text.size()) return;
        // The loop's own increment then steps past this byte. In "a\tb" the runs are "a" and "b";
        // adjacent escapes just give an empty run.
        at = end;
        const char c = text[at];
        const auto code = static_cast<unsigned char>(c);
        if (c == '\\' || (c == quote && quote != '\0')) {
            out += '\\';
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
            // High half first: 0x1B gives '1', then 'B'.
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
