#pragma once
// The display: a QLineEdit that keeps its caret and selection when the focus
// arrives by Tab, Shift+Tab or a shortcut, where QLineEdit would select all.

#include <QFocusEvent>
#include <QLineEdit>

namespace basecalc {

class DisplayEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void focusInEvent(QFocusEvent* event) override {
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
};

} // namespace basecalc
