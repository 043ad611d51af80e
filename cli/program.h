#pragma once
// The program's start: the command line answered without a window, or the
// window handed to the program that shows it. Plain C++ with no Qt, so that
// everything but the window starts without loading the toolkit.

#include "cli/command_line.h"
#include "cli/options.h"

#include <optional>
#include <string>
#include <string_view>

namespace basecalc {

// Where the window's program lies, from the path of the running one: the
// program "basecalc" in libexec/basecalc/ beside the folder of `self` (bin/ of
// the build tree and of an installation alike). The window takes its title
// from that file's name, so it is "basecalc" too.
//   WindowProgramPath("/usr/bin/basecalc")      == "/usr/bin/../libexec/basecalc/basecalc"
//   WindowProgramPath("/home/u/b/build/bin/basecalc") == "/home/u/b/build/bin/../libexec/basecalc/basecalc"
std::string WindowProgramPath(std::string_view self);

// The line printed when the window's program at `window` cannot be started
// for the reason `error` (an errno value). The path is escaped as every
// message escapes outside text: its control characters and the bytes that
// are not UTF-8 as \xNN, a backslash as \\, UTF-8 names as they are.
//   StartFailureMessage("/b\x1B]0;x\a/basecalc", ENOENT)
//     == "basecalc: cannot start the window: /b\\x1B]0;x\\x07/basecalc: No such file or directory\n"
std::string StartFailureMessage(std::string_view window, int error);

// Whether the window has a display to open: the environment names one
// (DISPLAY or WAYLAND_DISPLAY not empty), or chooses a platform
// (QT_QPA_PLATFORM not empty), or the toolkit's options do (-platform,
// -display). `getenv` reads the environment (std::getenv, or a test's).
bool DisplayGiven(const CommandLine& commandLine, const char* (*getenv)(const char*));

// The one line printed, with exit status 1, when the window is asked for and
// DisplayGiven is false.
extern const std::string_view kNoDisplayMessage;

// What the program does before any window: reads the arguments (argv[1] on);
// answers help, version, misuse and conversions, and says so when the window
// has no display. Gives the exit status, or nullopt when the window is to
// start. Memory running out is kOutOfMemoryLine, 1.
std::optional<int> RunWithoutWindow(int argc, char* argv[]);

// Replaces this process with the window's program (WindowProgramPath of
// /proc/self/exe), the arguments passed on as they are, argv[0] included.
// Returns only when it cannot: then one line on standard error, and 1.
int StartWindow(char* argv[]);

} // namespace basecalc
