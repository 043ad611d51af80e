/*
 * Decides whether a command line is answered in this process or by the window's program.
 * RunWithoutWindow parses the arguments and gives an exit status for everything but a window that
 * has a display; its nullopt is the signal to go on to StartWindow. That one finds its own
 * executable, derives the window's path from it and replaces the process, so it comes back only
 * with a failure status.
 */
#include "cli/program.h"

#include "cli/line_io.h"
#include "host/error_text.h"
#include "host/locale_separator.h"
#include "tools/printable.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace basecalc {

namespace {

// The program's last words: nothing more can be done when they cannot be written.
void WriteStandardError(std::string_view text) {
    FdSink err(STDERR_FILENO);
    static_cast<void>(err.Write(text));
}

// A plain function whose address can be passed to DisplayGiven; the standard does not promise that
// for std::getenv itself.
const char* Getenv(const char* name) { return std::getenv(name); }

bool Set(const char* value) { return value != nullptr && *value != '\0'; }

} // namespace

const std::string_view kNoDisplayMessage =
    "basecalc: the window needs a display, and neither DISPLAY nor WAYLAND_DISPLAY is set; "
    "'basecalc --help' shows the command line\n";

std::string WindowProgramPath(std::string_view self) {
    const std::size_t slash = self.rfind('/');
    // A bare name counts as lying in "."; for "/basecalc" the folder is empty and the result
    // "/../libexec/basecalc/basecalc" stays absolute.
    const std::string_view folder = slash == std::string_view::npos ? "." : self.substr(0, slash);
    return std::string(folder) + "/../libexec/basecalc/basecalc";
}

std::string StartFailureMessage(std::string_view window, int error) {
    std::string message = "basecalc: cannot start the window: ";
    AppendEscaped(message, window, '\0', UpperBytes::Utf8);
    message += ": ";
    message += std::strerror(error);
    message += '\n';
    return message;
}

bool DisplayGiven(const CommandLine& commandLine, const char* (*getenv)(const char*)) {
    return commandLine.displayChosen || Set(getenv("DISPLAY")) || Set(getenv("WAYLAND_DISPLAY")) ||
           Set(getenv("QT_QPA_PLATFORM"));
}

std::optional<int> RunWithoutWindow(int argc, char* argv[]) {
    try {
        const NumberFormat format{ReadLocaleSeparator()};
        // With argc 0 the range must be empty: argv + 1 would lie past its end. The views point
        // into argv, nothing is copied here.
        const CommandLine commandLine = ParseCommandLine(
            std::vector<std::string_view>(argv + (argc > 0 ? 1 : 0), argv + argc), ExactPoint(format));
        if (commandLine.mode != CommandLine::Mode::Window) return RunCommandLine(commandLine, format);
        if (!DisplayGiven(commandLine, Getenv)) {
            WriteStandardError(kNoDisplayMessage);
            return 1;
        }
        return std::nullopt;
    } catch (const std::bad_alloc&) {
        WriteStandardError(kOutOfMemoryLine);
        return 1;
    } catch (const std::length_error&) {
        // A string or vector asked to exceed its maximum size throws this instead of bad_alloc; it
        // is reported alike.
        WriteStandardError(kOutOfMemoryLine);
        return 1;
    }
}

int StartWindow(char* argv[]) {
    try {
        std::string self(256, '\0');
        for (;;) {
            const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size());
            if (n < 0) {
                WriteStandardError(
                    std::string("basecalc: cannot find the window's program: /proc/self/exe: ") +
                    std::strerror(errno) + '\n');
                return 1;
            }
            // readlink cuts a long path silently and adds no terminator, so only a count below the
            // buffer's size proves the path whole: 256 bytes in 256 are read again into 512.
            if (static_cast<std::size_t>(n) < self.size()) {
                self.resize(static_cast<std::size_t>(n));
                break;
            }
            self.resize(self.size() * 2);
        }
        const std::string window = WindowProgramPath(self);
        ::execv(window.c_str(), argv);
        // Reached only when execv failed, as success never returns; errno is read before the
        // message is built.
        WriteStandardError(StartFailureMessage(window, errno));
    } catch (const std::bad_alloc&) {
        WriteStandardError(kOutOfMemoryLine);
    }
    return 1;
}

} // namespace basecalc
