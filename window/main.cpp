// The calculator window and its event loop: the program that bin/basecalc
// starts in its place when no option of the command line asks for something
// else. Started on its own, it answers the command line the same way.

#include "window/app_title.h"
#include "window/calc_window.h"
#include "host/locale_separator.h"
#include "cli/program.h"
#include "window/qt_translations.h"
#include "host/session_bus.h"

#include <QApplication>

#include <cfenv>
#include <clocale>

int main(int argc, char* argv[]) {
    if (const auto status = basecalc::RunWithoutWindow(argc, argv)) return *status;

    basecalc::AvoidSessionBusAutolaunch();
    // The toolkit computes in floating point (geometry, fonts, colours) and
    // expects the default environment, which a preloaded library may have
    // changed: exceptions unmasked (any inexact result would end the program
    // with SIGFPE), another rounding or precision, subnormals flushed. The
    // calculator's numbers never depend on it; they are computed in integers.
    std::fesetenv(FE_DFL_ENV);
    QApplication app(argc, argv);
    // QApplication adopts the user's locale for everything; the numbers are
    // converted with the separator the window passes in, never with the C
    // library's global one.
    std::setlocale(LC_NUMERIC, "C");
    basecalc::InstallQtTranslations(app);

    basecalc::CalcWindow calc(basecalc::ApplicationTitle(QCoreApplication::applicationFilePath()),
                              basecalc::ReadLocaleSeparator);
    // The application's icon is the window's own.
    QApplication::setWindowIcon(calc.windowIcon());
    calc.show();
    return QApplication::exec();
}
