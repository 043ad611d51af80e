// Standard input and output as another program may leave them: non-blocking
// (O_NONBLOCK is a setting of the open pipe or terminal, shared with whoever
// set it). A read or a write that is not ready waits instead of failing.

#include "cli/line_io.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace basecalc {
namespace {

// A pipe whose ends close with it.
class Pipe {
public:
    Pipe() {
        std::array<int, 2> fds{-1, -1};
        EXPECT_EQ(::pipe(fds.data()), 0);
        read_ = fds[0];
        write_ = fds[1];
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    ~Pipe() {
        CloseRead();
        CloseWrite();
    }
    [[nodiscard]] int ReadEnd() const { return read_; }
    [[nodiscard]] int WriteEnd() const { return write_; }
    void CloseRead() { Close(read_); }
    void CloseWrite() { Close(write_); }

private:
    static void Close(int& fd) {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    int read_;
    int write_;
};

void MakeNonBlocking(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    ASSERT_GE(flags, 0);
    ASSERT_EQ(::fcntl(fd, F_SETFL, flags | O_NONBLOCK), 0);
}

// Bytes waiting in the pipe.
int Waiting(int fd) {
    int bytes = 0;
    EXPECT_EQ(::ioctl(fd, FIONREAD, &bytes), 0);
    return bytes;
}

// The pause of a slow writer or reader: long enough that the other side finds
// the pipe empty or full; the tests pass whatever it is.
constexpr std::chrono::milliseconds kSlow{30};

TEST(FdSource, ANonBlockingPipeIsWaitedForNotFailed) {
    Pipe pipe;
    MakeNonBlocking(pipe.ReadEnd());
    const std::vector<std::string_view> pieces = {"FF\n1", "0\n", "\n", "last"};
    // Each piece once the reader has taken the one before, after a pause, so
    // that the reader finds the pipe empty each time; no more once it stopped.
    std::atomic<bool> stopped = false;
    std::thread writer([&] {
        for (const std::string_view piece : pieces) {
            while (Waiting(pipe.ReadEnd()) > 0 && !stopped) std::this_thread::yield();
            if (stopped) break;
            std::this_thread::sleep_for(kSlow);
            EXPECT_EQ(::write(pipe.WriteEnd(), piece.data(), piece.size()),
                      static_cast<ssize_t>(piece.size()));
        }
        pipe.CloseWrite();
    });
    FdSource source(pipe.ReadEnd());
    LineReader reader(source, nullptr, nullptr);
    std::vector<std::string> lines;
    std::string line;
    try {
        while (reader.Next(line)) lines.push_back(line);
    } catch (const InputFailed& failed) {
        ADD_FAILURE() << "the read failed: " << std::strerror(failed.error) << ", after " << lines.size()
                      << " lines";
    }
    stopped = true;
    writer.join();
    EXPECT_EQ(lines, (std::vector<std::string>{"FF", "10", "", "last"}));
}

TEST(FdSink, ANonBlockingPipeIsWaitedForNotFailed) {
    Pipe pipe;
    MakeNonBlocking(pipe.WriteEnd());
    // More than a pipe holds, so the writer finds it full again and again.
    std::string text;
    for (int i = 0; text.size() < std::size_t{1024} * 1024; ++i) text += std::to_string(i) + '\n';
    std::string received;
    std::thread reader([&] {
        std::this_thread::sleep_for(kSlow);
        std::array<char, std::size_t{16} * 1024> buffer{};
        for (;;) {
            const ssize_t n = ::read(pipe.ReadEnd(), buffer.data(), buffer.size());
            if (n <= 0) break;
            received.append(buffer.data(), static_cast<std::size_t>(n));
            if (received.size() % (std::size_t{256} * 1024) < buffer.size())
                std::this_thread::sleep_for(kSlow);
        }
    });
    FdSink sink(pipe.WriteEnd());
    const bool written = sink.Write(text);
    const std::string reason = sink.Reason();
    pipe.CloseWrite();
    reader.join();
    EXPECT_TRUE(written) << "the write failed: " << reason;
    EXPECT_EQ(received.size(), text.size());
    EXPECT_TRUE(received == text) << "the same number of bytes, not the same bytes";
}

TEST(FdSource, AFailureIsStillAFailure) {
    // A descriptor open for writing only: not a wait, the read's own error.
    Pipe pipe;
    MakeNonBlocking(pipe.WriteEnd());
    FdSource source(pipe.WriteEnd());
    std::array<char, 16> buffer{};
    try {
        static_cast<void>(source.Read(buffer.data(), buffer.size()));
        ADD_FAILURE() << "reading the write end succeeded";
    } catch (const InputFailed& failed) {
        EXPECT_EQ(failed.error, EBADF);
    }
}

} // namespace
} // namespace basecalc
