/*
 * Gives the application a translator that it owns, or none when loading fails.
 */
#include "window/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace basecalc {

bool InstallQtTranslations(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    // Qt keeps only the pointer, so the translator must outlive this call.
    return QCoreApplication::installTranslator(translator);
}

} // namespace basecalc
