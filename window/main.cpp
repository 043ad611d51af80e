// basecalc: the calculator window and its event loop.

#include "window/app_title.h"
#include "window/calc_window.h"
#include "window/locale_separator.h"
#include "window/qt_translations.h"

#include <QApplication>

#include <clocale>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // QApplication adopts the user's locale for everything; the numbers are
    // converted with the separator the window passes in, never with the C
    // library's global one.
    std::setlocale(LC_NUMERIC, "C");
    basecalc::InstallQtTranslations(app);

    basecalc::Tcalc calc(basecalc::ApplicationTitle(QCoreApplication::applicationFilePath()),
                         basecalc::ReadLocaleSeparator);
    // The application's icon is the window's own.
    QApplication::setWindowIcon(calc.windowIcon());
    calc.show();
    return QApplication::exec();
}
