// Colours: every text of the window against its own background, under the
// platform's palette and under a dark one, and the contrast rule itself.

#include "window/colors.h"
#include "window/layout.h"
#include "window_harness.h"

#include <QAbstractItemView>
#include <QLabel>
#include <QPalette>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace basecalc;
using basecalc::test::WindowHarness;

namespace {

// A dark scheme as a Fusion user sets it: light text on dark grey, a blue
// highlight.
QPalette DarkPalette() {
    QPalette dark;
    const QColor grey(0x35, 0x35, 0x35);
    const QColor base(0x2a, 0x2a, 0x2a);
    const QColor light(0xf0, 0xf0, 0xf0);
    dark.setColor(QPalette::Window, grey);
    dark.setColor(QPalette::WindowText, light);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, grey);
    dark.setColor(QPalette::Text, light);
    dark.setColor(QPalette::Button, grey);
    dark.setColor(QPalette::ButtonText, light);
    dark.setColor(QPalette::BrightText, Qt::red);
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    dark.setColor(QPalette::ToolTipBase, grey);
    dark.setColor(QPalette::ToolTipText, light);
    return dark;
}

// One text of the window: its colour, its background, the contrast it needs
// and the colour it was designed with where the window forces one.
struct Text {
    QString what;
    QColor color;
    QColor background;
    double minimum;
    QColor designed;
};

std::vector<Text> Texts(CalcWindow& calc) {
    const QPalette& system = calc.palette();
    const QColor background =
        WindowHighlight(system.color(QPalette::Highlight), system.color(QPalette::Window));
    std::vector<Text> texts;
    for (QWidget* control : calc.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        const QPalette own = control->palette();
        const QString name = test::Named(control->objectName().toStdString());
        if (qobject_cast<QLabel*>(control)) {
            texts.push_back({name, own.color(QPalette::WindowText), background, kTextContrast,
                             system.color(QPalette::Window)});
        } else if (auto* list = qobject_cast<QComboBox*>(control)) {
            const QPalette field = list->lineEdit()->palette();
            texts.push_back({name, field.color(QPalette::Text), field.color(QPalette::Base), kTextContrast,
                             system.color(QPalette::WindowText)});
            // Selected: the item of a list reached by Tab.
            texts.push_back({name + " selected", field.color(QPalette::HighlightedText),
                             field.color(QPalette::Highlight), kItemContrast, QColor()});
            const QPalette popup = list->view()->palette();
            texts.push_back({name + " items", popup.color(QPalette::Text), popup.color(QPalette::Base),
                             kTextContrast, QColor()});
            texts.push_back({name + " current item", popup.color(QPalette::HighlightedText),
                             popup.color(QPalette::Highlight), kItemContrast, QColor()});
        } else if (qobject_cast<QPushButton*>(control)) {
            texts.push_back({name, own.color(QPalette::ButtonText), own.color(QPalette::Button),
                             kTextContrast, system.color(QPalette::WindowText)});
        } else if (qobject_cast<QLineEdit*>(control)) {
            texts.push_back(
                {name, own.color(QPalette::Text), own.color(QPalette::Base), kTextContrast, QColor()});
        }
    }
    return texts;
}

// Every text readable; a forced colour keeps its designed value wherever
// that is readable.
void CheckTexts(CalcWindow& calc) {
    const std::vector<Text> texts = Texts(calc);
    // The lists highlight in the window's own colour.
    const QPalette system = calc.palette();
    const QColor background =
        WindowHighlight(system.color(QPalette::Highlight), system.color(QPalette::Window));
    for (const QComboBox* list : calc.findChildren<QComboBox*>()) {
        QCOMPARE(list->lineEdit()->palette().color(QPalette::Highlight), background);
        QCOMPARE(list->view()->palette().color(QPalette::Highlight), background);
    }
    // One text a control of the layout, four for a base list (its field,
    // its selected item, the popup's items and the popup's current item).
    std::size_t expected = 0;
    for (const ControlLayout& row : WindowLayout()) expected += row.kind == ControlKind::BaseList ? 4 : 1;
    QCOMPARE(texts.size(), expected);
    for (const Text& text : texts) {
        const double ratio = ContrastRatio(text.color, text.background);
        const QString where = QStringLiteral("%1: %2 on %3, %4:1")
                                  .arg(text.what, text.color.name(), text.background.name())
                                  .arg(ratio, 0, 'f', 2);
        QVERIFY2(ratio >= text.minimum, qPrintable(where));
        if (text.designed.isValid() && ContrastRatio(text.designed, text.background) >= text.minimum)
            QVERIFY2(text.color == text.designed, qPrintable(where + " is not as designed"));
    }
}

} // namespace

class LookTest : public QObject {
    Q_OBJECT

private slots:
    void contrastRatio_data() {
        QTest::addColumn<QColor>("first");
        QTest::addColumn<QColor>("second");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("either order") << QColor(Qt::white) << QColor(Qt::black) << 21.0;
        QTest::newRow("same colour") << QColor("#308cc6") << QColor("#308cc6") << 1.0;
        // Qt's default highlight under its default window colour: the labels.
        QTest::newRow("default labels") << QColor("#efefef") << QColor("#308cc6") << 3.21;
        QTest::newRow("mid grey on white") << QColor("#767676") << QColor(Qt::white) << 4.54;
    }
    void contrastRatio() {
        QFETCH(QColor, first);
        QFETCH(QColor, second);
        QFETCH(double, ratio);
        QVERIFY2(qAbs(ContrastRatio(first, second) - ratio) < 0.01,
                 qPrintable(QString::number(ContrastRatio(first, second))));
    }

    void readableOn_data() {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("first");
        QTest::addColumn<QColor>("second");
        QTest::addColumn<double>("minimum");
        QTest::addColumn<QColor>("chosen");
        QTest::newRow("first is readable")
            << QColor(Qt::white) << QColor(Qt::black) << QColor(Qt::blue) << 4.5 << QColor(Qt::black);
        QTest::newRow("light text on white: the second")
            << QColor(Qt::white) << QColor("#f0f0f0") << QColor("#202020") << 4.5 << QColor("#202020");
        QTest::newRow("neither: black on white")
            << QColor(Qt::white) << QColor("#f0f0f0") << QColor("#e0e0e0") << 4.5 << QColor(Qt::black);
        QTest::newRow("neither: white on navy")
            << QColor("#102040") << QColor("#303030") << QColor("#202020") << 4.5 << QColor(Qt::white);
    }
    void readableOn() {
        QFETCH(QColor, background);
        QFETCH(QColor, first);
        QFETCH(QColor, second);
        QFETCH(double, minimum);
        QFETCH(QColor, chosen);
        QCOMPARE(ReadableOn(background, {first, second}, minimum), chosen);
    }

    // The concrete highlight colour: the platform's own where the labels
    // read on it, otherwise the nearest lightness of the same hue that they
    // read on, on the far side of the window colour where the near side has
    // none.
    void windowHighlight_data() {
        QTest::addColumn<QColor>("highlight");
        QTest::addColumn<QColor>("window");
        QTest::addColumn<QColor>("chosen");
        QTest::newRow("Qt's default palette: darker")
            << QColor("#308cc6") << QColor("#efefef") << QColor("#256d9b");
        QTest::newRow("the dark GTK theme: lighter")
            << QColor("#308cc6") << QColor("#323232") << QColor("#50a1d4");
        QTest::newRow("readable already: kept")
            << QColor("#308cc6") << QColor(Qt::black) << QColor("#308cc6");
        QTest::newRow("mid grey window: only the far side reads")
            << QColor("#308cc6") << QColor("#808080") << QColor("#091923");
        QTest::newRow("grey highlight under white: a darker grey")
            << QColor("#a0a0a0") << QColor(Qt::white) << QColor("#676767");
    }
    void windowHighlight() {
        QFETCH(QColor, highlight);
        QFETCH(QColor, window);
        QFETCH(QColor, chosen);
        const QColor result = WindowHighlight(highlight, window);
        QCOMPARE(result.name(), chosen.name());
        QVERIFY(ContrastRatio(result, window) >= kTextContrast);
        QVERIFY(std::max(ContrastRatio(result, Qt::black), ContrastRatio(result, Qt::white)) >=
                kItemContrast);
    }

    // Under the platform's own palette (Qt's default, or the desktop theme
    // where a test run sets one) and under a dark Fusion palette.
    void textsAreReadable_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("platform palette") << false;
        QTest::newRow("dark palette") << true;
    }
    void textsAreReadable() {
        QFETCH(bool, dark);
        const QPalette platform = QApplication::palette();
        if (dark) QApplication::setPalette(DarkPalette());
        // A run under a dark desktop theme says so, so that a theme that
        // failed to load does not pass for one.
        if (!dark && std::getenv("BASECALC_TEST_DARK_THEME"))
            QVERIFY2(platform.color(QPalette::Window).lightness() < 128, "the desktop theme is not dark");
        {
            WindowHarness h;
            CheckTexts(h.calc);
        }
        QApplication::setPalette(platform);
    }

    // A scheme changed while the window is open: the forced colours follow.
    void paletteChangeRechoosesColours() {
        const QPalette platform = QApplication::palette();
        WindowHarness h;
        QApplication::setPalette(DarkPalette());
        CheckTexts(h.calc);
        QApplication::setPalette(platform);
        CheckTexts(h.calc);
    }
};

QTEST_MAIN(LookTest)
#include "look_test.moc"
