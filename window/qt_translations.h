#pragma once
// Qt's own texts in the language of the window: the display's context menu
// and whatever else of Qt's the window shows.

class QCoreApplication;

namespace basecalc {

// Loads Qt's Russian catalogue (qtbase_ru.qm, from Qt's translations folder;
// Debian's qt6-translations-l10n) into app, whatever the user's locale, as
// every other text of the window is Russian. Returns false, leaving Qt's
// English texts, when the catalogue is not installed.
bool InstallQtTranslations(QCoreApplication& app);

} // namespace basecalc
