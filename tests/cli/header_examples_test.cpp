// Every example in the header comments of cli/ and host/, run
// (tests/support/header_examples.h): an example edited in the header and not
// here fails, as does one the code no longer gives, and one with no row
// here. The locale's examples run with LC_ALL set for the call, as a shell
// line would set it.

#include "cli/command_line.h"
#include "cli/messages.h"
#include "cli/options.h"
#include "cli/program.h"
#include "cli/window_conversion.h"
#include "host/codepage_char.h"
#include "host/error_text.h"
#include "host/locale_separator.h"
#include "numbers/errors.h"
#include "tests/support/header_examples.h"
#include "tests/support/outcome.h"
#include "tests/support/scoped_env.h"

#include <locale.h> // NOLINT(modernize-deprecated-headers): newlocale is POSIX, declared only here

#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

namespace basecalc::test {
namespace {

// The folders whose headers' examples are run.
const std::vector<std::string> kFolders = {"cli", "host"};

using Mode = CommandLine::Mode;

// AppendQuoted on its own: what it appends to an empty text.
std::string Quoted(std::string_view text) {
    std::string out;
    AppendQuoted(out, text);
    return out;
}

// The error ConvertNumber raised, "no error" when it returned.
std::string ConvertFailure(const std::string& text, BaseIndex from, BaseIndex to) {
    try {
        // The result is dropped, as only the refusal matters here. An exception other than
        // CalcError passes through and fails the test.
        ConvertNumber(text, from, to, {'.'});
    } catch (const CalcError& error) {
        return Describe(FailureOf(error));
    }
    // This text differs from the description of the expected error, so a conversion that wrongly
    // succeeds shows up as a mismatch in the caller's comparison.
    return "no error";
}

char SeparatorIn(const char* locale) {
    // LC_ALL outranks LC_NUMERIC and LANG, so the caller's environment cannot change the answer.
    // The object must be named: a temporary would be gone before the next line reads the locale.
    const ScopedEnv all("LC_ALL", locale);
    return ReadLocaleSeparator();
}

// Whether the C library has the locale (Debian: locales-all); a cross
// build's C library under an emulator may have none.
bool Installed(const char* locale) {
    // Only the numeric category is asked for, and the process's current locale stays as it is. The
    // result is null when the locale cannot be loaded.
    const locale_t loaded = ::newlocale(LC_NUMERIC_MASK, locale, nullptr);
    // Only a loaded locale may be freed. A missing one is noted in the output and its example
    // skipped, so the test can pass without having run it.
    if (loaded != nullptr) ::freelocale(loaded);
    else std::printf("note: the locale %s is not installed; its example is not run\n", locale);
    return loaded != nullptr;
}

const std::vector<HeaderExample>& Examples() {
    // Built on the first call and shared by both tests. A row holds the header's path, the example
    // lines as the header has them, and a function that checks the same examples in code. The text
    // and the checks are separate, so an edit to an example needs both changed.
    static const std::vector<HeaderExample> examples = {
        {"host/codepage_char.h",
         {"ToCodePageChar(U'7') == '7'    ToCodePageChar(U'Я') == '\\xDF'    ToCodePageChar(U'😀') == '?'",
          "FromCodePageChar('\\xDF') == U'Я'"},
         [] {
             // The bytes are those of Windows-1251, where Я is DF. A character without a place in
             // that page, such as the emoji, becomes a question mark and cannot be turned back.
             EXPECT_EQ(ToCodePageChar(U'7'), '7');
             EXPECT_EQ(ToCodePageChar(U'Я'), '\xDF');
             EXPECT_EQ(ToCodePageChar(U'😀'), '?');
             EXPECT_EQ(FromCodePageChar('\xDF'), U'Я');
         }},
        {"host/codepage_char.h",
         {R"(Utf8ToCodePage("1,5")      == "1,5")", R"(Utf8ToCodePage("\u0416")   == "\xC6"   (Ж))",
          R"(Utf8ToCodePage("\xFF" "1") == "?1")", R"(CodePageToUtf8("'\xC6' is") == "'Ж' is")"},
         [] {
             EXPECT_EQ(Utf8ToCodePage("1,5"), "1,5");
             // Ж is two bytes in UTF-8 and one in the code page.
             EXPECT_EQ(Utf8ToCodePage("\u0416"), "\xC6");
             // FF never occurs in UTF-8, so it alone becomes the question mark and the 1 after it
             // survives. The literal is split because \xFF1 would be read as one hexadecimal
             // escape.
             EXPECT_EQ(Utf8ToCodePage("\xFF"
                                      "1"),
                       "?1");
             EXPECT_EQ(CodePageToUtf8("'\xC6' is"), "'Ж' is");
         }},
        {"cli/command_line.h",
         {R"(ExactPoint({','}) == ','    ExactPoint({'\xB7'}) == '.')"},
         [] {
             EXPECT_EQ(ExactPoint({','}), ',');
             EXPECT_EQ(ExactPoint({'\xB7'}), '.');
         }},
        {"host/error_text.h",
         {R"(BoxText("Floating point overflow")                  == "Floating point overflow.")",
          R"(BoxText("'x' is not a valid floating point value")  == "... value.")",
          R"(BoxText("Done.") == "Done."     BoxText("") == "")"},
         [] {
             EXPECT_EQ(BoxText("Floating point overflow"), "Floating point overflow.");
             // The header shortens this result to "... value."; the check spells it out.
             EXPECT_EQ(BoxText("'x' is not a valid floating point value"),
                       "'x' is not a valid floating point value.");
             // A text that already ends in a period gets no second one, and an empty text stays
             // empty instead of becoming a lone period.
             EXPECT_EQ(BoxText("Done."), "Done.");
             EXPECT_EQ(BoxText(""), "");
         }},
        {"host/error_text.h",
         {R"(kOutOfMemoryWords == "out of memory")"},
         [] { EXPECT_EQ(kOutOfMemoryWords, "out of memory"); }},
        {"host/locale_separator.h",
         {"LC_ALL=C           -> '.'", "LC_ALL=de_DE.UTF-8 -> ','",
          "LC_ALL=ps_AF.UTF-8 -> '.'   (U+066B, two bytes)"},
         [] {
             // The C locale is part of every C library, so this check needs no Installed guard,
             // unlike the two below.
             EXPECT_EQ(SeparatorIn("C"), '.');
             if (Installed("de_DE.UTF-8")) {
                 EXPECT_EQ(SeparatorIn("de_DE.UTF-8"), ',');
             }
             if (Installed("ps_AF.UTF-8")) {
                 // The separator is returned as one char, which cannot hold the two bytes of
                 // U+066B, so the point takes its place.
                 EXPECT_EQ(SeparatorIn("ps_AF.UTF-8"), '.');
             }
         }},
        {"cli/messages.h",
         {R"(AppendQuoted(s, "--frm")          appends  '--frm')",
          R"(AppendQuoted(s, "\r\nbasecalc:")  appends  '\r\nbasecalc:')",
          R"(AppendQuoted(s, "it's\x1B")       appends  'it\'s\x1B')"},
         [] {
             EXPECT_EQ(Quoted("--frm"), "'--frm'");
             // The raw string expects backslash letters, not control characters: a quoted CR and
             // LF cannot break the message into two lines.
             EXPECT_EQ(Quoted("\r\nbasecalc:"), R"('\r\nbasecalc:')");
             // The quote inside is escaped as well, so the closing quote remains the only bare one
             // after the opening.
             EXPECT_EQ(Quoted("it's\x1B"), R"('it\'s\x1B')");
         }},
        {"cli/messages.h",
         {R"(MisuseMessage("unknown option '-x'") == "basecalc: unknown option '-x'; see 'basecalc --help'")"},
         [] {
             // The program's name goes in front and the pointer to the help behind. There is no LF
             // at the end, while the line the run writes to standard error has one.
             EXPECT_EQ(MisuseMessage("unknown option '-x'"),
                       "basecalc: unknown option '-x'; see 'basecalc --help'");
         }},
        {"cli/options.h",
         {"{}                                -> Window",
          R"({"-platform", "offscreen"}        -> Window, displayChosen)"},
         [] {
             // No arguments at all means the window, not a conversion of standard input.
             EXPECT_EQ(ParseCommandLine({}).mode, Mode::Window);
             EXPECT_FALSE(ParseCommandLine({}).displayChosen);
             const CommandLine line = ParseCommandLine({"-platform", "offscreen"});
             EXPECT_EQ(line.mode, Mode::Window);
             EXPECT_TRUE(line.displayChosen);
         }},
        {"cli/options.h",
         {R"({"0xff"}                          -> Convert, from 10, to 10, numbers {"0xff"})",
          R"({"-f", "hex", "-t2", "-FF"}       -> Convert, from 16 (given), to 2, numbers {"-FF"})",
          R"({"--to=16", "--", "-f"}           -> Convert, to 16, numbers {"-f"})"},
         [] {
             // The parser does not judge the numbers: 0xff is no plain decimal text, yet it is
             // stored as typed with both bases at their default of 10.
             const CommandLine plain = ParseCommandLine({"0xff"});
             EXPECT_EQ(plain.mode, Mode::Convert);
             EXPECT_EQ(plain.from, 10);
             // This tells a default 10 from a 10 that was typed, which the value of from alone
             // cannot.
             EXPECT_FALSE(plain.fromGiven);
             EXPECT_EQ(plain.to, 10);
             EXPECT_EQ(plain.numbers, std::vector<std::string>{"0xff"});
             // The value may follow its option as the next argument or be attached, as in -t2. -FF
             // starts with a dash and is still taken as a number.
             const CommandLine given = ParseCommandLine({"-f", "hex", "-t2", "-FF"});
             EXPECT_EQ(given.mode, Mode::Convert);
             EXPECT_EQ(given.from, 16);
             EXPECT_TRUE(given.fromGiven);
             EXPECT_EQ(given.to, 2);
             EXPECT_EQ(given.numbers, std::vector<std::string>{"-FF"});
             // After the double dash everything is a number, so -f is kept as text here instead of
             // being an option that wants a base.
             const CommandLine ended = ParseCommandLine({"--to=16", "--", "-f"});
             EXPECT_EQ(ended.mode, Mode::Convert);
             EXPECT_EQ(ended.to, 16);
             EXPECT_EQ(ended.numbers, std::vector<std::string>{"-f"});
         }},
        {"cli/options.h",
         {R"({"--frm", "16", "FF"}             -> Misuse "basecalc: unknown option '--frm'; see 'basecalc --help'")",
          R"({"--from", "3"}                   -> Misuse, the base named)",
          R"({"--digits", "0"}                 -> Misuse, the value named)"},
         [] {
             const CommandLine unknown = ParseCommandLine({"--frm", "16", "FF"});
             EXPECT_EQ(unknown.mode, Mode::Misuse);
             EXPECT_EQ(unknown.message, "basecalc: unknown option '--frm'; see 'basecalc --help'");
             const CommandLine base = ParseCommandLine({"--from", "3"});
             EXPECT_EQ(base.mode, Mode::Misuse);
             // Only the quoted value is looked for, so the rest of the wording can change without
             // touching this check.
             EXPECT_NE(base.message.find("'3'"), std::string::npos) << base.message;
             const CommandLine digits = ParseCommandLine({"--digits", "0"});
             EXPECT_EQ(digits.mode, Mode::Misuse);
             EXPECT_NE(digits.message.find("'0'"), std::string::npos) << digits.message;
         }},
        {"cli/program.h",
         {R"(WindowProgramPath("/usr/bin/basecalc")      == "/usr/bin/../libexec/basecalc/basecalc")",
          R"(WindowProgramPath("/home/u/b/build/bin/basecalc") == "/home/u/b/build/bin/../libexec/basecalc/basecalc")"},
         [] {
             // The last part of the path is replaced by ../libexec/basecalc/basecalc, and the two
             // dots stay unresolved. The installed program and the build tree therefore need the
             // same layout of bin beside libexec.
             EXPECT_EQ(WindowProgramPath("/usr/bin/basecalc"), "/usr/bin/../libexec/basecalc/basecalc");
             EXPECT_EQ(WindowProgramPath("/home/u/b/build/bin/basecalc"),
                       "/home/u/b/build/bin/../libexec/basecalc/basecalc");
         }},
        {"cli/program.h",
         {R"(StartFailureMessage("/b\x1B]0;x\a/basecalc", ENOENT))",
          R"(== "basecalc: cannot start the window: /b\\x1B]0;x\\x07/basecalc: No such file or directory\n")"},
         [] {
             // The escape and bell characters of the path come out as visible text, so the
             // terminal does not act on them. The end of the message is the C library's text for
             // ENOENT, and here the LF is included.
             EXPECT_EQ(
                 StartFailureMessage("/b\x1B]0;x\a/basecalc", ENOENT),
                 "basecalc: cannot start the window: /b\\x1B]0;x\\x07/basecalc: No such file or directory\n");
         }},
        {"cli/window_conversion.h",
         {"IndexOfRadix(2) == kBinary    IndexOfRadix(16) == kHexadecimal"},
         [] {
             // The command line holds radixes such as 16, while ConvertNumber takes positions in
             // the base list: 2 becomes 0 and 16 becomes 3.
             EXPECT_EQ(IndexOfRadix(2), kBinary);
             EXPECT_EQ(IndexOfRadix(16), kHexadecimal);
         }},
        {"cli/window_conversion.h",
         {R"(ConvertNumber("FF", 3, 2, {'.'})  == "255")", R"(ConvertNumber("101,1", 0, 3, {'.'}) == "5,8")",
          R"(ConvertNumber("1,5", 2, 0, {'.'}) throws EConvertError "'1,5' is not a valid floating point value")"},
         [] {
             // The 3 and 2 are positions, not radixes: from hexadecimal to decimal.
             EXPECT_EQ(ConvertNumber("FF", 3, 2, {'.'}), "255");
             // The positional bases use the comma even though the format has a point: 101,1 is
             // 5.5, and the half is 8 sixteenths, hence 5,8.
             EXPECT_EQ(ConvertNumber("101,1", 0, 3, {'.'}), "5,8");
             EXPECT_EQ(ConvertFailure("1,5", 2, 0), Describe(ConvertError("1,5")));
         }},
        {"cli/window_conversion.h",
         {R"({16 -> 10}: "FF" gives 255;  "x" gives the message 'x' is not a valid floating point value.)"},
         [] {
             // Unlike ConvertNumber, this takes the radixes themselves, 16 and 10. One object
             // serves several texts, and a refusal comes back as false with a message, not as an
             // exception.
             WindowConversion conversion(16, 10, {'.'});
             std::string text = "FF";
             std::string out;
             std::string message;
             EXPECT_TRUE(conversion.Convert(text, out, message));
             EXPECT_EQ(out, "255");
             text = "x";
             out.clear();
             EXPECT_FALSE(conversion.Convert(text, out, message));
             // The message has its final period but not the "basecalc: " that starts the lines on
             // standard error.
             EXPECT_EQ(message, "'x' is not a valid floating point value.");
         }},
    };
    return examples;
}

// BASECALC_SOURCE_DIR must be defined by the build; the header paths in the rows are relative to
// it.
TEST(CliHeaderExamples, EachGivesWhatItSays) { CheckEachGivesWhatItSays(BASECALC_SOURCE_DIR, Examples()); }

TEST(CliHeaderExamples, EveryExampleIsRun) {
    // This starts from the headers found in kFolders, not from the rows, so a new example in any
    // of them needs a row in Examples().
    CheckEveryExampleIsRun(BASECALC_SOURCE_DIR, HeadersIn(BASECALC_SOURCE_DIR, kFolders), Examples());
}

} // namespace
} // namespace basecalc::test
