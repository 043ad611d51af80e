#pragma once
// A calculator key: a push button that Return and Enter press as well as
// Space, as the focused button of a dialog is pressed, without being a
// default button (QPushButton reacts to Return only as one). With the
// keyboard focus it shows the focus ring over its bevel.

#include "window/focus_ring.h"

#include <QKeyEvent>
#include <QPushButton>

namespace basecalc {

class KeyButton : public QPushButton {
public:
    using QPushButton::QPushButton;

    // The width a caption may take on a button this wide: inside the ring,
    // kFocusRingClearance clear of it on both sides.
    static constexpr int CaptionRoom(int buttonWidth) {
        return buttonWidth - 2 * (kOutline + kFocusRingWidth + kFocusRingClearance);
    }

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

    void paintEvent(QPaintEvent* event) override {
        QPushButton::paintEvent(event);
        // Just inside the style's outline, over its bevel.
        if (hasFocus())
            PaintFocusRing(*this, rect().adjusted(kOutline, kOutline, -kOutline, -kOutline),
                           palette().color(QPalette::ButtonText));
    }

private:
    // The style's outline around the bevel, which the ring leaves showing.
    static constexpr int kOutline = 1;
};

} // namespace basecalc
