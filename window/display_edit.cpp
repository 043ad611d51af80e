#include "window/display_edit.h"

#include "window/focus_ring.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>

#include <utility>

namespace basecalc {

namespace {

// A menu entry's text is "caption\tshortcut" when it names its shortcut.
constexpr char16_t kShortcutSeparator = u'\t';

// Whether the key that a shortcut text names is dropped.
bool Dropped(const QString& shortcut, const DisplayEdit::DropsKey& dropsKey) {
    const QKeySequence sequence = QKeySequence::fromString(shortcut, QKeySequence::NativeText);
    if (sequence.isEmpty()) return false;
    const QKeyCombination combination = sequence[0];
    const QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
    return dropsKey(press);
}

// Leaves out of each entry the shortcut that would do nothing in the display:
// Ctrl+Z, Ctrl+X, Ctrl+C, Ctrl+V and Ctrl+A type control characters, which
// the filter drops, so the menu's entries are reached only by the mouse or
// their underlined letters.
void RemoveDroppedShortcuts(QMenu& menu, const DisplayEdit::DropsKey& dropsKey) {
    for (QAction* action : menu.actions()) {
        const QString text = action->text();
        const qsizetype tab = text.indexOf(kShortcutSeparator);
        if (tab >= 0 && Dropped(text.mid(tab + 1), dropsKey)) action->setText(text.left(tab));
    }
}

} // namespace

void DisplayEdit::setDropsKey(DropsKey dropsKey) { dropsKey_ = std::move(dropsKey); }

void DisplayEdit::ReplaceText(const QString& text) {
    setText(text);
    setCursorPosition(0);
}

void DisplayEdit::focusInEvent(QFocusEvent* event) {
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason: {
        QFocusEvent plain(QEvent::FocusIn, Qt::OtherFocusReason);
        QLineEdit::focusInEvent(&plain);
        break;
    }
    default: QLineEdit::focusInEvent(event); break;
    }
}

void DisplayEdit::paintEvent(QPaintEvent* event) {
    QLineEdit::paintEvent(event);
    // Inside the frame, on the field, clear of the text's margin.
    constexpr int kFrame = 2;
    if (hasFocus())
        PaintFocusRing(*this, rect().adjusted(kFrame, kFrame, -kFrame, -kFrame),
                       palette().color(QPalette::Text));
}

void DisplayEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    if (dropsKey_) RemoveDroppedShortcuts(*menu, dropsKey_);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

} // namespace basecalc
