#include "cli/command_line.h"

#include "cli/line_io.h"
#include "cli/messages.h"
#include "cli/window_conversion.h"
#include "exact/exact_number.h"

#include <unistd.h>

#include <new>
#include <optional>
#include <stdexcept>
#include <string>

namespace basecalc {

namespace {

// One number's conversion, exact or as the window does it: the result
// appended to `out`, or the reason appended to `message` and false.
class Conversion {
public:
    Conversion(const CommandLine& commandLine, NumberFormat format) {
        if (commandLine.asWindow) {
            window_.emplace(commandLine.from, commandLine.to, format);
            return;
        }
        read_ = {.base = commandLine.from,
                 .baseGiven = commandLine.fromGiven,
                 .localePoint = ExactPoint(format),
                 .bits = commandLine.bits};
        write_ = {.base = commandLine.to,
                  .digits = commandLine.digits,
                  .lower = commandLine.lower,
                  .prefix = commandLine.prefix,
                  .bits = commandLine.bits};
    }

    bool One(std::string& text, std::string& out, std::string& message) {
        if (window_) return window_->Convert(text, out, message);
        return exact::Convert(text, read_, write_, out, message);
    }

private:
    std::optional<WindowConversion> window_;
    exact::ReadOptions read_;
    exact::WriteOptions write_;
};

// Each number's line of output, or its empty line and its line of standard
// error.
class Converter {
public:
    Converter(const CommandLine& commandLine, NumberFormat format, BlockWriter& out, BlockWriter& err)
        : conversion_(commandLine, format), out_(out), err_(err) {}

    // One number, in UTF-8; `text` is the converter's to reuse. False when it failed.
    bool One(std::string& text) {
        result_.clear();
        line_.assign(kProgram);
        line_ += ": ";
        const bool converted = conversion_.One(text, result_, line_);
        ReleaseIfHuge(text);
        // What was refused before goes out first (and what is converted now
        // before the refusals after it), so that the lines keep their order
        // when both streams go to one place.
        err_.Flush();
        out_.Append(result_);
        out_.Append('\n');
        ReleaseIfHuge(result_);
        if (converted) return true;
        out_.Flush();
        line_ += '\n';
        err_.Append(line_); // one write: an error line is never split
        ReleaseIfHuge(line_);
        return false;
    }

    // A line with no number: its empty line, and no message.
    void Blank() {
        err_.Flush();
        out_.Append('\n');
    }

private:
    Conversion conversion_;
    BlockWriter& out_;
    BlockWriter& err_;
    std::string result_;
    std::string line_;
};

bool IsBlank(std::string_view line) { return line.find_first_not_of(" \t") == std::string_view::npos; }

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
            if (IsBlank(text)) {
                converter.Blank();
            } else {
                allConverted = converter.One(text) && allConverted;
            }
        }
    } catch (const InputFailed& failure) {
        out.Flush();
        err.Append(ReadFailureLine(failure.error));
        err.Flush();
        return 1;
    }
    return allConverted ? 0 : 1;
}

// Writes the text at once, if it can: the last words of a run that ends.
void LastWords(ByteSink& err, std::string_view text) { static_cast<void>(err.Write(text)); }

} // namespace

char ExactPoint(NumberFormat format) {
    const auto code = static_cast<unsigned char>(format.decimalSeparator);
    return code > 32 && code < 127 ? format.decimalSeparator : '.';
}

int RunCommandLine(const CommandLine& commandLine, ByteSource& in, ByteSink& out, ByteSink& err,
                   NumberFormat format) {
    // A wrong command line is 2 whatever becomes of its message.
    const int failed = commandLine.mode == CommandLine::Mode::Misuse ? 2 : 1;
    // Memory for the blocks first: without it, nothing else can run.
    std::optional<BlockWriter> outBlocks;
    std::optional<BlockWriter> errBlocks;
    try {
        outBlocks.emplace(out);
        errBlocks.emplace(err);
    } catch (const std::bad_alloc&) {
        LastWords(err, kOutOfMemoryLine);
        return failed;
    }
    try {
        int status = 0;
        switch (commandLine.mode) {
        case CommandLine::Mode::Help: outBlocks->Append(UsageText(ExactPoint(format))); break;
        case CommandLine::Mode::Version: outBlocks->Append(VersionText()); break;
        case CommandLine::Mode::Misuse:
            errBlocks->Append(commandLine.message + '\n');
            status = 2;
            break;
        case CommandLine::Mode::Convert:
            status = Convert(commandLine, in, *outBlocks, *errBlocks, format);
            break;
        case CommandLine::Mode::Window:
            errBlocks->Append(NoWindowLine());
            status = 2;
            break;
        }
        outBlocks->Flush();
        errBlocks->Flush();
        return status;
    } catch (const OutputFailed& failure) {
        // Nothing more is written there; one line says why, where it still can be.
        if (failure.sink == &out) LastWords(err, WriteFailureLine(out.Reason()));
        return failed;
    } catch (const std::bad_alloc&) {
        // What was converted and refused goes out first, when it can: the
        // blocks need no memory.
        for (BlockWriter* blocks : {&*outBlocks, &*errBlocks}) {
            try {
                blocks->Flush();
            } catch (const OutputFailed&) {
            }
        }
        LastWords(err, kOutOfMemoryLine);
        return failed;
    } catch (const std::length_error&) {
        LastWords(err, kOutOfMemoryLine);
        return failed;
    }
}

int RunCommandLine(const CommandLine& commandLine, NumberFormat format) {
    FdSource in(STDIN_FILENO);
    FdSink out(STDOUT_FILENO);
    FdSink err(STDERR_FILENO);
    return RunCommandLine(commandLine, in, out, err, format);
}

} // namespace basecalc
