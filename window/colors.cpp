#include "window/colors.h"

#include <QComboBox>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace basecalc {

namespace {

// sRGB's transfer function, undone: a channel from 0..1 to linear light.
double Linear(double channel) {
    constexpr double kLinearEnd = 0.04045;
    constexpr double kLinearSlope = 12.92;
    constexpr double kOffset = 0.055;
    constexpr double kGamma = 2.4;
    return channel <= kLinearEnd ? channel / kLinearSlope
                                 : std::pow((channel + kOffset) / (1 + kOffset), kGamma);
}

// Relative luminance: the linear channels weighted by the eye's sensitivity
// (ITU-R BT.709 primaries).
double Luminance(const QColor& color) {
    const QColor rgb = color.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) + 0.0722 * Linear(rgb.blueF());
}

void SetColor(QWidget* widget, QPalette::ColorRole role, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(role, color);
    widget->setPalette(palette);
}

} // namespace

double ContrastRatio(const QColor& first, const QColor& second) {
    // The flare that the guidelines add to both, so that black is not zero.
    constexpr double kFlare = 0.05;
    const double a = Luminance(first) + kFlare;
    const double b = Luminance(second) + kFlare;
    return std::max(a, b) / std::min(a, b);
}

QColor ReadableOn(const QColor& background, std::initializer_list<QColor> preferred, double minimum) {
    for (const QColor& color : preferred)
        if (ContrastRatio(color, background) >= minimum) return color;
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    return ContrastRatio(black, background) >= ContrastRatio(white, background) ? black : white;
}

void ApplyColors(QWidget* window) {
    const QPalette& system = window->palette();
    const QColor listField(Qt::white);
    for (QWidget* control : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QLabel*>(control)) {
            // Transparent over the window's highlight colour, lettered in the
            // colour of an ordinary window's background.
            SetColor(control, QPalette::WindowText,
                     ReadableOn(system.color(QPalette::Highlight),
                                {system.color(QPalette::Window), system.color(QPalette::HighlightedText)},
                                kLabelContrast));
        } else if (qobject_cast<QComboBox*>(control)) {
            SetColor(control, QPalette::Base, listField);
            // The selected item of a focused list and the current item of
            // an open one are lettered on the highlight colour.
            SetColor(control, QPalette::HighlightedText,
                     ReadableOn(system.color(QPalette::Highlight), {system.color(QPalette::HighlightedText)},
                                kTextContrast));
            SetColor(control, QPalette::Text,
                     ReadableOn(listField, {system.color(QPalette::WindowText), system.color(QPalette::Text)},
                                kTextContrast));
        } else if (qobject_cast<QPushButton*>(control)) {
            SetColor(control, QPalette::ButtonText,
                     ReadableOn(system.color(QPalette::Button),
                                {system.color(QPalette::WindowText), system.color(QPalette::ButtonText)},
                                kTextContrast));
        }
    }
}

} // namespace basecalc
