#include "strings/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

namespace orlev {

QString defaultTranslationFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"));
}

bool loadTranslations(QCoreApplication& application, const QString& folder,
                      const QLocale& locale)
{
    // The translator lives as long as the application that uses it.
    auto* translator = new QTranslator(&application);
    if (!translator->load(locale, QString::fromLatin1(kTranslationBaseName),
                          QStringLiteral("_"), folder)) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace orlev
