#include "window/typed_character.h"

#include <QKeyEvent>

namespace basecalc {

namespace {

constexpr char32_t kBackspace = 8;
constexpr char32_t kEnter = 13;
constexpr char32_t kEscape = 27;

// Ctrl+letter without Alt (Ctrl+Alt is AltGr on many layouts, which types text).
bool IsControlLetter(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    return mods.testFlag(Qt::ControlModifier) && !mods.testFlag(Qt::AltModifier) &&
           event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z;
}

} // namespace

std::optional<char32_t> TypedCharacter(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Backspace: return kBackspace;
    case Qt::Key_Return:
    case Qt::Key_Enter: return kEnter;
    case Qt::Key_Escape: return kEscape;
    default: break;
    }
    if (IsControlLetter(event)) return static_cast<char32_t>(event.key() - Qt::Key_A + 1);
    // Qt gives the keys that are not characters codes from 0x01000000 up; some
    // platforms still attach text to them (Delete as U+007F).
    if (event.key() >= Qt::Key_Escape && event.key() != Qt::Key_unknown) return std::nullopt;
    const QString text = event.text();
    if (text.isEmpty()) return std::nullopt;
    return static_cast<char32_t>(text.toUcs4().front());
}

} // namespace basecalc
