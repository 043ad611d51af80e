#pragma once
// Where the window opens: its outer top-left corner at the designed point,
// unless that would put part of it off its screen (a scale factor, a high
// DPI setting or a small screen make the window larger than the designed
// point allows for); then it moves just enough to lie wholly on the screen.

#include <QMargins>
#include <QPoint>
#include <QRect>

class QWidget;

namespace basecalc {

// The top-left corner for frame, moved along each axis by the least that
// puts it inside available. A frame longer than available along an axis
// starts at available's start there, so the title bar stays within reach.
//   FitOnScreen({229, 371, 523, 380}, {0, 0, 1280, 1024}) == (229, 371)
//   FitOnScreen({229, 371, 523, 380}, {0, 0, 640, 512})   == (117, 132)
//   FitOnScreen({229, 371, 523, 380}, {0, 0, 400, 300})   == (0, 0)
QPoint FitOnScreen(const QRect& frame, const QRect& available);

// The same on a screen of scale device pixels per logical pixel, whose
// top-left corner is screenOrigin: frame's margins (frame less the client
// area) and available are as Qt reports them, rounded to logical pixels.
// The corner is chosen so that the frame's device pixels lie wholly inside
// the available area's, rounding toward the inside where the logical
// figures leave a pixel in doubt.
//   FitOnScreen({229, 371, 521, 378}, {}, {0, 0, 853, 683}, {0, 0}, 1.5) == (229, 304)
QPoint FitOnScreen(const QRect& frame, const QMargins& margins, const QRect& available, QPoint screenOrigin,
                   double scale);

// Moves the window so that its outer frame starts at designed, or as near as
// FitOnScreen allows within the available area of the screen that holds
// designed (the window's own screen when none does). Frame margins that the
// platform does not know yet count as zero.
void PlaceWindow(QWidget& window, QPoint designed);

// Places the window now, again each time the program shows it, and once more
// when a window manager's frame first becomes known: on X11 that is only
// after the window is mapped, and a title bar left out of the reckoning
// could push the window's bottom off the screen.
void KeepPlaced(QWidget& window, QPoint designed);

} // namespace basecalc
