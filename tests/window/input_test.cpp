// Keyboard and mouse beyond typing: Return and Enter on a focused key, the
// mouse wheel and clicks on the base lists, and the display's context menu.

#include "window/qt_translations.h"
#include "window_harness.h"

#include <qpa/qwindowsysteminterface.h>
#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

using basecalc::test::Type;
using basecalc::test::WindowHarness;

namespace {

// One notch of the wheel, turned towards the user, over the middle of a
// widget: through the window system, so that Qt finds the widget under the
// pointer and hands the event on to its parents as it does for a real wheel.
void Wheel(QWidget* widget) {
    constexpr int kNotch = 120; // eighths of a degree
    QWidget* window = widget->window();
    const QPointF local = widget->mapTo(window, widget->rect().center());
    QWindowSystemInterface::handleWheelEvent(window->windowHandle(), local, window->mapToGlobal(local),
                                             QPoint(), QPoint(0, -kNotch));
    QWindowSystemInterface::flushWindowSystemEvents();
}

bool HasCyrillic(const QString& text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
}

// A table of one row per base list, by object name: "list".
void BaseListRows() {
    QTest::addColumn<QString>("list");
    QTest::newRow("source base") << "isss";
    QTest::newRow("target base") << "konss";
}

} // namespace

class InputTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QVERIFY2(basecalc::InstallQtTranslations(*qApp), "qtbase_ru.qm (qt6-translations-l10n)");
    }

    // Return and Enter press the focused button as Space does; with Ctrl or
    // Alt they do nothing.
    void returnPressesFocusedButton_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("display");
        QTest::newRow("Return on a digit") << ""
                                           << "c7" << int(Qt::Key_Return) << 0 << "7";
        QTest::newRow("keypad Enter on =") << "c2 sl c3"
                                           << "ok" << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "5";
        QTest::newRow("Return on DEL") << "c1 c2"
                                       << "Button1" << int(Qt::Key_Return) << 0 << "1";
        QTest::newRow("Return on +/-") << "c4"
                                       << "zn" << int(Qt::Key_Return) << 0 << "-4";
        QTest::newRow("Space still presses") << ""
                                             << "c8" << int(Qt::Key_Space) << 0 << "8";
        QTest::newRow("Ctrl+Return does nothing")
            << "c1"
            << "c7" << int(Qt::Key_Return) << int(Qt::ControlModifier) << "1";
        QTest::newRow("Alt+Enter does nothing") << "c1"
                                                << "ok" << int(Qt::Key_Enter) << int(Qt::AltModifier) << "1";
    }
    void returnPressesFocusedButton() {
        QFETCH(QString, before);
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, display);
        WindowHarness h;
        QVERIFY(h.Activate());
        h.Click(before.toLatin1().constData());
        auto* target = h.Control<QPushButton>(button.toLatin1().constData());
        target->setFocus(Qt::TabFocusReason);
        QCOMPARE(QApplication::focusWidget(), target);
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(h.display(), display);
        QVERIFY(h.boxes.empty());
    }

    // A turn of the wheel over a list that does not have the focus changes
    // neither the list nor the display; with the focus it picks the next item.
    void wheelNeedsFocus_data() { BaseListRows(); }
    void wheelNeedsFocus() {
        QFETCH(QString, list);
        WindowHarness h;
        QVERIFY(h.Activate());
        Type(h.displayEdit(), "12");
        auto* box = h.Control<QComboBox>(list.toLatin1().constData());
        for (QWidget* part : {static_cast<QWidget*>(box->lineEdit()), static_cast<QWidget*>(box)}) {
            Wheel(part);
            QCOMPARE(box->currentIndex(), 2);
            QCOMPARE(h.display(), QString("12"));
        }
        box->setFocus(Qt::TabFocusReason);
        Wheel(box->lineEdit());
        QCOMPARE(box->currentIndex(), 3);
        QCOMPARE(h.display(), list == "isss" ? QString() : QString("12"));
    }

    // A click on the read-only field opens the list, and gives it the focus;
    // a click there while it is open closes it.
    void clickOnFieldOpensList() {
        WindowHarness h;
        QVERIFY(h.Activate());
        QComboBox* list = h.sourceBaseList();
        QLineEdit* field = list->lineEdit();
        QCOMPARE(h.calc.focusWidget(), h.displayEdit());
        QTest::mouseClick(field, Qt::LeftButton, {}, field->rect().center());
        QTRY_VERIFY(list->view()->isVisible());
        QVERIFY(!field->hasSelectedText());
        // Through the window system, as a real click arrives while the popup holds the mouse.
        const QPoint inWindow = field->mapTo(&h.calc, field->rect().center());
        QTest::mouseClick(h.calc.windowHandle(), Qt::LeftButton, {}, inWindow);
        QTRY_VERIFY(!list->view()->isVisible());
        QTest::qWait(50);
        QVERIFY(!list->view()->isVisible());
        // The window's focus is in the list (the platform may leave the window
        // itself inactive until the next event).
        QCOMPARE(h.calc.focusWidget(), list);
        QCOMPARE(list->currentIndex(), 2);
        QCOMPARE(h.Control<QComboBox>("konss")->view()->isVisible(), false);
    }

    // Home and End pick the first and the last item and show it selected
    // (a screen reader then speaks it); a change of the source base empties
    // the display, one of the target base does not.
    void homeAndEndPickItems_data() { BaseListRows(); }
    void homeAndEndPickItems() {
        QFETCH(QString, list);
        WindowHarness h;
        QVERIFY(h.Activate());
        auto* box = h.Control<QComboBox>(list.toLatin1().constData());
        const QString emptied = list == "isss" ? QString() : QString("12");
        for (const auto& [key, index] : {std::pair{Qt::Key_Home, 0}, std::pair{Qt::Key_End, 3}}) {
            Type(h.displayEdit(), "12");
            box->setFocus(Qt::TabFocusReason);
            QTest::keyClick(box, key);
            QCOMPARE(box->currentIndex(), index);
            QCOMPARE(box->lineEdit()->selectedText(), box->itemText(index));
            QCOMPARE(h.display(), emptied);
            h.displayEdit()->setFocus();
            h.displayEdit()->clear();
        }
        // With a modifier the key is the field's own.
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_Home, Qt::ShiftModifier);
        QCOMPARE(box->currentIndex(), 3);
    }

    // The display's context menu speaks Russian, names no shortcut the
    // display drops, and pastes without the key filter.
    void contextMenu() {
        WindowHarness h;
        QVERIFY(h.Activate());
        QApplication::clipboard()->setText("1+x=");
        const bool clipboard = QApplication::clipboard()->text() == "1+x=";
        const QPoint at(10, 10);
        QContextMenuEvent request(QContextMenuEvent::Mouse, at, h.displayEdit()->mapToGlobal(at));
        QApplication::sendEvent(h.displayEdit(), &request);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        int entries = 0;
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator()) continue;
            ++entries;
            QVERIFY2(HasCyrillic(action->text()), qPrintable(action->text()));
            QVERIFY2(!action->text().contains(u'\t'), qPrintable(action->text()));
            QVERIFY2(!action->text().contains("Ctrl"), qPrintable(action->text()));
        }
        QVERIFY(entries >= 5); // undo, redo, cut, copy, paste, delete, select all

        QAction* paste = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == QCoreApplication::translate("QLineEdit", "&Paste")) paste = action;
        QVERIFY(paste);
        if (!clipboard) {
            menu->close();
            QSKIP("this platform has no clipboard");
        }
        paste->trigger();
        menu->close();
        QCOMPARE(h.display(), QString("1+x="));
    }
};

QTEST_MAIN(InputTest)
#include "input_test.moc"
