#pragma once
// What assistive technology is told of the window and its base lists, where
// Qt's own account falls short: the window is a frame named by its caption
// (Qt calls a plain top-level widget a client area, which AT-SPI reports as a
// filler), and each base list is named by which list it is and its selected
// item (on Linux Qt names a list by its selected item alone, so the two lists
// sound alike).

namespace basecalc {

// Installs the accessibility factory for the window and its lists, once per
// process; later calls do nothing. Call before the window is first queried.
void InstallAccessibility();

} // namespace basecalc
