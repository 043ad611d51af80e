// The scalable icon as Qt reads it: the SVG image plugin recognises the file
// by its content, as an icon theme's loader does, and renders the picture.

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTest>

#ifndef BASECALC_ICON_SVG
#error "BASECALC_ICON_SVG must name the icon's SVG file"
#endif

class IconSvgTest : public QObject {
    Q_OBJECT

private slots:
    void readByContent() {
        QFile file(QStringLiteral(BASECALC_ICON_SVG));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
        QByteArray content = file.readAll();
        // No file name, no format: only the bytes tell what this is.
        QBuffer buffer(&content);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QImageReader reader(&buffer);
        QVERIFY2(reader.canRead(), "no image plugin recognises the SVG (Debian package libqt6svg6)");
        QCOMPARE(reader.format(), QByteArray("svg"));
        reader.setScaledSize(QSize(48, 48));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.size(), QSize(48, 48));
        // The picture is drawn: the calculator's body covers the centre.
        QVERIFY(qAlpha(image.pixel(24, 30)) == 255);
    }
};

QTEST_MAIN(IconSvgTest)
#include "icon_svg_test.moc"
