// The command line's run: one output line for each number, exact or as the
// window writes it, the refusals on standard error, the help, the statuses.

#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

namespace basecalc {
namespace {

// The tests pass the decimal separator in as one of these two values, so a row states its locale's
// point instead of taking it from the environment.
constexpr NumberFormat kPoint{'.'};
constexpr NumberFormat kComma{','};

// Runs a command line over text on standard input; the three results.
struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// The arguments start after the program's name, as the parser takes them. Input is the whole of
// standard input and may hold NUL bytes, since it is a std::string.
Outcome RunLine(const std::vector<std::string_view>& arguments, const std::string& input = "",
                NumberFormat format = kPoint) {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    // The one format is used twice: ExactPoint turns it into the point the parser gets for the
    // exact reading, and the run takes it whole for the window's reading. Passing different
    // formats here would let the two readings disagree about the locale.
    const int status = RunCommandLine(ParseCommandLine(arguments, ExactPoint(format)), in, out, err, format);
    return {status, out.str(), err.str()};
}

// One row of AsWindowTest. The arguments leave out --as-window, which the test adds. The expected
// texts are C strings, so a row cannot expect a NUL byte; ANulByteOfALineIsEscaped covers that
// apart from the table.
struct ConvertCase {
    const char* name;
    std::vector<std::string_view> arguments;
    NumberFormat format;
    const char* out;
    const char* err;
    int status;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ConvertCase. Without it a failing row would be printed as the raw bytes of the struct.
void PrintTo(const ConvertCase& row, std::ostream* out) { *out << row.name; }

class AsWindowTest : public testing::TestWithParam<ConvertCase> {};

// --as-window prints what the display shows after "=", or leaves the line
// empty and writes what the error box says.
TEST_P(AsWindowTest, PrintsWhatTheDisplayShows) {
    const ConvertCase& row = GetParam();
    // The option goes in front, before the row's own options and numbers. Standard input stays
    // empty because each row brings its numbers as arguments.
    std::vector<std::string_view> arguments = {"--as-window"};
    arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
    const Outcome run = RunLine(arguments, "", row.format);
    EXPECT_EQ(run.out, row.out);
    EXPECT_EQ(run.err, row.err);
    // The status is 1 as soon as one number is refused, even if others convert: "x", "255",
    // "1e400" still prints FF on its second line.
    EXPECT_EQ(run.status, row.status);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    CommandLine, AsWindowTest,
    testing::Values(
        ConvertCase{"tenth_to_binary", {"--from", "10", "--to", "2", "0.1"}, kPoint,
                    "0,0001100110011001100110011001100110011001100110011001101\n", "", 0},
        ConvertCase{"hexadecimal_to_decimal", {"--from", "16", "--to", "10", "FFFFFFFFFFFFFFFF"}, kPoint,
                    "1.84467440737096E19\n", "", 0},
        ConvertCase{"binary_fraction_to_hexadecimal", {"--from", "2", "--to", "16", "101,1"}, kPoint, "5,8\n",
                    "", 0},
        ConvertCase{"decimal_comma_refused_under_a_point", {"--from", "10", "--to", "2", "1,5"}, kPoint, "\n",
                    "basecalc: '1,5' is not a valid floating point value.\n", 1},
        ConvertCase{"decimal_comma_under_a_comma_locale", {"--from", "10", "--to", "10", "1,5", "1.5"}, kComma,
                    "1,5\n\n", "basecalc: '1.5' is not a valid floating point value.\n", 1},
        ConvertCase{"a_failure_does_not_stop_the_rest", {"--to", "16", "x", "255", "1e400"}, kPoint, "\nFF\n\n",
                    "basecalc: 'x' is not a valid floating point value.\n"
                    "basecalc: Floating point overflow.\n",
                    1},
        ConvertCase{"negative_decimal", {"--to", "10", "-2,5E3"}, kComma, "-2500\n", "", 0},
        ConvertCase{"positional_text_names_one_character", {"--from", "2", "--to", "10", "1-1"}, kPoint, "\n",
                    "basecalc: '-' is not a valid floating point value.\n", 1},
        ConvertCase{"an_empty_argument_is_read", {"--to", "2", ""}, kPoint, "\n",
                    "basecalc: '' is not a valid floating point value.\n", 1},
        ConvertCase{"too_large_for_binary", {"--to", "2", "1e19"}, kPoint, "\n",
                    "basecalc: Invalid floating point operation.\n", 1},
        ConvertCase{"cyrillic_comes_back_as_utf8", {"--from", "16", "\xD0\x96"}, kPoint, "\n",
                    "basecalc: '\xD0\x96' is not a valid floating point value.\n", 1},
        ConvertCase{"malformed_utf8_is_a_question_mark", {"--from", "16", "\xFF"}, kPoint, "\n",
                    "basecalc: '?' is not a valid floating point value.\n", 1},
        // What the terminal would take as control goes out escaped.
        ConvertCase{"escape_and_bell_escaped", {"--to", "2", "1\x1B[2J\a"}, kPoint, "\n",
                    "basecalc: '1\\x1B[2J\\x07' is not a valid floating point value.\n", 1},
        ConvertCase{"carriage_return_tab_and_delete_escaped", {"--to", "2", "1\r\t2\x7F"}, kPoint, "\n",
                    "basecalc: '1\\r\\t2\\x7F' is not a valid floating point value.\n", 1},
        ConvertCase{"backslash_doubled", {"--to", "2", "\\x1B"}, kPoint, "\n",
                    "basecalc: '\\\\x1B' is not a valid floating point value.\n", 1},
        ConvertCase{"cyrillic_beside_an_escape_stays_utf8", {"--to", "2", "\xD0\x96\x1B"}, kPoint, "\n",
                    "basecalc: '\xD0\x96\\x1B' is not a valid floating point value.\n", 1}),
    [](const testing::TestParamInfo<ConvertCase>& row) { return std::string(row.param.name); });
// clang-format on

TEST(CommandLineLines, OutputLineNAnswersInputLineN) {
    // A number that fails leaves its line empty; a blank line (spaces and
    // tabs at most, a final CR dropped) gives an empty line and no message;
    // the last line may lack its LF. Both readings pair the lines alike.
    const std::string input = "FF\r\nZZ\n\n \t\r\n10";
    // Five lines go in and five come out: FF gives 255, ZZ is refused, the empty line and the one
    // of space and tab give empty lines, and 10 without its LF gives 16.
    const Outcome exact = RunLine({"--from", "16"}, input);
    EXPECT_EQ(exact.out, "255\n\n\n\n16\n");
    EXPECT_TRUE(exact.err.starts_with("basecalc: 'ZZ' ")) << exact.err;
    // The first LF is also the last character, so there is exactly one message and none for the
    // blank lines. An empty text would pass this comparison too, as npos equals a size of 0 minus
    // 1; the check before it rules that out.
    EXPECT_EQ(exact.err.find('\n'), exact.err.size() - 1) << exact.err;
    EXPECT_EQ(exact.status, 1);
    const Outcome window = RunLine({"--as-window", "--from", "16"}, input);
    EXPECT_EQ(window.out, "255\n\n\n\n16\n");
    EXPECT_EQ(window.err,
              "basecalc: 'Z' is not a valid floating point value.\n"); // the window names the digit
    EXPECT_EQ(window.status, 1);
}

TEST(CommandLineLines, BlankLinesAloneAreNoFailure) {
    // Without --from the base read is 10, so 5 gives 101. The four lines stay four, and the blank
    // ones leave the status at 0.
    const Outcome run = RunLine({"--to", "2"}, "\n\n5\n\n");
    EXPECT_EQ(run.out, "\n\n101\n\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
}

TEST(CommandLineLines, OnlyTheFinalCarriageReturnIsDropped) {
    // The LF ends the line and one CR before it is dropped, which leaves "1" and a CR. The decimal
    // reading refuses that text whole, and the message shows the CR escaped.
    const Outcome run = RunLine({"--as-window", "--from", "10"}, "1\r\r\n");
    EXPECT_EQ(run.out, "\n");
    EXPECT_EQ(run.err, "basecalc: '1\\r' is not a valid floating point value.\n");
    EXPECT_EQ(run.status, 1);
}

TEST(CommandLineLines, ANulByteOfALineIsEscaped) {
    // The length of 4 keeps the NUL, where a plain C string would end after "1". The literal is
    // split because \0 followed by 2 would be read as the single octal escape \02.
    const Outcome run = RunLine({"--as-window", "--to", "2"}, std::string("1\0"
                                                                          "2\n",
                                                                          4));
    // The message reads as 1, then \0 for the NUL, then the digit 2.
    EXPECT_EQ(run.err, "basecalc: '1\\02' is not a valid floating point value.\n");
}

TEST(CommandLineLines, NoInputNoOutput) {
    // Input without a single line gives no output line, unlike an input of one LF, which gives one
    // empty line.
    const Outcome run = RunLine({"--to", "2"}, "");
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.status, 0);
}

TEST(CommandLineLines, ArgumentsWinOverInput) {
    const Outcome run = RunLine({"--to", "2", "3"}, "4\n");
    EXPECT_EQ(run.out, "11\n");
}

TEST(CommandLineOutput, HelpAndVersion) {
    const Outcome help = RunLine({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: basecalc [OPTION...] [--] [NUMBER...]\n")) << help.out;
    EXPECT_EQ(help.err, "");
    // The help names a second point where the locale has one.
    EXPECT_EQ(help.out.find("also \","), std::string::npos);
    // The expected text holds the line break of the wrapped help, so rewrapping that paragraph
    // means changing this string too.
    EXPECT_NE(RunLine({"-h"}, "", kComma).out.find("(here\nalso \",\")"), std::string::npos);
    // Every option's forms are named; every line fits a terminal of 80 columns.
    for (const char* form : {"-f, --from BASE", "-t, --to BASE", "--from=16", "--digits N", "--lower",
                             "--prefix", "--bits N", "--as-window", "-h, --help", "--version"})
        EXPECT_NE(help.out.find(form), std::string::npos) << form;
    std::istringstream lines(help.out);
    // getline drops the LF, and the size counts bytes, which equals columns as long as the help is
    // ASCII.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80U) << line;

    const Outcome version = RunLine({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_TRUE(version.out.starts_with("basecalc ")) << version.out;
    // One line, ended by its LF. The starts_with check above rules out the empty text, for which
    // both sides would be npos.
    EXPECT_EQ(version.out.find('\n'), version.out.size() - 1);
    EXPECT_EQ(version.err, "");
}

TEST(CommandLineOutput, MisuseIsOneLineOnStandardError) {
    const Outcome run = RunLine({"--to", "7", "1"});
    // Misuse has a status of its own, 2, apart from the 1 of a refused number, and nothing is
    // converted: the valid number 1 leaves no output.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(
        run.err,
        "basecalc: invalid value '7' for --to (2, 8, 10, 16, bin, oct, dec or hex); see 'basecalc --help'\n");
}

// A stream buffer that refuses every write, as a full disk does.
class FullDisk : public std::streambuf {
protected:
    // No put area is set, so a single character arrives here and a string in xsputn. Both must
    // refuse, or part of the output would seem written; the refusal puts the stream in a failed
    // state.
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(CommandLineOutput, AWriteErrorIsAFailure) {
    FullDisk disk;
    std::ostream out(&disk);
    std::istringstream in;
    std::ostringstream err;
    // 5 converts without trouble, so the status 1 comes from the failed write alone.
    EXPECT_EQ(RunCommandLine(ParseCommandLine({"--to", "2", "5"}), in, out, err, kPoint), 1);
    EXPECT_EQ(err.str(), "basecalc: error writing standard output\n");
    // A second stream over the same buffer, because the first one keeps its error state and would
    // fail before trying to write.
    std::ostream versionOut(&disk);
    EXPECT_EQ(RunCommandLine(ParseCommandLine({"--version"}), in, versionOut, err, kPoint), 1);
}

TEST(CommandLineOutput, AWrongCommandLineIsTwoWhenItsMessageCannotBeWritten) {
    FullDisk disk;
    std::ostream err(&disk);
    std::istringstream in;
    std::ostringstream out;
    // Standard error is the stream that fails here, so the status is all the caller gets; it must
    // stay 2 and not turn into the 1 of a write error.
    EXPECT_EQ(RunCommandLine(ParseCommandLine({"--from", "3", "1"}), in, out, err, kPoint), 2);
    EXPECT_EQ(out.str(), "");
}

// RunLine hands this function's result to the parser, so these values decide which point the exact
// reading accepts in the tests above.
TEST(CommandLineOutput, TheExactReadingTakesTheLocalesPointWhenItIsAscii) {
    EXPECT_EQ(ExactPoint(kPoint), '.');
    EXPECT_EQ(ExactPoint(kComma), ',');
    EXPECT_EQ(ExactPoint(NumberFormat{'\xB7'}), '.'); // a byte of another charset
    EXPECT_EQ(ExactPoint(NumberFormat{' '}), '.');    // a space would be dropped around the number
}

} // namespace
} // namespace basecalc
