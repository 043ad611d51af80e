// The window's events and the handlers they call, and the keyboard filters of
// the display and the two base lists.

#include "window/calc_window.h"

#include "window/codepage.h"
#include "window/display_edit.h"
#include "window/layout.h"
#include "window/typed_character.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QtGlobal>

#include <string_view>

namespace basecalc {

namespace {

constexpr char32_t kFirstPrintable = 0x20;

// An open drop-down list has no type-ahead: a typed character never picks an
// item, only the mouse and the navigation keys (Enter and Escape among them)
// do.
bool CancelledInOpenList(const QKeyEvent& event) {
    const auto typed = TypedCharacter(event);
    return typed && *typed >= kFirstPrintable;
}

// A digit key's argument: a capital digit of the hexadecimal base or below.
bool IsKeyDigit(char digit) {
    return digit != 0 && std::string_view("0123456789ABCDEF").find(digit) != std::string_view::npos;
}

} // namespace

void CalcWindow::BindEvents() {
    for (const ControlLayout& control : WindowLayout())
        if (control.kind == ControlKind::Button) BindKey(control);
    // A new selected item in the source base list. Its edit field is
    // read-only, so its text changes only with the selection.
    connect(sourceBaseList_, &QComboBox::currentIndexChanged, this, &CalcWindow::onSourceBaseChanged);
    // The target base list has no handler: the next "=" reads it.

    display_->installEventFilter(this);
    // The display's context menu names only the shortcuts that work there.
    display_->setDropsKey([this](const QKeyEvent& key) { return DisplayDropsKey(key); });
    for (QComboBox* list : {sourceBaseList_, targetBaseList_}) {
        list->installEventFilter(this);
        list->lineEdit()->installEventFilter(this);
        list->view()->installEventFilter(this);
    }
}

// A button's click runs the handler of its kind of key with the key's
// argument. A button whose row names no key, or a digit or operator without
// its argument, would look like a key and do nothing: the window refuses to
// start.
void CalcWindow::BindKey(const ControlLayout& control) {
    auto* button = findChild<QPushButton*>(QString::fromLatin1(control.name), Qt::FindDirectChildrenOnly);
    const KeyAction key = control.key;
    const auto bind = [&](auto handler) { connect(button, &QPushButton::clicked, this, handler); };
    switch (key.kind) {
    case KeyKind::Digit:
        if (!IsKeyDigit(key.digit)) break;
        bind([this, digit = key.digit] { onDigit(digit); });
        return;
    case KeyKind::Operator:
        if (key.code == opNone) break;
        bind([this, code = key.code] { onOperator(code); });
        return;
    case KeyKind::Result: bind(&CalcWindow::onResult); return;
    case KeyKind::Comma: bind(&CalcWindow::onComma); return;
    case KeyKind::Sign: bind(&CalcWindow::onSign); return;
    case KeyKind::Clear: bind(&CalcWindow::onClear); return;
    case KeyKind::Delete: bind(&CalcWindow::onDelete); return;
    case KeyKind::None: break;
    }
    qFatal("button %s (\"%s\") has no key bound", control.name, control.text);
}

bool CalcWindow::DisplayDropsKey(const QKeyEvent& event) const {
    const auto typed = TypedCharacter(event);
    return typed && !DisplayAdmits(ToCodePageChar(*typed), format_);
}

// The lists take no typed character: no type-ahead picks an item.
bool CalcWindow::BaseListDropsKey(const QKeyEvent& event) const { return TypedCharacter(event).has_value(); }

bool CalcWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const auto& key = *static_cast<QKeyEvent*>(event);
    if (watched == display_) return DisplayDropsKey(key);
    for (QComboBox* list : {sourceBaseList_, targetBaseList_}) {
        if (watched == list || watched == list->lineEdit()) return BaseListDropsKey(key);
        if (watched == list->view()) return CancelledInOpenList(key);
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace basecalc
