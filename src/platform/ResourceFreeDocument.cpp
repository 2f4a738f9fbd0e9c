/*
 * loadResource ignores the name it is given and returns nothingFor's answer for the resource type,
 * so the named file or address is never read.
 */
#include "platform/ResourceFreeDocument.h"

#include <QByteArray>
#include <QImage>

namespace orlev {

QVariant ResourceFreeDocument::nothingFor(int type)
{
    if (type != QTextDocument::ImageResource)
        return QByteArray();
    QImage nothing(1, 1, QImage::Format_ARGB32_Premultiplied);
    nothing.fill(Qt::transparent);
    return nothing;
}

QVariant ResourceFreeDocument::loadResource(int type, const QUrl&)
{
    return nothingFor(type);
}

} // namespace orlev
