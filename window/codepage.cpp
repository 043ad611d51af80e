#include "window/codepage.h"

#include <algorithm>

namespace basecalc {

namespace {

constexpr char16_t kAsciiEnd = 0x80;

// Calls sink(byte) for each code point of text in turn, straight from its
// UTF-16 units: a surrogate pair is one code point and gives one byte. An
// unpaired surrogate is a code point of its own, which the code page lacks.
// Stops early, returning false, when sink returns false.
template <class Sink>
bool ForEachByte(QStringView text, Sink sink) {
    const char16_t* unit = text.utf16();
    const char16_t* const end = unit + text.size();
    while (unit != end) {
        const char16_t first = *unit++;
        char byte = 0;
        if (first < kAsciiEnd) {
            byte = static_cast<char>(first);
        } else if (QChar::isHighSurrogate(first) && unit != end && QChar::isLowSurrogate(*unit)) {
            ++unit;
            byte = '?';
        } else {
            byte = ToCodePageChar(first);
        }
        if (!sink(byte)) return false;
    }
    return true;
}

} // namespace

std::string ToCodePage(QStringView text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    ForEachByte(text, [&](char byte) {
        bytes.push_back(byte);
        return true;
    });
    return bytes;
}

bool SameInCodePage(QStringView text, std::string_view bytes) {
    // Every code point takes one or two UTF-16 units and gives one byte.
    const auto units = static_cast<std::size_t>(text.size());
    if (units < bytes.size() || units > 2 * bytes.size()) return false;
    std::size_t next = 0;
    const bool prefix =
        ForEachByte(text, [&](char byte) { return next < bytes.size() && bytes[next++] == byte; });
    return prefix && next == bytes.size();
}

QString FromCodePage(std::string_view text) {
    const auto size = static_cast<qsizetype>(text.size());
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char byte) { return static_cast<unsigned char>(byte) < kAsciiEnd; });
    // ASCII is Latin-1 too, which Qt converts in bulk.
    if (ascii) return QString::fromLatin1(text.data(), size);
    QString unicode(size, Qt::Uninitialized);
    QChar* out = unicode.data();
    // Every code point of the code page is in the Basic Multilingual Plane.
    for (const char byte : text) *out++ = QChar(static_cast<char16_t>(FromCodePageChar(byte)));
    return unicode;
}

} // namespace basecalc
