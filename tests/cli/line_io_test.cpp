// The converter's input and output on their own and under a whole run: lines
// whatever pieces they arrive in, results in blocks, an error line never split,
// and a failed read, a failed write and memory running out each ending the run
// at once with one line.

#include "cli/command_line.h"
#include "cli/line_io.h"
#include "host/error_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace basecalc {
namespace {

constexpr NumberFormat kPoint{'.'};

// A text handed out in pieces of at most `piece` bytes, then failing as
// `end` says: nothing (the end of input), a read error or no memory.
class Pieces final : public ByteSource {
public:
    enum End { Ends, ReadError, NoMemory };
    explicit Pieces(std::string text, std::size_t piece = 1U << 30U, End end = Ends)
        : text_(std::move(text)), piece_(piece), end_(end) {}

    std::size_t Read(char* buffer, std::size_t size) override {
        ++reads;
        if (at_ == text_.size()) {
            if (end_ == ReadError) throw InputFailed{EIO};
            if (end_ == NoMemory) throw std::bad_alloc();
            return 0;
        }
        const std::size_t n = std::min({size, piece_, text_.size() - at_});
        std::copy_n(text_.data() + at_, n, buffer);
        at_ += n;
        return n;
    }
    bool MightWait() override { return mightWait; }

    int reads = 0;
    bool mightWait = false;

private:
    std::string text_;
    std::size_t piece_;
    End end_;
    std::size_t at_ = 0;
};

// The same line without end, as `yes` writes it.
class Endless final : public ByteSource {
public:
    explicit Endless(std::string line) : line_(std::move(line)) {}
    std::size_t Read(char* buffer, std::size_t size) override {
        ++reads;
        for (std::size_t i = 0; i < size; ++i) buffer[i] = line_[(done_ + i) % line_.size()];
        done_ += size;
        return size;
    }
    long reads = 0;

private:
    std::string line_;
    std::size_t done_ = 0;
};

// Keeps every write apart; refuses those after the first `accepted`.
class Writes final : public ByteSink {
public:
    explicit Writes(std::size_t accepted = SIZE_MAX) : accepted_(accepted) {}
    bool Write(std::string_view bytes) override {
        if (writes.size() >= accepted_) return false;
        writes.emplace_back(bytes);
        return true;
    }
    [[nodiscard]] const char* Reason() const override { return "No space left on device"; }
    [[nodiscard]] std::string All() const {
        std::string all;
        for (const std::string& write : writes) all += write;
        return all;
    }
    std::vector<std::string> writes;

private:
    std::size_t accepted_;
};

std::vector<std::string> AllLines(ByteSource& source) {
    LineReader reader(source, nullptr, nullptr);
    std::vector<std::string> lines;
    std::string line = "left over";
    while (reader.Next(line)) lines.push_back(line);
    EXPECT_EQ(line, "");
    EXPECT_FALSE(reader.Next(line)); // the end stays the end
    return lines;
}

TEST(LineReader, LinesWhateverPiecesTheyArriveIn) {
    const std::string longLine(LineReader::kBlock * 2 + 3, '7');
    const std::string text = "FF\n\n" + longLine + "\n" + std::string("a\0b", 3) + "\nlast";
    const std::vector<std::string> expected = {"FF", "", longLine, std::string("a\0b", 3), "last"};
    for (const std::size_t piece :
         {std::size_t{1}, std::size_t{5}, LineReader::kBlock - 1, std::size_t{1} << 30}) {
        Pieces source(text, piece);
        EXPECT_EQ(AllLines(source), expected) << "pieces of " << piece;
    }
    Pieces empty("");
    EXPECT_TRUE(AllLines(empty).empty());
    Pieces oneEmptyLine("\n");
    EXPECT_EQ(AllLines(oneEmptyLine), std::vector<std::string>{""});
}

TEST(BlockWriter, GathersBlocksAndWritesALongTextAtOnce) {
    Writes sink;
    BlockWriter writer(sink);
    writer.Append("12");
    writer.Append('\n');
    EXPECT_TRUE(sink.writes.empty());
    const std::string longText(BlockWriter::kBlock + 10, 'x');
    writer.Append(longText);
    ASSERT_EQ(sink.writes.size(), 2U); // what was gathered, then the long text whole
    EXPECT_EQ(sink.writes[0], "12\n");
    EXPECT_EQ(sink.writes[1], longText);
    writer.Flush();
    writer.Flush();
    EXPECT_EQ(sink.writes.size(), 2U);
}

// One run's status and what it wrote; out or err may refuse writes.
struct Finished {
    explicit Finished(std::size_t outAccepted = SIZE_MAX, std::size_t errAccepted = SIZE_MAX)
        : out(outAccepted), err(errAccepted) {}
    int status = -1;
    Writes out;
    Writes err;
};

void RunOver(Finished& run, ByteSource& in, const std::vector<std::string_view>& arguments) {
    run.status = RunCommandLine(ParseCommandLine(arguments), in, run.out, run.err, kPoint);
}

// Standard output and error into one place, as on a terminal: every write
// of either, in order, with the stream it went to.
struct OnePlace {
    struct Sink final : public ByteSink {
        Sink(OnePlace& place, char stream) : place_(place), stream_(stream) {}
        bool Write(std::string_view bytes) override {
            place_.writes.emplace_back(stream_, bytes);
            return true;
        }
        OnePlace& place_;
        char stream_;
    };
    std::vector<std::pair<char, std::string>> writes;
    Sink out{*this, 'o'};
    Sink err{*this, 'e'};
};

TEST(ConverterOutput, AnErrorLineIsOneWriteAndTheOrderIsKept) {
    // Each error line whole in one write, and the results, the failed
    // numbers' empty lines and the errors in the order of the input.
    std::string text;
    std::string expected;
    for (int i = 0; i < 3000; ++i) {
        if (i % 3 == 0) {
            text += "x\x1B" + std::to_string(i) + "\n";
            expected +=
                "\nbasecalc: 'x\\x1B" + std::to_string(i) + "' is not a valid floating point value.\n";
        } else {
            text += "7\n";
            expected += "111\n";
        }
    }
    Pieces in(text);
    OnePlace place;
    EXPECT_EQ(
        RunCommandLine(ParseCommandLine({"--as-window", "--to", "2"}), in, place.out, place.err, kPoint), 1);
    std::string all;
    std::size_t errorLines = 0;
    for (const auto& [stream, write] : place.writes) {
        all += write;
        EXPECT_TRUE(write.ends_with('\n')) << write;
        if (stream == 'e') {
            EXPECT_TRUE(write.starts_with("basecalc: 'x\\x1B")) << write;
            EXPECT_EQ(write.find('\n'), write.size() - 1) << write;
            ++errorLines;
        }
    }
    EXPECT_EQ(errorLines, 1000U);
    EXPECT_EQ(all, expected);
}

TEST(ConverterOutput, ResultsGoOutBeforeAReadThatMightWait) {
    Pieces in("1\n10\n", 2);
    in.mightWait = true;
    Finished run;
    RunOver(run, in, {"--to", "2"});
    EXPECT_EQ(run.status, 0);
    // "1\n" is read, then "10" and "\n": the first result is written before
    // the second read, the second before the read that finds the end.
    ASSERT_EQ(run.out.writes.size(), 2U);
    EXPECT_EQ(run.out.writes[0], "1\n");
    EXPECT_EQ(run.out.writes[1], "1010\n");
}

TEST(ConverterOutput, ResultsOfAFileGoOutInBlocks) {
    std::string text;
    for (int i = 0; i < 100000; ++i) text += "255\n";
    Pieces in(text, 4096);
    Finished run;
    RunOver(run, in, {"--to", "16"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.All().size(), 300000U);
    EXPECT_LE(run.out.writes.size(), 300000 / BlockWriter::kBlock + 1);
}

TEST(ConverterFailure, AWriteErrorStopsAnEndlessInputAtOnce) {
    Endless in("FF\n");
    Finished run(0); // a full disk
    RunOver(run, in, {"--from", "16"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.All(), "basecalc: error writing standard output: No space left on device\n");
    EXPECT_LE(in.reads, 2); // one block of results was never written
}

TEST(ConverterFailure, AClosedStandardErrorStopsTheRun) {
    Endless in("x\n");
    Finished run(SIZE_MAX, 0);
    RunOver(run, in, {"--from", "16"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out.All(), "\n"); // the first number's empty line; its message was refused
    EXPECT_LE(in.reads, 2);
}

TEST(ConverterFailure, HelpAndVersionIntoAFullDisk) {
    for (const std::string_view option : {"--help", "--version"}) {
        Pieces in("");
        Finished run(0);
        RunOver(run, in, {option});
        EXPECT_EQ(run.status, 1) << option;
        EXPECT_EQ(run.err.All(), "basecalc: error writing standard output: No space left on device\n");
    }
}

// An input that fails part way: the results so far, then one line, 1.
TEST(ConverterFailure, AnInputFailureIsOneLineAfterTheResultsSoFar) {
    struct {
        const char* name;
        const char* input;
        Pieces::End end;
        const char* out;
        std::string_view err;
    } const rows[] = {
        // "8" had no line end yet when the read failed.
        {"read error", "7\n8", Pieces::ReadError, "7\n",
         "basecalc: error reading standard input: Input/output error\n"},
        {"out of memory", "7\n8\n", Pieces::NoMemory, "7\n10\n", kOutOfMemoryLine},
    };
    for (const auto& row : rows) {
        Pieces in(row.input, 1U << 30U, row.end);
        Finished run;
        RunOver(run, in, {"--to", "8"});
        EXPECT_EQ(run.status, 1) << row.name;
        EXPECT_EQ(run.out.All(), row.out) << row.name;
        EXPECT_EQ(run.err.All(), row.err) << row.name;
    }
}

} // namespace
} // namespace basecalc
