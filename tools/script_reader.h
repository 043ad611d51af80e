#pragma once
// The parser of the key-script format, shared by the player and the
// key-script fuzzer. It reads a script from any source a buffer at a time and
// hands out, one step at a time, what each line asks for: a `keys` line key
// by key, the text of `set` and `type` in pieces. No line is held whole, so
// the memory it takes does not grow with the length of a line.
//
//   keys 2 + 3     PressKey 2, PressKey +, PressKey 3
//   src -1         SourceBase -1
//   set 1,5        SetText "1,5" (first and last)
//   keys 1 a       PressKey 1, Malformed "unknown key 'a'"
//   sep ,,         Malformed "expected one character"

#include "tools/key_script.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace basecalc::keyscript {

// What the script asks for next.
struct Step {
    enum Kind {
        End,        // the script is over
        PressKey,   // `keys`: press `key`; a step for each key, in order
        SourceBase, // `src N`: select `index` in the source base list
        TargetBase, // `dst N`: select `index` in the target base list
        SetText,    // `set TEXT`: `text` is the next piece of TEXT
        TypeText,   // `type TEXT`: likewise
        Separator,  // `sep C`: `separator` becomes the decimal separator
        ShowState,  // `state`
        Malformed,  // the line is not well formed from here: `message` says why
    };
    Kind kind = End;
    Key key{Key::Digit};
    BaseIndex index = 0;
    char separator = 0;
    // SetText and TypeText: a piece of the text, valid until the next step
    // is read. The first piece of a line has `first`, the last has `last`;
    // one piece may have both, and an empty text is one empty piece.
    std::string_view text{};
    bool first = false;
    bool last = false;
    // Malformed: why, in one line of bounded length, with the offending word
    // escaped and cut: "unknown key '=\r'", "unknown command 'AAA...'... (90
    // characters)".
    std::string message{};
};

class ScriptReader {
public:
    // Fills up to `size` bytes at `buffer` and returns how many it wrote;
    // 0 at the end of the script. May throw; the exception reaches the
    // caller of Next().
    using Source = std::function<std::size_t(char* buffer, std::size_t size)>;

    explicit ScriptReader(Source source);
    // A script held in memory; `script` must outlive the reader.
    explicit ScriptReader(std::string_view script);

    // The next step. A Malformed step ends its line: reading goes on with the
    // next line, and the steps before it on the same line stand.
    Step Next();

    // The number of the line the last step came from, every line counted
    // from 1; 0 before the first.
    std::size_t LineNumber() const { return line_; }

private:
    // A word of the script: its first kShownLength characters and its length.
    struct Word {
        std::string start;
        std::size_t length = 0;
        bool Is(std::string_view text) const { return length == text.size() && start == text; }
    };

    enum class Place { LineStart, InKeys, InText, BadLine };

    int Peek();
    void Advance() { ++pos_; }
    bool AtLineEnd();
    void EndLine();
    void SkipSpaces();
    void SkipLine();
    Word ReadWord();
    Step Command();
    Step NextKey();
    Step NextPiece();
    Step BaseIndexStep(Step::Kind kind);
    Step SeparatorStep();
    Step MalformedStep(std::string message);

    Source source_;
    std::vector<char> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool exhausted_ = false;
    std::size_t line_ = 0;
    Place place_ = Place::LineStart;
    Step::Kind textKind_ = Step::SetText;
    bool textStarts_ = false;
};

} // namespace basecalc::keyscript
