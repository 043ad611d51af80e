#pragma once
// The converter's input and output: lines read in blocks, results written in
// blocks. Reading holds one block and the current line, never more; writing
// holds one block, and an error line goes out in one write. A failure to
// read or write is an exception that ends the run at once.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace basecalc {

// Either end of the bytes' way, a source or a sink: used through a
// reference to it, so never copied (a copy would lose what it is) and
// destroyed through the base.
class ByteEnd {
public:
    ByteEnd(const ByteEnd&) = delete;
    ByteEnd& operator=(const ByteEnd&) = delete;
    virtual ~ByteEnd() = default;

protected:
    ByteEnd() = default;
};

// Where bytes come from: standard input, or a test's text.
class ByteSource : public ByteEnd {
public:
    // Up to `size` bytes into `buffer`, at least one unless the input ended
    // (then 0). Throws InputFailed.
    virtual std::size_t Read(char* buffer, std::size_t size) = 0;
    // Whether a Read now might wait for the input's writer (a terminal, a
    // pipe with nothing in it yet).
    virtual bool MightWait() { return false; }
};

// Where bytes go: standard output or error, or a test's text.
class ByteSink : public ByteEnd {
public:
    // Writes all of `bytes`; false when they could not all be written.
    virtual bool Write(std::string_view bytes) = 0;
    // Why the last Write failed ("No space left on device"), empty when not known.
    [[nodiscard]] virtual const char* Reason() const { return ""; }
};

// A read failed: errno's value, 0 when not known.
struct InputFailed {
    int error;
};

// A write failed; the sink says why.
struct OutputFailed {
    const ByteSink* sink;
};

// A file descriptor, read with read(2) and written with write(2), retried
// after a signal and after a short write. A non-blocking descriptor that is
// not ready is waited for with poll(2), so it reads and writes as a blocking
// one does.
class FdSource final : public ByteSource {
public:
    explicit FdSource(int fd) : fd_(fd) {}
    std::size_t Read(char* buffer, std::size_t size) override;
    bool MightWait() override;

private:
    int fd_;
};

class FdSink final : public ByteSink {
public:
    explicit FdSink(int fd) : fd_(fd) {}
    bool Write(std::string_view bytes) override;
    [[nodiscard]] const char* Reason() const override;

private:
    int fd_;
    int error_ = 0;
};

// The lines of a source, one at a time: the bytes up to each LF, without it;
// the last line may lack its LF. Reads blocks of kBlock bytes; before a read
// that might wait, calls `beforeWait` (which writes out the results so far,
// so a result is there as soon as its line is read, even through a pipe).
class LineReader {
public:
    static constexpr std::size_t kBlock = std::size_t{64} * 1024;

    LineReader(ByteSource& source, void (*beforeWait)(void*), void* context);
    // The next line into `line`, whose room is reused. False at the end of the
    // input, with `line` empty. Throws InputFailed, and std::bad_alloc when a
    // line outgrows the memory.
    bool Next(std::string& line);

private:
    ByteSource& source_;
    void (*beforeWait_)(void*);
    void* context_;
    std::unique_ptr<char[]> block_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    bool ended_ = false;
};

// A text that held a very long line (more than a MiB) gives its memory back,
// so that the next long line does not find it taken; a shorter one keeps its
// room for the next line.
void ReleaseIfHuge(std::string& text);

// Bytes gathered into blocks of kBlock and written when a block is full and
// on Flush. Throws OutputFailed when a write fails; after that, writes nothing.
class BlockWriter {
public:
    static constexpr std::size_t kBlock = std::size_t{64} * 1024;

    explicit BlockWriter(ByteSink& sink);
    void Append(std::string_view bytes);
    void Append(char byte);
    // Writes what is gathered; nothing when nothing is.
    void Flush();
    [[nodiscard]] bool Pending() const { return size_ > 0; }

private:
    void WriteOut(std::string_view bytes);

    ByteSink& sink_;
    std::unique_ptr<char[]> block_;
    std::size_t size_ = 0;
};

} // namespace basecalc
