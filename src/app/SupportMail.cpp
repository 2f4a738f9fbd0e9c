/*
 * Assembles the support mail's subject from the program name, version, build time and user
 * environment, then packs address, subject and body into one mailto URL.
 */
#include "app/SupportMail.h"

#include <QLocale>

namespace orlev {

QString supportMailSubject(const QString& versionText, const QDateTime& buildDate)
{
    // A default-constructed QLocale follows the application's default locale, so the short date
    // and time formats vary with it.
    const QLocale locale;
    const QStringList parts{
        QStringLiteral("ORLEV"),
        versionText,
        locale.toString(buildDate.date(), QLocale::ShortFormat),
        locale.toString(buildDate.time(), QLocale::ShortFormat),
        qEnvironmentVariable("USER"),
        qEnvironmentVariable("COMPUTERNAME"),
    };
    return parts.join(QLatin1Char('_'));
}

QUrl supportMailUrl(const QString& address, const QString& subject, const QString& body)
{
    // Repeats the subject as uppercase hexadecimal of its UTF-8 bytes; for example "Ab" adds 4162.
    const QString fullBody = body + QString::fromLatin1(subject.toUtf8().toHex().toUpper());
    // Only '@' stays unescaped in the address, so '?', '&' and '=' in any text cannot add fields
    // beyond subject and body.
    QByteArray encoded = "mailto:" + QUrl::toPercentEncoding(address, "@") + "?subject="
                         + QUrl::toPercentEncoding(subject) + "&body="
                         + QUrl::toPercentEncoding(fullBody);
    // StrictMode gives an invalid QUrl for a malformed encoding rather than a corrected one.
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

} // namespace orlev
