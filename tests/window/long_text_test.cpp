// Texts longer than the display or the error box: a replaced text is shown
// from its start, a huge rejected text gives a box of a few hundred
// characters that still copies the whole message, and the display is only
// rewritten when an operation changed it.

#include "window/codepage.h"
#include "window/error_box.h"
#include "window_harness.h"

#include <QClipboard>
#include <QLabel>
#include <QMessageBox>
#include <QRegularExpression>
#include <QScreen>
#include <QLocale>
#include <QTest>

#include <memory>
#include <string>

using namespace basecalc;
using basecalc::test::Type;
using basecalc::test::WindowHarness;

namespace {

// Where the caret is drawn, in the display's own coordinates; position 0 sits
// at the left edge only while the view shows the text's start.
QRect CaretRect(QLineEdit* display) { return display->inputMethodQuery(Qt::ImCursorRectangle).toRect(); }

std::string Repeat(char character, std::size_t count) { return std::string(count, character); }

const char kConvertTail[] = "' is not a valid floating point value";

// Leaves a picture of the box where the build asks for one
// (BASECALC_BOX_PICTURES, a folder), to be looked at.
void SavePicture(QWidget& box, const char* name) {
    const QByteArray folder = qgetenv("BASECALC_BOX_PICTURES");
    if (!folder.isEmpty()) box.grab().save(QString::fromLocal8Bit(folder) + "/" + name);
}

// The box's text without the zero-width spaces where it may wrap.
QString Unbroken(QString text) { return text.remove(QChar(0x200B)); }

// The longest stretch of text the box cannot wrap.
QString LongestUnbreakable(const QString& text) {
    QString longest;
    for (const QString& piece : text.split(QRegularExpression(QStringLiteral("[\\s\\x{200B}]"))))
        if (piece.size() > longest.size()) longest = piece;
    return longest;
}

} // namespace

class LongTextTest : public QObject {
    Q_OBJECT

private slots:
    // After a key writes the display, the caret is at the start and the
    // first glyph is in view; typing goes in there.
    void replacedTextShowsItsStart_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        // 0.1 in binary: 57 characters, far wider than the display.
        QTest::newRow("result of =") << "0.1"
                                     << "ok"
                                     << "0,0001100110011001100110011001100110011001100110011001101";
        QTest::newRow("DEL on a long text") << QString(200, u'1') + "2"
                                            << "Button1" << QString(200, u'1');
    }
    void replacedTextShowsItsStart() {
        QFETCH(QString, typed);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        WindowHarness h;
        const QRect start = CaretRect(h.displayEdit()); // empty: position 0, nothing scrolled
        h.targetBaseList()->setCurrentIndex(0);
        Type(h.displayEdit(), typed);
        h.Click(keys.toLatin1().constData());
        QCOMPARE(h.display(), shown);
        QVERIFY(h.displayEdit()->fontMetrics().horizontalAdvance(shown) > h.displayEdit()->width());
        QCOMPARE(h.displayEdit()->cursorPosition(), 0);
        QCOMPARE(CaretRect(h.displayEdit()), start);
        Type(h.displayEdit(), "7");
        QCOMPARE(h.display(), "7" + shown);
    }

    // An operation that leaves the text alone does not rewrite it: the caret
    // stays where the user put it.
    void unchangedTextKeepsCaret() {
        WindowHarness h;
        Type(h.displayEdit(), "123");
        h.displayEdit()->setCursorPosition(2);
        h.Click("sl");
        QCOMPARE(h.display(), QString("123"));
        QCOMPARE(h.displayEdit()->cursorPosition(), 2);
    }

    void sameInCodePage_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("same");
        QTest::newRow("empty") << "" << QByteArray("") << true;
        QTest::newRow("ascii") << "12,5" << QByteArray("12,5") << true;
        QTest::newRow("cyrillic") << "Я" << QByteArray("\xDF") << true;
        QTest::newRow("emoji is one byte") << "1😀" << QByteArray("1?") << true;
        QTest::newRow("emoji is not two bytes") << "😀" << QByteArray("??") << false;
        QTest::newRow("lone surrogate") << QString(QChar(0xD83D)) << QByteArray("?") << true;
        QTest::newRow("bytes shorter") << "12" << QByteArray("1") << false;
        QTest::newRow("bytes longer") << "1" << QByteArray("12") << false;
        QTest::newRow("last differs") << "123" << QByteArray("124") << false;
    }
    void sameInCodePage() {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, same);
        QCOMPARE(SameInCodePage(text, bytes.toStdString()), same);
        QCOMPARE(SameInCodePage(text, bytes.toStdString()), ToCodePage(text) == bytes.toStdString());
    }

    // The box shows a long message by its two ends and says how much it left out.
    void shownBoxText_data() {
        QTest::addColumn<int>("quoted"); // characters of the rejected text
        QTest::addColumn<bool>("whole");
        const int frame = int(std::size(kConvertTail) - 1) + 1 + 1; // both quotes, the tail and the dot
        QTest::newRow("short") << 3 << true;
        QTest::newRow("at the limit") << int(kShownLimit) - frame << true;
        QTest::newRow("one over the limit") << int(kShownLimit) - frame + 1 << false;
        QTest::newRow("64 KiB") << (64 << 10) << false;
        QTest::newRow("1 MiB") << (1 << 20) << false;
    }
    void shownBoxText() {
        QFETCH(int, quoted);
        QFETCH(bool, whole);
        const std::string message = "'" + Repeat('1', std::size_t(quoted) - 1) + "x" + kConvertTail;
        const QString full = FromCodePage(BoxText(message));
        const QString shown = Unbroken(ShownBoxText(message));
        QVERIFY(LongestUnbreakable(ShownBoxText(message)).size() <= qsizetype(kShownRun));
        if (whole) {
            QCOMPARE(shown, full);
            return;
        }
        QVERIFY(shown.startsWith(full.left(qsizetype(kShownEnds))));
        QVERIFY(shown.endsWith(full.right(qsizetype(kShownEnds))));
        QVERIFY(shown.endsWith("1x' is not a valid floating point value."));
        const qsizetype leftOut = full.size() - 2 * qsizetype(kShownEnds);
        QVERIFY2(shown.contains("пропущено символов: " + QLocale(QLocale::Russian).toString(leftOut)),
                 qPrintable(shown));
        QVERIFY(shown.size() < qsizetype(kShownLimit) + 100);
    }

    // Every character of the message shows, control characters escaped as
    // the command line escapes them; a cut never halves an escape.
    void shownBoxTextEscapes_data() {
        QTest::addColumn<QByteArray>("quoted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("tab and ESC") << QByteArray("1\t2\x1B[2J")
                                     << "'1\\t2\\x1B[2J" + QString(kConvertTail) + ".";
        QTest::newRow("line break, return, NUL")
            << QByteArray("1\n2\r", 4) + QByteArray(1, '\0') << "'1\\n2\\r\\0" + QString(kConvertTail) + ".";
        QTest::newRow("backslash, DEL, a cyrillic byte")
            << QByteArray("\\\x7F\xDF") << "'\\\\\\x7FЯ" + QString(kConvertTail) + ".";
    }
    void shownBoxTextEscapes() {
        QFETCH(QByteArray, quoted);
        QFETCH(QString, shown);
        const std::string message = "'" + quoted.toStdString() + kConvertTail;
        QCOMPARE(Unbroken(ShownBoxText(message)), shown);
    }
    void cutKeepsEscapesWhole() {
        // ESC after ESC across the cut: the head ends on a whole \x1B.
        const std::string message = "'" + Repeat('\x1B', 1000) + kConvertTail;
        const QString shown = Unbroken(ShownBoxText(message));
        const QString head = shown.left(shown.indexOf(QStringLiteral(" … (")));
        QCOMPARE(head.size() % 4, qsizetype(1)); // the quote, then whole escapes
        QVERIFY(head.size() > qsizetype(kShownEnds) - 4 && head.size() <= qsizetype(kShownEnds));
        QVERIFY2(shown.contains(QStringLiteral("пропущено символов: ")), qPrintable(shown.left(300)));
    }

    // Ctrl+C copies the message as it is, control characters and all.
    void copyIsUnescaped() {
        const std::string message = std::string("'1\t2\x1B") + kConvertTail;
        const auto box = MakeErrorBox(QStringLiteral("basecalc"), message, nullptr);
        QApplication::clipboard()->setText("probe");
        if (QApplication::clipboard()->text() != "probe") QSKIP("this platform has no clipboard");
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        SavePicture(*box, "errorbox-tab-esc.png");
        QTest::keyClick(box.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), "'1\t2\x1B" + QString(kConvertTail) + ".");
    }

    // A display of 10 MiB refused: the box is laid out within the screen,
    // wraps every line it shows instead of cutting it at its edge, and
    // copies the whole message.
    void hugeBoxFitsTheScreen() {
        const std::string message = "'" + Repeat('7', 10U << 20U) + "\t" + kConvertTail;
        const auto box = MakeErrorBox(QStringLiteral("basecalc"), message, nullptr);
        box->show();
        QVERIFY(QTest::qWaitForWindowExposed(box.get()));
        const QRect screen = box->screen()->availableGeometry();
        QVERIFY2(box->width() <= screen.width() && box->height() <= screen.height(),
                 qPrintable(QStringLiteral("%1x%2").arg(box->width()).arg(box->height())));
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        QVERIFY(label->wordWrap());
        const int widest = label->fontMetrics().horizontalAdvance(LongestUnbreakable(label->text()));
        QVERIFY2(widest <= label->contentsRect().width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(widest).arg(label->contentsRect().width())));
        QVERIFY(Unbroken(label->text()).endsWith("77\\t' is not a valid floating point value."));
        SavePicture(*box, "errorbox-10MiB.png");
    }

    // A megabyte pasted into the display and refused: the box holds a few
    // hundred characters, and Ctrl+C on it copies the whole message.
    void hugeRejectedText() {
        WindowHarness h;
        QString copied;
        h.calc.setErrorPresenter([&](QMessageBox& box) {
            h.boxes.push_back(basecalc::test::ShownBoxOf(box));
            QTest::keyClick(box.button(QMessageBox::Ok), Qt::Key_C, Qt::ControlModifier);
            copied = QApplication::clipboard()->text();
        });
        const QString pasted = "x" + QString(1 << 20, u'1');
        QApplication::clipboard()->clear();
        h.displayEdit()->setText(pasted);
        h.Click("ok");
        QCOMPARE(h.boxes.size(), std::size_t{1});
        QVERIFY(h.boxes[0].text.size() < qsizetype(kShownLimit) + 100);
        QVERIFY(Unbroken(h.boxes[0].text).startsWith("'x111"));
        QVERIFY(Unbroken(h.boxes[0].text).endsWith("111' is not a valid floating point value."));
        QCOMPARE(h.display(), pasted);
        QApplication::clipboard()->setText("probe");
        if (QApplication::clipboard()->text() != "probe") QSKIP("this platform has no clipboard");
        QCOMPARE(copied.size(), pasted.size() + qsizetype(std::size(kConvertTail) - 1) + 2);
        QCOMPARE(copied, "'" + pasted + kConvertTail + ".");
    }
};

QTEST_MAIN(LongTextTest)
#include "long_text_test.moc"
