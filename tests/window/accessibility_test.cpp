// What assistive technology sees of the window: the names of the controls,
// the display's text, and the events that announce results and errors.

#include "window/calc_window.h"
#include "window/layout.h"
#include "window_harness.h"

#include <QAccessible>
#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>

// The offscreen platform has no screen reader to switch accessibility on;
// the test switches it on itself, as Qt's own accessibility tests do.
#include <QtGui/private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <algorithm>
#include <vector>

using basecalc::CalcWindow;

namespace {

// A widget that reported itself shown to assistive technology: its role and
// name as they were then.
struct ShownEvent {
    QPointer<QObject> source; // cleared when the widget goes
    QAccessible::Role role;
    QString name;
};

std::vector<ShownEvent>& ShownEvents() {
    static std::vector<ShownEvent> events;
    return events;
}

// The objects whose name changed, with their new names.
std::vector<ShownEvent>& RenamedEvents() {
    static std::vector<ShownEvent> events;
    return events;
}

// Every event about a text: its source, kind, and the text inserted (or the
// child it names, for a focus event).
struct TextEvent {
    QPointer<QObject> source;
    QAccessible::Event type;
    QString inserted;
    int child;
};

std::vector<TextEvent>& TextEvents() {
    static std::vector<TextEvent> events;
    return events;
}

void RecordEvent(QAccessibleEvent* event) {
    switch (event->type()) {
    case QAccessible::TextCaretMoved:
    case QAccessible::TextSelectionChanged:
    case QAccessible::TextRemoved:
    case QAccessible::Focus:
        TextEvents().push_back({event->object(), event->type(), {}, event->child()});
        break;
    case QAccessible::TextInserted:
        TextEvents().push_back({event->object(), event->type(),
                                static_cast<QAccessibleTextInsertEvent*>(event)->textInserted(), -1});
        break;
    case QAccessible::TextUpdated:
        TextEvents().push_back({event->object(), event->type(),
                                static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted(), -1});
        break;
    default: break;
    }
    if (event->type() == QAccessible::NameChanged) {
        if (QAccessibleInterface* iface = event->accessibleInterface())
            RenamedEvents().push_back({event->object(), iface->role(), iface->text(QAccessible::Name)});
        return;
    }
    if (event->type() != QAccessible::ObjectShow) return;
    QAccessibleInterface* iface = event->accessibleInterface();
    if (!iface) return;
    ShownEvents().push_back({event->object(), iface->role(), iface->text(QAccessible::Name)});
}

// What assistive technology is told of each control: role, name and
// description, by object name.
struct AnnouncedControl {
    const char* control;
    QAccessible::Role role;
    const char* name;
    const char* description = "";
};

using enum QAccessible::Role;

// clang-format off
const AnnouncedControl kAnnounced[] = {
    {"inss", StaticText, "Исходная система счисления"},
    {"outss", StaticText, "Конечная система счисления"},
    {"red", EditableText, "Табло", "Вводимое число и результат"},
    {"c0", Button, "Цифра 0"},
    {"c1", Button, "Цифра 1"},
    {"c2", Button, "Цифра 2"},
    {"c3", Button, "Цифра 3"},
    {"c4", Button, "Цифра 4"},
    {"c5", Button, "Цифра 5"},
    {"c6", Button, "Цифра 6"},
    {"c7", Button, "Цифра 7"},
    {"c8", Button, "Цифра 8"},
    {"c9", Button, "Цифра 9"},
    {"cA", Button, "Цифра A", "Шестнадцатеричная цифра со значением 10"},
    {"cB", Button, "Цифра B", "Шестнадцатеричная цифра со значением 11"},
    {"cC", Button, "Цифра C", "Шестнадцатеричная цифра со значением 12"},
    {"cD", Button, "Цифра D", "Шестнадцатеричная цифра со значением 13"},
    {"cE", Button, "Цифра E", "Шестнадцатеричная цифра со значением 14"},
    {"cF", Button, "Цифра F", "Шестнадцатеричная цифра со значением 15"},
    {"sl", Button, "Сложить"},
    {"vch", Button, "Вычесть"},
    {"umn", Button, "Умножить"},
    {"del", Button, "Разделить"},
    {"ok", Button, "Показать результат", "Вычисляет и показывает результат в конечной системе счисления"},
    {"ct", Button, "Запятая", "Отделяет дробную часть числа"},
    {"ccc", Button, "Очистить", "Очищает табло"},
    {"zn", Button, "Сменить знак", "Меняет знак числа на табло"},
    {"Button1", Button, "Удалить последний символ", "Удаляет последний символ на табло"},
    {"isss", ComboBox, "Исходная система счисления, Десятичная", "Система счисления, в которой вводится число"},
    {"konss", ComboBox, "Конечная система счисления, Десятичная",
     "Система счисления, в которой показывается результат"},
};
// clang-format on

struct Harness : basecalc::test::WindowHarness {
    // The texts of the notifications this window showed since the last call.
    // Anything else it reported shown (an error box) is left out.
    QStringList TakeAnnounced() {
        QStringList texts;
        for (const ShownEvent& event : ShownEvents()) {
            auto* widget = qobject_cast<QWidget*>(event.source);
            if (event.role == QAccessible::Notification && widget && widget->window() == &calc)
                texts.append(event.name);
        }
        ShownEvents().clear();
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
        // Every control but the labels takes the focus.
        const auto layout = basecalc::WindowLayout();
        QCOMPARE(focusable,
                 std::count_if(layout.begin(), layout.end(), [](const basecalc::ControlLayout& row) {
                     return row.kind != basecalc::ControlKind::Label;
                 }));
    }

    // What a screen reader is told of each control, as written here and not
    // read from the layout table: a name changed in the window fails its row.
    // A key's name says what it does, not what its caption shows; a list's
    // name adds its selected item.
    void everyControlIsAnnounced_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QStringList listed;
        for (const AnnouncedControl& row : kAnnounced) {
            QTest::newRow(row.control) << QString::fromLatin1(row.control) << int(row.role)
                                       << QString::fromUtf8(row.name) << QString::fromUtf8(row.description);
            listed.append(QString::fromLatin1(row.control));
        }
        // The table holds every control of the window, each once.
        QStringList controls;
        for (const basecalc::ControlLayout& row : basecalc::WindowLayout())
            controls.append(QString::fromLatin1(row.name));
        listed.sort();
        controls.sort();
        QCOMPARE(listed, controls);
    }
    void everyControlIsAnnounced() {
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(QString, description);
        Harness h;
        QWidget* widget = h.Control(control.toLatin1().constData());
        QVERIFY2(widget, qPrintable(control + " is no control of the window"));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(iface);
        const QString where = basecalc::test::Named(control.toStdString());
        QVERIFY2(iface->role() == QAccessible::Role(role),
                 qPrintable(QStringLiteral("%1: role %2, not %3").arg(where).arg(iface->role()).arg(role)));
        const auto said = [&](const char* what, QAccessible::Text kind, const QString& expected) {
            const QString text = iface->text(kind);
            return text == expected
                       ? QString()
                       : QStringLiteral("%1: %2 \"%3\", not \"%4\"").arg(where, what, text, expected);
        };
        const QString wrongName = said("name", QAccessible::Name, name);
        QVERIFY2(wrongName.isEmpty(), qPrintable(wrongName));
        const QString wrongDescription = said("description", QAccessible::Description, description);
        QVERIFY2(wrongDescription.isEmpty(), qPrintable(wrongDescription));
    }

    // The window is a frame named by its caption, as any application window.
    void windowIsAFrame() {
        Harness h;
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&h.calc);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), QString("Калькулятор"));
        // Every control of the layout table is a child of the window.
        QVERIFY(window->childCount() >= static_cast<int>(basecalc::WindowLayout().size()));
        QCOMPARE(window->parent()->role(), QAccessible::Application);
    }

    // Each list is named by its label, and the label is related to it; its
    // name adds the selected item.
    void listsAreNamedByTheirLabels_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("list");
        // One row a line, as the table reads.
        // clang-format off
        QTest::newRow("source base") << "inss" << "isss";
        QTest::newRow("target base") << "outss" << "konss";
        // clang-format on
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
        // The label is also related to the list, which AT-SPI passes on.
        QAccessibleInterface* labelInterface = QAccessible::queryAccessibleInterface(caption);
        bool labelled = false; // AT-SPI's labelled-by
        for (const auto& relation :
             QAccessible::queryAccessibleInterface(combo)->relations(QAccessible::Label))
            labelled = labelled || relation.first == labelInterface;
        QVERIFY(labelled);
        QCOMPARE(AccessibleText(combo, QAccessible::Value), QString("Десятичная"));
        // Its name says which list it is, after the label, and what it
        // holds, and changes with the selected item; its items and its field
        // stay reachable.
        const QString which = caption->text();
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(combo);
        QCOMPARE(iface->role(), QAccessible::ComboBox);
        QCOMPARE(iface->text(QAccessible::Name), which + ", Десятичная");
        RenamedEvents().clear();
        combo->setCurrentIndex(3);
        QCOMPARE(iface->text(QAccessible::Name), which + ", Шестнадцатеричная");
        QCOMPARE(iface->text(QAccessible::Value), QString("Шестнадцатеричная"));
        QCOMPARE(RenamedEvents().size(), std::size_t{1});
        QCOMPARE(RenamedEvents()[0].source.data(), combo);
        QCOMPARE(RenamedEvents()[0].name, which + ", Шестнадцатеричная");
        // The list of items, whose parent is the list, and the field.
        QCOMPARE(iface->childCount(), 2);
        QAccessibleInterface* items = iface->child(0);
        QVERIFY(items);
        QCOMPARE(items->childCount() > 0, true);
        QCOMPARE(items->parent(), iface);
        QCOMPARE(iface->indexOfChild(items), 0);
        QCOMPARE(iface->child(1)->object(), combo->lineEdit());
        QCOMPARE(iface->child(1)->parent(), iface);
        // Its action opens and closes the popup.
        QAccessibleActionInterface* action = iface->actionInterface();
        QVERIFY(action);
        action->doAction(QAccessibleActionInterface::showMenuAction());
        QTRY_VERIFY(combo->view()->isVisible());
        action->doAction(QAccessibleActionInterface::showMenuAction());
        QTRY_VERIFY(!combo->view()->isVisible());
    }

    // A change of item by a key tells of the field only its new text, as
    // text put there: no caret, no selection, no removal, which a screen
    // reader would speak as the user's doing. The other keys still move the
    // caret as ever.
    void keyChangesTellOnlyTheNewItem_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("item");
        QTest::newRow("Down") << int(Qt::Key_Down) << "Шестнадцатеричная";
        QTest::newRow("Up") << int(Qt::Key_Up) << "Восьмеричная";
        QTest::newRow("Home") << int(Qt::Key_Home) << "Двоичная";
        QTest::newRow("End") << int(Qt::Key_End) << "Шестнадцатеричная";
    }
    void keyChangesTellOnlyTheNewItem() {
        QFETCH(int, key);
        QFETCH(QString, item);
        Harness h;
        QVERIFY(h.Activate());
        h.sourceBaseList()->setFocus();
        QTRY_VERIFY(h.sourceBaseList()->hasFocus());
        TextEvents().clear();
        QTest::keyClick(h.sourceBaseList(), Qt::Key(key));
        QCOMPARE(h.sourceBaseList()->currentText(), item);
        std::vector<TextEvent> field;
        for (const TextEvent& event : TextEvents())
            if (event.source == h.sourceBaseList()->lineEdit()) field.push_back(event);
        QCOMPARE(field.size(), std::size_t{1});
        QCOMPARE(field[0].type, QAccessible::TextInserted);
        QCOMPARE(field[0].inserted, item);
        // Left still moves the caret, and says so.
        TextEvents().clear();
        QTest::keyClick(h.sourceBaseList(), Qt::Key_Left);
        QVERIFY(std::any_of(TextEvents().begin(), TextEvents().end(), [&](const TextEvent& event) {
            return event.source == h.sourceBaseList()->lineEdit() &&
                   event.type == QAccessible::TextCaretMoved;
        }));
    }

    // An open list names its current item, and an item picked there is
    // left to the list's return of the focus to announce.
    void openListNamesItsItem() {
        Harness h;
        QVERIFY(h.Activate());
        h.targetBaseList()->setFocus();
        TextEvents().clear();
        h.targetBaseList()->showPopup();
        QTRY_VERIFY(h.targetBaseList()->view()->isVisible());
        const auto focus =
            std::find_if(TextEvents().begin(), TextEvents().end(), [&](const TextEvent& event) {
                return event.source == h.targetBaseList()->view() && event.type == QAccessible::Focus;
            });
        QVERIFY(focus != TextEvents().end());
        QCOMPARE(focus->child, basecalc::kInitialBase);
        TextEvents().clear();
        QTest::keyClick(h.targetBaseList()->view(), Qt::Key_Up);
        QTest::keyClick(h.targetBaseList()->view(), Qt::Key_Return);
        QTRY_VERIFY(!h.targetBaseList()->view()->isVisible());
        QCOMPARE(h.targetBaseList()->currentText(), QString("Восьмеричная"));
        for (const TextEvent& event : TextEvents())
            QVERIFY2(event.source != h.targetBaseList()->lineEdit(), qPrintable(QString::number(event.type)));
    }

    void displayReadsItsText() {
        Harness h;
        h.Click("c1 c2 ct c5");
        QCOMPARE(h.displayEdit()->text(), QString("12,5"));
        QCOMPARE(AccessibleText(h.displayEdit(), QAccessible::Value), QString("12,5"));
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(h.displayEdit())->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()), QString("12,5"));
    }

    // Every "=" hands its result over as a notification, which a screen
    // reader speaks wherever the focus is, also when the display already
    // shows it: 0 * 5 = gives 0, and the next "=" (0 * 0) gives 0 again.
    void everyResultIsAnnounced() {
        Harness h;
        h.Click("c0 umn c5");
        QCOMPARE(h.TakeAnnounced(), QStringList{});
        h.Click("ok");
        QCOMPARE(h.displayEdit()->text(), QString("0"));
        QCOMPARE(h.TakeAnnounced(), QStringList{"0"});
        h.Click("ok");
        QCOMPARE(h.displayEdit()->text(), QString("0"));
        QCOMPARE(h.TakeAnnounced(), QStringList{"0"});
        // Space on the focused "=".
        QTest::keyClick(h.Control("ok"), Qt::Key_Space);
        QCOMPARE(h.TakeAnnounced(), QStringList{"0"});
        // A result that changes the display, converted to the target base.
        h.Click("ccc c7 sl c1");
        h.Control<QComboBox>("konss")->setCurrentIndex(0);
        h.TakeAnnounced();
        h.Click("ok");
        QCOMPARE(h.TakeAnnounced(), QStringList{h.displayEdit()->text()});
        QVERIFY(h.displayEdit()->text() != "8");
        // Before any operator "=" converts the display, decimal to decimal
        // leaves it as it is.
        Harness fresh;
        fresh.Click("c7");
        fresh.TakeAnnounced();
        fresh.Click("ok");
        QCOMPARE(fresh.displayEdit()->text(), QString("7"));
        QCOMPARE(fresh.TakeAnnounced(), QStringList{"7"});
        // Keys other than "=" are not announced: the display's own text events
        // cover them while it has the focus.
        h.Click("cA c1 zn Button1 ccc");
        QCOMPARE(h.TakeAnnounced(), QStringList{});
        QVERIFY(h.boxes.empty());
    }

    // The notice is no control: hidden, out of the tab order, and the focus
    // stays on "=".
    void resultNoticeChangesNothingVisible() {
        Harness h;
        h.calc.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&h.calc));
        h.Click("c2 sl c2 ok");
        auto* notice = h.calc.findChild<QWidget*>(QStringLiteral("resultNotice"));
        QVERIFY(notice);
        QVERIFY(notice->isHidden());
        QCOMPARE(notice->focusPolicy(), Qt::NoFocus);
        QCOMPARE(QAccessible::queryAccessibleInterface(notice)->role(), QAccessible::Notification);
        QCOMPARE(h.calc.focusWidget(), h.Control("ok"));
    }

    // An error is announced by its box alone, an alert that takes the focus;
    // no result notice is spoken over it.
    void everyErrorIsAnnounced() {
        Harness h;
        h.Click("c6 del c0");
        h.TakeAnnounced();
        h.Click("ok");
        QCOMPARE(h.boxes.size(), std::size_t{1});
        QCOMPARE(h.displayEdit()->text(), QString("0"));
        QCOMPARE(h.TakeAnnounced(), QStringList{});
        // An error from a key other than "=": the sign of a text that is no number.
        h.displayEdit()->setText("1F");
        h.Click("zn");
        QCOMPARE(h.boxes.size(), std::size_t{2});
        QCOMPARE(h.TakeAnnounced(), QStringList{});
        for (const basecalc::test::ShownBox& box : h.boxes) QCOMPARE(box.role, QAccessible::AlertMessage);
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
