#include "window/icon.h"

namespace basecalc {

QIcon CalculatorIcon() {
    QIcon icon;
    for (const int size : {48, 32, 16})
        icon.addFile(QStringLiteral(":/icons/basecalc-%1.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace basecalc
