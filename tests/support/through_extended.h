#pragma once
// a op b the long way, for the tests and fuzz checks that hold a shorter path
// or the x87 to it: each operand made an Extended value, the operation done
// there (rounded to 64 bits), the result rounded to double.

#include "numbers/extended.h"

namespace basecalc::test {

// op is one of '+', '-', '*', '/'.
inline double ThroughExtended(char op, double a, double b) {
    const Extended x = Extended::FromDouble(a);
    const Extended y = Extended::FromDouble(b);
    switch (op) {
    case '+': return (x + y).ToDouble();
    case '-': return (x - y).ToDouble();
    case '*': return (x * y).ToDouble();
    default: return (x / y).ToDouble();
    }
}

} // namespace basecalc::test
