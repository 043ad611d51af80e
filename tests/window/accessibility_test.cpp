// What assistive technology sees of the window: the names of the controls,
// the display's text, and the events that announce results and errors.

#include "window/calc_window.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QTest>

// The offscreen platform has no screen reader to switch accessibility on;
// the test switches it on itself, as Qt's own accessibility tests do.
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <vector>

using basecalc::Tcalc;

namespace {

// A text event that reached assistive technology: its source and the text it
// hands over as inserted.
struct TextEvent {
    QObject* source;
    QString inserted;
};

std::vector<TextEvent>& TextEvents() {
    static std::vector<TextEvent> events;
    return events;
}

void RecordEvent(QAccessibleEvent* event) {
    switch (event->type()) {
    case QAccessible::TextInserted:
        TextEvents().push_back({event->object(), static_cast<QAccessibleTextInsertEvent*>(event)->textInserted()});
        break;
    case QAccessible::TextUpdated:
        TextEvents().push_back({event->object(), static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted()});
        break;
    default: break;
    }
}

struct Harness {
    int boxes = 0;
    Tcalc calc;

    Harness() : calc(QStringLiteral("basecalc"), [] { return '.'; }) {
        calc.setErrorPresenter([this](QMessageBox&) { ++boxes; });
        calc.show();
    }

    template <class W = QWidget> W* Control(const char* name) {
        return calc.findChild<W*>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly);
    }
    QLineEdit* red() { return Control<QLineEdit>("red"); }

    void Click(const char* names) {
        for (const QString& name : QString::fromLatin1(names).split(u' ')) {
            auto* button = calc.findChild<QPushButton*>(name, Qt::FindDirectChildrenOnly);
            QVERIFY2(button, qPrintable(name));
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }

    // The texts announced for the display since the last call.
    QStringList TakeAnnounced() {
        QStringList texts;
        for (const TextEvent& event : TextEvents())
            if (event.source == red()) texts.append(event.inserted);
        TextEvents().clear();
        return texts;
    }
};

QString AccessibleText(QWidget* widget, QAccessible::Text kind) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(kind) : QString();
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        QAccessible::installUpdateHandler(RecordEvent);
        QPlatformAccessibility* platform = QGuiApplicationPrivate::platformIntegration()->accessibility();
        QVERIFY(platform);
        platform->setActive(true);
        QVERIFY(QAccessible::isActive());
    }

    void cleanupTestCase() {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
    }

    // Every control that takes the focus has a name of its own.
    void everyFocusableControlIsNamed() {
        Harness h;
        QSet<QString> names;
        int focusable = 0;
        for (QWidget* widget : h.calc.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (widget->focusPolicy() == Qt::NoFocus) continue;
            ++focusable;
            QVERIFY2(!AccessibleText(widget, QAccessible::Name).isEmpty(), qPrintable(widget->objectName()));
            const QString name = widget->accessibleName();
            QVERIFY2(!names.contains(name), qPrintable(widget->objectName() + " shares its name"));
            names.insert(name);
        }
        QCOMPARE(focusable, 28);
    }

    // The name says what a key does, not what its caption shows.
    void namesSayWhatKeysDo_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("mentions");
        QTest::newRow("sign") << "zn" << "знак";
        QTest::newRow("clear") << "ccc" << "Очистить";
        QTest::newRow("delete") << "Button1" << "Удалить последний символ";
        QTest::newRow("result") << "ok" << "результат";
        QTest::newRow("digit") << "c7" << "Цифра 7";
        QTest::newRow("hexadecimal digit") << "cA" << "Цифра A";
        QTest::newRow("comma") << "ct" << "Запятая";
        QTest::newRow("add") << "sl" << "Сложить";
        QTest::newRow("subtract") << "vch" << "Вычесть";
        QTest::newRow("multiply") << "umn" << "Умножить";
        QTest::newRow("divide") << "del" << "Разделить";
        QTest::newRow("display") << "red" << "Табло";
    }
    void namesSayWhatKeysDo() {
        QFETCH(QString, control);
        QFETCH(QString, mentions);
        Harness h;
        const QString name = AccessibleText(h.Control(control.toLatin1().constData()), QAccessible::Name);
        QVERIFY2(name.contains(mentions, Qt::CaseInsensitive), qPrintable(name));
    }

    // Each list is named by its label, and the label is related to it.
    void listsAreNamedByTheirLabels_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("list");
        QTest::newRow("source base") << "inss" << "isss";
        QTest::newRow("target base") << "outss" << "konss";
    }
    void listsAreNamedByTheirLabels() {
        QFETCH(QString, label);
        QFETCH(QString, list);
        Harness h;
        auto* caption = h.Control<QLabel>(label.toLatin1().constData());
        auto* combo = h.Control<QComboBox>(list.toLatin1().constData());
        QCOMPARE(caption->buddy(), combo);
        QCOMPARE(combo->accessibleName(), caption->text());
        QVERIFY(!AccessibleText(combo, QAccessible::Description).isEmpty());
        // On Linux Qt reads a list's selected item as its name and leaves the
        // label to the labelled-by relation, which AT-SPI passes on.
        QAccessibleInterface* labelInterface = QAccessible::queryAccessibleInterface(caption);
        bool labelled = false;  // AT-SPI's labelled-by
        for (const auto& relation : QAccessible::queryAccessibleInterface(combo)->relations(QAccessible::Label))
            labelled = labelled || relation.first == labelInterface;
        QVERIFY(labelled);
        QCOMPARE(AccessibleText(combo, QAccessible::Value), QString("Десятичная"));
    }

    void displayReadsItsText() {
        Harness h;
        h.Click("c1 c2 ct c5");
        QCOMPARE(h.red()->text(), QString("12,5"));
        QCOMPARE(AccessibleText(h.red(), QAccessible::Value), QString("12,5"));
        QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(h.red())->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()), QString("12,5"));
    }

    // Every "=" hands its result over, also when the display already shows
    // it: 0 * 5 = gives 0, and the next "=" (0 * 0) gives 0 again.
    void everyResultIsAnnounced() {
        Harness h;
        h.Click("c0 umn c5");
        h.TakeAnnounced();
        h.Click("ok");
        QCOMPARE(h.red()->text(), QString("0"));
        QCOMPARE(h.TakeAnnounced(), QStringList{"0"});
        h.Click("ok");
        QCOMPARE(h.red()->text(), QString("0"));
        QCOMPARE(h.TakeAnnounced(), QStringList{"0"});
        // Before any operator "=" converts the display, decimal to decimal
        // leaves it as it is.
        Harness fresh;
        fresh.Click("c7");
        fresh.TakeAnnounced();
        fresh.Click("ok");
        QCOMPARE(fresh.red()->text(), QString("7"));
        QCOMPARE(fresh.TakeAnnounced(), QStringList{"7"});
        // A key that leaves the display alone and computes nothing is not announced.
        h.Click("cA");
        QCOMPARE(h.TakeAnnounced(), QStringList{});
        QCOMPARE(h.boxes, 0);
    }

    // An error is announced with the display it leaves, changed or not.
    void everyErrorIsAnnounced() {
        Harness h;
        h.Click("c6 del c0");
        h.TakeAnnounced();
        h.Click("ok");
        QCOMPARE(h.boxes, 1);
        QCOMPARE(h.red()->text(), QString("0"));
        QCOMPARE(h.TakeAnnounced(), QStringList{"0"});
        // An error from a key other than "=": the sign of a text that is no number.
        h.red()->setText("1F");
        h.TakeAnnounced();
        h.Click("zn");
        QCOMPARE(h.boxes, 2);
        QCOMPARE(h.TakeAnnounced(), QStringList{"1F"});
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
