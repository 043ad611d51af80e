#include "window/codepage.h"

#include <algorithm>
#include <array>
#include <iterator>

namespace basecalc {

namespace {

// The upper half of Windows-1251: byte 0x80 + i is kUpperHalf[i]. The lower
// half is ASCII. 0x98 is the one byte the code page does not define.
constexpr char16_t kUndefined = 0xFFFD;
constexpr std::array<char16_t, 128> kUpperHalf = {
    // 0x80
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,
    // 0x90
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    kUndefined, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,
    // 0xA0
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,
    // 0xB0
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,
    // 0xC0-0xFF: А..я in alphabetical order, without Ё and ё (placed above)
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
};

constexpr char32_t kAsciiEnd = 0x80;

} // namespace

char ToCodePageChar(char32_t codePoint) {
    if (codePoint < kAsciiEnd) return static_cast<char>(codePoint);
    if (codePoint != kUndefined) {
        const auto* found = std::find(kUpperHalf.begin(), kUpperHalf.end(), codePoint);
        if (found != kUpperHalf.end())
            return static_cast<char>(kAsciiEnd + std::distance(kUpperHalf.begin(), found));
    }
    return '?';
}

namespace {

// Calls sink(byte) for each code point of text in turn, straight from its
// UTF-16 units: a surrogate pair is one code point and gives one byte. An
// unpaired surrogate is a code point of its own, which the code page lacks.
// Stops early, returning false, when sink returns false.
template <class Sink> bool ForEachByte(QStringView text, Sink sink) {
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
    const bool prefix = ForEachByte(text, [&](char byte) { return next < bytes.size() && bytes[next++] == byte; });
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
    for (const char byte : text) {
        const auto code = static_cast<unsigned char>(byte);
        *out++ = QChar(code < kAsciiEnd ? char16_t{code} : kUpperHalf[code - kAsciiEnd]);
    }
    return unicode;
}

} // namespace basecalc
