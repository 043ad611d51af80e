#include "window/icon.h"

#include <QImageReader>
#include <QPixmap>

namespace basecalc {

QIcon CalculatorIcon() {
    QIcon icon;
    for (const int size : {48, 32, 16}) {
        // Read as PNG outright: asking Qt to detect the format would load
        // every image plugin at start-up.
        QImageReader reader(QStringLiteral(":/icons/basecalc-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

} // namespace basecalc
