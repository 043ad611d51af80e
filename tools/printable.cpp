#include "tools/printable.h"

namespace basecalc {

namespace {

// The length of the UTF-8 character that `text` starts with, 0 when it starts
// with none: a stray or cut-short byte, an overlong form, a surrogate, a code
// beyond U+10FFFF, or a C1 control (U+0080..U+009F), which some terminals
// obey as they obey ESC [.
std::size_t Utf8CharacterLength(std::string_view text) {
    const auto at = [text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = at(0);
    // The length, and the range of the second byte that keeps the character
    // in its shortest form and among the characters this length holds.
    std::size_t length = 0;
    unsigned low = 0x80;
    unsigned high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        if (lead == 0xC2) low = 0xA0; // past the C1 controls
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;  // U+0800 and up
        if (lead == 0xED) high = 0x9F; // below the surrogates U+D800..U+DFFF
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;  // U+10000 and up
        if (lead == 0xF4) high = 0x8F; // up to U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length || at(1) < low || at(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (at(i) < 0x80 || at(i) > 0xBF) return 0;
    }
    return length;
}

// Whether an ASCII byte goes out as it is. (A NUL `quote` is never matched,
// as NUL is escaped anyway.)
bool KeptAscii(char c, char quote) {
    const auto code = static_cast<unsigned char>(c);
    return code >= 32 && code < 127 && c != '\\' && c != quote;
}

// How many bytes at the start of `text` go out as they are, when the first
// is not an ASCII byte that does: 0 when it is escaped.
std::size_t KeptUpperLength(std::string_view text, UpperBytes upper) {
    if (static_cast<unsigned char>(text[0]) < 128) return 0;
    switch (upper) {
    case UpperBytes::Escaped: return 0;
    case UpperBytes::Kept: return 1;
    case UpperBytes::Utf8: return Utf8CharacterLength(text);
    }
    return 0;
}

} // namespace

void AppendEscaped(std::string& out, std::string_view text, char quote, UpperBytes upper) {
    constexpr std::string_view kHex = "0123456789ABCDEF";
    for (std::size_t at = 0; at < text.size(); ++at) {
        // A run of bytes that go out as they are, the usual text, in one piece.
        std::size_t end = at;
        while (end < text.size()) {
            const std::size_t kept =
                KeptAscii(text[end], quote) ? 1 : KeptUpperLength(text.substr(end), upper);
            if (kept == 0) break;
            end += kept;
        }
        out.append(text, at, end - at);
        if (end == text.size()) return;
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
