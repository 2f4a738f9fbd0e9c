#include "app/DisplayIdentity.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace orlev {

QString xDisplayIdentity(const QString& display)
{
    // The host is all before the last colon, so an IPv6 address or a
    // DECnet "host::0" keeps its own colons.
    static const QRegularExpression form(QStringLiteral("\\A(.*):(\\d+)(?:\\.\\d+)?\\z"));
    const QRegularExpressionMatch parts = form.match(display);
    bool isNumber = false;
    const uint number = parts.hasMatch() ? parts.captured(2).toUInt(&isNumber) : 0;
    if (!isNumber)
        return display;
    const QString host = parts.captured(1);
    const bool local = host.isEmpty() || host == QLatin1String("unix");
    return (local ? QString() : host) + QLatin1Char(':') + QString::number(number);
}

QString waylandDisplayIdentity(const QString& display, const QString& runtimeFolder)
{
    if (display.isEmpty())
        return QString();
    const QFileInfo socket(QDir(runtimeFolder).filePath(display)); // a full path stays as it is
    if (const QString resolved = socket.canonicalFilePath(); !resolved.isEmpty())
        return resolved;
    if (const QString folder = QFileInfo(socket.absolutePath()).canonicalFilePath(); !folder.isEmpty())
        return QDir(folder).filePath(socket.fileName());
    return QDir::cleanPath(socket.absoluteFilePath());
}

QString displayIdentity(const QString& runtimeFolder)
{
    return QStringLiteral("x11 %1\nwayland %2")
        .arg(xDisplayIdentity(qEnvironmentVariable("DISPLAY")),
             waylandDisplayIdentity(qEnvironmentVariable("WAYLAND_DISPLAY"), runtimeFolder));
}

} // namespace orlev
