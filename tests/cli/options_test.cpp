// The program's arguments: which start the window and which a conversion,
// the options' forms, negative numbers beside unknown options, and the
// misuse messages that quote what they name without letting it reach the
// terminal raw.

#include "cli/options.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace basecalc {
namespace {

using Mode = CommandLine::Mode;

// What a conversion's options come to; the defaults unless a row says.
struct Settings {
    int from = 10;
    // Kept apart from the base because the two can agree: "12 --from 10" expects from 10 with this
    // flag true, and from alone could not tell that from a line with no --from at all.
    bool fromGiven = false;
    int to = 10;
    // The default lies inside the range the option takes, whose ends are 1 and 1000000, so a row
    // that gives no --digits expects 64 and not some mark for "not given".
    std::size_t digits = 64;
    bool lower = false;
    bool prefix = false;
    // 0 stands for no --bits. The option's own range starts at 1, so the two cannot be confused.
    int bits = 0;
    // Goes with neither --digits nor --bits: the Misuse rows refuse both pairs, whichever of the
    // two options comes first.
    bool asWindow = false;
};

// The rows fill this by position and stop early where the defaults will do. A new member therefore
// belongs at the end with a default; put in the middle, it would shift the values of the longer
// rows.
struct ParseCase {
    // Becomes the last part of the test's name, which googletest allows only letters, digits and
    // underscores in, and which must be unique within its suite.
    const char* name;
    std::vector<std::string_view> arguments;
    Mode mode;
    // Looked at for Convert rows alone. A Misuse row writes {} here, and again for the numbers,
    // just to reach the message behind them.
    Settings settings = {};
    // Compared in every mode, so a row that leaves it out demands that no number is handed on,
    // even where one was typed.
    std::vector<std::string> numbers = {};
    // Misuse: the message between "basecalc: " and "; see 'basecalc --help'".
    const char* says = "";
    // The decimal separator given to the parser. It decides whether a dash may start a number:
    // "-,5" is a number under ',' and an unknown option under '.'.
    char localePoint = '.';
};

// googletest finds this through the namespace of ParseCase, so it has to stay beside the struct.
// Without it a failing row would be printed as the raw bytes of the struct instead of its name.
void PrintTo(const ParseCase& row, std::ostream* out) { *out << row.name; }

// Holds nothing itself; it ties the suites below to one test body. Each suite adds its prefix, as
// in Window/ParseTest.Reads/no_argument.
class ParseTest : public testing::TestWithParam<ParseCase> {};

// The checks are EXPECT and not ASSERT, so that one run of a failing row shows every field that
// differs.
TEST_P(ParseTest, Reads) {
    const ParseCase& row = GetParam();
    const CommandLine line = ParseCommandLine(row.arguments, row.localePoint);
    EXPECT_EQ(line.mode, row.mode);
    // In the other modes the settings are left unchecked, since options may already have been read
    // by then: "--from 16 FF --help" is Help, and its row says nothing of the base.
    if (row.mode == Mode::Convert) {
        const Settings& want = row.settings;
        EXPECT_EQ(line.from, want.from);
        EXPECT_EQ(line.fromGiven, want.fromGiven);
        EXPECT_EQ(line.to, want.to);
        EXPECT_EQ(line.digits, want.digits);
        EXPECT_EQ(line.lower, want.lower);
        EXPECT_EQ(line.prefix, want.prefix);
        EXPECT_EQ(line.bits, want.bits);
        EXPECT_EQ(line.asWindow, want.asWindow);
    }
    // Outside the condition on purpose: the same Help row typed FF before --help and still expects
    // an empty list, as does the misuse "12 -t".
    EXPECT_EQ(line.numbers, row.numbers);
    if (row.mode == Mode::Misuse) {
        // The row holds only the middle part. "option --from needs a base" is compared as
        // "basecalc: option --from needs a base; see 'basecalc --help'", with no line end.
        EXPECT_EQ(line.message, "basecalc: " + std::string(row.says) + "; see 'basecalc --help'");
    } else {
        // The row's own text is not consulted here, so the "" in the_locale_point merely fills the
        // place before its ','.
        EXPECT_EQ(line.message, "");
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Window, ParseTest,
    testing::Values(
        ParseCase{"no_argument", {}, Mode::Window},
        ParseCase{"toolkit_options_with_values", {"-platform", "offscreen", "-style", "fusion"}, Mode::Window},
        ParseCase{"toolkit_options_double_dash_and_joined", {"--platform", "xcb", "-style=fusion", "-reverse"},
                  Mode::Window},
        ParseCase{"a_toolkit_value_is_not_a_number", {"-qwindowtitle", "12"}, Mode::Window},
        ParseCase{"a_toolkit_option_that_looks_hexadecimal", {"-display", ":0"}, Mode::Window},
        ParseCase{"end_of_options_alone", {"--"}, Mode::Window}),
    [](const testing::TestParamInfo<ParseCase>& row) { return std::string(row.param.name); });

// --help decides the mode even after a complete conversion. It does not rescue a line that is
// already wrong: misuse_stops_before_help, further down, has the unknown option first and stays
// Misuse.
INSTANTIATE_TEST_SUITE_P(
    HelpAndVersion, ParseTest,
    testing::Values(
        ParseCase{"help_short", {"-h"}, Mode::Help},
        ParseCase{"help_after_a_conversion", {"--from", "16", "FF", "--help"}, Mode::Help},
        ParseCase{"version", {"--version"}, Mode::Version}),
    [](const testing::TestParamInfo<ParseCase>& row) { return std::string(row.param.name); });

// One conversion option or one number is enough to leave Window mode; with no number the list
// stays empty. Designated fields must follow the order of Settings, and a value equal to the
// default may be left out, as with "-t dec". An empty argument counts as a number, so that row
// expects a list of one empty text, not an empty list.
INSTANTIATE_TEST_SUITE_P(
    Conversion, ParseTest,
    testing::Values(
        ParseCase{"a_number_alone", {"0xff"}, Mode::Convert, {}, {"0xff"}},
        ParseCase{"an_option_alone_reads_the_input", {"--to", "2"}, Mode::Convert, {.to = 2}},
        ParseCase{"every_form_of_a_base", {"-f", "16", "-t2"}, Mode::Convert,
                  {.from = 16, .fromGiven = true, .to = 2}},
        ParseCase{"joined_long_forms", {"--from=8", "--to=16"}, Mode::Convert,
                  {.from = 8, .fromGiven = true, .to = 16}},
        ParseCase{"base_names", {"-fhex", "--to", "oct"}, Mode::Convert,
                  {.from = 16, .fromGiven = true, .to = 8}},
        ParseCase{"more_base_names", {"--from=bin", "-t", "dec"}, Mode::Convert,
                  {.from = 2, .fromGiven = true}},
        ParseCase{"the_last_base_counts", {"--to", "2", "--to", "8", "7"}, Mode::Convert, {.to = 8}, {"7"}},
        ParseCase{"numbers_before_options", {"12", "--from", "10"}, Mode::Convert,
                  {.fromGiven = true}, {"12"}},
        ParseCase{"the_exact_form", {"--digits", "5", "--lower", "--prefix", "--bits=32"}, Mode::Convert,
                  {.digits = 5, .lower = true, .prefix = true, .bits = 32}},
        ParseCase{"the_ranges_ends", {"--digits=1000000", "--bits", "65536"}, Mode::Convert,
                  {.digits = 1000000, .bits = 65536}},
        ParseCase{"as_window", {"--as-window", "-f16", "FF"}, Mode::Convert,
                  {.from = 16, .fromGiven = true, .asWindow = true}, {"FF"}},
        ParseCase{"toolkit_options_skipped_in_a_conversion", {"-platform", "xcb", "--from", "2", "1"},
                  Mode::Convert, {.from = 2, .fromGiven = true}, {"1"}},
        ParseCase{"an_empty_number", {""}, Mode::Convert, {}, {""}}),
    [](const testing::TestParamInfo<ParseCase>& row) { return std::string(row.param.name); });

// What follows the dash decides: a decimal digit, the locale's point, nothing at all, or a letter
// that is a digit in the source base. In dash_f_is_the_option, -f takes "10" as its value and
// replaces the 16 before it, so from ends at 10, the default, and only "1" is left as a number.
INSTANTIATE_TEST_SUITE_P(
    NegativeNumbers, ParseTest,
    testing::Values(
        ParseCase{"decimal_point_and_lone_dash", {"-5", "-.5", "-"}, Mode::Convert, {}, {"-5", "-.5", "-"}},
        ParseCase{"hexadecimal_letters_with_from_16", {"--from", "16", "-FF", "-a"}, Mode::Convert,
                  {.from = 16, .fromGiven = true}, {"-FF", "-a"}},
        // The source base is known wherever --from stands.
        ParseCase{"hexadecimal_before_the_base", {"-FF", "-f", "hex"}, Mode::Convert,
                  {.from = 16, .fromGiven = true}, {"-FF"}},
        // A decimal digit is a number in every base, refused by the reading.
        ParseCase{"a_decimal_digit_in_binary", {"-f2", "-5"}, Mode::Convert,
                  {.from = 2, .fromGiven = true}, {"-5"}},
        ParseCase{"a_prefixed_number", {"-0x1F"}, Mode::Convert, {}, {"-0x1F"}},
        ParseCase{"the_locale_point", {"-,5"}, Mode::Convert, {}, {"-,5"}, "", ','},
        // -f stays the option, even where F is a digit; "--" makes it a number.
        ParseCase{"dash_f_is_the_option", {"--from", "16", "-f", "10", "1"}, Mode::Convert,
                  {.fromGiven = true}, {"1"}},
        ParseCase{"after_end_of_options_all_are_numbers", {"--to", "2", "--", "--help", "-f", "-x"}, Mode::Convert,
                  {.to = 2}, {"--help", "-f", "-x"}}),
    [](const testing::TestParamInfo<ParseCase>& row) { return std::string(row.param.name); });

// The message names the option in the form typed, so "-t7" is reported for -t and "--to=HEX" for
// --to. Counts are held to plain digits: a sign or a trailing space is refused, and
// 99999999999999999999999, too big for a 64-bit integer, gets the range message instead of
// wrapping to some smaller value. 1000001 and 65537 are each one past the largest value that
// the_ranges_ends accepts. In the quoted rows a doubled backslash in the source is one visible
// backslash in the message.
INSTANTIATE_TEST_SUITE_P(
    Misuse, ParseTest,
    testing::Values(
        ParseCase{"unknown_long_option", {"--frm", "16", "FF"}, Mode::Misuse,
                  {}, {}, "unknown option '--frm'"},
        ParseCase{"unknown_short_option", {"-x"}, Mode::Misuse, {}, {}, "unknown option '-x'"},
        ParseCase{"a_letter_beyond_the_base", {"-FF"}, Mode::Misuse, {}, {}, "unknown option '-FF'"},
        ParseCase{"the_point_of_another_locale", {"-,5"}, Mode::Misuse, {}, {}, "unknown option '-,5'"},
        ParseCase{"help_with_a_value", {"--help=all"}, Mode::Misuse, {}, {},
                  "option --help takes no value: '--help=all'"},
        ParseCase{"a_flag_with_a_value", {"--lower=yes"}, Mode::Misuse, {}, {},
                  "option --lower takes no value: '--lower=yes'"},
        ParseCase{"bad_base", {"--from", "3", "1"}, Mode::Misuse, {}, {},
                  "invalid value '3' for --from (2, 8, 10, 16, bin, oct, dec or hex)"},
        ParseCase{"bad_joined_short_base", {"-t7"}, Mode::Misuse, {}, {},
                  "invalid value '7' for -t (2, 8, 10, 16, bin, oct, dec or hex)"},
        ParseCase{"base_names_are_small_letters", {"--to=HEX"}, Mode::Misuse, {}, {},
                  "invalid value 'HEX' for --to (2, 8, 10, 16, bin, oct, dec or hex)"},
        ParseCase{"empty_base", {"--to="}, Mode::Misuse, {}, {},
                  "invalid value '' for --to (2, 8, 10, 16, bin, oct, dec or hex)"},
        ParseCase{"missing_base", {"--from"}, Mode::Misuse, {}, {}, "option --from needs a base"},
        ParseCase{"missing_short_base", {"12", "-t"}, Mode::Misuse, {}, {}, "option -t needs a base"},
        ParseCase{"missing_count", {"--digits"}, Mode::Misuse, {}, {}, "option --digits needs a number"},
        ParseCase{"no_digits", {"--digits", "0"}, Mode::Misuse, {}, {},
                  "invalid value '0' for --digits (a whole number from 1 to 1000000)"},
        ParseCase{"too_many_digits", {"--digits=1000001"}, Mode::Misuse, {}, {},
                  "invalid value '1000001' for --digits (a whole number from 1 to 1000000)"},
        ParseCase{"a_count_beyond_every_integer", {"--digits", "99999999999999999999999"}, Mode::Misuse,
                  {}, {},
                  "invalid value '99999999999999999999999' for --digits (a whole number from 1 to 1000000)"},
        ParseCase{"a_signed_count", {"--digits", "+5"}, Mode::Misuse, {}, {},
                  "invalid value '+5' for --digits (a whole number from 1 to 1000000)"},
        ParseCase{"a_count_with_a_space", {"--bits", "8 "}, Mode::Misuse, {}, {},
                  "invalid value '8 ' for --bits (a whole number from 1 to 65536)"},
        ParseCase{"too_many_bits", {"--bits", "65537"}, Mode::Misuse, {}, {},
                  "invalid value '65537' for --bits (a whole number from 1 to 65536)"},
        ParseCase{"as_window_with_the_exact_form", {"--as-window", "--digits", "3"}, Mode::Misuse, {}, {},
                  "--as-window writes as the window does, without --digits"},
        ParseCase{"as_window_with_bits", {"--bits", "8", "--as-window"}, Mode::Misuse, {}, {},
                  "--as-window writes as the window does, without --bits"},
        ParseCase{"missing_toolkit_value", {"-platform"}, Mode::Misuse,
                  {}, {}, "option '-platform' needs a value"},
        ParseCase{"misuse_stops_before_help", {"--bogus", "--help"}, Mode::Misuse,
                  {}, {}, "unknown option '--bogus'"},
        // What the message quotes cannot start a line of its own, nor reach
        // the terminal as a control: every such byte is escaped.
        ParseCase{"a_forged_line", {"--to=\r\nbasecalc: forged", "1"}, Mode::Misuse, {}, {},
                  "invalid value '\\r\\nbasecalc: forged' for --to (2, 8, 10, 16, bin, oct, dec or hex)"},
        ParseCase{"escape_and_bell", {"--\x1B]0;x\a\x1B[2J"}, Mode::Misuse, {}, {},
                  "unknown option '--\\x1B]0;x\\x07\\x1B[2J'"},
        ParseCase{"quote_backslash_and_upper_bytes", {"-'\\\xC2\x9B"}, Mode::Misuse, {}, {},
                  "unknown option '-\\'\\\\\\xC2\\x9B'"}),
    [](const testing::TestParamInfo<ParseCase>& row) { return std::string(row.param.name); });
// clang-format on

} // namespace
} // namespace basecalc
