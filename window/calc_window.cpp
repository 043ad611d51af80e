#include "window/calc_window.h"

#include "numbers/errors.h"
#include "window/codepage.h"
#include "window/display_edit.h"
#include "window/error_box.h"
#include "window/icon.h"
#include "window/layout.h"

#include <QAccessible>
#include <QComboBox>
#include <QEvent>
#include <QMessageBox>
#include <QPainter>

#include <exception>
#include <utility>

namespace basecalc {

Tcalc::Tcalc(QString applicationTitle, SeparatorReader readSeparator, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      applicationTitle_(std::move(applicationTitle)),
      readSeparator_(std::move(readSeparator)),
      presentError_([](QMessageBox& box) { box.exec(); }),
      format_{readSeparator_()} {
    setObjectName(QStringLiteral("calc"));
    setWindowTitle(QStringLiteral("Калькулятор"));
    setWindowIcon(CalculatorIcon());
    SetWindowFont(this);
    // Resizable, but the controls keep their places: no layout, no scroll area.
    resize(kClientSize);
    move(kWindowPosition);
    CreateControls();
    BindEvents();
    FormCreate();
}

Tcalc::~Tcalc() = default;

void Tcalc::setErrorPresenter(ErrorPresenter presenter) { presentError_ = std::move(presenter); }

void Tcalc::CreateControls() {
    for (const ControlLayout& control : WindowLayout()) CreateControl(control, this);
    SetBuddies(this);
    red = findChild<DisplayEdit*>(QStringLiteral("red"), Qt::FindDirectChildrenOnly);
    isss = findChild<QComboBox*>(QStringLiteral("isss"), Qt::FindDirectChildrenOnly);
    konss = findChild<QComboBox*>(QStringLiteral("konss"), Qt::FindDirectChildrenOnly);
}

// The first digit or letter key after start empties the display.
void Tcalc::FormCreate() { state_.newEntry = 1; }

BaseIndex Tcalc::SourceBase() const { return isss->currentIndex(); }
BaseIndex Tcalc::TargetBase() const { return konss->currentIndex(); }

void Tcalc::OnDisplay(const std::function<void(std::string&)>& operation, Outcome outcome) {
    const std::string before = ToCodePage(red->text());
    std::string display = before;
    const auto writeBack = [&] {
        // Untouched text stays as typed, characters beyond the code page included.
        if (display != before) red->setText(FromCodePage(display));
    };
    // Every error gets its box: CalcError from the arithmetic with its whole
    // message (a rejected text may hold a NUL byte), and anything else
    // (bad_alloc on a huge display) with what it says.
    const auto fail = [&](std::string_view message) {
        writeBack();
        AnnounceDisplay(display != before);
        ShowError(message);
    };
    try {
        operation(display);
    } catch (const CalcError& error) {
        fail(error.Message());
        return;
    } catch (const std::exception& error) {
        fail(error.what());
        return;
    }
    writeBack();
    if (outcome == Outcome::Result) AnnounceDisplay(display != before);
}

// A screen reader learns of a new display text from the line edit's own text
// event, but an unchanged text sends none: a second "=" with the same result,
// or an error that leaves the display as it was, would pass in silence. So
// the display then reports its whole text as replaced by itself. Qt's AT-SPI
// bridge passes this on as object:text-changed:delete and :insert, both
// carrying the text, the one kind of event in Qt 6.4 that hands a screen
// reader the text itself. The others carry nothing to read: the bridge drops
// QAccessible::Alert altogether, sends ValueChanged only for controls with a
// value interface (a line edit has none) and NameChanged without the text.
// The error box announces itself when shown: its role is an alert and the
// focus moves into it.
void Tcalc::AnnounceDisplay(bool textWritten) {
    if (textWritten) return;
    const QString text = red->text();
    QAccessibleTextUpdateEvent event(red, 0, text, text);
    QAccessible::updateAccessibility(&event);
}

void Tcalc::ShowError(std::string_view message) {
    const auto box = MakeErrorBox(applicationTitle_, message, this);
    presentError_(*box);
}

void Tcalc::DigitClick(char digit) {
    OnDisplay([&](std::string& display) { DigitKey(state_, display, SourceBase(), digit); });
}

void Tcalc::OperatorClick(std::int32_t code) {
    OnDisplay([&](std::string& display) { OperatorKey(state_, display, SourceBase(), code, format_); });
}

void Tcalc::c0Click() { DigitClick('0'); }
void Tcalc::c1Click() { DigitClick('1'); }
void Tcalc::c2Click() { DigitClick('2'); }
void Tcalc::c3Click() { DigitClick('3'); }
void Tcalc::c4Click() { DigitClick('4'); }
void Tcalc::c5Click() { DigitClick('5'); }
void Tcalc::c6Click() { DigitClick('6'); }
void Tcalc::c7Click() { DigitClick('7'); }
void Tcalc::c8Click() { DigitClick('8'); }
void Tcalc::c9Click() { DigitClick('9'); }
void Tcalc::cAClick() { DigitClick('A'); }
void Tcalc::cBClick() { DigitClick('B'); }
void Tcalc::cCClick() { DigitClick('C'); }
void Tcalc::cDClick() { DigitClick('D'); }
void Tcalc::cEClick() { DigitClick('E'); }
void Tcalc::cFClick() { DigitClick('F'); }

void Tcalc::ctClick() {
    OnDisplay([&](std::string& display) { CommaKey(state_, display); });
}

void Tcalc::znClick() {
    OnDisplay([&](std::string& display) { SignKey(display, format_); });
}

void Tcalc::cccClick() {
    OnDisplay([&](std::string& display) { ClearKey(state_, display); });
}

void Tcalc::Button1Click() {
    OnDisplay([](std::string& display) { DeleteKey(display); });
}

void Tcalc::slClick() { OperatorClick(opAdd); }
void Tcalc::vchClick() { OperatorClick(opSubtract); }
void Tcalc::umnClick() { OperatorClick(opMultiply); }
void Tcalc::delClick() { OperatorClick(opDivide); }

void Tcalc::okClick() {
    OnDisplay(
        [&](std::string& display) { ResultKey(state_, display, SourceBase(), TargetBase(), format_); },
        Outcome::Result);
}

void Tcalc::isssChange() {
    OnDisplay([](std::string& display) { SourceBaseChanged(display); });
}

void Tcalc::changeEvent(QEvent* event) {
    // The system announced new settings: the separator may have changed.
    if (event->type() == QEvent::LocaleChange) format_.decimalSeparator = readSeparator_();
    QWidget::changeEvent(event);
}

void Tcalc::paintEvent(QPaintEvent*) {
    // The window's background is the colour of a highlighted menu item.
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Highlight));
}

} // namespace basecalc
