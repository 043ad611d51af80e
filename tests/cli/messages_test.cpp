// The program's own words: quoting outside text, the misuse line, the lines
// of a run that stops.

#include "cli/messages.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace basecalc {
namespace {

TEST(Messages, AQuotedTextStaysOnOneLineAndShowsEveryByte) {
    struct Row {
        std::string_view text;
        const char* quoted;
    };
    const Row rows[] = {
        {"--frm", "'--frm'"},
        {"\r\nbasecalc:", "'\\r\\nbasecalc:'"},
        {"it's\x1B", "'it\\'s\\x1B'"},
        {"\a\x7F\\", "'\\x07\\x7F\\\\'"},
        {std::string_view("\0", 1), "'\\0'"},
        // A C1 control in UTF-8 (CSI), which some terminals obey, escaped; a
        // letter kept; a byte that is no UTF-8 escaped.
        {"\xC2\x9B\xD0\x96\xFF", "'\\xC2\\x9B\xD0\x96\\xFF'"},
        {"", "''"},
    };
    for (const Row& row : rows) {
        std::string out = "at ";
        AppendQuoted(out, row.text);
        EXPECT_EQ(out, "at " + std::string(row.quoted));
    }
}

TEST(Messages, TheLinesOfTheProgram) {
    EXPECT_EQ(MisuseMessage("unknown option '-x'"), "basecalc: unknown option '-x'; see 'basecalc --help'");
    EXPECT_EQ(ReadFailureLine(EIO), "basecalc: error reading standard input: Input/output error\n");
    EXPECT_EQ(ReadFailureLine(0), "basecalc: error reading standard input\n");
    EXPECT_EQ(WriteFailureLine("Broken pipe"), "basecalc: error writing standard output: Broken pipe\n");
    EXPECT_EQ(WriteFailureLine(""), "basecalc: error writing standard output\n");
    EXPECT_EQ(NoWindowLine(), "basecalc: no window from the command line\n");
    EXPECT_TRUE(VersionText().starts_with("basecalc "));
}

} // namespace
} // namespace basecalc
