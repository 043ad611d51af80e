// ScriptReader: the steps of each kind of line, line numbers, and the same
// steps whether the script comes whole or a byte at a time (so every word,
// number and text may be cut between two reads).

#include "tools/script_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace basecalc::keyscript {
namespace {

// The steps of a whole script in one line each, the pieces of a text joined:
//   "1: key 2", "2: set 'a b'", "3: malformed unknown key 'a'".
std::string Steps(ScriptReader& reader) {
    std::string out;
    for (Step step = reader.Next(); step.kind != Step::End; step = reader.Next()) {
        const std::string line = std::to_string(reader.LineNumber()) + ": ";
        switch (step.kind) {
        case Step::PressKey: out += line + "key " + std::string(Caption(step.key)) + "\n"; break;
        case Step::SourceBase: out += line + "src " + std::to_string(step.index) + "\n"; break;
        case Step::TargetBase: out += line + "dst " + std::to_string(step.index) + "\n"; break;
        case Step::SetText:
        case Step::TypeText:
            // A text may arrive in several steps. Only the first writes the line number and
            // opening quote and only the last closes it, so the joined result does not depend on
            // where the reader cut. A lone "set" has both marks on an empty piece and gives "1:
            // set ''".
            if (step.first) out += line + (step.kind == Step::SetText ? "set '" : "type '");
            out += step.text;
            if (step.last) out += "'\n";
            break;
        case Step::Separator: out += line + "sep '" + std::string(1, step.separator) + "'\n"; break;
        case Step::ShowState: out += line + "state\n"; break;
        case Step::Malformed: out += line + "malformed " + step.message + "\n"; break;
        case Step::End: break;
        }
    }
    return out;
}

// The script handed out `chunk` bytes at a time.
ScriptReader Chunked(std::string_view script, std::size_t chunk) {
    // The lambda keeps its own view and is mutable so that each read can shorten it. The
    // characters stay with the caller, so the script must outlive the reader.
    return ScriptReader([script, chunk](char* buffer, std::size_t size) mutable {
        // With a chunk of 2, the five bytes of "set x" come as 2, 2 and 1; after that each read
        // returns 0, the end of the input. A chunk of 0 would end the script at once.
        const std::size_t n = std::min({size, chunk, script.size()});
        std::memcpy(buffer, script.data(), n);
        script.remove_prefix(n);
        return n;
    });
}

// The name also becomes part of the GoogleTest test name, so it must be unique and hold only
// letters, digits or underscores.
struct Row {
    const char* name;
    std::string script;
    std::string steps;
};
// Keeps the 70000-character rows out of failure messages.
void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// The index rows sit on both edges of the 32-bit range: 2147483647 and -2147483648 pass, one step
// further is malformed. Whether a base with that index exists is not the reader's concern.
const Row kRows[] = {
    {"KeysAmongSpaces", "keys   2  +/-   DEL\n", "1: key 2\n1: key +/-\n1: key DEL\n"},
    {"KeysAloneGiveNothing", "keys\nkeys   \n", ""},
    {"SkippedLinesAreCounted", "\n   # comment\n   \nstate\n", "4: state\n"},
    {"SetKeepsSpaces", "set  a b \n", "1: set ' a b '\n"},
    {"SetAloneIsEmpty", "set\nset \n", "1: set ''\n2: set ''\n"},
    {"TypeText", "type 1,5x\n", "1: type '1,5x'\n"},
    {"CarriageReturnIsText", "set 1\r\n", "1: set '1\r'\n"},
    {"IndexForms", "src -0\ndst 007\nsrc +2\ndst -2147483648\nsrc 2147483647\n",
     "1: src 0\n2: dst 7\n3: src 2\n4: dst -2147483648\n5: src 2147483647\n"},
    {"IndexWithManyZeros", "src  000000000000000000000000000001  \n", "1: src 1\n"},
    {"IndexOutOfRange", "src 2147483648\ndst -2147483649\n",
     "1: malformed expected one decimal integer in the 32-bit range\n"
     "2: malformed expected one decimal integer in the 32-bit range\n"},
    {"IndexNotOneNumber", "src\ndst 1 2\nsrc +\nsrc 0x1\n",
     "1: malformed expected one decimal integer in the 32-bit range\n"
     "2: malformed expected one decimal integer in the 32-bit range\n"
     "3: malformed expected one decimal integer in the 32-bit range\n"
     "4: malformed expected one decimal integer in the 32-bit range\n"},
    {"SeparatorIsOneCharacter", "sep ,\nsep  \nsep ,,\nsep\n",
     "1: sep ','\n2: sep ' '\n3: malformed expected one character\n4: malformed expected one character\n"},
    {"StateTakesNothing", "state \n", "1: malformed 'state' takes nothing after it\n"},
    {"CommandWordIsExact", "Keys 1\nkeys1\n",
     "1: malformed unknown command 'Keys'\n2: malformed unknown command 'keys1'\n"},
    {"KeysUpToTheFaultThenNextLine", "keys 1 a 2\nkeys 3\n",
     "1: key 1\n1: malformed unknown key 'a'\n2: key 3\n"},
    {"LastLineWithoutLineEnd", "keys 1\nset x", "1: key 1\n2: set 'x'\n"},
    {"LongTextAndLongWord", "set " + std::string(70000, '7') + "\nkeys " + std::string(70000, 'B') + "\n",
     "1: set '" + std::string(70000, '7') + "'\n2: malformed unknown key '" + std::string(80, 'B') +
         "'... (70000 characters)\n"},
};

class ScriptReaderSteps : public testing::TestWithParam<Row> {};

TEST_P(ScriptReaderSteps, WholeAndInPieces) {
    const Row& row = GetParam();
    ScriptReader whole(row.script);
    EXPECT_EQ(Steps(whole), row.steps);
    // One byte at a time puts a cut at every position; 7 cuts "keys 1\nset x" exactly after the
    // line end.
    for (const std::size_t chunk : {std::size_t{1}, std::size_t{2}, std::size_t{7}}) {
        SCOPED_TRACE("read " + std::to_string(chunk) + " bytes at a time");
        ScriptReader pieces = Chunked(row.script, chunk);
        EXPECT_EQ(Steps(pieces), row.steps);
    }
}

// Names each case after its row instead of its position in the table.
INSTANTIATE_TEST_SUITE_P(Lines, ScriptReaderSteps, testing::ValuesIn(kRows),
                         [](const auto& row) { return std::string(row.param.name); });

// A source that fails: the reader passes the exception on.
TEST(ScriptReader, SourceFailureReachesTheCaller) {
    // The return type is spelled out because a body that only throws would be deduced as void.
    // Construction stands outside EXPECT_THROW, so the source must first be read in Next().
    ScriptReader reader([](char*, std::size_t) -> std::size_t { throw std::runtime_error("broken pipe"); });
    EXPECT_THROW(reader.Next(), std::runtime_error);
}

} // namespace
} // namespace basecalc::keyscript
