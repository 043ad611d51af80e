#include "window/placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QShowEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace basecalc {

namespace {

// One axis, in device pixels: where a window of logical start and length
// lands, and the least that keeps it inside the available run. Qt places a
// window's first device pixel at origin + round((start - origin) * scale)
// and rounds the available area to logical pixels, so a logical fit can
// overhang the screen by a device pixel; this rounds toward the inside.
struct Axis {
    int origin;   // the screen's start, the same in both units
    double scale; // device pixels per logical pixel
    int start;    // the run's logical start
    int length;   // the client area's logical length
    int before;   // the frame's logical width before the client area
    int after;    // and after it
    int availableStart;
    int availableLength;
};

// The device pixels a logical length was rounded from: the count nearest
// to it, a tie going to the larger (a margin or a panel, which leave less
// room) or the smaller (the available length): toward the inside.
int MostDevice(int logical, double scale) { return static_cast<int>(std::floor(logical * scale + 0.5)); }
int FewestDevice(int logical, double scale) { return static_cast<int>(std::ceil(logical * scale - 0.5)); }

int DeviceStart(const Axis& axis, int start) {
    return axis.origin + static_cast<int>(std::lround((start - axis.origin) * axis.scale));
}

int FitAxis(const Axis& axis) {
    const int deviceLength = static_cast<int>(std::lround(axis.length * axis.scale)) +
                             MostDevice(axis.before, axis.scale) + MostDevice(axis.after, axis.scale);
    const int firstAllowed = axis.origin + MostDevice(axis.availableStart - axis.origin, axis.scale);
    const int endAllowed = axis.origin + FewestDevice(axis.availableStart - axis.origin, axis.scale) +
                           FewestDevice(axis.availableLength, axis.scale);
    int start = axis.start;
    // Back until the far edge is inside, then forward until the near one is:
    // a window longer than the screen keeps its title bar in reach.
    const int logicalLength = axis.before + axis.length + axis.after;
    start = std::min(start, axis.availableStart + axis.availableLength - logicalLength + 1);
    while (DeviceStart(axis, start) + deviceLength > endAllowed) --start;
    start = std::max(start, axis.availableStart - 1);
    while (DeviceStart(axis, start) < firstAllowed) ++start;
    return start;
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
    return FitOnScreen(frame, QMargins(), available, available.topLeft(), 1.0);
}

QPoint FitOnScreen(const QRect& frame, const QMargins& margins, const QRect& available, QPoint screenOrigin,
                   double scale) {
    // The same run along either axis: the horizontal one takes x, the
    // width, and the left and right margins; the vertical one the others.
    const auto along = [&](bool horizontal) {
        const auto pick = [horizontal](int x, int y) { return horizontal ? x : y; };
        const int before = pick(margins.left(), margins.top());
        const int after = pick(margins.right(), margins.bottom());
        return FitAxis({.origin = pick(screenOrigin.x(), screenOrigin.y()),
                        .scale = scale,
                        .start = pick(frame.x(), frame.y()),
                        .length = pick(frame.width(), frame.height()) - before - after,
                        .before = before,
                        .after = after,
                        .availableStart = pick(available.x(), available.y()),
                        .availableLength = pick(available.width(), available.height())});
    };
    return {along(true), along(false)};
}

void PlaceWindow(QWidget& window, QPoint designed) {
    QScreen* screen = QGuiApplication::screenAt(designed);
    if (!screen) screen = window.screen();
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
    const QRect designedFrame(designed, window.size().grownBy(margins));
    window.move(screen ? FitOnScreen(designedFrame, margins, screen->availableGeometry(),
                                     screen->geometry().topLeft(), screen->devicePixelRatio())
                       : designed);
}

void KeepPlaced(QWidget& window, QPoint designed) {
    PlaceWindow(window, designed);
    new Placer(window, designed);
}

} // namespace basecalc
