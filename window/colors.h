#pragma once
// The window's colours. It paints its own background in the highlight colour
// and gives its base lists a white field; every text over a colour the window
// forces is lettered in a colour chosen for that background, so the window
// stays readable under a dark scheme as under the default one.

#include <QColor>

#include <initializer_list>

class QWidget;

namespace basecalc {

// The least contrast of every text with its background, the labels over the
// window's own background included.
inline constexpr double kTextContrast = 4.5;
// The least contrast, as colours, of the letters of an item on the highlight
// colour (a focused list's selected item, an open list's current item). Its
// strokes are thin and their cores, smoothed, fall short of the letters'
// colour: on the screen such light letters on a blue highlight measured a
// fifth less than their colours give (white on #2772a1: 5.24:1 as colours,
// 4.32:1 on the screen), so they are chosen with that fifth to spare.
inline constexpr double kItemContrast = 5.6;

// The contrast ratio of two colours as the Web Content Accessibility
// Guidelines define it, (L1 + 0.05) / (L2 + 0.05) with L1 the lighter
// colour's relative luminance: from 1 (the same colour) to 21 (black on
// white). Alpha is ignored.
//   ContrastRatio(Qt::black, Qt::white) == 21
//   ContrastRatio(QColor("#308cc6"), QColor("#efefef")) is about 3.2
double ContrastRatio(const QColor& first, const QColor& second);

// The first of the preferred colours whose contrast with background reaches
// minimum; when none does, black or white, whichever contrasts more (one of
// them always reaches 4.5:1).
//   ReadableOn(Qt::white, {QColor("#f0f0f0")}, 4.5) == Qt::black
QColor ReadableOn(const QColor& background, std::initializer_list<QColor> preferred, double minimum);

// The concrete colour the window gives the highlight role, from the palette's
// highlight and window colours. The window is painted in it, with its labels
// lettered over it in the window colour, which must read at kTextContrast;
// and the lists' current item is lettered on it, in black or white at the
// least, which must read at kItemContrast. The palette's highlight where both
// do; otherwise the same hue and saturation at the nearest lightness where
// both do, darker under a light window colour and lighter under a dark one
// where that is possible.
//   WindowHighlight(QColor("#308cc6"), QColor("#efefef")) == QColor("#256d9b")  (labels 4.88:1)
//   WindowHighlight(QColor("#308cc6"), QColor("#323232")) == QColor("#50a1d4")  (labels 4.51:1, black 7.4:1)
//   WindowHighlight(QColor("#308cc6"), QColor("#000000")) == QColor("#308cc6")  (labels 5.7:1)
QColor WindowHighlight(const QColor& highlight, const QColor& window);

// Sets the colours of the window's controls from the window's palette and
// returns the colour the window paints its background in (WindowHighlight):
// the labels over it, the base lists' white field, its text and its selected
// text (on the same highlight, as is an open list's current item), the
// buttons' captions. Called when the controls are made and again whenever
// the palette changes.
QColor ApplyColors(QWidget* window);

} // namespace basecalc
