// The program's start: which display the window would have, and where the
// window's program is found.

#include "cli/command_line.h"
#include "cli/program.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace basecalc {
namespace {

// The environment of one case; the others unset.
const char* gDisplay = nullptr;
const char* gWayland = nullptr;
const char* gPlatform = nullptr;

// Answers like getenv, with null for a name that is not set. A plain function cannot carry the row
// with it, so the row's values reach it through the variables above.
const char* FakeGetenv(const char* name) {
    if (std::strcmp(name, "DISPLAY") == 0) return gDisplay;
    if (std::strcmp(name, "WAYLAND_DISPLAY") == 0) return gWayland;
    if (std::strcmp(name, "QT_QPA_PLATFORM") == 0) return gPlatform;
    return nullptr;
}

struct DisplayCase {
    const char* name;
    std::vector<std::string_view> arguments;
    // Null means the variable is unset and "" that it is set but empty; the first two rows expect
    // no display from either.
    const char* display;
    const char* wayland;
    const char* platform;
    bool given;
};

// Either a variable or an option can name the display. In the last row "-platform" is the value of
// -qwindowtitle, so a search of the arguments for that word alone would answer wrongly.
TEST(Program, WhetherTheWindowHasADisplay) {
    const DisplayCase cases[] = {
        {"nothing", {}, nullptr, nullptr, nullptr, false},
        {"empty_variables", {}, "", "", "", false},
        {"x11", {}, ":0", nullptr, nullptr, true},
        {"wayland", {}, nullptr, "wayland-0", nullptr, true},
        {"platform_variable", {}, nullptr, nullptr, "offscreen", true},
        {"platform_option", {"-platform", "offscreen"}, nullptr, nullptr, nullptr, true},
        {"platform_option_double_dash", {"--platform", "xcb"}, nullptr, nullptr, nullptr, true},
        {"display_option", {"-display", ":1"}, nullptr, nullptr, nullptr, true},
        {"a_style_is_no_display", {"-style", "fusion"}, nullptr, nullptr, nullptr, false},
        {"a_title_named_platform", {"-qwindowtitle", "-platform"}, nullptr, nullptr, nullptr, false},
    };
    for (const DisplayCase& row : cases) {
        // All three are set for each row, nulls included, so nothing is carried over from the row
        // before.
        gDisplay = row.display, gWayland = row.wayland, gPlatform = row.platform;
        const CommandLine line = ParseCommandLine(row.arguments);
        // The display matters only for a window start, so each row must first parse as one.
        EXPECT_EQ(line.mode, CommandLine::Mode::Window) << row.name;
        EXPECT_EQ(DisplayGiven(line, FakeGetenv), row.given) << row.name;
    }
}

TEST(Program, TheNoDisplayMessageIsOneLineThatNamesTheHelp) {
    EXPECT_TRUE(kNoDisplayMessage.starts_with("basecalc: "));
    // The first line end is also the last character, which makes the message exactly one complete
    // line.
    EXPECT_EQ(kNoDisplayMessage.find('\n'), kNoDisplayMessage.size() - 1);
    EXPECT_NE(kNoDisplayMessage.find("display"), std::string_view::npos);
    EXPECT_NE(kNoDisplayMessage.find("'basecalc --help'"), std::string_view::npos);
}

TEST(Program, TheWindowsProgramLiesBesideTheBinFolder) {
    // The program's name is cut off at the last slash and the rest is appended; the ".." stays in
    // the text unresolved.
    EXPECT_EQ(WindowProgramPath("/usr/bin/basecalc"), "/usr/bin/../libexec/basecalc/basecalc");
    EXPECT_EQ(WindowProgramPath("/home/u/src/build/bin/basecalc"),
              "/home/u/src/build/bin/../libexec/basecalc/basecalc");
    // The folder part is empty here, so the path starts at the root.
    EXPECT_EQ(WindowProgramPath("/basecalc"), "/../libexec/basecalc/basecalc");
    // Without a slash there is no folder to keep, and "." takes its place.
    EXPECT_EQ(WindowProgramPath("basecalc"), "./../libexec/basecalc/basecalc");
}

TEST(Program, TheWindowsPathIsEscapedWhenItCannotStart) {
    struct {
        const char* name;
        std::string_view window;
        // The path as the message must show it. A backslash is doubled so that it cannot be
        // mistaken for the start of an escape.
        std::string_view shown;
    } const cases[] = {
        {"plain", "/usr/libexec/basecalc/basecalc", "/usr/libexec/basecalc/basecalc"},
        {"terminal title and bell", "/b\x1B]0;x\a/basecalc", "/b\\x1B]0;x\\x07/basecalc"},
        {"a second line forged", "/b\r\nbasecalc: forged/basecalc", "/b\\r\\nbasecalc: forged/basecalc"},
        {"backslash", "/a\\b", "/a\\\\b"},
        {"utf-8 name kept", "/home/\xD0\xBC\xD0\xB0\xD1\x88\xD0\xB0/basecalc",
         "/home/\xD0\xBC\xD0\xB0\xD1\x88\xD0\xB0/basecalc"},
        {"latin-1 name escaped", "/home/jos\xE9/basecalc", "/home/jos\\xE9/basecalc"},
        {"c1 control escaped", "/b\xC2\x9B[2J", "/b\\xC2\\x9B[2J"},
    };
    for (const auto& row : cases) {
        // ENOENT supplies the closing words. The path stands without quotes, but control bytes and
        // bytes that are not UTF-8 are still escaped.
        EXPECT_EQ(
            StartFailureMessage(row.window, ENOENT),
            "basecalc: cannot start the window: " + std::string(row.shown) + ": No such file or directory\n")
            << row.name;
    }
}

} // namespace
} // namespace basecalc
