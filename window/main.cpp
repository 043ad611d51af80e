// basecalc: the calculator window and its event loop, or, with options, the
// help, the version or a conversion without a window.

#include "window/app_title.h"
#include "window/calc_window.h"
#include "cli/command_line.h"
#include "cli/locale_separator.h"
#include "window/qt_translations.h"
#include "cli/session_bus.h"

#include <QApplication>

#include <clocale>
#include <string_view>
#include <vector>

int main(int argc, char* argv[]) {
    // Before any display is needed: the options of ours work without one.
    const basecalc::CommandLine commandLine =
        basecalc::ParseCommandLine(std::vector<std::string_view>(argv + (argc > 0 ? 1 : 0), argv + argc));
    if (commandLine.mode != basecalc::CommandLine::Mode::Window) return basecalc::RunCommandLine(commandLine);

    basecalc::AvoidSessionBusAutolaunch();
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
