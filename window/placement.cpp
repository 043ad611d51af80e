#include "window/placement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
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

} // namespace basecalc
