#pragma once
// The calculator's icon: one picture at 48, 32 and 16 pixels.

#include <QIcon>

namespace basecalc {

QIcon CalculatorIcon();

} // namespace basecalc
