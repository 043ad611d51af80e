// layout-rects: the window's place on the screen and every control's
// rectangle in its client area, from the window's own layout table, for
// scripts that click the window from outside (orca_probe.sh).
//
//   $ layout-rects
//   window 229 371
//   inss 16 288 224 20
//   ...
//   Button1 216 224 49 49

#include "window/layout.h"

#include <cstdio>

int main() {
    std::printf("window %d %d\n", basecalc::kWindowPosition.x(), basecalc::kWindowPosition.y());
    for (const basecalc::ControlLayout& control : basecalc::WindowLayout()) {
        const QRect& r = control.geometry;
        std::printf("%s %d %d %d %d\n", control.name, r.x(), r.y(), r.width(), r.height());
    }
    return 0;
}
