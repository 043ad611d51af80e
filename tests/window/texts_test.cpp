// The texts the window derives from what it is given: its title from the
// program's path, display bytes in the code page and back, the error box's
// text and look, the character a key press types, and the decimal separator
// from the locale.

#include "tests/support/scoped_env.h"
#include "window/app_title.h"
#include "window/codepage.h"
#include "window/error_box.h"
#include "host/locale_separator.h"
#include "window/typed_character.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <locale.h> // NOLINT(modernize-deprecated-headers): newlocale is POSIX, declared only here

#include <string>

using namespace basecalc;
using basecalc::test::ScopedEnv;

namespace {

// Stops at the first zero byte, so only text without one fits. An escape such as \xDF stays one
// byte of the code page, not a UTF-8 sequence.
std::string Bytes(const char* text) { return text; }

// Whether the C library has the locale, asked without the code under test.
bool LocaleInstalled(const char* name) {
    // The null third argument asks for a new locale object instead of changing an existing one.
    // Only the numeric category is requested, the one that holds the decimal separator.
    const locale_t locale = newlocale(LC_NUMERIC_MASK, name, locale_t{});
    if (locale == locale_t{}) return false;
    // The object served only as a probe and was never made current, so releasing it leaves the
    // program's own locale as it was.
    freelocale(locale);
    return true;
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to fill its table. The test then runs once a row, and its QFETCH names and types must
// match the columns added there.
class TextsTest : public QObject {
    Q_OBJECT

private slots:
    // The expected title is the part after the last slash, cut at its first dot, with every
    // character after the first made small.
    void title_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        // One row a line, as the table reads.
        // clang-format off
        QTest::newRow("the program") << "/work/build/bin/basecalc" << "basecalc";
        QTest::newRow("no folder") << "basecalc" << "basecalc";
        // The folder and ".EXE" go, then "CALC2" keeps its C and the rest is lowered: "Calc2".
        QTest::newRow("capitals and extension") << "/opt/CALC2.EXE" << "Calc2";
        QTest::newRow("first character kept small") << "/x/my.Tar.GZ" << "my";
        QTest::newRow("cut at the first dot") << "/x/Prog.v2.bin" << "Prog";
        QTest::newRow("dot in the folder only") << "/a.b/c.d/PROG" << "Prog";
        // The backslash counts as an ordinary character of the name, so the C after it is lowered
        // like any other character past the first.
        QTest::newRow("backslash is not a separator") << "/x/DIR\\CALC" << "Dir\\calc";
        // The name's first dot is its first character, so the cut leaves nothing.
        QTest::newRow("hidden file") << "/x/.hidden" << "";
        QTest::newRow("folder only") << "/usr/bin/" << "";
        // Lowering has to work on Unicode letters, not just ASCII ones: "КАЛЬК" becomes "Кальк".
        QTest::newRow("cyrillic") << "/x/КАЛЬК.EXE" << "Кальк";
        QTest::newRow("accented") << "/x/ÉCOLE" << "École";
        // clang-format on
    }
    void title() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(ApplicationTitle(path), title);
    }

    // Every defined byte survives the way to Unicode and back.
    void codePageRoundTrip() {
        // The counter is an int because an 8-bit one would wrap before reaching 256 and the loop
        // would not end.
        for (int code = 0; code < 256; ++code) {
            // This byte cannot make the round trip: it decodes to U+FFFD, which encodes as '?', as
            // the unmappable rows below expect.
            if (code == 0x98) continue; // the one undefined byte
            // The count-and-character constructor makes a string of length one even for code 0, so
            // the zero byte is tested too.
            const std::string byte(1, static_cast<char>(code));
            QCOMPARE(ToCodePage(FromCodePage(byte)), byte);
        }
        QCOMPARE(FromCodePage("\x98"), QString(QChar(0xFFFD)));
    }

    // Expected bytes are written out by hand, since a round trip alone would also pass if two
    // letters were swapped in both directions.
    void codePage_data() {
        QTest::addColumn<QString>("unicode");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ascii") << "12,5e-3" << QByteArray("12,5e-3");
        QTest::newRow("capital ya") << "Я" << QByteArray("\xDF");
        QTest::newRow("small a") << "а" << QByteArray("\xE0");
        QTest::newRow("yo and Yo") << "ёЁ" << QByteArray("\xB8\xA8");
        QTest::newRow("euro and numero") << "€№" << QByteArray("\x88\xB9");
        QTest::newRow("ukrainian ghe") << "Ґґ" << QByteArray("\xA5\xB4");
        QTest::newRow("no-break space") << QString(QChar(0xA0)) << QByteArray("\xA0");
    }
    void codePage() {
        QFETCH(QString, unicode);
        QFETCH(QByteArray, bytes);
        QCOMPARE(QByteArray::fromStdString(ToCodePage(unicode)), bytes);
        QCOMPARE(FromCodePage(bytes.toStdString()), unicode);
    }

    // One '?' per code point the code page lacks: an emoji (a surrogate pair)
    // is one character, not two.
    void codePageUnmappable_data() {
        QTest::addColumn<QString>("unicode");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("emoji") << "1😀2" << QByteArray("1?2");
        // The accent is not dropped to give a plain "e": a character without its own byte becomes
        // '?'.
        QTest::newRow("latin with accent") << "é" << QByteArray("?");
        QTest::newRow("greek") << "π" << QByteArray("?");
        QTest::newRow("han") << "中" << QByteArray("?");
        QTest::newRow("replacement character") << QString(QChar(0xFFFD)) << QByteArray("?");
        // Half a surrogate pair with no partner still counts as one character and gives one '?'.
        QTest::newRow("lone surrogate") << QString(QChar(0xD83D)) << QByteArray("?");
    }
    // Checked one way only, because '?' decodes to a question mark and the original character is
    // lost.
    void codePageUnmappable() {
        QFETCH(QString, unicode);
        QFETCH(QByteArray, bytes);
        QCOMPARE(QByteArray::fromStdString(ToCodePage(unicode)), bytes);
    }

    // The rows fix the rule by the last byte: above '.' (0x2E) a dot is added, at or below it the
    // text stays. So "x/" (0x2F) gains one and "x-" (0x2D) does not.
    void boxText_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QByteArray>("shown");
        QTest::newRow("ends in a letter")
            << QByteArray("Floating point overflow") << QByteArray("Floating point overflow.");
        QTest::newRow("ends in a digit") << QByteArray("x1") << QByteArray("x1.");
        QTest::newRow("ends in a colon") << QByteArray("x:") << QByteArray("x:.");
        QTest::newRow("ends in a question mark") << QByteArray("x?") << QByteArray("x?.");
        QTest::newRow("ends in a slash, just above the dot") << QByteArray("x/") << QByteArray("x/.");
        QTest::newRow("ends in a dot") << QByteArray("Done.") << QByteArray("Done.");
        QTest::newRow("ends in a minus, just below the dot") << QByteArray("x-") << QByteArray("x-");
        QTest::newRow("ends in a quote") << QByteArray("'x'") << QByteArray("'x'");
        QTest::newRow("ends in a parenthesis") << QByteArray("(x)") << QByteArray("(x)");
        QTest::newRow("ends in a space") << QByteArray("x ") << QByteArray("x ");
        QTest::newRow("empty") << QByteArray("") << QByteArray("");
        // The byte must compare as unsigned: 0xDF is 223, above the dot's 46. Read as a signed
        // char it would be -33 and get no dot.
        QTest::newRow("ends in a cyrillic byte") << QByteArray("\xDF") << QByteArray("\xDF.");
    }
    void boxText() {
        QFETCH(QByteArray, message);
        QFETCH(QByteArray, shown);
        QCOMPARE(QByteArray::fromStdString(BoxText(message.toStdString())), shown);
    }

    void errorBoxLook() {
        const auto box =
            MakeErrorBox("basecalc", Bytes("'<b>\xDF' is not a valid floating point value"), nullptr);
        QCOMPARE(box->windowTitle(), QString("basecalc"));
        // Two steps show here: byte 0xDF is decoded to "Я", and a dot is added because the message
        // ends in a letter.
        QCOMPARE(box->text(), QString("'<b>Я' is not a valid floating point value."));
        QCOMPARE(box->textFormat(), Qt::PlainText); // markup in the display is shown as typed
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->standardButtons(), QMessageBox::StandardButtons(QMessageBox::Ok));
        QCOMPARE(box->buttons().size(), 1);
        QCOMPARE(box->windowModality(), Qt::ApplicationModal);
    }

    void typedCharacter_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("typed"); // -1: none
        QTest::newRow("digit") << int(Qt::Key_5) << 0 << "5" << int('5');
        QTest::newRow("small letter") << int(Qt::Key_A) << 0 << "a" << int('a');
        QTest::newRow("keypad digit") << int(Qt::Key_1) << int(Qt::KeypadModifier) << "1" << int('1');
        QTest::newRow("cyrillic") << int(Qt::Key_unknown) << 0 << "я" << 0x44F;
        // The text holds two UTF-16 units, which must be joined into the single code point
        // 0x1F600.
        QTest::newRow("emoji") << int(Qt::Key_unknown) << 0 << "😀" << 0x1F600;
        QTest::newRow("backspace") << int(Qt::Key_Backspace) << 0 << "\b" << 8;
        QTest::newRow("return") << int(Qt::Key_Return) << 0 << "\r" << 13;
        QTest::newRow("keypad enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "\r" << 13;
        QTest::newRow("escape") << int(Qt::Key_Escape) << 0 << "\x1b" << 27;
        QTest::newRow("ctrl+v as X11 gives it") << int(Qt::Key_V) << int(Qt::ControlModifier) << "\x16" << 22;
        // With no text to read, the result must come from the key: V is the 22nd letter, so 22.
        QTest::newRow("ctrl+v without text") << int(Qt::Key_V) << int(Qt::ControlModifier) << "" << 22;
        // Here the text is misleading: taking "a" would give 97, while Ctrl+A is control character
        // 1.
        QTest::newRow("ctrl+a") << int(Qt::Key_A) << int(Qt::ControlModifier) << "a" << 1;
        // Ctrl and Alt together are how AltGr can arrive, so the text wins over the control
        // character, which for Q would be 17.
        QTest::newRow("altgr letter")
            << int(Qt::Key_Q) << int(Qt::ControlModifier | Qt::AltModifier) << "@" << int('@');
        QTest::newRow("tab moves the focus") << int(Qt::Key_Tab) << 0 << "\t" << -1;
        QTest::newRow("shift+tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier) << "" << -1;
        // Delete carries a character in its text and still types none, unlike Backspace, which
        // types 8.
        QTest::newRow("delete with DEL text") << int(Qt::Key_Delete) << 0 << "\x7f" << -1;
        QTest::newRow("arrow") << int(Qt::Key_Left) << 0 << "" << -1;
        QTest::newRow("shift+insert pastes, types nothing")
            << int(Qt::Key_Insert) << int(Qt::ShiftModifier) << "" << -1;
    }
    void typedCharacter() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(int, typed);
        const QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        const auto character = TypedCharacter(event);
        // -1 can stand for "none" because no code point is negative.
        QCOMPARE(character.has_value() ? int(*character) : -1, typed);
    }

    // The locale is taken from the environment as the C library orders it:
    // LC_ALL over LC_NUMERIC over LANG. "-" leaves a variable unset.
    void localeSeparator_data() {
        QTest::addColumn<QByteArray>("all");
        QTest::addColumn<QByteArray>("numeric");
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<char>("separator");
        QTest::newRow("german") << QByteArray("de_DE.UTF-8") << QByteArray("-") << QByteArray("-") << ',';
        QTest::newRow("german numbers in an english session")
            << QByteArray("-") << QByteArray("de_DE.UTF-8") << QByteArray("en_US.UTF-8") << ',';
        // Both lower variables ask for a comma, so a '.' shows that LC_ALL was obeyed.
        QTest::newRow("german session, LC_ALL=C over it")
            << QByteArray("C") << QByteArray("de_DE.UTF-8") << QByteArray("de_DE.UTF-8") << '.';
        QTest::newRow("english") << QByteArray("-") << QByteArray("-") << QByteArray("en_US.UTF-8") << '.';
        // The result is a single char, which cannot hold a separator of two bytes, so '.' is
        // expected instead.
        QTest::newRow("two-byte separator falls back")
            << QByteArray("ps_AF.UTF-8") << QByteArray("-") << QByteArray("-") << '.';
        QTest::newRow("C") << QByteArray("C") << QByteArray("-") << QByteArray("-") << '.';
        QTest::newRow("unknown locale falls back")
            << QByteArray("xx_XX.no-such-locale") << QByteArray("-") << QByteArray("-") << '.';
    }
    void localeSeparator() {
        QFETCH(QByteArray, all);
        QFETCH(QByteArray, numeric);
        QFETCH(QByteArray, lang);
        QFETCH(char, separator);
        // Only these names cause a skip when absent. The unknown locale of the last row is left
        // out on purpose: its absence is what that row tests.
        const QByteArrayList installable = {"de_DE.UTF-8", "en_US.UTF-8", "ps_AF.UTF-8"};
        for (const QByteArray& name : {all, numeric, lang}) {
            // A skip ends the current row only, so the rows that need no installed locale still
            // run.
            if (installable.contains(name) && !LocaleInstalled(name.constData()))
                QSKIP(qPrintable("locale " + name + " is not installed (Debian: locales-all)"));
        }
        // The pointer leads into the fetched arrays, which live until the test function returns.
        const auto value = [](const QByteArray& v) { return v == "-" ? nullptr : v.constData(); };
        // All three variables are set, or unset, before the read, so the outer environment cannot
        // decide a row. Named objects keep them alive past the comparison; unnamed temporaries
        // would be gone at the end of their own statement.
        const ScopedEnv setAll("LC_ALL", value(all));
        const ScopedEnv setNumeric("LC_NUMERIC", value(numeric));
        const ScopedEnv setLang("LANG", value(lang));
        QCOMPARE(ReadLocaleSeparator(), separator);
    }
};

// Supplies main() with the QApplication that the message box test needs. The moc output is
// included after it because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TextsTest)
#include "texts_test.moc"
