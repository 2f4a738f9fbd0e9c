/*
 * Finds and installs the program's Qt translation: defaultTranslationFolders names where to look,
 * and the folder-list overload of loadTranslations tries each folder in order and stops at the
 * first that loads, so an empty list or no match returns false.
 */
#include "strings/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

namespace orlev {

QStringList defaultTranslationFolders()
{
    const QDir program(QCoreApplication::applicationDirPath());
    return {program.filePath(QStringLiteral("translations")),
            QDir::cleanPath(program.filePath(QStringLiteral("../share/orlev/translations")))};
}

bool loadTranslations(QCoreApplication& application, const QString& folder,
                      const QLocale& locale)
{
    // The translator lives as long as the application that uses it.
    auto* translator = new QTranslator(&application);
    if (!translator->load(locale, QString::fromLatin1(kTranslationBaseName),
                          QStringLiteral("_"), folder)) {
        // Deleting at once keeps a failed attempt from leaving an uninstalled translator parented
        // to the application.
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

bool loadTranslations(QCoreApplication& application, const QStringList& folders,
                      const QLocale& locale)
{
    for (const QString& folder : folders) {
        if (loadTranslations(application, folder, locale))
            return true;
    }
    return false;
}

} // namespace orlev
