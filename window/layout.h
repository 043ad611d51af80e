#pragma once
// The window's controls: kind, name, place, size, caption, the key a button
// is and what a screen reader says of each, in the order they are created
// (which is also the tab order of those that take the focus), and the fonts
// of each kind (colors.h gives the colours).
//
// Every number is a logical pixel of a 96-DPI screen; Qt's device pixel ratio
// scales them on a denser screen, so no number here depends on the font that
// happens to be installed.

#include "engine/calc.h"
#include "numbers/positional.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>
#include <span>

class QWidget;

namespace basecalc {

enum class ControlKind { Label, Display, BaseList, Button };

// What a button does: the kind of key, which picks the engine operation its
// click runs, and that operation's argument. None for the other controls.
enum class KeyKind { None, Digit, Operator, Result, Comma, Sign, Clear, Delete };

struct KeyAction {
    KeyKind kind = KeyKind::None;
    char digit = 0;       // Digit: '0'..'9', 'A'..'F'
    OpCode code = opNone; // Operator: opAdd..opDivide
};

constexpr KeyAction DigitAction(char digit) { return {KeyKind::Digit, digit}; }
constexpr KeyAction OperatorAction(OpCode code) { return {KeyKind::Operator, 0, code}; }

struct ControlLayout {
    ControlKind kind;
    const char* name;   // the objectName
    QRect geometry;     // in the client area
    const char* text;   // caption or initial text, UTF-8; empty for the lists
    KeyAction key = {}; // a button's key; the others have none
    // What assistive technology announces, UTF-8: the name says what the
    // control does, the description adds what the caption leaves out. Empty
    // for a label, whose caption is its name.
    const char* accessibleName = "";
    const char* accessibleDescription = "";
    // A label names this control (its objectName) for assistive technology.
    const char* buddy = nullptr;
};

// The client area and the outer top-left corner of the window on the screen.
inline constexpr QSize kClientSize{521, 378};
inline constexpr QPoint kWindowPosition{229, 371};

// Item texts of both base lists, by BaseIndex, and the item selected at start.
inline constexpr auto kBaseItems = [] {
    std::array<const char*, kBaseRadix.size()> items{};
    items[kBinary] = "Двоичная";
    items[kOctal] = "Восьмеричная";
    items[kDecimal] = "Десятичная";
    items[kHexadecimal] = "Шестнадцатеричная";
    return items;
}();
inline constexpr BaseIndex kInitialBase = kDecimal;

// Every control in creation order.
std::span<const ControlLayout> WindowLayout();

// Creates one control as a child of window: the widget of its kind with its
// objectName, geometry, font and text. The caller binds its events.
QWidget* CreateControl(const ControlLayout& control, QWidget* window);

// Links each label to the control it names, once all controls exist.
void SetBuddies(QWidget* window);

// The window's own font: the reference the pixel sizes were designed against.
void SetWindowFont(QWidget* window);

// The font a control of this kind is created with, before any condensing to
// fit its text: DejaVu Sans at 17 pixels for a label, 20 for the display and
// the lists, 20 bold for a button.
QFont FontOf(ControlKind kind);

} // namespace basecalc
