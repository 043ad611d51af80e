#include "window/codepage.h"

#include <QList>

namespace basecalc {

std::string ToCodePage(QStringView text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const char32_t codePoint : text.toUcs4()) bytes.push_back(ToCodePageChar(codePoint));
    return bytes;
}

QString FromCodePage(std::string_view text) {
    QString unicode;
    unicode.reserve(static_cast<qsizetype>(text.size()));
    for (const char byte : text) {
        // Every code point of the code page is in the Basic Multilingual Plane.
        unicode.append(QChar(static_cast<char16_t>(FromCodePageChar(byte))));
    }
    return unicode;
}

} // namespace basecalc
