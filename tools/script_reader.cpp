#include "tools/script_reader.h"

#include "tools/printable.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace basecalc::keyscript {

namespace {

constexpr int kEnd = -1;
constexpr char kSpace = ' ';
constexpr char kLineEnd = '\n';
// Large enough that the calls to the source cost nothing beside the keys.
constexpr std::size_t kBufferSize = std::size_t{64} << 10;
// How much of an offending word a message shows.
constexpr std::size_t kShownLength = 80;

} // namespace

ScriptReader::ScriptReader(Source source) : source_(std::move(source)), buffer_(kBufferSize) {}

ScriptReader::ScriptReader(std::string_view script)
    : ScriptReader([script](char* buffer, std::size_t size) mutable {
          const std::size_t n = std::min(size, script.size());
          std::memcpy(buffer, script.data(), n);
          script.remove_prefix(n);
          return n;
      }) {}

int ScriptReader::Peek() {
    if (pos_ == end_ && !exhausted_) {
        pos_ = 0;
        end_ = source_(buffer_.data(), buffer_.size());
        exhausted_ = end_ == 0;
    }
    return pos_ < end_ ? static_cast<unsigned char>(buffer_[pos_]) : kEnd;
}

bool ScriptReader::AtLineEnd() {
    const int c = Peek();
    return c == kLineEnd || c == kEnd;
}

void ScriptReader::EndLine() {
    if (Peek() == kLineEnd) Advance();
    place_ = Place::LineStart;
}

void ScriptReader::SkipSpaces() {
    while (Peek() == kSpace) Advance();
}

void ScriptReader::SkipLine() {
    while (!AtLineEnd()) {
        // The rest of what the buffer holds, at once.
        const char* at = buffer_.data() + pos_;
        const void* lineEnd = std::memchr(at, kLineEnd, end_ - pos_);
        pos_ = lineEnd != nullptr
                   ? static_cast<std::size_t>(static_cast<const char*>(lineEnd) - buffer_.data())
                   : end_;
    }
    EndLine();
}

// Up to the next space or line end.
ScriptReader::Word ScriptReader::ReadWord() {
    Word word;
    for (int c = Peek(); c != kSpace && c != kLineEnd && c != kEnd; c = Peek()) {
        if (word.length < kShownLength) word.start += static_cast<char>(c);
        ++word.length;
        Advance();
    }
    return word;
}

Step ScriptReader::MalformedStep(std::string message) {
    place_ = Place::BadLine;
    Step step{.kind = Step::Malformed};
    step.message = std::move(message);
    return step;
}

Step ScriptReader::Next() {
    for (;;) {
        switch (place_) {
        case Place::InKeys:
            if (Step step = NextKey(); step.kind != Step::End) return step;
            continue;
        case Place::InText: return NextPiece();
        case Place::BadLine: SkipLine(); continue;
        case Place::LineStart:
            if (Peek() == kEnd) return {};
            ++line_;
            SkipSpaces();
            if (AtLineEnd()) {
                EndLine();
                continue;
            }
            if (Peek() == '#') {
                SkipLine();
                continue;
            }
            if (Step step = Command(); step.kind != Step::End) return step;
            continue;
        }
    }
}

// The command word and what follows it; End for a `keys` line, whose keys
// come one by one after it.
Step ScriptReader::Command() {
    const Word word = ReadWord();
    if (word.Is("keys")) {
        place_ = Place::InKeys;
        return {};
    }
    if (word.Is("src")) return BaseIndexStep(Step::SourceBase);
    if (word.Is("dst")) return BaseIndexStep(Step::TargetBase);
    if (word.Is("set") || word.Is("type")) {
        if (Peek() == kSpace) Advance(); // the text starts after the single space
        place_ = Place::InText;
        textKind_ = word.Is("set") ? Step::SetText : Step::TypeText;
        textStarts_ = true;
        return NextPiece();
    }
    if (word.Is("sep")) return SeparatorStep();
    if (word.Is("state")) {
        if (!AtLineEnd()) return MalformedStep("'state' takes nothing after it");
        EndLine();
        return Step{.kind = Step::ShowState};
    }
    return MalformedStep("unknown command " + Printable(word.start, word.length, '\''));
}

// The next key of a `keys` line; End once the line is over.
Step ScriptReader::NextKey() {
    SkipSpaces();
    if (AtLineEnd()) {
        EndLine();
        return {};
    }
    const Word token = ReadWord();
    const auto key = token.length <= kLongestCaption ? KeyFromCaption(token.start) : std::nullopt;
    if (!key) return MalformedStep("unknown key " + Printable(token.start, token.length, '\''));
    Step step{.kind = Step::PressKey};
    step.key = *key;
    return step;
}

// The next piece of a `set` or `type` text: what the buffer holds of it.
Step ScriptReader::NextPiece() {
    Step step{.kind = textKind_};
    step.first = std::exchange(textStarts_, false);
    if (AtLineEnd()) {
        step.last = true;
        EndLine();
        return step;
    }
    const char* at = buffer_.data() + pos_;
    const auto* lineEnd = static_cast<const char*>(std::memchr(at, kLineEnd, end_ - pos_));
    const std::size_t length = lineEnd != nullptr ? static_cast<std::size_t>(lineEnd - at) : end_ - pos_;
    step.text = std::string_view(at, length);
    pos_ += length;
    // The line's end is known only once the next character is: a piece that
    // fills the buffer is followed by another, possibly empty.
    if (lineEnd != nullptr) {
        step.last = true;
        EndLine();
    }
    return step;
}

// Spaces, one decimal integer in the 32-bit range with an optional sign,
// spaces: " -1", "+2", "007", "2147483647". Any number of leading zeros.
Step ScriptReader::BaseIndexStep(Step::Kind kind) {
    static constexpr const char* kExpected = "expected one decimal integer in the 32-bit range";
    SkipSpaces();
    const bool negative = Peek() == '-';
    if (Peek() == '-' || Peek() == '+') Advance();
    // Checked digit by digit, so it never overflows: 2^31 is the largest a
    // 32-bit integer's magnitude can be (for -2^31).
    constexpr std::int64_t kMostMagnitude = std::int64_t{1} << 31;
    std::int64_t magnitude = 0;
    bool anyDigit = false;
    for (int c = Peek(); c >= '0' && c <= '9'; c = Peek()) {
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > kMostMagnitude) return MalformedStep(kExpected);
        anyDigit = true;
        Advance();
    }
    SkipSpaces();
    if (!anyDigit || !AtLineEnd() || (!negative && magnitude == kMostMagnitude))
        return MalformedStep(kExpected);
    EndLine();
    Step step{.kind = kind};
    step.index = static_cast<BaseIndex>(negative ? -magnitude : magnitude);
    return step;
}

// The single space, then exactly one character.
Step ScriptReader::SeparatorStep() {
    static constexpr const char* kExpected = "expected one character";
    if (Peek() != kSpace) return MalformedStep(kExpected);
    Advance();
    if (AtLineEnd()) return MalformedStep(kExpected);
    const auto separator = static_cast<char>(Peek());
    Advance();
    if (!AtLineEnd()) return MalformedStep(kExpected);
    EndLine();
    Step step{.kind = Step::Separator};
    step.separator = separator;
    return step;
}

} // namespace basecalc::keyscript
