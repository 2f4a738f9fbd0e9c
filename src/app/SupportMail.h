#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

namespace orlev {

// The subject of a support mail: "ORLEV_", the version text, the build's
// short date and short time, and the environment values USER and
// COMPUTERNAME, joined with "_" (an unset variable gives an empty part).
QString supportMailSubject(const QString& versionText, const QDateTime& buildDate);

// The mail address handed to the user's mail program: "mailto:" the address
// with the subject and, as body, `body` followed by the subject's UTF-8
// bytes in hexadecimal. Subject and body are percent-encoded, so no text in
// them can add recipients or fields to the address.
QUrl supportMailUrl(const QString& address, const QString& subject, const QString& body);

} // namespace orlev
