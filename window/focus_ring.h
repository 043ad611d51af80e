#pragma once
// Where the keyboard focus is, plain to see: a ring two pixels wide drawn
// just inside a control, over the control's own surface, in the colour of
// its text. That colour is chosen to be readable on the surface, so the ring
// stands out from what it covers by more than the 3:1 a focus indicator
// needs, under any palette. Controls without the focus look as designed.

#include <QColor>
#include <QRect>

class QLineEdit;
class QWidget;

namespace basecalc {

inline constexpr int kFocusRingWidth = 2;
// The least room between the ring and the text or caption inside it, so
// that the ring never reads as part of a letter.
inline constexpr int kFocusRingClearance = 2;

// Paints the ring along the inside of outer, in widget's coordinates. Call
// at the end of the widget's own paintEvent.
void PaintFocusRing(QWidget& widget, const QRect& outer, const QColor& color);

// Gives a field whose ring runs along the inside of its frame (or of its
// edge, without one) the text margins that keep its text kFocusRingClearance
// clear of the ring on the left and the right, also when it is scrolled.
void KeepTextClearOfRing(QLineEdit& field);

} // namespace basecalc
