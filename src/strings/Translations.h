#pragma once

#include <QLocale>
#include <QString>

class QCoreApplication;

namespace orlev {

// Base name of the translation files: "orlev_<locale>.qm", for example
// "orlev_sv.qm" or "orlev_de_DE.qm".
inline constexpr char kTranslationBaseName[] = "orlev";

// The folder the program looks in for its translations: "translations"
// beside the executable.
QString defaultTranslationFolder();

// Installs the translation for `locale` (the user's locale by default) from
// `folder` into `application`, trying the locale's UI languages from the most
// to the least specific ("orlev_sv_SE.qm", then "orlev_sv.qm"). Returns false,
// and changes nothing, when the folder holds no translation for the locale:
// every text then shows its English default.
bool loadTranslations(QCoreApplication& application, const QString& folder,
                      const QLocale& locale = QLocale());

} // namespace orlev
