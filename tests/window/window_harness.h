#pragma once
// A calculator window for a test, as the program shows it, with a decimal
// separator the test sets and the error boxes collected instead of shown;
// and key presses as a keyboard delivers them.

#include "window/calc_window.h"
#include "window/layout.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include <string_view>
#include <vector>

namespace basecalc::test {

struct ShownBox {
    QString caption;
    QString text;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
    QAccessible::Role role; // what assistive technology is told the box is
};

inline ShownBox ShownBoxOf(QMessageBox& box) {
    return {box.windowTitle(), box.text(), box.icon(), box.standardButtons(),
            QAccessible::queryAccessibleInterface(&box)->role()};
}

struct WindowHarness {
    char separator;
    std::vector<ShownBox> boxes;
    CalcWindow calc;

    explicit WindowHarness(char decimalSeparator = '.')
        : separator(decimalSeparator), calc(QStringLiteral("basecalc"), [this] { return separator; }) {
        calc.setErrorPresenter([this](QMessageBox& box) { boxes.push_back(ShownBoxOf(box)); });
        calc.show();
    }

    bool Activate() {
        QApplication::setActiveWindow(&calc);
        return QTest::qWaitForWindowActive(&calc);
    }

    template <class W = QWidget>
    W* Control(const char* name) {
        return calc.findChild<W*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    }
    QLineEdit* displayEdit() { return Control<QLineEdit>("red"); }
    QComboBox* sourceBaseList() { return Control<QComboBox>("isss"); }
    QComboBox* targetBaseList() { return Control<QComboBox>("konss"); }
    QString display() { return displayEdit()->text(); }

    // Clicks the named buttons in turn (names separated by spaces), as a mouse does.
    void Click(const char* names) {
        for (const QString& name : QString::fromLatin1(names).split(u' ', Qt::SkipEmptyParts)) {
            auto* button = calc.findChild<QPushButton*>(name, Qt::FindDirectChildrenOnly);
            QVERIFY2(button, qPrintable(name));
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
};

// A control as a failure message names it: a button by its caption, quoted
// so that "CA" is not taken for a digit, then its object name, as in
// key "+" (sl); another control by its object name alone.
inline QString Named(std::string_view objectName) {
    for (const ControlLayout& row : WindowLayout())
        if (row.kind == ControlKind::Button && objectName == row.name)
            return QStringLiteral("key \"%1\" (%2)")
                .arg(QString::fromUtf8(row.text), QString::fromLatin1(row.name));
    return QString::fromLatin1(objectName.data(), qsizetype(objectName.size()));
}

inline void SendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
    QApplication::sendEvent(target, &release);
}

// Types text as a keyboard does, one key press per code point; characters
// beyond ASCII come as the platform delivers them, with no key code of their own.
inline void Type(QWidget* target, const QString& text) {
    for (const char32_t codePoint : text.toUcs4()) {
        if (codePoint < 0x80) QTest::keyClick(target, static_cast<char>(codePoint));
        else SendKey(target, Qt::Key_unknown, Qt::NoModifier, QString::fromUcs4(&codePoint, 1));
    }
}

} // namespace basecalc::test
