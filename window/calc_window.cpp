#include "window/calc_window.h"

#include "host/error_text.h"
#include "numbers/errors.h"
#include "window/accessible.h"
#include "window/codepage.h"
#include "window/colors.h"
#include "window/display_edit.h"
#include "window/error_box.h"
#include "window/icon.h"
#include "window/layout.h"
#include "window/placement.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QEvent>
#include <QMessageBox>
#include <QPainter>

#include <unistd.h>

#include <exception>
#include <new>
#include <utility>

namespace basecalc {

CalcWindow::CalcWindow(QString applicationTitle, SeparatorReader readSeparator, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      applicationTitle_(std::move(applicationTitle)),
      readSeparator_(std::move(readSeparator)),
      presentError_([](QMessageBox& box) { box.exec(); }),
      format_{readSeparator_()} {
    InstallAccessibility();
    setObjectName(QStringLiteral("calc"));
    setWindowTitle(QStringLiteral("Калькулятор"));
    setWindowIcon(CalculatorIcon());
    SetWindowFont(this);
    // Resizable, but the controls keep their places: no layout, no scroll area.
    resize(kClientSize);
    KeepPlaced(*this, kWindowPosition);
    CreateControls();
    BindEvents();
    StartFirstEntry();
}

CalcWindow::~CalcWindow() = default;

void CalcWindow::setErrorPresenter(ErrorPresenter presenter) { presentError_ = std::move(presenter); }

void CalcWindow::CreateControls() {
    for (const ControlLayout& control : WindowLayout()) CreateControl(control, this);
    SetBuddies(this);
    background_ = ApplyColors(this);
    display_ = findChild<DisplayEdit*>(QStringLiteral("red"), Qt::FindDirectChildrenOnly);
    sourceBaseList_ = findChild<QComboBox*>(QStringLiteral("isss"), Qt::FindDirectChildrenOnly);
    targetBaseList_ = findChild<QComboBox*>(QStringLiteral("konss"), Qt::FindDirectChildrenOnly);
}

// The first digit or letter key after start empties the display.
void CalcWindow::StartFirstEntry() { state_.newEntry = 1; }

BaseIndex CalcWindow::SourceBase() const { return sourceBaseList_->currentIndex(); }
BaseIndex CalcWindow::TargetBase() const { return targetBaseList_->currentIndex(); }

void CalcWindow::ApplyToDisplay(const std::function<void(std::string&)>& operation, Outcome outcome) {
    // Memory may run out at any step, for a huge display most of all: in the
    // crossing to the code page and back, in the operation, in the box of
    // another error. The display then keeps what it showed (or what the
    // failed operation left in it, when only that box could not be made),
    // and a box of its own says so.
    try {
        TryApplyToDisplay(operation, outcome);
    } catch (const std::bad_alloc&) {
        ShowOutOfMemory();
    }
}

void CalcWindow::TryApplyToDisplay(const std::function<void(std::string&)>& operation, Outcome outcome) {
    const QString shown = display_->text();
    std::string display = ToCodePage(shown);
    const auto writeBack = [&] {
        // Untouched text stays as typed, characters beyond the code page included.
        if (!SameInCodePage(shown, display)) display_->ReplaceText(FromCodePage(display));
    };
    // Every error gets its box: CalcError from the arithmetic with its whole
    // message (a rejected text may hold a NUL byte), and anything else but
    // memory running out with what it says.
    const auto fail = [&](std::string_view message) {
        writeBack();
        ShowError(message);
    };
    try {
        operation(display);
    } catch (const CalcError& error) {
        fail(error.Message());
        return;
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& error) {
        fail(error.what());
        return;
    }
    writeBack();
    if (outcome == Outcome::Result) AnnounceResult();
}

void CalcWindow::ShowOutOfMemory() {
    try {
        ShowError(kOutOfMemoryMessage);
    } catch (const std::bad_alloc&) {
        // Not even the box could be made: the one place left to say it.
        static_cast<void>(::write(STDERR_FILENO, kOutOfMemoryLine.data(), kOutOfMemoryLine.size()));
    }
}

namespace {

// The hidden widget that hands each result to a screen reader. To assistive
// technology it is a notification whose name is the result.
class ResultNotice : public QWidget {
public:
    using QWidget::QWidget;
};

QAccessibleInterface* NoticeAccessible(const QString&, QObject* object) {
    if (auto* notice = dynamic_cast<ResultNotice*>(object))
        return new QAccessibleWidget(notice, QAccessible::Notification);
    return nullptr;
}

} // namespace

// A result must be spoken while the focus is on "=", also when the display
// already showed it. A screen reader speaks a text change only in the object
// with the focus, and an unchanged text sends none, so the display's own
// events go unheard. A notification that reports itself shown is spoken
// whatever has the focus, once per event; this one stays hidden and takes no
// focus, so the window looks and tabs as before. An error needs none of
// this: its box is an alert and takes the focus. What else was tried, and
// what Orca made of it: bench/a11y/README.md.
void CalcWindow::AnnounceResult() {
    if (!QAccessible::isActive()) return;
    if (!resultNotice_) {
        static const bool factoryInstalled = (QAccessible::installFactory(NoticeAccessible), true);
        (void)factoryInstalled;
        resultNotice_ = new ResultNotice(this);
        resultNotice_->setObjectName(QStringLiteral("resultNotice"));
        resultNotice_->hide();
    }
    resultNotice_->setAccessibleName(display_->text());
    QAccessibleEvent event(resultNotice_, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&event);
}

void CalcWindow::ShowError(std::string_view message) {
    const auto box = MakeErrorBox(applicationTitle_, message, this);
    presentError_(*box);
}

void CalcWindow::onDigit(char digit) {
    ApplyToDisplay([&](std::string& display) { DigitKey(state_, display, SourceBase(), digit); });
}

void CalcWindow::onOperator(OpCode code) {
    ApplyToDisplay([&](std::string& display) { OperatorKey(state_, display, SourceBase(), code, format_); });
}

void CalcWindow::onResult() {
    ApplyToDisplay(
        [&](std::string& display) { ResultKey(state_, display, SourceBase(), TargetBase(), format_); },
        Outcome::Result);
}

void CalcWindow::onComma() {
    ApplyToDisplay([&](std::string& display) { CommaKey(state_, display); });
}

void CalcWindow::onSign() {
    ApplyToDisplay([&](std::string& display) { SignKey(display, format_); });
}

void CalcWindow::onClear() {
    ApplyToDisplay([&](std::string& display) { ClearKey(state_, display); });
}

void CalcWindow::onDelete() {
    ApplyToDisplay([](std::string& display) { DeleteKey(display); });
}

void CalcWindow::onSourceBaseChanged() {
    ApplyToDisplay([](std::string& display) { SourceBaseChanged(display); });
}

void CalcWindow::changeEvent(QEvent* event) {
    // The system announced new settings: the separator may have changed.
    if (event->type() == QEvent::LocaleChange) format_.decimalSeparator = readSeparator_();
    // A new colour scheme: the texts over forced colours are chosen anew.
    if (event->type() == QEvent::PaletteChange) background_ = ApplyColors(this);
    QWidget::changeEvent(event);
}

void CalcWindow::paintEvent(QPaintEvent*) {
    // The window's background is the colour of a highlighted menu item, as
    // the window chose it for its labels.
    QPainter painter(this);
    painter.fillRect(rect(), background_);
}

} // namespace basecalc
