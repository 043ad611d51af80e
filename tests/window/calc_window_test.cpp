// The calculator window driven as a user drives it: clicks, typing, the base
// lists, the error box (intercepted, never shown), the layout.

#include "numbers/errors.h"
#include "tools/key_script.h"
#include "window/calc_window.h"
#include "window/colors.h"
#include "window/layout.h"
#include "window_harness.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <climits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

using basecalc::CalcWindow;
using basecalc::test::SendKey;
using basecalc::test::ShownBox;
using basecalc::test::Type;

namespace {

// A fresh window as the program shows it, with a separator the test controls
// and the error boxes collected instead of shown.
struct Harness : basecalc::test::WindowHarness {
    using WindowHarness::Click;
    using WindowHarness::WindowHarness;

    // Clicks the named buttons in turn, as a mouse does.
    void Click(const QStringList& buttons) {
        // The using declaration keeps the inherited Click in view beside this overload, which
        // would otherwise hide it, so the call with a C string reaches the base class. The bytes
        // behind qPrintable() live until that call returns.
        for (const QString& name : buttons) Click(qPrintable(name));
    }

    // Key presses go where the keyboard focus is.
    QWidget* Focused() { return QApplication::focusWidget(); }
};

// The name of the button whose caption in the layout table is `caption`.
QString ButtonWithCaption(std::string_view caption) {
    // The string_view comparison is by characters, not by pointer. Testing the kind first keeps a
    // label or list that happens to show the same text from being taken for the button. The first
    // match wins.
    for (const basecalc::ControlLayout& row : basecalc::WindowLayout())
        if (row.kind == basecalc::ControlKind::Button && caption == row.text)
            return QString::fromLatin1(row.name);
    // An empty name means that no button carries the caption; buttonsAreTheirCaptionsKeys() tests
    // for it before it clicks.
    return {};
}

// Skipping empty parts means that a doubled or trailing space, easily left where two string
// literals join, adds no empty name to the list.
QStringList Keys(const char* names) { return QString::fromLatin1(names).split(u' ', Qt::SkipEmptyParts); }

// The Qt class that stands for each kind of control.
const char* QtClass(basecalc::ControlKind kind) {
    // There is no default case, so a compiler that checks switches over enums can warn when a new
    // kind is added and not handled here.
    switch (kind) {
    case basecalc::ControlKind::Label: return "QLabel";
    case basecalc::ControlKind::Display: return "QLineEdit";
    case basecalc::ControlKind::BaseList: return "QComboBox";
    case basecalc::ControlKind::Button: return "QPushButton";
    }
    // No Qt class has an empty name, so a value outside the four kinds makes the inherits() check
    // in controls() fail instead of passing unnoticed.
    return "";
}

// The control that owns a focused widget (the edit field inside a list).
QString ControlName(QWidget* widget, QWidget* window) {
    while (widget && widget->parentWidget() != window) widget = widget->parentWidget();
    // Null here means that nothing had the focus, or that the climb ran past the top without
    // meeting a direct child of the window, as it does when the window itself has the focus. The
    // empty name then matches no entry of the expected tab order.
    return widget ? widget->objectName() : QString();
}

} // namespace

// Qt Test runs the private slots one by one, and a slot named x_data() supplies the rows for x(),
// which runs once a row. Each test builds its own Harness, so the display, the pending operation
// and the collected boxes never carry over from one test to the next. The clipboard is the
// exception: it belongs to the application, and a test that needs it must fill it itself.
class CalcWindowTest : public QObject {
    Q_OBJECT

private slots:
    void startUp() {
        Harness h;
        // Without an active window focusWidget() can be null, so tests that use Focused() activate
        // the window first and stop if that fails.
        QVERIFY(h.Activate());
        QCOMPARE(h.Focused(), h.displayEdit());
        QCOMPARE(h.display(), QString());
        for (QComboBox* list : {h.sourceBaseList(), h.targetBaseList()}) {
            QCOMPARE(list->count(), 4);
            // Index 2 is decimal. The lists run 0 binary, 1 octal, 2 decimal, 3 hexadecimal, and
            // the tests below use these bare indexes, so a new order of items would change what
            // they mean.
            QCOMPARE(list->currentIndex(), 2);
            QCOMPARE(list->currentText(), QString("Десятичная"));
            // QComboBox::lineEdit() is null unless the list is editable, and later tests read the
            // text through it.
            QVERIFY(list->isEditable());
        }
        QCOMPARE(h.sourceBaseList()->itemText(0), QString("Двоичная"));
        QCOMPARE(h.sourceBaseList()->itemText(1), QString("Восьмеричная"));
        QCOMPARE(h.sourceBaseList()->itemText(3), QString("Шестнадцатеричная"));
        const auto& state = h.calc.calcState();
        QCOMPARE(state.newEntry, 1);
        QCOMPARE(state.opCode, 0);
        // Adding the three flags lets one comparison cover them: with flags of 0 or 1 the sum is 0
        // only when none is set.
        QCOMPARE(state.commaEntered + state.commaReset + state.operatorPressed, 0);
        // The text goes to whatever has the focus and not to the display by name, which shows that
        // a user can type at once without clicking first.
        Type(h.Focused(), "12");
        QCOMPARE(h.display(), QString("12"));
    }

    void window() {
        Harness h;
        QCOMPARE(h.calc.windowTitle(), QString("Калькулятор"));
        QCOMPARE(h.calc.size(), QSize(521, 378));
        QCOMPARE(h.calc.pos(), QPoint(229, 371));
        const Qt::WindowFlags flags = h.calc.windowFlags();
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(flags.testFlag(Qt::WindowSystemMenuHint));
        // QList compares element by element, so the order 48, 32, 16 counts as well as the sizes.
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(h.calc.windowIcon().availableSizes(), (QList<QSize>{{48, 48}, {32, 32}, {16, 16}}));
        QCOMPARE(h.calc.windowIcon().pixmap(QSize(16, 16)).toImage().hasAlphaChannel(), true);
    }

    // The window creates every control of its layout table in the table's
    // order, of its kind, at its place and size (logical pixels, scale 1),
    // with its caption and its font.
    void controls() {
        Harness h;
        // children() lists objects in the order they were added to the parent, so entry i can be
        // held against row i of the table. The filter drops children that are not widgets and
        // widgets that are windows of their own.
        QList<QWidget*> children;
        for (QObject* child : h.calc.children())
            if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow())
                children.append(widget);
        const auto layout = basecalc::WindowLayout();
        // This must come before the loop: QCOMPARE returns from the test on a mismatch, so
        // children[i] below never reads past the end of the list.
        QCOMPARE(children.size(), qsizetype(layout.size()));
        for (std::size_t i = 0; i < layout.size(); ++i) {
            const basecalc::ControlLayout& row = layout[i];
            QWidget* widget = children[qsizetype(i)];
            const QByteArray where = row.name;
            QVERIFY2(widget->objectName() == row.name, where + " is created in its place");
            QVERIFY2(widget->inherits(QtClass(row.kind)), where);
            QVERIFY2(widget->geometry() == row.geometry, where);
            QString text;
            QString expectedText = QString::fromUtf8(row.text);
            if (auto* label = qobject_cast<QLabel*>(widget)) text = label->text();
            if (auto* button = qobject_cast<QPushButton*>(widget)) text = button->text();
            if (auto* edit = qobject_cast<QLineEdit*>(widget)) text = edit->text();
            // A base list shows its current item and not the text of its table row, so the
            // expected text is replaced here. For the other kinds it stays the row's own text.
            if (auto* list = qobject_cast<QComboBox*>(widget)) {
                text = list->currentText();
                expectedText = QString::fromUtf8(basecalc::kBaseItems[basecalc::kInitialBase]);
            }
            QVERIFY2(text == expectedText, where);
            // Fonts at their pixel heights: buttons 20 bold, labels 17, fields 20.
            const QFont font = widget->font();
            const bool isButton = row.kind == basecalc::ControlKind::Button;
            const bool isLabel = row.kind == basecalc::ControlKind::Label;
            QVERIFY2(font.pixelSize() == (isLabel ? 17 : 20), where);
            QVERIFY2(font.bold() == isButton, where);
            // In a QDialog, Enter presses the default button, and an autoDefault button becomes
            // the default when it gets the focus. Both properties have to be off for Enter to
            // press nothing by that route.
            if (auto* button = qobject_cast<QPushButton*>(widget)) {
                QVERIFY2(!button->autoDefault() && !button->isDefault(), where + " is no default button");
            }
        }
    }

    void colours() {
        Harness h;
        const QPalette system = QApplication::palette();
        const QImage picture = h.calc.grab().toImage();
        // The expected colour is worked out from the running system's palette by the same
        // function, so the check holds under any theme. The pixel at (2, 2) lies in the window's
        // corner, clear of the frame's very edge.
        QCOMPARE(picture.pixelColor(2, 2), basecalc::WindowHighlight(system.color(QPalette::Highlight),
                                                                     system.color(QPalette::Window)));
        QCOMPARE(h.Control<QLabel>("inss")->palette().color(QPalette::WindowText),
                 system.color(QPalette::Window));
        // The label paints no background of its own, so the window's colour shows behind its text.
        QVERIFY(!h.Control<QLabel>("inss")->autoFillBackground());
        QCOMPARE(h.sourceBaseList()->palette().color(QPalette::Base), QColor(Qt::white));
        QCOMPARE(h.targetBaseList()->palette().color(QPalette::Base), QColor(Qt::white));
    }

    void tabOrder() {
        Harness h;
        QVERIFY(h.Activate());
        // "red" stands at both ends because the walk is a full circle: 29 names, of which the
        // first is the focus at the start, so 28 presses of Tab must lead back to it.
        const QStringList expected = Keys(
            "red c1 c4 c7 c2 c5 c8 c3 c6 c9 c0 sl vch umn del ok isss konss "
            "cA cB cC cD cE cF ct ccc zn Button1 red");
        QStringList visited{ControlName(h.Focused(), &h.calc)};
        for (int i = 1; i < expected.size(); ++i) {
            // Focused() is asked anew for each press because the previous Tab moved the focus. In
            // a base list it may be the inner edit field, which ControlName() turns back into the
            // name of the list.
            QTest::keyClick(h.Focused(), Qt::Key_Tab);
            visited.append(ControlName(h.Focused(), &h.calc));
        }
        // Compared as failures name them: a key by its caption.
        const auto named = [](const QStringList& names) {
            QStringList keys;
            for (const QString& name : names) keys.append(basecalc::test::Named(name.toStdString()));
            return keys;
        };
        QCOMPARE(named(visited), named(expected));
    }

    // Each button of the layout table is the key its caption names in the
    // key-script player: the player gives the caption back, and a click leaves
    // the display and the state the player's press of that key leaves. The
    // keys before it (hexadecimal source, binary target, "5 + 3 4") leave
    // every key something of its own to do: each digit appends itself, each
    // operator remembers itself, "CA" and "DEL" leave different displays.
    // Each of those keys is checked too, so that a fault in one is reported
    // as that key and not as the key pressed after it.
    void buttonsAreTheirCaptionsKeys() {
        using namespace basecalc::keyscript;
        QStringList captions;
        for (const basecalc::ControlLayout& row : basecalc::WindowLayout()) {
            if (row.kind != basecalc::ControlKind::Button) continue;
            const std::string_view caption = row.text;
            const QString where = basecalc::test::Named(row.name);
            captions.append(QString::fromUtf8(row.text));
            // The caption is taken both ways, from text to key and back to text, so a caption that
            // is merely accepted as another key's name fails too. The check on key also guards the
            // dereference after it.
            const auto key = KeyFromCaption(caption);
            QVERIFY2(key, qPrintable(where + " names no key of the player"));
            QVERIFY2(Caption(*key) == caption, qPrintable(QStringLiteral("%1 is key \"%2\" to the player")
                                                              .arg(where, QString::fromUtf8(Caption(*key)))));

            Harness h;
            Calculator player;
            // The bases are set before the first key because a change of source base empties the
            // display, as sourceBaseChangeKeepsPendingOperation() shows. Window and player must
            // start from the same pair.
            h.sourceBaseList()->setCurrentIndex(basecalc::kHexadecimal);
            h.targetBaseList()->setCurrentIndex(basecalc::kBinary);
            player.sourceBase = basecalc::kHexadecimal;
            player.targetBase = basecalc::kBinary;
            // A failing QVERIFY2 returns only from this lambda, not from the test. Each caller
            // therefore asks currentTestFailed() afterwards; without that the loop would press on
            // and report later keys for an earlier fault.
            const auto pressBoth = [&](const std::string& name, const Key& pressed, const QString& what) {
                h.Click(name.c_str());
                bool playerFailed = false;
                try {
                    // The player reports a failed operation by throwing CalcError where the window
                    // shows a box. Any other exception is left to escape.
                    Press(player, pressed);
                } catch (const basecalc::CalcError&) {
                    playerFailed = true;
                }
                QVERIFY2(h.display() == QString::fromLatin1(player.display),
                         qPrintable(QStringLiteral("%1 leaves \"%2\", not \"%3\"")
                                        .arg(what, h.display(), QString::fromLatin1(player.display))));
                const std::string state = StateLine(h.calc.calcState());
                QVERIFY2(state == StateLine(player.state),
                         qPrintable(QStringLiteral("%1 leaves\n  %2\nwhere the player leaves\n  %3")
                                        .arg(what, QString::fromStdString(state),
                                             QString::fromStdString(StateLine(player.state)))));
                // Box and exception must go together: no box and no failure gives true != false, a
                // box and a failure gives false != true. The boxes pile up over the harness's
                // life, so this speaks for one press only while no earlier press has failed.
                QVERIFY2(h.boxes.empty() != playerFailed,
                         qPrintable(what + " fails where the player does not, or not where it does"));
            };
            // Two digits are needed at the end so that deleting and clearing differ: from "34" the
            // one leaves "3" and the other nothing.
            for (const std::string_view before : {"5", "+", "3", "4"}) {
                const QString button = ButtonWithCaption(before);
                QVERIFY2(!button.isEmpty(), qPrintable(where + ": no button for a key before it"));
                pressBoth(button.toStdString(), *KeyFromCaption(before),
                          basecalc::test::Named(button.toStdString()) + ", pressed before " + where + ",");
                if (QTest::currentTestFailed()) return;
            }
            pressBoth(row.name, *key, where);
            if (QTest::currentTestFailed()) return;
        }
        // And every key of the player has its one button.
        QStringList keys;
        for (const KeyCaption& row : kKeyCaptions) keys.append(QString::fromUtf8(row.caption));
        // Layout and player list their keys in different orders, so both sides are sorted first.
        // Duplicates survive sorting, so two buttons with one caption would also make the lists
        // differ.
        captions.sort();
        keys.sort();
        QCOMPARE(captions, keys);
    }

    // A click on each kind of button, and the display afterwards.
    void clicks_data() {
        // Both bases are list indexes, not radixes: 0 is binary, 2 decimal, 3 hexadecimal.
        QTest::addColumn<int>("sourceBase");
        QTest::addColumn<int>("targetBase");
        QTest::addColumn<QString>("buttons");
        QTest::addColumn<QString>("display");
        // One row a line, as the table reads.
        // clang-format off
        QTest::newRow("digits") << 2 << 2 << "c1 c2 c3 c4 c5 c6 c7 c8 c9 c0" << "1234567890";
        QTest::newRow("letters in hexadecimal") << 3 << 2 << "cA cB cC cD cE cF" << "ABCDEF";
        QTest::newRow("letter refused in decimal") << 2 << 2 << "c1 cA" << "1";
        QTest::newRow("digit 2 refused in binary") << 0 << 2 << "c1 c2 c0" << "10";
        // The comma key writes ',' here although results in this same setting are written with
        // '.', as the "divide" row shows with 3.5. The second press is dropped and the 5 still
        // goes in.
        QTest::newRow("one comma per number") << 2 << 2 << "c1 ct ct c5" << "1,5";
        QTest::newRow("sign") << 2 << 2 << "c5 zn" << "-5";
        QTest::newRow("sign twice") << 2 << 2 << "c5 zn zn" << "5";
        QTest::newRow("delete") << 2 << 2 << "c1 c2 Button1" << "1";
        QTest::newRow("clear") << 2 << 2 << "c1 c2 ccc" << "";
        QTest::newRow("operator leaves the display") << 2 << 2 << "c1 c2 sl" << "12";
        QTest::newRow("next digit starts a number") << 2 << 2 << "c1 c2 sl c3" << "3";
        QTest::newRow("add") << 2 << 2 << "c2 sl c3 ok" << "5";
        // The repeated presses add the first number and not the second: 2 + 3 = 5, then 5 + 2 = 7
        // and 7 + 2 = 9. Repeating the 3 would end at 11.
        QTest::newRow("equals repeats the addition") << 2 << 2 << "c2 sl c3 ok ok ok" << "9";
        QTest::newRow("subtract") << 2 << 2 << "c9 vch c4 ok" << "5";
        QTest::newRow("multiply") << 2 << 2 << "c6 umn c7 ok" << "42";
        QTest::newRow("divide") << 2 << 2 << "c7 del c2 ok" << "3.5";
        QTest::newRow("decimal to hexadecimal") << 2 << 3 << "c2 c5 c5 ok" << "FF";
        // A,8 in hexadecimal is 10 + 8/16 = 10.5, which is 1010,1 in binary. With no operator
        // pending, "=" only converts.
        QTest::newRow("hexadecimal fraction to binary") << 3 << 0 << "cA ct c8 ok" << "1010,1";
        // clang-format on
    }
    void clicks() {
        QFETCH(int, sourceBase);
        QFETCH(int, targetBase);
        QFETCH(QString, buttons);
        QFETCH(QString, display);
        Harness h;
        h.sourceBaseList()->setCurrentIndex(sourceBase);
        h.targetBaseList()->setCurrentIndex(targetBase);
        h.Click(buttons.split(u' '));
        QCOMPARE(h.display(), display);
        // A key that the source base does not allow is dropped silently, so even the rows with
        // refused digits must leave no box.
        QVERIFY(h.boxes.empty());
    }

    // Changing the source base clears the display but keeps the stored 12 and the addition. The
    // next number is read in the new base, so A counts as 10 and the decimal result is 12 + 10 =
    // 22.
    void sourceBaseChangeKeepsPendingOperation() {
        Harness h;
        QVERIFY(h.Activate());
        h.Click(Keys("c1 c2 sl"));
        h.sourceBaseList()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(h.Focused(), Qt::Key_Down); // to "Шестнадцатеричная"
        QCOMPARE(h.sourceBaseList()->currentIndex(), 3);
        QCOMPARE(h.display(), QString());
        h.Click(Keys("cA ok"));
        QCOMPARE(h.display(), QString("22"));
    }

    void targetBaseChangeWaitsForEquals() {
        Harness h;
        QVERIFY(h.Activate());
        h.Click(Keys("c1 c2"));
        h.targetBaseList()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(h.Focused(), Qt::Key_Down);
        QCOMPARE(h.targetBaseList()->currentIndex(), 3);
        // A new target base does not touch the number on show; only "=" applies it, and 12 then
        // becomes C.
        QCOMPARE(h.display(), QString("12"));
        h.Click(Keys("ok"));
        QCOMPARE(h.display(), QString("C"));
    }

    // Characters typed into the display, under both separators.
    void displayFilter_data() {
        QTest::addColumn<char>("separator");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("display");
        // One row a line, as the table reads.
        // clang-format off
        QTest::newRow("digits") << '.' << "0123456789" << "0123456789";
        QTest::newRow("hex letters both cases") << '.' << "aAbBcCdDeEfF" << "aAbBcCdDeEfF";
        QTest::newRow("other letters") << '.' << "gGxXz" << "";
        QTest::newRow("operators, space and equals") << '.' << "+*/= " << "";
        QTest::newRow("minus is a character") << '.' << "1-2" << "1-2";
        QTest::newRow("dot separator: dot admitted") << '.' << "1.5" << "1.5";
        // Characters are judged one at a time, so the refused comma drops out and the digits
        // around it close up to "15".
        QTest::newRow("dot separator: comma dropped") << '.' << "1,5" << "15";
        QTest::newRow("comma separator: comma admitted") << ',' << "1,5" << "1,5";
        // The dot passes under both separators; only the comma depends on the setting.
        QTest::newRow("comma separator: dot still admitted") << ',' << "1.5" << "1.5";
        QTest::newRow("cyrillic") << '.' << "1яЖ" << "1";
        QTest::newRow("no-break space") << '.' << QString("1") + QChar(0xA0) << "1";
        // clang-format on
    }
    void displayFilter() {
        QFETCH(char, separator);
        QFETCH(QString, typed);
        QFETCH(QString, display);
        Harness h(separator);
        Type(h.displayEdit(), typed);
        QCOMPARE(h.display(), display);
    }

    void displayEditingKeys() {
        Harness h;
        Type(h.displayEdit(), "123");
        QTest::keyClick(h.displayEdit(), Qt::Key_Backspace);
        QCOMPARE(h.display(), QString("12"));
        QTest::keyClick(h.displayEdit(), Qt::Key_Home);
        QTest::keyClick(h.displayEdit(), Qt::Key_Delete);
        QCOMPARE(h.display(), QString("2"));
        // The emoji is two UTF-16 units in a single key event. Both have to be dropped, as half a
        // pair would leave a broken character in the display.
        SendKey(h.displayEdit(), Qt::Key_unknown, Qt::NoModifier, "😀");
        QCOMPARE(h.display(), QString("2"));
    }

    // Enter, Escape and select-all do nothing in the display.
    void displayControlKeysDoNothing() {
        Harness h;
        QVERIFY(h.Activate());
        // QLineEdit emits returnPressed when it handles Enter itself, so a count of 0 shows that
        // the key was stopped before it got that far.
        QSignalSpy returnPressed(h.displayEdit(), &QLineEdit::returnPressed);
        // An addition is left pending on purpose: if Enter acted as "=", the display and
        // resultValue would both change and give it away.
        h.Click(Keys("c2 sl"));
        Type(h.displayEdit(), "3"); // at the caret, which the "2" key left at the start
        QTest::keyClick(h.displayEdit(), Qt::Key_Return);
        QTest::keyClick(h.displayEdit(), Qt::Key_Enter, Qt::KeypadModifier);
        QTest::keyClick(h.displayEdit(), Qt::Key_Escape);
        QCOMPARE(returnPressed.count(), 0);
        QCOMPARE(h.display(), QString("32"));
        QCOMPARE(h.calc.calcState().resultValue, 0.0);
        // Escape closes a QDialog by default, so the window must still be visible after it.
        QVERIFY(h.calc.isVisible());
        QTest::keyClick(h.displayEdit(), Qt::Key_A, Qt::ControlModifier);
        QVERIFY(!h.displayEdit()->hasSelectedText());
        QVERIFY(h.boxes.empty());
    }

    // Ctrl+V puts nothing into the display or a base list: its control
    // character is filtered out. Needs a clipboard that holds text.
    void pasteShortcutsDoNothing() {
        Harness h;
        QVERIFY(h.Activate());
        QApplication::clipboard()->setText("77");
        if (QApplication::clipboard()->text() != "77") QSKIP("this platform's clipboard holds no text");
        Type(h.displayEdit(), "23");
        // The shortcut is sent in two forms, once with the control character 0x16 as its text and
        // once as QTest builds the event, so both routes into the field are covered.
        SendKey(h.displayEdit(), Qt::Key_V, Qt::ControlModifier, "\x16");
        QTest::keyClick(h.displayEdit(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(h.display(), QString("23"));
        // This is the text of item 0, so a paste that got through could really select another base
        // instead of leaving text that matches nothing.
        QApplication::clipboard()->setText("Двоичная");
        for (QComboBox* list : {h.sourceBaseList(), h.targetBaseList()}) {
            list->setFocus(Qt::TabFocusReason);
            QTest::keyClick(h.Focused(), Qt::Key_V, Qt::ControlModifier);
            SendKey(h.Focused(), Qt::Key_V, Qt::ControlModifier, "\x16");
            QCOMPARE(list->currentIndex(), 2);
            QCOMPARE(list->lineEdit()->text(), QString("Десятичная"));
        }
        QCOMPARE(h.display(), QString("23"));
    }

    // Typing changes no flag: the next digit button still starts a number.
    void typingLeavesNewEntry() {
        Harness h;
        Type(h.displayEdit(), "12");
        h.Click(Keys("c3"));
        QCOMPARE(h.display(), QString("3"));
        // 3 + 4 gives 7, and "=" makes the next digit button start a new number again. The typed 9
        // joins the result as "97" without ending that state, so the "1" button then replaces the
        // whole text.
        h.Click(Keys("sl c4 ok"));
        Type(h.displayEdit(), "9"); // before the result, where "=" left the caret
        QCOMPARE(h.display(), QString("97"));
        h.Click(Keys("c1"));
        QCOMPARE(h.display(), QString("1"));
    }

    void localeChangeRereadsSeparator() {
        Harness h('.');
        Type(h.displayEdit(), "1,5");
        QCOMPARE(h.display(), QString("15"));
        h.separator = ',';
        QEvent change(QEvent::LocaleChange);
        // sendEvent() delivers the event before it returns, so the new separator can be checked on
        // the next line without running the event loop.
        QApplication::sendEvent(&h.calc, &change);
        QCOMPARE(h.calc.numberFormat().decimalSeparator, ',');
        h.Click(Keys("ccc"));
        Type(h.displayEdit(), "1,5");
        QCOMPARE(h.display(), QString("1,5"));
        h.Click(Keys("umn c2 ok")); // the engine reads and writes with ',' too
        QCOMPARE(h.display(), QString("3"));
        // The digit after a result starts a new number, so no clear is needed. 7 / 2 has a
        // fraction, unlike 1,5 × 2 = 3, and so shows the separator in the output.
        h.Click(Keys("c7 del c2 ok"));
        QCOMPARE(h.display(), QString("3,5"));
    }

    // Nothing typed reaches a base list, whether closed or open.
    void listsIgnoreTyping() {
        Harness h;
        QVERIFY(h.Activate());
        Type(h.displayEdit(), "12");
        for (QComboBox* list : {h.sourceBaseList(), h.targetBaseList()}) {
            list->setFocus(Qt::TabFocusReason);
            QWidget* target = h.Focused();
            // Two of the items begin with "Д", so completion or a search by first letter would
            // have something to find if the key got through.
            Type(target, "abc 1Д");
            QTest::keyClick(target, Qt::Key_Backspace);
            QTest::keyClick(target, Qt::Key_Return);
            QTest::keyClick(target, Qt::Key_Escape);
            QTest::keyClick(target, Qt::Key_Delete);
            QCOMPARE(list->currentIndex(), 2);
            QCOMPARE(list->currentText(), QString("Десятичная"));
            // The edit field can hold text that differs from the chosen item, so it is checked
            // besides the index.
            QCOMPARE(list->lineEdit()->text(), QString("Десятичная"));
            QCOMPARE(list->count(), 4);
            QCOMPARE(h.display(), QString("12"));
        }
    }

    void openListHasNoTypeAhead() {
        Harness h;
        QVERIFY(h.Activate());
        h.sourceBaseList()->setFocus(Qt::TabFocusReason);
        h.sourceBaseList()->showPopup();
        QAbstractItemView* view = h.sourceBaseList()->view();
        // The popup may take a moment to appear, so this waits for it; keys sent to a hidden view
        // would prove nothing.
        QTRY_VERIFY(view->isVisible());
        const QModelIndex before = view->currentIndex();
        // "Ш" begins the hexadecimal item, so a working type-ahead would move the current row from
        // 2 to 3.
        SendKey(view, Qt::Key_unknown, Qt::NoModifier, "Ш");
        Type(view, "d");
        QCOMPARE(view->currentIndex(), before);
        h.sourceBaseList()->hidePopup();
        QCOMPARE(h.sourceBaseList()->currentIndex(), 2);
    }

    void errorBox() {
        Harness h;
        h.Click(Keys("c1 del c0 ok"));
        // The count is checked first because front() on an empty vector is undefined.
        QCOMPARE(h.boxes.size(), std::size_t{1});
        const ShownBox& box = h.boxes.front();
        QCOMPARE(box.caption, QString("basecalc"));
        QCOMPARE(box.text, QString("Floating point division by zero."));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(h.display(), QString("0"));
        // The calculator goes on with the next key.
        h.Click(Keys("ccc c4 sl c5 ok"));
        QCOMPARE(h.display(), QString("9"));
        QCOMPARE(h.boxes.size(), std::size_t{1});
    }

    // Text pasted through the context menu is not filtered; the error names
    // its characters as they were pasted.
    void errorNamesPastedText() {
        Harness h;
        // setText() bypasses the key filter just as a paste from the context menu does, so it can
        // put in characters that typing cannot.
        h.displayEdit()->setText("1я<b>");
        h.Click(Keys("ok"));
        QCOMPARE(h.boxes.size(), std::size_t{1});
        QCOMPARE(h.boxes[0].text, QString("'1я<b>' is not a valid floating point value."));
        QCOMPARE(h.display(), QString("1я<b>"));
        // The failed "=" left the text as it was, so the sign key stumbles over the same
        // characters and adds a second box.
        h.Click(Keys("zn"));
        QCOMPARE(h.boxes.size(), std::size_t{2});
        QCOMPARE(h.boxes[1].text, QString("'1я<b>' is not a valid floating point value."));
    }

    // A failure after the display was written shows what the operation left.
    void errorAfterDisplayChanged() {
        Harness h;
        h.targetBaseList()->setCurrentIndex(3);
        // The filter lets "e" through as a hexadecimal digit, which is how a number with an
        // exponent can be typed at all.
        Type(h.displayEdit(), "1e20");
        h.Click(Keys("ok"));
        QCOMPARE(h.boxes.size(), std::size_t{1});
        QCOMPARE(h.boxes[0].text, QString("Invalid floating point operation."));
        QCOMPARE(h.display(), QString());
    }

    void deleteNeverSplitsACharacter() {
        Harness h;
        // The emoji takes two UTF-16 units, so removing a single unit would leave half a
        // character. The "я" below is one unit but two bytes in UTF-8, which would catch a
        // deletion that counts bytes.
        h.displayEdit()->setText("1😀");
        h.Click(Keys("Button1"));
        QCOMPARE(h.display(), QString("1"));
        h.displayEdit()->setText("2я");
        h.Click(Keys("Button1"));
        QCOMPARE(h.display(), QString("2"));
    }

    // An operation that leaves the text alone does not rewrite it, so
    // characters beyond the code page stay as they are.
    void unchangedTextStaysAsTyped() {
        Harness h;
        h.sourceBaseList()->setCurrentIndex(0);
        // This click ends the state in which the next digit replaces the display, so the refused
        // "2" meets a number already under way.
        h.Click(Keys("c1"));
        h.displayEdit()->setText("1😀");
        h.Click(Keys("c2")); // refused in binary
        QCOMPARE(h.display(), QString("1😀"));
    }

    void displayHasNoLengthLimit() {
        Harness h;
        // QLineEdit stops at 32767 characters by default and setText() cuts longer text, so 40000
        // digits would not survive without the raised limit.
        QCOMPARE(h.displayEdit()->maxLength(), INT_MAX);
        h.displayEdit()->setText(QString(40000, u'1'));
        h.Click(Keys("Button1"));
        QCOMPARE(h.display().size(), 39999);
    }

    void focusByTabKeepsCaret() {
        Harness h;
        QVERIFY(h.Activate());
        Type(h.Focused(), "123");
        // Position 1 is neither end of "123", so a caret moved to the start or the end by the
        // focus change would show. QLineEdit normally selects all its text when Tab brings the
        // focus.
        h.displayEdit()->setCursorPosition(1);
        QTest::keyClick(h.Focused(), Qt::Key_Tab);
        QCOMPARE(h.Focused(), h.Control<QPushButton>("c1"));
        QTest::keyClick(h.Focused(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(h.Focused(), h.displayEdit());
        QVERIFY(!h.displayEdit()->hasSelectedText());
        QCOMPARE(h.displayEdit()->cursorPosition(), 1);
    }

    void resizeMovesNothing() {
        Harness h;
        QList<QRect> before;
        // The same list of direct children is used before and after each resize, so index i always
        // means the same widget.
        const auto widgets = h.calc.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        for (QWidget* w : widgets) before.append(w->geometry());
        // This is far smaller than the starting 521 by 378, so the controls are cut off rather
        // than moved, and no minimum size may hold the window open.
        h.calc.resize(200, 100);
        QCOMPARE(h.calc.size(), QSize(200, 100));
        for (qsizetype i = 0; i < widgets.size(); ++i) QCOMPARE(widgets[i]->geometry(), before[i]);
        // A scroll bar may exist inside another widget, such as a list's popup, so the test is
        // that none is visible, not that none is found.
        for (QScrollBar* bar : h.calc.findChildren<QScrollBar*>()) QVERIFY(!bar->isVisible());
        h.calc.resize(800, 600);
        for (qsizetype i = 0; i < widgets.size(); ++i) QCOMPARE(widgets[i]->geometry(), before[i]);
    }
};

// QTEST_MAIN supplies main() with the application object that widgets need. The .moc include after
// it is required because a class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(CalcWindowTest)
#include "calc_window_test.moc"
