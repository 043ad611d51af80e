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

// A colour as the screen shows it: 8 bits a channel.
QColor OnScreen(const QColor& color) { return QColor::fromRgb(color.rgb()); }

// Whether a highlight colour carries both the labels in the window colour
// and an item in black or white.
bool CarriesTexts(const QColor& highlight, const QColor& window) {
    const double item = std::max(ContrastRatio(highlight, Qt::black), ContrastRatio(highlight, Qt::white));
    return ContrastRatio(highlight, window) >= kTextContrast && item >= kItemContrast;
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

QColor WindowHighlight(const QColor& highlight, const QColor& window) {
    const QColor original = OnScreen(highlight);
    if (CarriesTexts(original, window)) return original;
    // A channel of an HSL colour never falls as its lightness rises, nor does
    // the luminance, so the contrast grows with each step away from the
    // window colour's luminance (and from mid grey, for the item). The
    // nearest lightness that carries both wins, the side away from the window
    // colour first; black or white always does (one of them is 4.58:1 or more
    // from any colour), so one is found. One step is one 8-bit level of
    // lightness.
    constexpr int kLevels = 255;
    const int away = Luminance(window) > Luminance(original) ? -1 : 1;
    float hue = 0;
    float saturation = 0;
    float lightness = 0;
    original.getHslF(&hue, &saturation, &lightness);
    const int start = qRound(lightness * kLevels);
    for (int distance = 1; distance <= kLevels; ++distance) {
        for (const int level : {start + away * distance, start - away * distance}) {
            if (level < 0 || level > kLevels) continue;
            const QColor candidate =
                OnScreen(QColor::fromHslF(hue, saturation, static_cast<float>(level) / kLevels));
            if (CarriesTexts(candidate, window)) return candidate;
        }
    }
    return original;
}

QColor ApplyColors(QWidget* window) {
    const QPalette& system = window->palette();
    const QColor highlight =
        WindowHighlight(system.color(QPalette::Highlight), system.color(QPalette::Window));
    const QColor listField(Qt::white);
    for (QWidget* control : window->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<QLabel*>(control)) {
            // Transparent over the window's highlight colour, lettered in the
            // colour of an ordinary window's background.
            SetColor(control, QPalette::WindowText,
                     ReadableOn(highlight,
                                {system.color(QPalette::Window), system.color(QPalette::HighlightedText)},
                                kTextContrast));
        } else if (qobject_cast<QComboBox*>(control)) {
            SetColor(control, QPalette::Base, listField);
            // The selected item of a focused list and the current item of
            // an open one are lettered on the window's highlight colour.
            SetColor(control, QPalette::Highlight, highlight);
            SetColor(control, QPalette::HighlightedText,
                     ReadableOn(highlight, {system.color(QPalette::HighlightedText)}, kItemContrast));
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
    return highlight;
}

} // namespace basecalc
