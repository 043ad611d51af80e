#pragma once
// The examples of the header comments, run: each row of a test quotes its
// example's lines as the header has them and checks what they say, so an
// example edited in the header and not in its row fails, as does one the
// code no longer gives; and every example-like line of the headers must be
// quoted by some row.
//
// An example line is indented three spaces in its comment and says what
// something gives ("==", "->", "throws", "shows", "is", "gives", "appends");
// a list item and its continuation are prose, and so is a block of such
// lines whose first line says nothing.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace basecalc::test {

struct HeaderExample {
    const char* header;             // its path in the source tree
    std::vector<std::string> lines; // as the header's comment has them
    std::function<void()> check;
};

// A comment line's text, without "//" and the spaces around it.
inline std::string CommentText(const std::string& line) {
    const auto slashes = line.find("//");
    if (slashes == std::string::npos) return {};
    const auto start = line.find_first_not_of(' ', slashes + 2);
    const auto end = line.find_last_not_of(' ');
    return start == std::string::npos ? std::string() : line.substr(start, end - start + 1);
}

// The lines of a file of the source tree.
inline std::vector<std::string> SourceLines(const std::string& sourceDir, const std::string& path) {
    std::ifstream file(sourceDir + "/" + path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    return lines;
}

// The headers (*.h) directly in each folder of the source tree, sorted.
inline std::vector<std::string> HeadersIn(const std::string& sourceDir,
                                          const std::vector<std::string>& folders) {
    std::vector<std::string> headers;
    for (const std::string& folder : folders)
        for (const auto& entry :
             std::filesystem::directory_iterator(std::filesystem::path(sourceDir) / folder))
            if (entry.path().extension() == ".h")
                headers.push_back(folder + "/" + entry.path().filename().string());
    std::sort(headers.begin(), headers.end());
    return headers;
}

namespace detail {

// A comment line indented three spaces whose text starts with neither a
// space nor a list's "-"; npos when the line is not one.
inline std::size_t IndentedComment(const std::string& line) {
    const auto slashes = line.find("//   ");
    if (slashes == std::string::npos || line.find_first_not_of(' ') != slashes) return std::string::npos;
    const char first = line.size() > slashes + 5 ? line[slashes + 5] : ' ';
    return first == ' ' || first == '-' ? std::string::npos : slashes;
}

inline bool Says(const std::string& line, std::size_t from) {
    for (const char* says : {"==", " -> ", " throws ", " shows ", " is ", " gives ", " appends "})
        if (line.find(says, from) != std::string::npos) return true;
    return false;
}

} // namespace detail

// Whether lines[at] is an example line (see the top of this file).
inline bool IsExampleLine(const std::vector<std::string>& lines, std::size_t at) {
    const std::size_t slashes = detail::IndentedComment(lines[at]);
    if (slashes == std::string::npos || !detail::Says(lines[at], slashes)) return false;
    std::size_t first = at;
    while (first > 0 && detail::IndentedComment(lines[first - 1]) == slashes) --first;
    if (first > 0 && lines[first - 1].find("// - ") == slashes) return false; // a list item's continuation
    return detail::Says(lines[first], slashes);
}

// Each row's lines stand in its header, and its check passes.
inline void CheckEachGivesWhatItSays(const std::string& sourceDir,
                                     const std::vector<HeaderExample>& examples) {
    for (const HeaderExample& example : examples) {
        SCOPED_TRACE(std::string(example.header) + ": " + example.lines.front());
        std::vector<std::string> comments;
        for (const std::string& line : SourceLines(sourceDir, example.header))
            comments.push_back(CommentText(line));
        for (const std::string& line : example.lines)
            EXPECT_TRUE(std::find(comments.begin(), comments.end(), line) != comments.end())
                << "the header no longer has the line \"" << line << "\"";
        example.check();
    }
}

// Every example line of the headers is quoted by a row of its header.
inline void CheckEveryExampleIsRun(const std::string& sourceDir, const std::vector<std::string>& headers,
                                   const std::vector<HeaderExample>& examples) {
    ASSERT_FALSE(headers.empty()) << "no headers to read";
    for (const std::string& header : headers) {
        const std::vector<std::string> lines = SourceLines(sourceDir, header);
        ASSERT_FALSE(lines.empty()) << header << " not found";
        for (std::size_t at = 0; at < lines.size(); ++at) {
            if (!IsExampleLine(lines, at)) continue;
            const std::string text = CommentText(lines[at]);
            bool quoted = false;
            for (const HeaderExample& example : examples)
                quoted = quoted ||
                         (example.header == header &&
                          std::find(example.lines.begin(), example.lines.end(), text) != example.lines.end());
            EXPECT_TRUE(quoted) << header << ": no row runs the example \"" << text << "\"";
        }
    }
}

} // namespace basecalc::test
