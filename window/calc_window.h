#pragma once
// The calculator window: the display, the buttons and the two base lists of
// the layout table (layout.h). Each handler reads the display and the lists,
// calls one engine operation and writes the display back; the window
// computes nothing itself.

#include "engine/calc.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <string_view>

class QComboBox;
class QKeyEvent;
class QMessageBox;

namespace basecalc {

class DisplayEdit;
struct ControlLayout;

class CalcWindow : public QWidget {
    Q_OBJECT

public:
    // Reads the locale's decimal separator; called at creation and again on
    // every locale change.
    using SeparatorReader = std::function<char()>;
    // Shows an error box; the default runs it modally. Tests replace it to
    // inspect the box instead of blocking on it.
    using ErrorPresenter = std::function<void(QMessageBox&)>;

    CalcWindow(QString applicationTitle, SeparatorReader readSeparator, QWidget* parent = nullptr);
    ~CalcWindow() override;

    void setErrorPresenter(ErrorPresenter presenter);

    const CalcState& calcState() const { return state_; }
    NumberFormat numberFormat() const { return format_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Creation and binding (layout.cpp builds the controls, bindings.cpp wires them).
    void CreateControls();
    void BindEvents();
    void BindKey(const ControlLayout& control);
    void StartFirstEntry();

    // Handlers, one per kind of key and one for the source base list: each
    // runs one engine operation on the display.
    void onDigit(char digit);
    void onOperator(OpCode code);
    void onResult();
    void onComma();
    void onSign();
    void onClear();
    void onDelete();
    void onSourceBaseChanged();
    // Keyboard filters: true when the typed character is cancelled.
    bool DisplayDropsKey(const QKeyEvent& event) const;
    bool BaseListDropsKey(const QKeyEvent& event) const;

    // Whether an operation's outcome is announced to a screen reader: the
    // result of "=" is; an error announces itself with its box.
    enum class Outcome { Edit, Result };
    // Runs one engine operation on the display text at the event boundary:
    // writes the text back when the operation changed it (also when it
    // failed part way), announces a result, and shows any error it raised.
    // Memory running out at any step is the box kOutOfMemoryMessage, the
    // display kept as it was.
    void ApplyToDisplay(const std::function<void(std::string&)>& operation, Outcome outcome = Outcome::Edit);
    // ApplyToDisplay's steps; throws std::bad_alloc.
    void TryApplyToDisplay(const std::function<void(std::string&)>& operation, Outcome outcome);
    void ShowOutOfMemory();
    // Hands the display text to a screen reader as a result.
    void AnnounceResult();
    void ShowError(std::string_view message);

    BaseIndex SourceBase() const;
    BaseIndex TargetBase() const;

    QString applicationTitle_;
    SeparatorReader readSeparator_;
    ErrorPresenter presentError_;
    NumberFormat format_;
    CalcState state_;
    // The highlight colour the window paints itself in (colors.h).
    QColor background_;

    DisplayEdit* display_ = nullptr;
    QComboBox* sourceBaseList_ = nullptr;
    QComboBox* targetBaseList_ = nullptr;
    // Made with the first announced result.
    QWidget* resultNotice_ = nullptr;
};

} // namespace basecalc
