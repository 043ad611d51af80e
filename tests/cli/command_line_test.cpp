// The command line: which options start what, the conversion without a
// window, and the text that crosses between the terminal and the engine.

#include "numbers/errors.h"
#include "cli/codepage_char.h"
#include "cli/command_line.h"
#include "cli/error_text.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace basecalc {
namespace {

using Mode = CommandLine::Mode;
// The separator decides how decimal texts are read and written; the positional bases take ',' as
// their point under either format. There the separator still counts: under kPoint a '.' in a
// positional text is worth the digit 0, so "1.5" in octal reads as 1 × 64 + 0 × 8 + 5 = 69, while
// under kComma the '.' has no value and the text is refused.
constexpr NumberFormat kPoint{'.'};
constexpr NumberFormat kComma{','};

// One command line and what parsing must make of it. The aggregate is filled by position, so a
// Misuse row has to spell out both bases and an empty number list before it can reach `names`.
struct ParseCase {
    const char* name;
    // Views of string literals, which last for the whole program, so the copies GoogleTest keeps
    // of a row stay valid.
    std::vector<std::string_view> arguments;
    Mode mode;
    // Base indexes, not radices: 2 is kDecimal, the base taken for a missing option, and "--from
    // 16" is expected as 3.
    BaseIndex from = 2;
    BaseIndex to = 2;
    std::vector<std::string> numbers = {};
    // Misuse: a part of the message (the argument it names).
    const char* names = "";
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ParseCase; without it a failing row would be printed as raw bytes.
void PrintTo(const ParseCase& row, std::ostream* out) { *out << row.name; }

class ParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseTest, Reads) {
    const ParseCase& row = GetParam();
    const CommandLine line = ParseCommandLine(row.arguments);
    EXPECT_EQ(line.mode, row.mode);
    // Bases and numbers are compared for conversions alone; in a row of another mode these fields
    // are ignored, so a value set there would test nothing.
    if (row.mode == Mode::Convert) {
        EXPECT_EQ(line.from, row.from);
        EXPECT_EQ(line.to, row.to);
        EXPECT_EQ(line.numbers, row.numbers);
    }
    if (row.mode == Mode::Misuse) {
        EXPECT_TRUE(line.message.starts_with("basecalc: ")) << line.message;
        EXPECT_TRUE(line.message.ends_with("; see 'basecalc --help'")) << line.message;
        // An empty `names` is found in any message, so a Misuse row that leaves it out passes this
        // check without testing which argument is named.
        EXPECT_NE(line.message.find(row.names), std::string::npos) << line.message;
        EXPECT_EQ(line.message.find('\n'), std::string::npos) << line.message;
    } else {
        EXPECT_EQ(line.message, "");
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    CommandLine, ParseTest,
    testing::Values(
        ParseCase{"no_argument_is_the_window", {}, Mode::Window},
        ParseCase{"toolkit_options_with_values", {"-platform", "offscreen", "-style", "fusion"}, Mode::Window},
        ParseCase{"toolkit_options_double_dash_and_joined", {"--platform", "xcb", "-style=fusion", "-reverse"},
                  Mode::Window},
        ParseCase{"toolkit_value_is_not_a_number", {"-qwindowtitle", "12"}, Mode::Window},
        ParseCase{"end_of_options_alone", {"--"}, Mode::Window},
        ParseCase{"help_short", {"-h"}, Mode::Help},
        ParseCase{"help_after_a_conversion", {"--from", "16", "FF", "--help"}, Mode::Help},
        ParseCase{"version", {"--version"}, Mode::Version},
        ParseCase{"from_and_to", {"--from", "16", "--to", "2", "FF", "1,8"}, Mode::Convert, 3, 0, {"FF", "1,8"}},
        ParseCase{"from_alone_takes_decimal", {"--from", "8"}, Mode::Convert, 1, 2},
        ParseCase{"to_alone_takes_decimal", {"--to=16", "255"}, Mode::Convert, 2, 3, {"255"}},
        ParseCase{"the_last_base_counts", {"--to", "2", "--to", "8", "7"}, Mode::Convert, 2, 1, {"7"}},
        ParseCase{"numbers_before_options", {"12", "--from", "10"}, Mode::Convert, 2, 2, {"12"}},
        ParseCase{"negative_numbers_need_no_end_of_options", {"--to", "10", "-5", "-.5", "-,5", "-"},
                  Mode::Convert, 2, 2, {"-5", "-.5", "-,5", "-"}},
        ParseCase{"after_end_of_options_all_are_numbers", {"--to", "2", "--", "--help", "-x"}, Mode::Convert,
                  2, 0, {"--help", "-x"}},
        ParseCase{"empty_number", {"--to", "2", ""}, Mode::Convert, 2, 0, {""}},
        ParseCase{"toolkit_options_skipped_in_a_conversion", {"-platform", "xcb", "--from", "2", "1"},
                  Mode::Convert, 0, 2, {"1"}},
        ParseCase{"unknown_long_option", {"--frm", "16"}, Mode::Misuse, 2, 2, {}, "unknown option '--frm'"},
        ParseCase{"unknown_short_option", {"-x"}, Mode::Misuse, 2, 2, {}, "unknown option '-x'"},
        ParseCase{"help_with_a_value", {"--help=all"}, Mode::Misuse, 2, 2, {}, "'--help=all'"},
        ParseCase{"bad_base", {"--from", "3", "1"}, Mode::Misuse, 2, 2, {}, "'3' for --from"},
        ParseCase{"bad_joined_base", {"--to=hex"}, Mode::Misuse, 2, 2, {}, "'hex' for --to"},
        ParseCase{"empty_base", {"--to="}, Mode::Misuse, 2, 2, {}, "'' for --to"},
        ParseCase{"missing_base", {"--from"}, Mode::Misuse, 2, 2, {}, "'--from' needs a base"},
        ParseCase{"missing_toolkit_value", {"-platform"}, Mode::Misuse, 2, 2, {}, "'-platform' needs a value"},
        ParseCase{"number_without_a_base", {"FF"}, Mode::Misuse, 2, 2, {}, "'FF'"},
        ParseCase{"misuse_stops_before_help", {"--bogus", "--help"}, Mode::Misuse, 2, 2, {}, "'--bogus'"}),
    [](const testing::TestParamInfo<ParseCase>& row) { return std::string(row.param.name); });
// clang-format on

// Runs a command line over text on standard input; the three results.
struct Outcome {
    // As the tests below expect: 0 for success, 1 when a number is refused or standard output
    // cannot be written, 2 for misuse.
    int status;
    std::string out;
    std::string err;
};

// Takes a command line through the parser and the runner as one step, over streams of its own, so
// no state passes from one call to the next. Output and errors are kept apart because the tests
// check which of the two streams a line went to.
Outcome RunLine(const std::vector<std::string_view>& arguments, const std::string& input = "",
                NumberFormat format = kPoint) {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunCommandLine(ParseCommandLine(arguments), in, out, err, format);
    return {status, out.str(), err.str()};
}

// One conversion with its complete output, errors and status. The format has no default: each row
// has to state the separator its decimal texts rely on.
struct ConvertCase {
    const char* name;
    std::vector<std::string_view> arguments;
    NumberFormat format;
    const char* out;
    const char* err;
    int status;
};

void PrintTo(const ConvertCase& row, std::ostream* out) { *out << row.name; }

class ConvertTest : public testing::TestWithParam<ConvertCase> {};

// Both streams are compared whole, line ends included. Two rows worked through: "101,1" is 4 + 1 +
// 1/2 = 5.5, and half of 16 is the digit 8, hence "5,8". The double nearest 0.1 is an even
// multiple of 2^-56, so its exact binary expansion ends with a 1 at the 55th place, without
// rounding to a shorter text.
TEST_P(ConvertTest, PrintsWhatTheDisplayShows) {
    const ConvertCase& row = GetParam();
    // The input is empty, so the numbers must come from the row's arguments; a row without any
    // would print nothing and return 0.
    const Outcome run = RunLine(row.arguments, "", row.format);
    EXPECT_EQ(run.out, row.out);
    EXPECT_EQ(run.err, row.err);
    EXPECT_EQ(run.status, row.status);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    CommandLine, ConvertTest,
    testing::Values(
        ConvertCase{"tenth_to_binary", {"--from", "10", "--to", "2", "0.1"}, kPoint,
                    "0,0001100110011001100110011001100110011001100110011001101\n", "", 0},
        ConvertCase{"hexadecimal_to_decimal", {"--from", "16", "--to", "10", "FF"}, kPoint, "255\n", "", 0},
        ConvertCase{"binary_fraction_to_hexadecimal", {"--from", "2", "--to", "16", "101,1"}, kPoint, "5,8\n",
                    "", 0},
        ConvertCase{"decimal_comma_refused_under_a_point", {"--from", "10", "--to", "2", "1,5"}, kPoint, "",
                    "basecalc: '1,5' is not a valid floating point value.\n", 1},
        ConvertCase{"decimal_comma_under_a_comma_locale", {"--from", "10", "--to", "10", "1,5", "1.5"}, kComma,
                    "1,5\n", "basecalc: '1.5' is not a valid floating point value.\n", 1},
        ConvertCase{"a_failure_does_not_stop_the_rest", {"--to", "16", "x", "255", "1e400"}, kPoint, "FF\n",
                    "basecalc: 'x' is not a valid floating point value.\n"
                    "basecalc: Floating point overflow.\n",
                    1},
        ConvertCase{"negative_decimal", {"--to", "10", "-2,5E3"}, kComma, "-2500\n", "", 0},
        ConvertCase{"positional_text_names_one_character", {"--from", "2", "--to", "10", "1-1"}, kPoint, "",
                    "basecalc: '-' is not a valid floating point value.\n", 1},
        ConvertCase{"empty_decimal", {"--to", "2", ""}, kPoint, "",
                    "basecalc: '' is not a valid floating point value.\n", 1},
        ConvertCase{"too_large_for_binary", {"--to", "2", "1e19"}, kPoint, "",
                    "basecalc: Invalid floating point operation.\n", 1},
        ConvertCase{"cyrillic_comes_back_as_utf8", {"--from", "16", "\xD0\x96"}, kPoint, "",
                    "basecalc: '\xD0\x96' is not a valid floating point value.\n", 1},
        ConvertCase{"malformed_utf8_is_a_question_mark", {"--from", "16", "\xFF"}, kPoint, "",
                    "basecalc: '?' is not a valid floating point value.\n", 1},
        // What the terminal would take as control goes out escaped.
        ConvertCase{"escape_and_bell_escaped", {"--to", "2", "1\x1B[2J\a"}, kPoint, "",
                    "basecalc: '1\\x1B[2J\\x07' is not a valid floating point value.\n", 1},
        ConvertCase{"carriage_return_tab_and_delete_escaped", {"--to", "2", "1\r\t2\x7F"}, kPoint, "",
                    "basecalc: '1\\r\\t2\\x7F' is not a valid floating point value.\n", 1},
        ConvertCase{"backslash_doubled", {"--to", "2", "\\x1B"}, kPoint, "",
                    "basecalc: '\\\\x1B' is not a valid floating point value.\n", 1},
        ConvertCase{"cyrillic_beside_an_escape_stays_utf8", {"--to", "2", "\xD0\x96\x1B"}, kPoint, "",
                    "basecalc: '\xD0\x96\\x1B' is not a valid floating point value.\n", 1}),
    [](const testing::TestParamInfo<ConvertCase>& row) { return std::string(row.param.name); });
// clang-format on

TEST(CommandLineInput, EachLineIsANumber) {
    // A CR before the LF is not part of the number; an empty line is an empty
    // display (0 in a positional base); the last line may lack its LF.
    const Outcome run = RunLine({"--from", "16", "--to", "10"}, "FF\r\n10\n\nA,8");
    // The empty line gives 0 because the positional reader's integer loop runs over no characters
    // and leaves its sum at 0. "A,8" is 10 + 8/16 = 10.5, written with the '.' of kPoint as the
    // target is decimal.
    EXPECT_EQ(run.out, "255\n16\n0\n10.5\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

// Of the two CRs, the one next to the LF goes and the other reaches the decimal reading, which
// refuses the whole text and names it with the CR escaped. If both were dropped, "1" would convert
// and the status would be 0.
TEST(CommandLineInput, OnlyTheFinalCarriageReturnIsDropped) {
    const Outcome run = RunLine({"--from", "10"}, "1\r\r\n");
    EXPECT_EQ(run.err, "basecalc: '1\\r' is not a valid floating point value.\n");
    EXPECT_EQ(run.status, 1);
}

TEST(CommandLineInput, ANulByteOfALineIsEscaped) {
    // The length 4 is needed because a string built from a bare literal would end at the NUL. The
    // literal is split because "\02" in one piece would be a single octal escape, not a NUL
    // followed by the digit 2.
    const Outcome run = RunLine({"--to", "2"}, std::string("1\0"
                                                           "2\n",
                                                           4));
    EXPECT_EQ(run.err, "basecalc: '1\\02' is not a valid floating point value.\n");
}

// No input at all differs from an empty line. An empty line is an empty number, which the decimal
// reading refuses with status 1, so status 0 shows that no number was made up here.
TEST(CommandLineInput, NoInputNoOutput) {
    const Outcome run = RunLine({"--to", "2"}, "");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 0);
}

TEST(CommandLineInput, ArgumentsWinOverInput) {
    const Outcome run = RunLine({"--to", "2", "3"}, "4\n");
    // 3 in binary. If the input were read as well, the 4 would add a line "100".
    EXPECT_EQ(run.out, "11\n");
}

TEST(CommandLineOutput, HelpAndVersion) {
    const Outcome help = RunLine({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: basecalc")) << help.out;
    EXPECT_NE(help.out.find("--from BASE"), std::string::npos);
    EXPECT_EQ(help.err, "");
    // The help names the separator in force.
    EXPECT_NE(RunLine({"-h"}, "", kComma).out.find("(here \",\")"), std::string::npos);
    // The conversion's usage shows both bases as optional, and the joined
    // form is named; every line fits a terminal of 80 columns.
    EXPECT_NE(help.out.find("\n       basecalc [--from BASE] [--to BASE] [--] [NUMBER...]\n"),
              std::string::npos);
    EXPECT_NE(help.out.find("--from=BASE"), std::string::npos);
    std::istringstream lines(help.out);
    // std::getline drops the LF, so the limit applies to the visible characters.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80U) << line;

    const Outcome version = RunLine({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("basecalc ")) << version.out;
    // The first line feed is also the last character: the version is exactly one finished line.
    EXPECT_EQ(version.out.find('\n'), version.out.size() - 1);
    EXPECT_EQ(version.err, "");
}

TEST(CommandLineOutput, MisuseIsOneLineOnStandardError) {
    // The base is wrong but the number 1 is fine; the empty output shows that nothing is converted
    // once the command line is misused.
    const Outcome run = RunLine({"--to", "7", "1"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "basecalc: invalid base '7' for --to (2, 8, 10 or 16); see 'basecalc --help'\n");
}

// A stream buffer that refuses every write, as a full disk does.
class FullDisk : public std::streambuf {
protected:
    // The buffer has no put area, so single characters arrive here and blocks arrive in xsputn.
    // Both must refuse, or output written the other way would seem to succeed. The stream answers
    // either refusal by setting its badbit.
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

// The 5 itself converts, so the status 1 comes from the failed write alone: the runner has to look
// at the state of its output stream, as a failed write throws nothing by default.
TEST(CommandLineOutput, AWriteErrorIsAFailure) {
    FullDisk disk;
    std::ostream out(&disk);
    std::istringstream in;
    std::ostringstream err;
    EXPECT_EQ(RunCommandLine(ParseCommandLine({"--to", "2", "5"}), in, out, err, kPoint), 1);
    EXPECT_EQ(err.str(), "basecalc: error writing standard output\n");
    // A second stream over the same buffer, because `out` keeps its badbit from the first run.
    // This way the failure checked next comes from writing the version.
    std::ostream versionOut(&disk);
    EXPECT_EQ(RunCommandLine(ParseCommandLine({"--version"}), in, versionOut, err, kPoint), 1);
}

// The bases are indexes: 3 to 2 is hexadecimal to decimal, 15 × 16 + 15 = 255, and 0 to 3 is
// binary to hexadecimal. A refused text leaves this function as an exception.
TEST(ConvertNumber, IsTheResultKeyOnANewCalculator) {
    EXPECT_EQ(ConvertNumber("FF", 3, 2, kPoint), "255");
    EXPECT_EQ(ConvertNumber("101,1", 0, 3, kPoint), "5,8");
    EXPECT_THROW(ConvertNumber("1,5", 2, 0, kPoint), EConvertError);
}

// The converter learns of a refused text without the exception and writes
// the value itself: line for line, it shows what "=" on a new calculator
// shows, or the error that "=" raises, over refusals of the reading, an
// overflow, a value too large to write, and texts that convert.
TEST(ConvertNumber, TheConverterAgreesLineForLine) {
    // The same text can take different paths by base. "1E19" exceeds 2^63, about 9.22E18, so as a
    // decimal it can be written in decimal alone, yet it is a small integer in hexadecimal.
    // "2E308" is above the largest double, about 1.8E308. A 1 with 1024 zeros is 2^1024 in binary,
    // just past the double range. "19" in binary is 1 × 2 + 9 = 11. No text may hold a line feed
    // or end in a CR, as each becomes one input line.
    const std::vector<std::string> texts = {
        "",
        "-",
        "+1",
        "x",
        "1x",
        "1,5",
        "1.5",
        "1E",
        "E5",
        "FF",
        "-0",
        ",",
        "101",
        "19",
        "0,1",
        "1E19",
        "2E308",
        "-2,5",
        "1E4933",
        std::string(4934, '9'),
        "1" + std::string(1024, '0'),
    };
    for (const NumberFormat format : {kPoint, kComma}) {
        for (BaseIndex from = 0; from < 4; ++from) {
            for (BaseIndex to = 0; to < 4; ++to) {
                std::string input;
                std::string expectedOut;
                std::string expectedErr;
                for (const std::string& text : texts) {
                    input += text + '\n';
                    try {
                        // When the conversion throws, the append has not happened, so a refused
                        // text adds to the expected errors and leaves the expected output as it
                        // was.
                        expectedOut += ConvertNumber(text, from, to, format) + '\n';
                    } catch (const CalcError& error) {
                        expectedErr += "basecalc: " + BoxText(error.Message()) + '\n';
                    }
                }
                // Names the combination in any failure reported until the end of this pass;
                // without it, the 32 combinations of separator and bases could not be told apart.
                SCOPED_TRACE("from " + std::to_string(from) + " to " + std::to_string(to) + ", separator " +
                             format.decimalSeparator);
                std::istringstream in(input);
                std::ostringstream out;
                std::ostringstream err;
                // Built by hand, without the parser, so the loop's base indexes go in directly.
                // The number list stays empty, which makes the runner read its numbers from `in`.
                CommandLine commandLine;
                commandLine.mode = Mode::Convert;
                commandLine.from = from;
                commandLine.to = to;
                RunCommandLine(commandLine, in, out, err, format);
                // Each stream must match in content and order, but how output and error lines
                // alternate is not checked, nor is the status.
                EXPECT_EQ(out.str(), expectedOut);
                EXPECT_EQ(err.str(), expectedErr);
            }
        }
    }
}

struct Utf8Case {
    const char* name;
    std::string_view utf8;
    std::string_view codePage;
};

// A well-formed character that the code page lacks gives one '?', whatever its length in bytes.
// Malformed input gives one '?' for each byte: two for the over-long slash, three for the
// surrogate, four for the value beyond Unicode. Some literals are split before a "1" because a
// hexadecimal escape takes in every hexadecimal digit that follows it.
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

// Going through UTF-8 and back must lose nothing, NUL included: the string is built from a count
// and a character, so it holds one byte even for code 0.
TEST(CodePage, EveryByteRoundTripsThroughUtf8) {
    for (int code = 0; code < 256; ++code) {
        if (code == 0x98) continue; // the one undefined byte
        const std::string byte(1, static_cast<char>(code));
        EXPECT_EQ(Utf8ToCodePage(CodePageToUtf8(byte)), byte) << code;
    }
    // The undefined byte becomes U+FFFD, the replacement character, which no longer tells which
    // byte it came from; that is why the loop leaves it out.
    EXPECT_EQ(CodePageToUtf8("\x98"), "\xEF\xBF\xBD");
}

} // namespace
} // namespace basecalc
