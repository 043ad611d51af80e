#include "cli/line_io.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace basecalc {

namespace {

// Whether errno says the descriptor is non-blocking and not ready: another
// program (a shell, a terminal multiplexer) may have set O_NONBLOCK on the
// terminal or pipe it shares with us, and that setting is not ours to change.
bool WouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK; }

// Waits until `fd` is ready for `events` (or has an error or hang-up to
// report). False, with errno set, when poll itself fails.
bool WaitUntilReady(int fd, short events) {
    pollfd watched{.fd = fd, .events = events, .revents = 0};
    for (;;) {
        if (::poll(&watched, 1, -1) >= 0) return true;
        if (errno != EINTR) return false;
    }
}

} // namespace

std::size_t FdSource::Read(char* buffer, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd_, buffer, size);
        if (n >= 0) return static_cast<std::size_t>(n);
        if (errno == EINTR) continue;
        if (!WouldBlock() || !WaitUntilReady(fd_, POLLIN)) throw InputFailed{errno};
    }
}

bool FdSource::MightWait() {
    pollfd watched{.fd = fd_, .events = POLLIN, .revents = 0};
    // Ready (data, end of input or an error to report) means the read returns at once.
    return ::poll(&watched, 1, 0) == 0;
}

bool FdSink::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR || (WouldBlock() && WaitUntilReady(fd_, POLLOUT))) continue;
            error_ = errno;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

const char* FdSink::Reason() const { return error_ != 0 ? std::strerror(error_) : ""; }

void ReleaseIfHuge(std::string& text) {
    constexpr std::size_t kKept = 1U << 20U;
    if (text.capacity() > kKept) std::string().swap(text);
}

LineReader::LineReader(ByteSource& source, void (*beforeWait)(void*), void* context)
    : source_(source), beforeWait_(beforeWait), context_(context), block_(new char[kBlock]) {}

bool LineReader::Next(std::string& line) {
    line.clear();
    bool any = false;
    for (;;) {
        if (begin_ < end_) {
            any = true;
            const char* start = block_.get() + begin_;
            const auto* lf = static_cast<const char*>(std::memchr(start, '\n', end_ - begin_));
            if (lf != nullptr) {
                line.append(start, lf);
                begin_ += static_cast<std::size_t>(lf - start) + 1;
                return true;
            }
            line.append(start, end_ - begin_);
            begin_ = end_;
        }
        // No read follows the one that gave 0. An unfinished last line still counts: "a\nb" gives
        // "a", "b", then false, while an empty line gives true with an empty text.
        if (ended_) return any;
        // Asked only once the block is used up, so lines already read are handed out without the
        // callback.
        if (beforeWait_ != nullptr && source_.MightWait()) beforeWait_(context_);
        begin_ = 0;
        end_ = source_.Read(block_.get(), kBlock);
        ended_ = end_ == 0;
    }
}

BlockWriter::BlockWriter(ByteSink& sink) : sink_(sink), block_(new char[kBlock]) {}

void BlockWriter::Append(std::string_view bytes) {
    // The size never exceeds kBlock, so the subtraction cannot wrap; a text that exactly fills the
    // block is copied without a flush.
    if (bytes.size() > kBlock - size_) {
        Flush();
        // A text longer than a block goes out in one write of its own.
        if (bytes.size() > kBlock) return WriteOut(bytes);
    }
    std::memcpy(block_.get() + size_, bytes.data(), bytes.size());
    size_ += bytes.size();
}

void BlockWriter::Append(char byte) {
    if (size_ == kBlock) Flush();
    block_[size_++] = byte;
}

void BlockWriter::Flush() {
    if (size_ == 0) return;
    const std::string_view gathered(block_.get(), size_);
    // Emptied before the write, so that a Flush after a failed write does not send the same bytes
    // again.
    size_ = 0;
    WriteOut(gathered);
}

void BlockWriter::WriteOut(std::string_view bytes) {
    if (!sink_.Write(bytes)) throw OutputFailed{&sink_};
}

} // namespace basecalc
