#pragma once
// A calculator key: a push button that Return and Enter press as well as
// Space, as the focused button of a dialog is pressed, without being a
// default button (QPushButton reacts to Return only as one).

#include <QKeyEvent>
#include <QPushButton>

namespace basecalc {

class KeyButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        // Held down, the key presses the button again with each repeat.
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        const Qt::KeyboardModifiers chords = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
        if (enter && !(event->modifiers() & chords)) {
            click();
            return;
        }
        QPushButton::keyPressEvent(event);
    }
};

} // namespace basecalc
