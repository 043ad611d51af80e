// Where the window opens: the rule on its own, and the real window on the
// screen this run was given (the offscreen platform's screen, set by the
// test's configuration: a size and a DPI that gives the scale factor).

#include "window/placement.h"
#include "window/layout.h"
#include "window_harness.h"

#include <QScreen>
#include <QtMath>
#include <QTest>

using basecalc::FitOnScreen;
using basecalc::test::WindowHarness;

class PlacementTest : public QObject {
    Q_OBJECT

private slots:
    void fitOnScreen_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("corner");
        const QRect window(229, 371, 523, 380);
        QTest::newRow("fits: stays") << window << QRect(0, 0, 1280, 1024) << QPoint(229, 371);
        QTest::newRow("scale 2 on 1280x1024") << window << QRect(0, 0, 640, 512) << QPoint(117, 132);
        QTest::newRow("150% on 1920x1080") << window << QRect(0, 0, 1280, 720) << QPoint(229, 340);
        QTest::newRow("exactly fits") << window << QRect(0, 0, 752, 751) << QPoint(229, 371);
        QTest::newRow("one pixel short") << window << QRect(0, 0, 751, 750) << QPoint(228, 370);
        QTest::newRow("screen smaller than the window") << window << QRect(0, 0, 400, 300) << QPoint(0, 0);
        QTest::newRow("panel on top and left") << window << QRect(64, 400, 1216, 624) << QPoint(229, 400);
        QTest::newRow("second screen to the right")
            << window << QRect(1280, 0, 1024, 768) << QPoint(1280, 371);
        QTest::newRow("left of a screen at negative x")
            << QRect(-900, 10, 523, 380) << QRect(-800, 0, 800, 600) << QPoint(-800, 10);
    }
    // In device pixels at fractional scales: the frame's last row on the
    // screen's last row at most, never one beyond it.
    void fitOnScreenScaled_data() {
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QMargins>("margins");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<double>("scale");
        QTest::addColumn<QPoint>("corner");
        const QRect bare(229, 371, 521, 378);
        const QMargins none;
        // 1280x1024 at 1.5 is 853x683 logical (682.67 rounded up): a logical
        // fit would end on device row 1025.
        QTest::newRow("1.5, 1280x1024") << bare << none << QRect(0, 0, 853, 683) << 1.5 << QPoint(229, 304);
        QTest::newRow("1.25, 1280x1024")
            << bare << none << QRect(0, 0, 1024, 819) << 1.25 << QPoint(229, 371);
        QTest::newRow("1.75, 1280x1024") << bare << none << QRect(0, 0, 731, 585) << 1.75 << QPoint(209, 207);
        // A title bar of 25 device pixels (17 logical) and borders of 1.
        const QMargins framed(1, 17, 1, 1);
        QTest::newRow("1.5 framed, 1920x1080")
            << QRect(229, 371, 523, 396) << framed << QRect(0, 0, 1280, 720) << 1.5 << QPoint(229, 323);
        QTest::newRow("1 as without a scale") << QRect(229, 371, 523, 380) << QMargins(1, 1, 1, 1)
                                              << QRect(0, 0, 640, 512) << 1.0 << QPoint(117, 132);
        QTest::newRow("2 on 1280x1024") << QRect(229, 371, 523, 380) << QMargins(1, 1, 1, 1)
                                        << QRect(0, 0, 640, 512) << 2.0 << QPoint(117, 132);
    }
    void fitOnScreenScaled() {
        QFETCH(QRect, frame);
        QFETCH(QMargins, margins);
        QFETCH(QRect, available);
        QFETCH(double, scale);
        QFETCH(QPoint, corner);
        const QPoint got = FitOnScreen(frame, margins, available, QPoint(0, 0), scale);
        QCOMPARE(got, corner);
        // Its device pixels: Qt rounds the corner and the client size.
        const int top = qRound(got.y() * scale);
        const int clientHeight = qRound((frame.height() - margins.top() - margins.bottom()) * scale);
        const int bottom =
            top + clientHeight + qRound(margins.top() * scale) + qRound(margins.bottom() * scale);
        QVERIFY(bottom <= qCeil((available.y() + available.height()) * scale - 0.5));
    }

    void fitOnScreen() {
        QFETCH(QRect, frame);
        QFETCH(QRect, available);
        QFETCH(QPoint, corner);
        QCOMPARE(FitOnScreen(frame, available), corner);
    }

    // The real window: wholly on the screen, at the designed corner where it
    // fits there, otherwise moved only as far as the screen's edge demands.
    void windowLiesOnItsScreen() {
        WindowHarness h;
        QVERIFY(QTest::qWaitForWindowExposed(&h.calc));
        const QRect frame = h.calc.frameGeometry();
        const QRect available = h.calc.screen()->availableGeometry();
        qInfo("screen %dx%d (%g device pixels each), window frame %d,%d %dx%d", available.width(),
              available.height(), h.calc.devicePixelRatioF(), frame.x(), frame.y(), frame.width(),
              frame.height());
        QCOMPARE(h.calc.size(), basecalc::kClientSize);
        const QPoint designed = basecalc::kWindowPosition;
        // Per axis: a window that fits keeps the designed start or ends at the
        // screen's far edge (a logical pixel short of it where the scale
        // leaves its last device pixel in doubt); one longer than the screen
        // starts at its near edge.
        const auto axis = [](int start, int length, int designedStart, int availableStart,
                             int availableLength) {
            if (length > availableLength) return start == availableStart;
            const bool inside = start >= availableStart && start + length <= availableStart + availableLength;
            const int end = availableStart + availableLength;
            return inside && (start == designedStart || start + length == end || start + length == end - 1);
        };
        QVERIFY(axis(frame.x(), frame.width(), designed.x(), available.x(), available.width()));
        QVERIFY(axis(frame.y(), frame.height(), designed.y(), available.y(), available.height()));
        if (available.contains(QRect(designed, frame.size()))) QCOMPARE(frame.topLeft(), designed);
        const QByteArray expected = qgetenv("BASECALC_TEST_CORNER");
        if (!expected.isEmpty()) {
            const QList<QByteArray> xy = expected.split(',');
            QCOMPARE(frame.topLeft(), QPoint(xy.value(0).toInt(), xy.value(1).toInt()));
        }
    }
};

QTEST_MAIN(PlacementTest)
#include "placement_test.moc"
