#include "core/view/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

// Outside any namespace, as Q_INIT_RESOURCE needs. Compiled into a static library: the
// linker would drop the registration otherwise.
static void initTranslationResources()
{
    static const bool done = [] {
        Q_INIT_RESOURCE(translations);
        return true;
    }();
    Q_UNUSED(done)
}

namespace {

// Owned by the application, so that it lives as long as the strings it gives.
bool installOne(const QLocale &locale, const QString &name, const QStringList &folders)
{
    auto *translator = new QTranslator(QCoreApplication::instance());
    for (const QString &folder : folders) {
        if (translator->load(locale, name, QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            return true;
        }
    }
    delete translator;
    return false;
}

} // namespace

QString installedTranslationsFolder()
{
    // Installed as lib/tardivox/tardivox, the translations in share/tardivox/translations.
    return QDir::cleanPath(QCoreApplication::applicationDirPath()
                           + QStringLiteral("/../../share/tardivox/translations"));
}

bool installTranslations(const QLocale &locale)
{
    initTranslationResources();
    QLocale::setDefault(locale);
    installOne(locale, QStringLiteral("qtbase"), {QLibraryInfo::location(QLibraryInfo::TranslationsPath)});
    return installOne(locale, QStringLiteral("tardivox"),
                      {installedTranslationsFolder(), QStringLiteral(":/translations")});
}
