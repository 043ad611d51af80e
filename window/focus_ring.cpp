/*
 * Draws the ring as four filled bars between two nested rectangles.
 */
#include "window/focus_ring.h"

#include <QPainter>
#include <QWidget>

namespace basecalc {

void PaintFocusRing(QWidget& widget, const QRect& outer, const QColor& color) {
    const QRect inner = outer.adjusted(kFocusRingWidth, kFocusRingWidth, -kFocusRingWidth, -kFocusRingWidth);
    // An outer under 5 pixels either way leaves no inside, so nothing is drawn.
    if (!inner.isValid()) return;
    QPainter painter(&widget);
    const int w = kFocusRingWidth;
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), w), color);
    painter.fillRect(QRect(outer.left(), inner.bottom() + 1, outer.width(), w), color);
    // The side bars span only inner's height, so a translucent colour never doubles at the
    // corners.
    painter.fillRect(QRect(outer.left(), inner.top(), w, inner.height()), color);
    painter.fillRect(QRect(inner.right() + 1, inner.top(), w, inner.height()), color);
}

} // namespace basecalc
