// Where the window opens: the rule on its own, and the real window on the
// screen this run was given (the offscreen platform's screen, set by the
// test's configuration: a size and a DPI that gives the scale factor).

#include "window/placement.h"
#include "window/layout.h"
#include "window_harness.h"

#include <QScreen>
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
        // screen's far edge; one longer than the screen starts at its near edge.
        const auto axis = [](int start, int length, int designedStart, int availableStart,
                             int availableLength) {
            if (length > availableLength) return start == availableStart;
            const bool inside = start >= availableStart && start + length <= availableStart + availableLength;
            return inside && (start == designedStart || start + length == availableStart + availableLength);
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
