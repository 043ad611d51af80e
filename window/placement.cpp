#include "window/placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>

#include <algorithm>

namespace basecalc {

namespace {

// One axis: the start of a run of length, moved back to end within
// [availableStart, availableStart + availableLength), then forward to begin
// no earlier than availableStart.
int FitAxis(int start, int length, int availableStart, int availableLength) {
    const int availableEnd = availableStart + availableLength;
    if (start + length > availableEnd) start = availableEnd - length;
    return std::max(start, availableStart);
}

bool FrameKnown(const QWidget& window) { return window.frameGeometry() != window.geometry(); }

// Watches the window for being shown and for its frame becoming known.
class Placer : public QObject {
public:
    Placer(QWidget& window, QPoint designed) : QObject(&window), window_(window), designed_(designed) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &window_) return false;
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            // Before the window is mapped; where the platform knows the
            // frame by now, it counts already.
            PlaceWindow(window_, designed_);
            awaitingFrame_ = !FrameKnown(window_);
        } else if (event->type() == QEvent::Move && awaitingFrame_ && FrameKnown(window_)) {
            // The window manager has framed the window: the first move
            // that shows the frame, before the user can have moved it.
            awaitingFrame_ = false;
            PlaceWindow(window_, designed_);
        }
        return false;
    }

private:
    QWidget& window_;
    QPoint designed_;
    bool awaitingFrame_ = false;
};

} // namespace

QPoint FitOnScreen(const QRect& frame, const QRect& available) {
    return {FitAxis(frame.x(), frame.width(), available.x(), available.width()),
            FitAxis(frame.y(), frame.height(), available.y(), available.height())};
}

void PlaceWindow(QWidget& window, QPoint designed) {
    QScreen* screen = QGuiApplication::screenAt(designed);
    if (!screen) screen = window.screen();
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
    const QRect designedFrame(designed, window.size().grownBy(margins));
    window.move(screen ? FitOnScreen(designedFrame, screen->availableGeometry()) : designed);
}

void KeepPlaced(QWidget& window, QPoint designed) {
    PlaceWindow(window, designed);
    new Placer(window, designed);
}

} // namespace basecalc
