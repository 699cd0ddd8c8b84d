#ifndef TARDIVOX_TRANSLATIONS_H
#define TARDIVOX_TRANSLATIONS_H

#include <QLocale>

class QCoreApplication;

// Installs Qt's own strings (qtbase) and the program's for the locale's language into
// the running application, and makes the locale the default for numbers. A language
// with no translation stays English; true when the program's own was found.
bool installTranslations(const QLocale &locale);

// Where the installed program keeps its translations, beside its own folder.
QString installedTranslationsFolder();

#endif // TARDIVOX_TRANSLATIONS_H
