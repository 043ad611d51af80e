#pragma once
// The character a key press types, as the keyboard filters see it.

#include <optional>

class QKeyEvent;

namespace basecalc {

// The character that the key press types into a text field, or none for a
// key that types nothing (arrows, Home, End, Delete, Insert, function keys,
// Tab and Shift+Tab, which move the focus). Backspace types 8, Enter 13,
// Escape 27; Ctrl with a letter types its control character (Ctrl+A 1 ..
// Ctrl+Z 26), so the clipboard shortcuts Ctrl+C, Ctrl+V, Ctrl+X are
// characters 3, 22, 24 whatever text the platform attaches to them.
// Otherwise it is the first code point of the event's text.
std::optional<char32_t> TypedCharacter(const QKeyEvent& event);

} // namespace basecalc
