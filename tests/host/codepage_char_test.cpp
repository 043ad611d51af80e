// The text that crosses between the terminal or the toolkit and the engine:
// UTF-8 to the single-byte code page and back.

#include "host/codepage_char.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace basecalc {
namespace {

struct Utf8Case {
    const char* name;
    std::string_view utf8;
    std::string_view codePage;
};

TEST(CodePage, FromUtf8) {
    const Utf8Case cases[] = {
        {"ascii", "1,5E-3", "1,5E-3"},
        {"cyrillic", "\xD0\x96\xD1\x8F", "\xC6\xFF"},        // Жя
        {"yo_and_euro", "\xD0\x81\xE2\x82\xAC", "\xA8\x88"}, // Ё€
        {"outside_the_code_page",
         "\xF0\x9F\x98\x80"
         "1",
         "?1"}, // 😀1
        {"stray_continuation",
         "\x80"
         "1",
         "?1"},
        {"cut_sequence", "1\xD0", "1?"},
        {"over_long_slash", "\xC0\xAF", "??"},
        {"surrogate", "\xED\xA0\x80", "???"},
        {"beyond_unicode", "\xF4\x90\x80\x80", "????"},
        {"invalid_lead", "\xFF\xFE", "??"},
    };
    for (const Utf8Case& row : cases) EXPECT_EQ(Utf8ToCodePage(row.utf8), row.codePage) << row.name;
}

TEST(CodePage, EveryByteRoundTripsThroughUtf8) {
    for (int code = 0; code < 256; ++code) {
        if (code == 0x98) continue; // the one undefined byte
        const std::string byte(1, static_cast<char>(code));
        EXPECT_EQ(Utf8ToCodePage(CodePageToUtf8(byte)), byte) << code;
    }
    EXPECT_EQ(CodePageToUtf8("\x98"), "\xEF\xBF\xBD");
}

} // namespace
} // namespace basecalc
