// AppendEscaped and Printable: what each kind of byte becomes in each mode,
// and, for any bytes at all, a text with no control character in it from
// which the bytes can be read back.

#include "tools/printable.h"

#include <gtest/gtest.h>

#include <iconv.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace basecalc {
namespace {

struct EscapeCase {
    const char* name;
    std::string_view text;
    char quote;
    UpperBytes upper;
    std::string_view escaped;
};

// The examples of the header first, then an edge each.
constexpr EscapeCase kEscapeCases[] = {
    {"terminal control", "1\x1B[2J", '\0', UpperBytes::Escaped, "1\\x1B[2J"},
    {"backslash and bell", "a\\b\a", '\0', UpperBytes::Escaped, "a\\\\b\\x07"},
    {"utf-8 kept, cr escaped", "\xD0\x96\r", '\0', UpperBytes::Kept, "\xD0\x96\\r"},
    {"utf-8 checked", "\xD0\x96\xC2\x9B\xD0", '\0', UpperBytes::Utf8, "\xD0\x96\\xC2\\x9B\\xD0"},
    {"named controls", std::string_view("\0\t\n\r", 4), '\0', UpperBytes::Escaped, "\\0\\t\\n\\r"},
    {"del in every mode", "\x7F", '\0', UpperBytes::Kept, "\\x7F"},
    {"del, utf-8 mode", "\x7F", '\0', UpperBytes::Utf8, "\\x7F"},
    {"quote escaped", "it's", '\'', UpperBytes::Escaped, "it\\'s"},
    {"no quote, nothing escaped", "it's \"x\"", '\0', UpperBytes::Escaped, "it's \"x\""},
    {"upper bytes escaped", "\xE9t\xE9", '\0', UpperBytes::Escaped, "\\xE9t\\xE9"},
    {"code page byte kept", "\xE9t\xE9", '\0', UpperBytes::Kept, "\xE9t\xE9"},
    {"latin-1 byte is not utf-8", "\xE9t\xE9", '\0', UpperBytes::Utf8, "\\xE9t\\xE9"},
    {"two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", '\0', UpperBytes::Utf8,
     "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"},
    {"first and last non-c1 two-byte", "\xC2\xA0\xDF\xBF", '\0', UpperBytes::Utf8, "\xC2\xA0\xDF\xBF"},
    {"c1 control csi", "\xC2\x9B[31m", '\0', UpperBytes::Utf8, "\\xC2\\x9B[31m"},
    {"first c1 control", "\xC2\x80", '\0', UpperBytes::Utf8, "\\xC2\\x80"},
    {"overlong slash", "\xC0\xAF", '\0', UpperBytes::Utf8, "\\xC0\\xAF"},
    {"overlong three-byte", "\xE0\x9F\xBF", '\0', UpperBytes::Utf8, "\\xE0\\x9F\\xBF"},
    {"surrogate", "\xED\xA0\x80", '\0', UpperBytes::Utf8, "\\xED\\xA0\\x80"},
    {"last before the surrogates", "\xED\x9F\xBF", '\0', UpperBytes::Utf8, "\xED\x9F\xBF"},
    {"beyond U+10FFFF", "\xF4\x90\x80\x80", '\0', UpperBytes::Utf8, "\\xF4\\x90\\x80\\x80"},
    {"U+10FFFF", "\xF4\x8F\xBF\xBF", '\0', UpperBytes::Utf8, "\xF4\x8F\xBF\xBF"},
    {"lone continuation byte", "a\x80z", '\0', UpperBytes::Utf8, "a\\x80z"},
    {"cut short by an ascii byte", "\xE2\x82Z", '\0', UpperBytes::Utf8, "\\xE2\\x82Z"},
    {"cut short by the end", "x\xF0\x9F\x98", '\0', UpperBytes::Utf8, "x\\xF0\\x9F\\x98"},
    {"no lead above F4", "\xF5\x80\x80\x80", '\0', UpperBytes::Utf8, "\\xF5\\x80\\x80\\x80"},
};

TEST(AppendEscaped, EachKindOfByteInEachMode) {
    for (const EscapeCase& row : kEscapeCases) {
        std::string out = "kept ";
        AppendEscaped(out, row.text, row.quote, row.upper);
        EXPECT_EQ(out, "kept " + std::string(row.escaped)) << row.name;
    }
}

// Every byte alone, by the rule the header states: printable ASCII as it
// is (a backslash and the quote escaped), the four named controls by name,
// every other byte below 32, DEL and, with the upper bytes escaped, every
// byte above 127 as \xNN.
TEST(AppendEscaped, EveryByteByTheStatedRule) {
    for (int byte = 0; byte < 256; ++byte) {
        const char c = static_cast<char>(byte);
        std::string expected;
        if (c == '\\' || c == '\'') expected = std::string("\\") + c;
        else if (c == '\0') expected = "\\0";
        else if (c == '\t') expected = "\\t";
        else if (c == '\n') expected = "\\n";
        else if (c == '\r') expected = "\\r";
        else if (byte >= 32 && byte < 127) expected = std::string(1, c);
        else {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned>(byte));
            expected = hex;
        }
        std::string out;
        AppendEscaped(out, std::string_view(&c, 1), '\'', UpperBytes::Escaped);
        EXPECT_EQ(out, expected) << "byte " << byte;
        EXPECT_EQ(Printable(std::string_view(&c, 1), 1, '\''), "'" + expected + "'") << "byte " << byte;
    }
}

TEST(Printable, QuotedAndCut) {
    EXPECT_EQ(Printable("a\r", 2, '\''), "'a\\r'");
    EXPECT_EQ(Printable("\xE9t\xE9", 3, '"'), "\"\\xE9t\\xE9\"");
    EXPECT_EQ(Printable("ABC", 90, '\''), "'ABC'... (90 characters)");
    EXPECT_EQ(Printable("", 0, '\''), "''");
    EXPECT_EQ(Printable("AB", 2, '\''), "'AB'") << "a whole text says no length";
    EXPECT_EQ(Printable("a\"b", 90, '"'), "\"a\\\"b\"... (90 characters)");
}

// The bytes an escaped text stands for: the inverse of AppendEscaped.
std::string Unescaped(std::string_view escaped) {
    std::string bytes;
    for (std::size_t at = 0; at < escaped.size(); ++at) {
        if (escaped[at] != '\\') {
            bytes += escaped[at];
            continue;
        }
        const char kind = escaped[++at];
        if (kind == 'x') {
            bytes += static_cast<char>(std::stoi(std::string(escaped.substr(at + 1, 2)), nullptr, 16));
            at += 2;
        } else {
            bytes += kind == '0' ? '\0' : kind == 't' ? '\t' : kind == 'n' ? '\n' : kind == 'r' ? '\r' : kind;
        }
    }
    return bytes;
}

// A text of random bytes, most of them in the ranges where UTF-8 and its
// edge cases lie.
std::string RandomBytes(std::mt19937& random) {
    static constexpr unsigned char kEdges[] = {0x00, 0x1B, 0x5C, 0x7F, 0x80, 0x9B, 0x9F, 0xA0, 0xBF, 0xC0,
                                               0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
    std::string bytes(random() % 12, '\0');
    for (char& byte : bytes) {
        const auto draw = static_cast<std::uint32_t>(random());
        byte = static_cast<char>(draw % 2 == 0 ? kEdges[(draw >> 1U) % sizeof kEdges] : (draw >> 1U) & 0xFFU);
    }
    return bytes;
}

// The code points of a UTF-8 text, by the C library's own decoder (iconv's
// UTF-8 is built in, so no locale or conversion module is needed); nullopt
// when the text is not UTF-8.
std::optional<std::vector<std::uint32_t>> CodePoints(const std::string& text) {
    const iconv_t decoder = iconv_open("UCS-4BE", "UTF-8");
    // NOLINTNEXTLINE(performance-no-int-to-ptr): iconv_open fails with (iconv_t)-1
    EXPECT_NE(decoder, reinterpret_cast<iconv_t>(-1)) << "iconv has no UTF-8 decoder";
    std::string in = text;
    std::string out(4 * text.size(), '\0');
    char* from = in.data();
    std::size_t fromLeft = in.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    const std::size_t done = iconv(decoder, &from, &fromLeft, &to, &toLeft);
    iconv_close(decoder);
    if (done == static_cast<std::size_t>(-1)) return std::nullopt;
    std::vector<std::uint32_t> codes;
    for (std::size_t at = 0; at + 4 <= out.size() - toLeft; at += 4) {
        std::uint32_t code = 0;
        for (std::size_t i = 0; i < 4; ++i) code = code << 8U | static_cast<unsigned char>(out[at + i]);
        codes.push_back(code);
    }
    return codes;
}

TEST(AppendEscaped, Utf8ModeAnyBytesReadBackWithNoControlShown) {
    // The C library's UTF-8 decoder is the reference for what the text shows:
    // valid characters, none of them a control.
    std::mt19937 random(20270102);
    for (int i = 0; i < 200000; ++i) {
        const std::string bytes = RandomBytes(random);
        std::string shown;
        AppendEscaped(shown, bytes, '\0', UpperBytes::Utf8);
        ASSERT_EQ(Unescaped(shown), bytes) << "shown as " << shown;
        const auto codes = CodePoints(shown);
        ASSERT_TRUE(codes.has_value()) << "not UTF-8: " << shown;
        for (const std::uint32_t code : *codes) {
            ASSERT_FALSE(code < 0x20 || (code >= 0x7F && code < 0xA0))
                << "control U+" << std::hex << code << " shown in " << shown;
        }
    }
}

} // namespace
} // namespace basecalc
