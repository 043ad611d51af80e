#include "host/codepage_char.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>

namespace basecalc {

namespace {

// The upper half of Windows-1251: byte 0x80 + i is kUpperHalf[i]. The lower
// half is ASCII. 0x98 is the one byte the code page does not define.
constexpr char16_t kUndefined = 0xFFFD;
// clang-format off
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
// clang-format on

constexpr char32_t kAsciiEnd = 0x80;

// One UTF-8 sequence at the front of text: its code point and length, or
// length 0 when the bytes there do not start a well-formed sequence.
struct Decoded {
    char32_t codePoint = 0;
    std::size_t length = 0;
};

Decoded DecodeUtf8(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return {lead, 1};
    // The lead byte gives the length and the first bits; the smallest code
    // point of each length rules out over-long forms.
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0U) == 0xC0U) {
        length = 2, codePoint = lead & 0x1FU, smallest = 0x80;
    } else if ((lead & 0xF0U) == 0xE0U) {
        length = 3, codePoint = lead & 0x0FU, smallest = 0x800;
    } else if ((lead & 0xF8U) == 0xF0U) {
        length = 4, codePoint = lead & 0x07U, smallest = 0x10000;
    } else {
        return {};
    }
    if (text.size() < length) return {};
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0U) != 0x80U) return {};
        codePoint = (codePoint << 6U) | (next & 0x3FU);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    if (codePoint < smallest || codePoint > 0x10FFFF || surrogate) return {};
    return {codePoint, length};
}

void AppendUtf8(std::string& out, char32_t codePoint) {
    const auto byte = [&out](char32_t bits) { out.push_back(static_cast<char>(bits)); };
    if (codePoint < 0x80) {
        byte(codePoint);
    } else if (codePoint < 0x800) {
        byte(0xC0U | (codePoint >> 6U));
        byte(0x80U | (codePoint & 0x3FU));
    } else {
        // Every code point of the code page lies below U+10000.
        byte(0xE0U | (codePoint >> 12U));
        byte(0x80U | ((codePoint >> 6U) & 0x3FU));
        byte(0x80U | (codePoint & 0x3FU));
    }
}

} // namespace

char ToCodePageChar(char32_t codePoint) {
    if (codePoint < kAsciiEnd) return static_cast<char>(codePoint);
    if (codePoint != kUndefined) {
        const auto* found = std::find(kUpperHalf.begin(), kUpperHalf.end(), codePoint);
        if (found != kUpperHalf.end())
            return static_cast<char>(kAsciiEnd +
                                     static_cast<char32_t>(std::distance(kUpperHalf.begin(), found)));
    }
    return '?';
}

char32_t FromCodePageChar(char byte) {
    const auto code = static_cast<unsigned char>(byte);
    return code < kAsciiEnd ? char32_t{code} : char32_t{kUpperHalf[code - kAsciiEnd]};
}

std::string Utf8ToCodePage(std::string_view utf8) {
    std::string bytes(utf8);
    Utf8ToCodePageInPlace(bytes);
    return bytes;
}

void Utf8ToCodePageInPlace(std::string& text) {
    // ASCII, the usual text, is the same in both.
    const auto ascii = [](char c) { return static_cast<unsigned char>(c) < kAsciiEnd; };
    std::size_t to =
        static_cast<std::size_t>(std::find_if_not(text.begin(), text.end(), ascii) - text.begin());
    // Each code point gives one byte and takes at least one: the write
    // position never passes the read position.
    std::string_view rest = std::string_view(text).substr(to);
    while (!rest.empty()) {
        const Decoded decoded = DecodeUtf8(rest);
        if (decoded.length == 0) {
            text[to++] = '?';
            rest.remove_prefix(1);
        } else {
            text[to++] = ToCodePageChar(decoded.codePoint);
            rest.remove_prefix(decoded.length);
        }
    }
    text.resize(to);
}

std::string CodePageToUtf8(std::string_view text) {
    std::string utf8;
    utf8.reserve(text.size());
    AppendCodePageAsUtf8(utf8, text);
    return utf8;
}

void AppendCodePageAsUtf8(std::string& out, std::string_view text) {
    // ASCII, the usual text, is the same in both: its runs go over whole.
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = at;
        while (end < text.size() && static_cast<unsigned char>(text[end]) < kAsciiEnd) ++end;
        out.append(text, at, end - at);
        for (at = end; at < text.size() && static_cast<unsigned char>(text[at]) >= kAsciiEnd; ++at)
            AppendUtf8(out, FromCodePageChar(text[at]));
    }
}

} // namespace basecalc
