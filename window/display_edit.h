#pragma once
// The display: a QLineEdit that keeps its caret and selection when the focus
// arrives by Tab, Shift+Tab or a shortcut, where QLineEdit would select all;
// that shows a replaced text from its start; and whose context menu names no
// shortcut that its key filter drops. With the keyboard focus it shows the
// focus ring inside its frame.

#include <QLineEdit>

#include <functional>

class QKeyEvent;

namespace basecalc {

class DisplayEdit : public QLineEdit {
public:
    // Whether the display's key filter drops a key press.
    using DropsKey = std::function<bool(const QKeyEvent&)>;

    using QLineEdit::QLineEdit;

    void setDropsKey(DropsKey dropsKey);

    // Replaces the whole text, as an operation of the calculator does: the
    // caret goes to the start and the view shows the text's beginning, so a
    // long result is read from its first character; typing then goes in at
    // the start, until the caret is moved.
    void ReplaceText(const QString& text);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    DropsKey dropsKey_;
};

} // namespace basecalc
