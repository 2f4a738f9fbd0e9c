/*
 * Builds the program's file-type table once, on first use, from Latin-1 literals, and hands out
 * references into it. The Index enum must follow the table's order, because each accessor and
 * all() read entries by position. The table is a function-local static, so its objects keep their
 * addresses and the pointers all() gives stay valid.
 */
#include "core/FileTypes.h"

namespace orlev {

// For extensions ".bmp;.dib", the patterns *.bmp and *.dib are joined by a space, giving "BMP
// pictures (*.bmp *.dib)".
QString FileType::dialogFilter() const
{
    if (extensions.isEmpty())
        return description + QStringLiteral(" (*)");
    QStringList patterns;
    for (const QString& extension : extensions)
        patterns.append(QLatin1Char('*') + extension);
    return description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

bool FileType::accepts(const QString& fileName) const
{
    if (extensions.isEmpty())
        return true;
    for (const QString& extension : extensions) {
        // Only the ending is compared, ignoring case, so "PHOTO.JPG" passes ".jpg".
        if (fileName.endsWith(extension, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

namespace FileTypes {

namespace {

// Positions in the list built by types(), so an entry added there needs its place here too.
enum Index { Plain, Any, Quor, Jpeg, Bmp, Rtf, Png, Pict, Wmf };

FileType make(const char* name, const char* extensions, const char* description,
              const char* mimeType)
{
    // An empty list gives no extensions, because splitting an empty string would give one empty
    // extension that every name ends with.
    const QString list = QString::fromLatin1(extensions);
    return FileType{QString::fromLatin1(name),
                    list.isEmpty() ? QStringList() : list.split(QLatin1Char(';')),
                    QString::fromLatin1(description), QString::fromLatin1(mimeType)};
}

const QList<FileType>& types()
{
    static const QList<FileType> list = {
        make("text/plain",
             ".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;.m2;.m3;.mak;.text;.txt",
             "Text files", "text/plain"),
        make("special/any", "", "All files", "application/octet-stream"),
        make("text/quor", ".quoh", "ORLEV documents", kDocumentMimeType),
        make("image/jpeg", ".jfif;.jpe;.jpeg;.jpg", "JPEG pictures", "image/jpeg"),
        make("image/x-bmp", ".bmp;.dib", "BMP pictures", "image/bmp"),
        make("text/rft", ".rtf", "RTF documents", "application/rtf"),
        make("image/x-png", ".png", "PNG pictures", "image/png"),
        make("image/x-pict", ".mac;.pict;.pic;.pct", "PICT pictures", "image/x-pict"),
        make("image/wmf", ".wmf", "WMF pictures", "image/wmf"),
    };
    return list;
}

} // namespace

const FileType& TextPlain() { return types()[Plain]; }
const FileType& SpecialAny() { return types()[Any]; }
const FileType& TextQuor() { return types()[Quor]; }
const FileType& ImageJpeg() { return types()[Jpeg]; }
const FileType& TextRtf() { return types()[Rtf]; }
const FileType& ImagePng() { return types()[Png]; }

const QList<const FileType*>& all()
{
    // Built once, in table order, pointing into the static list, which lives until the program
    // ends.
    static const QList<const FileType*> pointers = [] {
        QList<const FileType*> result;
        for (const FileType& type : types())
            result.append(&type);
        return result;
    }();
    return pointers;
}

} // namespace FileTypes
} // namespace orlev
