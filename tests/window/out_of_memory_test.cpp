// Memory running out during a key on a huge display: whichever large
// allocation of the key fails, the window shows the box "Out of memory.",
// keeps its display and goes on with the next key. And in the error box's
// copy of a huge message.
//
// This program replaces the global operator new (the one every std::string
// of the window and the engine goes through) with one that can fail the
// n-th allocation of at least kLarge bytes. Only large allocations fail:
// they are the window's and the engine's texts, while the toolkit's own
// small objects are not made to survive a failed allocation.

#include "window/error_box.h"
#include "window_harness.h"

#include <QClipboard>
#include <QTimer>

#include <QTest>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {

// The box's text as the user reads it, kOutOfMemoryMessage and its final ".".
constexpr const char* kOutOfMemoryBox = "Out of memory.";

// What a large allocation is: a tenth of the display's text in the tests.
constexpr std::size_t kLarge = 10000;
constexpr int kDisplayLength = 100000;

// Counted while counting is on; the failAt-th (from 1) fails, 0 for none.
std::atomic<bool> gCounting = false;
std::atomic<int> gLargeSeen = 0;
std::atomic<int> gFailAt = 0;

} // namespace

void* operator new(std::size_t size) {
    if (size >= kLarge && gCounting.load() && gLargeSeen.fetch_add(1) + 1 == gFailAt.load()) {
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
// Every other form of new and delete goes through the two above, so that no
// block is made by one allocator and freed by another: the toolkit calls the
// non-throwing new, and a sanitizer's own would not pair with std::free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

using basecalc::test::ShownBox;
using basecalc::test::WindowHarness;

namespace {

// The large allocations counted, and the failAt-th failed, while `run` runs.
template <class Run>
int CountingLarge(int failAt, Run run) {
    gLargeSeen = 0;
    gFailAt = failAt;
    gCounting = true;
    run();
    gCounting = false;
    gFailAt = 0;
    return gLargeSeen.load();
}

// One case: buttons clicked before, the display's text, the bases, the key.
struct Case {
    QString before;
    QString display;
    int source;
    int target;
    QString key;
};

// A harness whose display holds the case's text, ready for its key.
void Prepare(WindowHarness& h, const Case& row) {
    h.sourceBaseList()->setCurrentIndex(row.source);
    h.targetBaseList()->setCurrentIndex(row.target);
    h.Click(row.before.toLatin1().constData());
    h.displayEdit()->setText(row.display);
}

QStringList TextsOf(const std::vector<ShownBox>& boxes) {
    QStringList texts;
    for (const ShownBox& box : boxes) texts << box.text;
    return texts;
}

} // namespace

class OutOfMemoryTest : public QObject {
    Q_OBJECT

private slots:
    // Bases by index: 0 binary, 1 octal, 2 decimal, 3 hexadecimal.
    void everyLargeAllocationOfAKeyMayFail_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("display");
        QTest::addColumn<int>("source");
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("key");
        const QString ones(kDisplayLength, u'1');
        // The issue's own: "=" on 100,000 decimal digits (too large a value).
        QTest::newRow("= on a huge number") << "" << ones << 2 << 3 << "ok";
        // A text refused and quoted whole by its error's message.
        QTest::newRow("= on a huge refused text") << ""
                                                  << "1" + QString(kDisplayLength, u'x') << 2 << 3 << "ok";
        // The display's text growing by one digit, after "1" started an entry.
        QTest::newRow("digit on a huge display") << "c1" << ones << 0 << 2 << "c1";
        QTest::newRow("sign on a huge display") << "" << ones << 2 << 2 << "zn";
        QTest::newRow("DEL on a huge display") << "" << ones << 2 << 2 << "Button1";
        QTest::newRow("+ on a huge display") << "" << ones << 3 << 2 << "sl";
    }
    void everyLargeAllocationOfAKeyMayFail() {
        QFETCH(QString, before);
        QFETCH(QString, display);
        QFETCH(int, source);
        QFETCH(int, target);
        QFETCH(QString, key);
        const Case row{before, display, source, target, key};
        const QByteArray keyName = key.toLatin1();

        // With memory enough: what the key shows, and how many large
        // allocations it makes.
        QString unharmed;
        int large = 0;
        {
            WindowHarness h;
            Prepare(h, row);
            large = CountingLarge(0, [&] { h.Click(keyName.constData()); });
            unharmed = h.display();
        }
        QVERIFY2(large > 0, "the key makes no large allocation: the case tests nothing");
        qInfo("%d large allocations, each failed in turn", large);

        for (int failAt = 1; failAt <= large; ++failAt) {
            WindowHarness h;
            Prepare(h, row);
            const QString shown = h.display();
            CountingLarge(failAt, [&] { h.Click(keyName.constData()); });
            const QString where =
                QStringLiteral(" (large allocation %1 of %2 failed)").arg(failAt).arg(large);
            QCOMPARE(TextsOf(h.boxes), QStringList{kOutOfMemoryBox});
            QVERIFY2(h.boxes[0].caption == "basecalc" && h.boxes[0].icon == QMessageBox::Critical,
                     qPrintable("not the error box" + where));
            // As it was, or as the key left it when only the box of the key's
            // own error could not be made.
            QVERIFY2(h.display() == shown || h.display() == unharmed,
                     qPrintable("the display changed to " + h.display().left(40) + "..." + where));
            // The next key works as ever.
            h.Click("ccc");
            QVERIFY2(h.display().isEmpty() && h.boxes.size() == 1, qPrintable("after CA" + where));
        }
    }

    // Ctrl+C in the box of a huge message copies it whole; when that copy
    // cannot be made, a box over it says so, and the clipboard is left alone.
    void copyingAHugeMessage() {
        const std::string message =
            "'" + std::string(kDisplayLength, 'x') + "' is not a valid floating point value";
        const auto box = basecalc::MakeErrorBox(QStringLiteral("basecalc"), message, nullptr);
        box->show();
        QApplication::clipboard()->setText(QStringLiteral("before"));
        // The box over it runs its own loop: read it there, then close it.
        QStringList over;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            auto* shown = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (shown == nullptr || shown == box.get()) return;
            over << shown->text();
            shown->done(QMessageBox::Ok);
        });
        closer.start(10);
        const int large =
            CountingLarge(1, [&] { QTest::keyClick(box.get(), Qt::Key_C, Qt::ControlModifier); });
        closer.stop();
        QVERIFY2(large > 0, "the copy makes no large allocation: the case tests nothing");
        QCOMPARE(over, QStringList{kOutOfMemoryBox});
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("before"));
        // With memory enough, the whole message.
        QTest::keyClick(box.get(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text().size(), static_cast<qsizetype>(message.size() + 1));
    }
};

QTEST_MAIN(OutOfMemoryTest)
#include "out_of_memory_test.moc"
