#pragma once
// The window's colours. It paints its own background in the highlight colour
// and gives its base lists a white field; every text over a colour the window
// forces is lettered in a colour chosen for that background, so the window
// stays readable under a dark scheme as under the default one.

#include <QColor>

#include <initializer_list>

class QWidget;

namespace basecalc {

// The least contrast of ordinary text with its background, and of the two
// labels, whose designed colours give 3.2:1 on Qt's default palette.
inline constexpr double kTextContrast = 4.5;
inline constexpr double kLabelContrast = 3.0;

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

// Sets the colours of the window's controls from the window's palette: the
// labels over the highlight colour, the base lists' white field, its text
// and its selected text (on the highlight colour, as is an open list's
// current item), the buttons' captions. Called when the controls are made and again
// whenever the palette changes.
void ApplyColors(QWidget* window);

} // namespace basecalc
