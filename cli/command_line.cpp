#include "cli/command_line.h"

#include "engine/calc.h"
#include "numbers/errors.h"
#include "cli/codepage_char.h"
#include "cli/error_text.h"
#include "cli/line_io.h"
#include "cli/locale_separator.h"
#include "tools/printable.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <istream>
#include <new>
#include <optional>
#include <ostream>
#include <stdexcept>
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
                if (option->name == "-platform" || option->name == "-display") result_.displayChosen = true;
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

void PrintUsage(BlockWriter& out, NumberFormat format) {
    out.Append(
        "Usage: basecalc [TOOLKIT-OPTION...]\n"
        "       basecalc [--from BASE] [--to BASE] [--] [NUMBER...]\n"
        "       basecalc --help | --version\n"
        "\n"
        "Without options, opens the calculator window, which needs a display\n"
        "(DISPLAY or WAYLAND_DISPLAY). Toolkit options such as -platform NAME and\n"
        "-style NAME are passed to the window.\n"
        "\n"
        "With --from or --to (or both), converts numbers without a window:\n"
        "  --from BASE   read the numbers in BASE: 2, 8, 10 or 16 (10 when omitted)\n"
        "  --to BASE     write them in BASE: 2, 8, 10 or 16 (10 when omitted)\n"
        "                (also written --from=BASE and --to=BASE)\n"
        "  --            end of options: every later argument is a NUMBER\n"
        "  -h, --help    print this help and exit\n"
        "  --version     print the version and exit\n"
        "\n"
        "Each NUMBER, or each line of standard input when none is given, is\n"
        "converted as the window's \"=\" converts its display, and printed on a line\n"
        "of its own. In bases 2, 8 and 16 the fraction follows \",\"; in base 10 it\n"
        "follows the locale's decimal separator (here \"");
    out.Append(format.decimalSeparator);
    out.Append(
        "\"), and a sign and an exponent\n"
        "may be given. A number that starts with \"-\" needs no \"--\" before it.\n"
        "\n"
        "  basecalc --from 16 --to 10 FF         prints 255\n"
        "  basecalc --from 2 --to 16 101,1       prints 5,8\n"
        "  printf '7\\n10\\n' | basecalc --to 2    prints 111 and 1010\n"
        "\n"
        "An error is printed on standard error and the next number goes on; control\n"
        "characters of a number it quotes are escaped: \\t, \\r, \\x1B, \\\\ for \"\\\".\n"
        "Exit status: 0 when every number was converted, 1 when one failed, or\n"
        "output could not be written, or memory ran out; 2 for a wrong command line.\n");
}

constexpr std::string_view kOutOfMemory = "basecalc: out of memory\n";

// The conversion of each number, one line of output or of standard error.
class Converter {
public:
    Converter(const CommandLine& commandLine, NumberFormat format, BlockWriter& out, BlockWriter& err)
        : commandLine_(commandLine), format_(format), out_(out), err_(err) {}

    // One number, in UTF-8; `text` is the converter's to reuse. False when it failed.
    bool One(std::string& text) {
        Utf8ToCodePageInPlace(text);
        // What "=" on a new calculator does (ConvertInPlace): the display
        // read, and its value written in the target base. A failure is
        // learnt of without an exception: a throw costs more than the whole
        // conversion of a line.
        const ReadOutcome read = TryReadInBase(text, commandLine_.from, format_);
        if (read.refusal) return Refuse(text, read.refusal->error, read.refusal->rejected);
        // A source outside the bases reads nothing: the operand stays 0.
        WriteOutcome written = TryWriteInBase(read.value.value_or(0.0), commandLine_.to, format_);
        if (written.refusal) return Refuse(text, *written.refusal, {});
        if (written.text) text = std::move(*written.text);
        err_.Flush();
        if (std::all_of(text.begin(), text.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            out_.Append(text);
        } else {
            AppendCodePageAsUtf8(shown_, text);
            out_.Append(shown_);
            shown_.clear();
        }
        out_.Append('\n');
        ReleaseIfHuge(text);
        return true;
    }

private:
    // The error line of a failed number; `rejected` is the part of `text`
    // that the message names. False, for One to return.
    bool Refuse(std::string& text, CalcErrorKind error, std::string_view rejected) {
        message_.clear();
        AppendErrorMessage(message_, error, rejected);
        // The message may quote all of a long text: that text goes first.
        ReleaseIfHuge(text);
        ShowError(message_);
        ReleaseIfHuge(message_);
        return false;
    }

    // "basecalc: " and the message as the error box shows it, escaped. The
    // line is never split between writes; what was converted before it is
    // written first (and it before what is converted after), so that the
    // lines keep their order when both streams go to one place.
    void ShowError(const std::string& message) {
        line_.assign(kProgram);
        line_ += ": ";
        // Room for the usual message (nothing escaped, ASCII) in one piece.
        line_.reserve(line_.size() + message.size() + 2);
        // The message turned to UTF-8 a piece at a time, so that a long
        // quoted number is not held once more in full.
        constexpr std::size_t kPiece = 4096;
        for (std::size_t at = 0; at < message.size(); at += kPiece) {
            AppendCodePageAsUtf8(shown_, std::string_view(message).substr(at, kPiece));
            AppendEscaped(line_, shown_, '\0', UpperBytes::Kept);
            shown_.clear();
        }
        if (TakesFinalDot(message)) line_ += '.';
        line_ += '\n';
        out_.Flush();
        err_.Append(line_);
        ReleaseIfHuge(line_);
    }

    // A text that held a very long line gives its memory back, so that the
    // next long line does not find it taken.
    static void ReleaseIfHuge(std::string& text) {
        constexpr std::size_t kKept = 1U << 20U;
        if (text.capacity() > kKept) std::string().swap(text);
    }

    const CommandLine& commandLine_;
    NumberFormat format_;
    BlockWriter& out_;
    BlockWriter& err_;
    std::string shown_;
    std::string line_;
    std::string message_; // a refusal's message, its room reused from line to line
};

// Both writers: at most one of them holds anything.
struct Writers {
    BlockWriter& out;
    BlockWriter& err;
};

void FlushBeforeWait(void* writers) {
    static_cast<Writers*>(writers)->out.Flush();
    static_cast<Writers*>(writers)->err.Flush();
}

int Convert(const CommandLine& commandLine, ByteSource& in, BlockWriter& out, BlockWriter& err,
            NumberFormat format) {
    Converter converter(commandLine, format, out, err);
    bool allConverted = true;
    std::string text;
    if (!commandLine.numbers.empty()) {
        for (const std::string& number : commandLine.numbers) {
            text.assign(number);
            allConverted = converter.One(text) && allConverted;
        }
        return allConverted ? 0 : 1;
    }
    Writers writers{out, err};
    LineReader lines(in, FlushBeforeWait, &writers);
    try {
        while (lines.Next(text)) {
            if (!text.empty() && text.back() == '\r') text.pop_back();
            allConverted = converter.One(text) && allConverted;
        }
    } catch (const InputFailed& failure) {
        out.Flush();
        std::string line = std::string(kProgram) + ": error reading standard input";
        if (failure.error != 0) line += std::string(": ") + std::strerror(failure.error);
        err.Append(line + '\n');
        err.Flush();
        return 1;
    }
    return allConverted ? 0 : 1;
}

// Writes the text at once, if it can: the last words of a run that ends.
void LastWords(ByteSink& err, std::string_view text) { static_cast<void>(err.Write(text)); }

// A std::istream as a source, for the tests.
class StreamSource final : public ByteSource {
public:
    explicit StreamSource(std::istream& in) : in_(in) {}
    std::size_t Read(char* buffer, std::size_t size) override {
        in_.read(buffer, static_cast<std::streamsize>(size));
        if (in_.bad()) throw InputFailed{0};
        return static_cast<std::size_t>(in_.gcount());
    }

private:
    std::istream& in_;
};

// A std::ostream as a sink, for the tests.
class StreamSink final : public ByteSink {
public:
    explicit StreamSink(std::ostream& out) : out_(out) {}
    bool Write(std::string_view bytes) override {
        out_.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out_.flush();
        return static_cast<bool>(out_);
    }

private:
    std::ostream& out_;
};

} // namespace

CommandLine ParseCommandLine(const std::vector<std::string_view>& arguments) {
    return Parser(arguments).Run();
}

std::string ConvertNumber(const std::string& text, BaseIndex from, BaseIndex to, NumberFormat format) {
    std::string display = text;
    ConvertInPlace(display, from, to, format);
    return display;
}

void ConvertInPlace(std::string& display, BaseIndex from, BaseIndex to, NumberFormat format) {
    // A new calculator, as at start: every field zero but newEntry.
    CalcState state;
    state.newEntry = 1;
    ResultKey(state, display, from, to, format);
}

int RunCommandLine(const CommandLine& commandLine, ByteSource& in, ByteSink& out, ByteSink& err,
                   NumberFormat format) {
    // Memory for the blocks first: without it, nothing else can run.
    std::optional<BlockWriter> outBlocks;
    std::optional<BlockWriter> errBlocks;
    try {
        outBlocks.emplace(out);
        errBlocks.emplace(err);
    } catch (const std::bad_alloc&) {
        LastWords(err, kOutOfMemory);
        return 1;
    }
    try {
        int status = 0;
        switch (commandLine.mode) {
        case CommandLine::Mode::Help: PrintUsage(*outBlocks, format); break;
        case CommandLine::Mode::Version:
            outBlocks->Append(std::string(kProgram) + ' ' + BASECALC_VERSION + '\n');
            break;
        case CommandLine::Mode::Misuse:
            errBlocks->Append(commandLine.message + '\n');
            status = 2;
            break;
        case CommandLine::Mode::Convert:
            status = Convert(commandLine, in, *outBlocks, *errBlocks, format);
            break;
        case CommandLine::Mode::Window:
            errBlocks->Append(std::string(kProgram) + ": no window from the command line\n");
            status = 2;
            break;
        }
        outBlocks->Flush();
        errBlocks->Flush();
        return status;
    } catch (const OutputFailed& failure) {
        // Nothing more is written there; one line says why, where it still can be.
        if (failure.sink == &out) {
            std::string line = std::string(kProgram) + ": error writing standard output";
            if (*out.Reason() != '\0') line += std::string(": ") + out.Reason();
            LastWords(err, line + '\n');
        }
        return 1;
    } catch (const std::bad_alloc&) {
        // What was converted and refused goes out first, when it can: the
        // blocks need no memory.
        for (BlockWriter* blocks : {&*outBlocks, &*errBlocks}) {
            try {
                blocks->Flush();
            } catch (const OutputFailed&) {
            }
        }
        LastWords(err, kOutOfMemory);
        return 1;
    } catch (const std::length_error&) {
        LastWords(err, kOutOfMemory);
        return 1;
    }
}

int RunCommandLine(const CommandLine& commandLine, std::istream& in, std::ostream& out, std::ostream& err,
                   NumberFormat format) {
    StreamSource source(in);
    StreamSink outSink(out);
    StreamSink errSink(err);
    return RunCommandLine(commandLine, source, outSink, errSink, format);
}

int RunCommandLine(const CommandLine& commandLine) {
    FdSource in(STDIN_FILENO);
    FdSink out(STDOUT_FILENO);
    FdSink err(STDERR_FILENO);
    return RunCommandLine(commandLine, in, out, err, NumberFormat{ReadLocaleSeparator()});
}

} // namespace basecalc
