#include "window/layout.h"

#include "window/base_list_box.h"
#include "window/display_edit.h"
#include "window/focus_ring.h"
#include "window/key_button.h"

#include <QComboBox>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <climits>

namespace basecalc {

namespace {

using enum ControlKind;

constexpr int kKey = 49; // every button but "=" is a 49 x 49 square

constexpr KeyAction kResult{KeyKind::Result};
constexpr KeyAction kComma{KeyKind::Comma};
constexpr KeyAction kSign{KeyKind::Sign};
constexpr KeyAction kClear{KeyKind::Clear};
constexpr KeyAction kDelete{KeyKind::Delete};

// clang-format off
constexpr ControlLayout kControls[] = {
    {.kind = Label, .name = "inss", .geometry = {16, 288, 224, 20},
     .text = "Исходная система счисления", .buddy = "isss"},
    {.kind = Label, .name = "outss", .geometry = {272, 288, 224, 20},
     .text = "Конечная система счисления", .buddy = "konss"},
    {.kind = Display, .name = "red", .geometry = {32, 16, 433, 32}, .text = "",
     .accessibleName = "Табло", .accessibleDescription = "Вводимое число и результат"},
    {Button, "c1", {40, 168, kKey, kKey}, "1", DigitAction('1'), "Цифра 1"},
    {Button, "c4", {40, 112, kKey, kKey}, "4", DigitAction('4'), "Цифра 4"},
    {Button, "c7", {40, 56, kKey, kKey}, "7", DigitAction('7'), "Цифра 7"},
    {Button, "c2", {96, 168, kKey, kKey}, "2", DigitAction('2'), "Цифра 2"},
    {Button, "c5", {96, 112, kKey, kKey}, "5", DigitAction('5'), "Цифра 5"},
    {Button, "c8", {96, 56, kKey, kKey}, "8", DigitAction('8'), "Цифра 8"},
    {Button, "c3", {152, 168, kKey, kKey}, "3", DigitAction('3'), "Цифра 3"},
    {Button, "c6", {152, 112, kKey, kKey}, "6", DigitAction('6'), "Цифра 6"},
    {Button, "c9", {152, 56, kKey, kKey}, "9", DigitAction('9'), "Цифра 9"},
    {Button, "c0", {96, 224, kKey, kKey}, "0", DigitAction('0'), "Цифра 0"},
    {Button, "sl", {336, 128, kKey, kKey}, "+", OperatorAction(opAdd), "Сложить"},
    {Button, "vch", {392, 128, kKey, kKey}, "-", OperatorAction(opSubtract), "Вычесть"},
    {Button, "umn", {336, 72, kKey, kKey}, "*", OperatorAction(opMultiply), "Умножить"},
    {Button, "del", {392, 72, kKey, kKey}, "/", OperatorAction(opDivide), "Разделить"},
    {Button, "ok", {336, 192, 105, 57}, "=", kResult, "Показать результат",
     "Вычисляет и показывает результат в конечной системе счисления"},
    {.kind = BaseList, .name = "isss", .geometry = {16, 312, 217, 32}, .text = "",
     .accessibleName = "Исходная система счисления",
     .accessibleDescription = "Система счисления, в которой вводится число"},
    {.kind = BaseList, .name = "konss", .geometry = {272, 312, 225, 32}, .text = "",
     .accessibleName = "Конечная система счисления",
     .accessibleDescription = "Система счисления, в которой показывается результат"},
    {Button, "cA", {216, 168, kKey, kKey}, "A", DigitAction('A'), "Цифра A",
     "Шестнадцатеричная цифра со значением 10"},
    {Button, "cB", {272, 168, kKey, kKey}, "B", DigitAction('B'), "Цифра B",
     "Шестнадцатеричная цифра со значением 11"},
    {Button, "cC", {216, 112, kKey, kKey}, "C", DigitAction('C'), "Цифра C",
     "Шестнадцатеричная цифра со значением 12"},
    {Button, "cD", {272, 112, kKey, kKey}, "D", DigitAction('D'), "Цифра D",
     "Шестнадцатеричная цифра со значением 13"},
    {Button, "cE", {216, 56, kKey, kKey}, "E", DigitAction('E'), "Цифра E",
     "Шестнадцатеричная цифра со значением 14"},
    {Button, "cF", {272, 56, kKey, kKey}, "F", DigitAction('F'), "Цифра F",
     "Шестнадцатеричная цифра со значением 15"},
    {Button, "ct", {40, 224, kKey, kKey}, ",", kComma, "Запятая", "Отделяет дробную часть числа"},
    {Button, "ccc", {272, 224, kKey, kKey}, "CA", kClear, "Очистить", "Очищает табло"},
    {Button, "zn", {152, 224, kKey, kKey}, "+/-", kSign, "Сменить знак", "Меняет знак числа на табло"},
    {Button, "Button1", {216, 224, kKey, kKey}, "DEL", kDelete, "Удалить последний символ",
     "Удаляет последний символ на табло"},
};
// clang-format on

// Font heights in pixels, without internal leading (Qt's pixel size).
constexpr int kWindowFontHeight = 11;
constexpr int kFieldFontHeight = 20; // display and base lists
constexpr int kLabelFontHeight = 17;
constexpr int kButtonFontHeight = 20; // bold

// A plain sans-serif face everywhere; DejaVu Sans is what the README installs.
QFont ControlFont(int pixelHeight, QFont::Weight weight) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelHeight);
    font.setWeight(weight);
    return font;
}

// The face that stands in for the designed one is wider: where a text would
// not fit its control at the designed height, the glyphs are condensed
// (never the control moved or the height changed). With a face narrow
// enough, nothing changes.
constexpr int kNarrowestStretch = 60; // percent; narrower stops being legible

int WidestText(const QFont& font, const QStringList& texts) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& text : texts) widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest;
}

void CondenseToFit(QWidget* widget, const QStringList& texts, int availableWidth) {
    QFont font = widget->font();
    int width = WidestText(font, texts);
    if (width <= availableWidth) return;
    // Each try costs a font match, which start-up feels, so aim straight for
    // the width: scale the stretch by how far the text is off, one percent
    // under to cover the rounding of glyph widths. A face change on the way
    // (a condensed face where one is installed) may still leave it wide, so
    // a second or third try corrects from the measured width.
    // Keep the upright face and stretch it: a condensed face, where one is
    // installed, would be one more font file to load at start-up, and the
    // window would look different from machines without it.
    font.setStyleName(QStringLiteral("Book"));
    int stretch = 100;
    for (int tries = 0; tries < 3 && width > availableWidth && stretch > kNarrowestStretch; ++tries) {
        stretch = std::max(kNarrowestStretch, stretch * availableWidth / width - 1);
        font.setStretch(stretch);
        width = WidestText(font, texts);
    }
    while (width > availableWidth && stretch > kNarrowestStretch) {
        font.setStretch(--stretch);
        width = WidestText(font, texts);
    }
    widget->setFont(font);
}

// The room for text in a base list: its edit field less the edit field's own
// margin and its text margins (which keep the text clear of the focus ring)
// on both sides.
constexpr int kLineEditMargin = 2;

int ListTextWidth(const QComboBox* list, QSize size) {
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.rect = QRect(QPoint(0, 0), size);
    option.editable = true;
    option.frame = true;
    const QRect field =
        list->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, list);
    const QMargins margins = list->lineEdit()->textMargins();
    return field.width() - 2 * kLineEditMargin - margins.left() - margins.right();
}

QWidget* CreateLabel(const ControlLayout& control, QWidget* window) {
    auto* label = new QLabel(QString::fromUtf8(control.text), window);
    label->setFont(FontOf(Label));
    // Both labels take the one stretch that fits them all: one font, matched once.
    QStringList texts;
    int narrowest = INT_MAX;
    for (const ControlLayout& other : kControls) {
        if (other.kind != Label) continue;
        texts.append(QString::fromUtf8(other.text));
        narrowest = std::min(narrowest, other.geometry.width());
    }
    CondenseToFit(label, texts, narrowest);
    return label;
}

QWidget* CreateDisplay(const ControlLayout&, QWidget* window) {
    auto* display = new DisplayEdit(window);
    display->setFont(FontOf(Display));
    display->setMaxLength(INT_MAX); // no length limit (Qt's default is 32767)
    KeepTextClearOfRing(*display);
    // Typed characters pass a filter that admits only ASCII; an input method
    // would bypass it.
    display->setAttribute(Qt::WA_InputMethodEnabled, false);
    return display;
}

QWidget* CreateBaseList(const ControlLayout&, QWidget* window) {
    auto* list = new BaseListBox(window);
    for (const char* item : kBaseItems) list->addItem(QString::fromUtf8(item));
    list->setMaxVisibleItems(static_cast<int>(std::size(kBaseItems)));
    list->setCurrentIndex(kInitialBase);
    list->setFont(FontOf(BaseList));
    QStringList items;
    for (int i = 0; i < list->count(); ++i) items.append(list->itemText(i));
    // Both lists take the stretch that fits the narrower one: one font, matched once.
    int narrowest = INT_MAX;
    for (const ControlLayout& other : kControls) {
        if (other.kind == BaseList)
            narrowest = std::min(narrowest, ListTextWidth(list, other.geometry.size()));
    }
    CondenseToFit(list, items, narrowest);
    return list;
}

QWidget* CreateButton(const ControlLayout& control, QWidget* window) {
    auto* button = new KeyButton(QString::fromUtf8(control.text), window);
    button->setFont(FontOf(Button));
    // A caption as wide as "DEL" would come up to the focus ring: it is
    // condensed to keep clear of it. The others stay as designed.
    CondenseToFit(button, {button->text()}, KeyButton::CaptionRoom(control.geometry.width()));
    // No default button: Return and Enter press only the focused button.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

} // namespace

std::span<const ControlLayout> WindowLayout() { return kControls; }

QWidget* CreateControl(const ControlLayout& control, QWidget* window) {
    QWidget* widget = nullptr;
    switch (control.kind) {
    case Label: widget = CreateLabel(control, window); break;
    case Display: widget = CreateDisplay(control, window); break;
    case BaseList: widget = CreateBaseList(control, window); break;
    case Button: widget = CreateButton(control, window); break;
    }
    widget->setObjectName(QString::fromLatin1(control.name));
    widget->setGeometry(control.geometry);
    if (*control.accessibleName) widget->setAccessibleName(QString::fromUtf8(control.accessibleName));
    if (*control.accessibleDescription)
        widget->setAccessibleDescription(QString::fromUtf8(control.accessibleDescription));
    return widget;
}

void SetBuddies(QWidget* window) {
    for (const ControlLayout& control : kControls) {
        if (!control.buddy) continue;
        auto* label =
            window->findChild<QLabel*>(QString::fromLatin1(control.name), Qt::FindDirectChildrenOnly);
        label->setBuddy(
            window->findChild<QWidget*>(QString::fromLatin1(control.buddy), Qt::FindDirectChildrenOnly));
    }
}

void SetWindowFont(QWidget* window) { window->setFont(ControlFont(kWindowFontHeight, QFont::Normal)); }

QFont FontOf(ControlKind kind) {
    switch (kind) {
    case Label: return ControlFont(kLabelFontHeight, QFont::Normal);
    case Display:
    case BaseList: return ControlFont(kFieldFontHeight, QFont::Normal);
    case Button: return ControlFont(kButtonFontHeight, QFont::Bold);
    }
    return ControlFont(kWindowFontHeight, QFont::Normal);
}

} // namespace basecalc
