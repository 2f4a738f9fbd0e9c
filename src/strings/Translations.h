#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

class QCoreApplication;

namespace orlev {

// Base name of the translation files: "orlev_<locale>.qm", for example
// "orlev_sv.qm" or "orlev_de_DE.qm".
inline constexpr char kTranslationBaseName[] = "orlev";

// The folders the program looks in for its translations, in order:
// "translations" beside the executable (a build tree), then the installed
// data folder "../share/orlev/translations" relative to it.
QStringList defaultTranslationFolders();

// Installs the translation for `locale` (the user's locale by default) from
// `folder` into `application`, trying the locale's UI languages from the most
// to the least specific ("orlev_sv_SE.qm", then "orlev_sv.qm"). Returns false,
// and changes nothing, when the folder holds no translation for the locale:
// every text then shows its English default.
bool loadTranslations(QCoreApplication& application, const QString& folder,
                      const QLocale& locale = QLocale());
// The same from the first of `folders` that holds a translation for `locale`.
bool loadTranslations(QCoreApplication& application, const QStringList& folders,
                      const QLocale& locale = QLocale());

} // namespace orlev
