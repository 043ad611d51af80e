// RunCommandLine over C++ streams, for the tests: apart from the program's
// own code, so that the program links none of the streams' machinery (its
// locales and their start-up).

#include "cli/command_line.h"

#include <istream>
#include <ostream>

namespace basecalc {

namespace {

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

int RunCommandLine(const CommandLine& commandLine, std::istream& in, std::ostream& out, std::ostream& err,
                   NumberFormat format) {
    StreamSource source(in);
    StreamSink outSink(out);
    StreamSink errSink(err);
    return RunCommandLine(commandLine, source, outSink, errSink, format);
}

} // namespace basecalc
