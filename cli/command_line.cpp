#include "cli/command_line.h"

#include "engine/calc.h"
#include "numbers/errors.h"
#include "cli/codepage_char.h"
#include "cli/error_text.h"
#include "cli/locale_separator.h"

#include <array>
#include <iostream>
#include <optional>
#include <string>
#include <utility>

#ifndef BASECALC_VERSION
#error "BASECALC_VERSION must be defined by the build"
#endif

namespace basecalc {

namespace {

constexpr std::string_view kProgram = "basecalc";

// The toolkit's own options, which the window's application object reads
// (Qt 6 Gui, Widgets and Core, and the X11 platform). Each also comes with a
// second leading "-". Those with a value take the next argument.
struct ToolkitOption {
    std::string_view name;
    bool takesValue;
};
// clang-format off
constexpr std::array kToolkitOptions = {
    ToolkitOption{"-platform", true},       ToolkitOption{"-platformpluginpath", true},
    ToolkitOption{"-platformtheme", true},  ToolkitOption{"-plugin", true},
    ToolkitOption{"-qwindowgeometry", true}, ToolkitOption{"-qwindowicon", true},
    ToolkitOption{"-qwindowtitle", true},   ToolkitOption{"-session", true},
    ToolkitOption{"-style", true},          ToolkitOption{"-stylesheet", true},
    ToolkitOption{"-qmljsdebugger", true},  ToolkitOption{"-reverse", false},
    ToolkitOption{"-testability", false},   ToolkitOption{"-widgetcount", false},
    // The X11 platform's.
    ToolkitOption{"-display", true},        ToolkitOption{"-geometry", true},
    ToolkitOption{"-title", true},          ToolkitOption{"-icon", true},
    ToolkitOption{"-name", true},           ToolkitOption{"-visual", true},
    ToolkitOption{"-nograb", false},        ToolkitOption{"-dograb", false},
};
// clang-format on
// The options that are also written -name=VALUE.
constexpr std::array<std::string_view, 3> kToolkitJoined = {"-style=", "-stylesheet=", "-qmljsdebugger="};

std::string Misuse(std::string_view what) {
    return std::string(kProgram) + ": " + std::string(what) + "; see '" + std::string(kProgram) + " --help'";
}

std::optional<BaseIndex> BaseFromName(std::string_view name) {
    // A base is named by its radix: "2", "8", "10", "16".
    for (std::size_t i = 0; i < kBaseRadix.size(); ++i)
        if (name == std::to_string(kBaseRadix[i])) return static_cast<BaseIndex>(i);
    return std::nullopt;
}

// Whether an argument is a number rather than an option: anything that does
// not start with "-", a lone "-", and "-" followed by a digit or a point (a
// negative decimal number).
bool IsNumberArgument(std::string_view argument) {
    if (argument.size() < 2 || argument[0] != '-') return true;
    const char next = argument[1];
    return (next >= '0' && next <= '9') || next == '.' || next == ',';
}

// The toolkit option that argument is, with one leading "-" dropped from
// "--name"; nullopt when it is none.
std::optional<ToolkitOption> FindToolkitOption(std::string_view argument) {
    if (argument.starts_with("--")) argument.remove_prefix(1);
    for (const std::string_view joined : kToolkitJoined)
        if (argument.starts_with(joined)) return ToolkitOption{argument, false};
    for (const ToolkitOption& option : kToolkitOptions)
        if (argument == option.name) return option;
    return std::nullopt;
}

// Step by step through the arguments; the first misuse ends the reading.
class Parser {
public:
    explicit Parser(const std::vector<std::string_view>& arguments) : arguments_(arguments) {}

    CommandLine Run() {
        bool convert = false;
        bool optionsEnded = false;
        std::optional<BaseIndex> from;
        std::optional<BaseIndex> to;
        std::optional<std::string_view> stray;
        for (next_ = 0; next_ < arguments_.size();) {
            const std::string_view argument = arguments_[next_++];
            if (optionsEnded || IsNumberArgument(argument)) {
                if (!stray) stray = argument;
                result_.numbers.emplace_back(argument);
            } else if (argument == "--") {
                optionsEnded = true;
            } else if (argument == "-h" || argument == "--help") {
                return Finish(CommandLine::Mode::Help);
            } else if (argument == "--version") {
                return Finish(CommandLine::Mode::Version);
            } else if (IsOption(argument, "--from")) {
                if (!ReadBase(argument, "--from", from)) return result_;
                convert = true;
            } else if (IsOption(argument, "--to")) {
                if (!ReadBase(argument, "--to", to)) return result_;
                convert = true;
            } else if (const auto option = FindToolkitOption(argument)) {
                if (option->takesValue && !TakeValue(argument)) return result_;
            } else {
                return Fail("unknown option '" + std::string(argument) + "'");
            }
        }
        if (!convert) {
            if (stray) return Fail("a number needs --from or --to: '" + std::string(*stray) + "'");
            return Finish(CommandLine::Mode::Window);
        }
        result_.from = from.value_or(kDecimal);
        result_.to = to.value_or(kDecimal);
        return Finish(CommandLine::Mode::Convert);
    }

private:
    // "--from" alone, or "--from=VALUE".
    static bool IsOption(std::string_view argument, std::string_view name) {
        return argument == name ||
               (argument.starts_with(name) && argument.substr(name.size()).starts_with('='));
    }

    // The value of an option: after "=", or else the next argument.
    std::optional<std::string_view> Value(std::string_view argument, std::string_view name) {
        if (argument.size() > name.size()) return argument.substr(name.size() + 1);
        if (next_ < arguments_.size()) return arguments_[next_++];
        return std::nullopt;
    }

    bool ReadBase(std::string_view argument, std::string_view name, std::optional<BaseIndex>& base) {
        const auto value = Value(argument, name);
        if (!value) {
            Fail("option '" + std::string(name) + "' needs a base (2, 8, 10 or 16)");
            return false;
        }
        base = BaseFromName(*value);
        if (!base) {
            Fail("invalid base '" + std::string(*value) + "' for " + std::string(name) + " (2, 8, 10 or 16)");
            return false;
        }
        return true;
    }

    bool TakeValue(std::string_view argument) {
        if (next_ < arguments_.size()) {
            ++next_;
            return true;
        }
        Fail("option '" + std::string(argument) + "' needs a value");
        return false;
    }

    CommandLine Fail(const std::string& what) {
        result_.message = Misuse(what);
        return Finish(CommandLine::Mode::Misuse);
    }

    CommandLine Finish(CommandLine::Mode mode) {
        result_.mode = mode;
        if (mode != CommandLine::Mode::Convert) result_.numbers.clear();
        return result_;
    }

    const std::vector<std::string_view>& arguments_;
    std::size_t next_ = 0;
    CommandLine result_;
};

void PrintUsage(std::ostream& out, NumberFormat format) {
    out << "Usage: basecalc [TOOLKIT-OPTION...]\n"
           "       basecalc --from BASE --to BASE [NUMBER...]\n"
           "       basecalc --help | --version\n"
           "\n"
           "Without options, opens the calculator window. Toolkit options such as\n"
           "-platform NAME and -style NAME are passed to the window.\n"
           "\n"
           "  --from BASE   read the numbers in BASE: 2, 8, 10 or 16 (10 when omitted)\n"
           "  --to BASE     write them in BASE: 2, 8, 10 or 16 (10 when omitted)\n"
           "  -h, --help    print this help and exit\n"
           "  --version     print the version and exit\n"
           "  --            end of options: every later argument is a NUMBER\n"
           "\n"
           "Each NUMBER, or each line of standard input when none is given, is\n"
           "converted as the window's \"=\" converts its display, and printed on a line\n"
           "of its own. In bases 2, 8 and 16 the fraction follows \",\"; in base 10 it\n"
           "follows the locale's decimal separator (here \""
        << format.decimalSeparator
        << "\"), and a sign and an exponent may be given.\n"
           "\n"
           "  basecalc --from 16 --to 10 FF         prints 255\n"
           "  basecalc --from 2 --to 16 101,1       prints 5,8\n"
           "  printf '7\\n10\\n' | basecalc --to 2    prints 111 and 1010\n"
           "\n"
           "Exit status: 0 when every number was converted, 1 when one failed (its\n"
           "error is printed on standard error and the next goes on), 2 for a wrong\n"
           "command line.\n";
}

// One number: converted on out, or its error on err. False when it failed.
bool ConvertOne(std::string_view utf8, const CommandLine& commandLine, NumberFormat format, std::ostream& out,
                std::ostream& err) {
    try {
        const std::string shown =
            ConvertNumber(Utf8ToCodePage(utf8), commandLine.from, commandLine.to, format);
        out << CodePageToUtf8(shown) << '\n';
        return true;
    } catch (const CalcError& error) {
        // Keep the order of results and errors when both streams go to one place.
        out.flush();
        err << kProgram << ": " << CodePageToUtf8(BoxText(error.Message())) << '\n';
        return false;
    }
}

int Convert(const CommandLine& commandLine, std::istream& in, std::ostream& out, std::ostream& err,
            NumberFormat format) {
    bool allConverted = true;
    if (!commandLine.numbers.empty()) {
        for (const std::string& number : commandLine.numbers)
            allConverted = ConvertOne(number, commandLine, format, out, err) && allConverted;
    } else {
        std::string line;
        while (std::getline(in, line)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            allConverted = ConvertOne(line, commandLine, format, out, err) && allConverted;
            // A result is due as soon as its line is read, also through a pipe;
            // flushing only before a wait keeps long inputs fast.
            if (in.rdbuf()->in_avail() <= 0) out.flush();
        }
        if (in.bad()) {
            err << kProgram << ": error reading standard input\n";
            allConverted = false;
        }
    }
    out.flush();
    if (!out) {
        err << kProgram << ": error writing standard output\n";
        return 1;
    }
    return allConverted ? 0 : 1;
}

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments) {
    return Parser(arguments).Run();
}

std::string ConvertNumber(const std::string& text, BaseIndex from, BaseIndex to, NumberFormat format) {
    // A new calculator, as at start: every field zero but newEntry.
    CalcState state;
    state.newEntry = 1;
    std::string display = text;
    ResultKey(state, display, from, to, format);
    return display;
}

int RunCommandLine(const CommandLine& commandLine, std::istream& in, std::ostream& out, std::ostream& err,
                   NumberFormat format) {
    switch (commandLine.mode) {
    case CommandLine::Mode::Help: PrintUsage(out, format); break;
    case CommandLine::Mode::Version: out << kProgram << ' ' << BASECALC_VERSION << '\n'; break;
    case CommandLine::Mode::Misuse: err << commandLine.message << '\n'; return 2;
    case CommandLine::Mode::Convert: return Convert(commandLine, in, out, err, format);
    case CommandLine::Mode::Window: err << kProgram << ": no window from the command line\n"; return 2;
    }
    out.flush();
    if (!out) {
        err << kProgram << ": error writing standard output\n";
        return 1;
    }
    return 0;
}

int RunCommandLine(const CommandLine& commandLine) {
    // The C++ streams on their own buffers: a filter over a long input then
    // writes in blocks, and in_avail sees what is already read.
    std::ios::sync_with_stdio(false);
    return RunCommandLine(commandLine, std::cin, std::cout, std::cerr, NumberFormat{ReadLocaleSeparator()});
}

} // namespace basecalc
