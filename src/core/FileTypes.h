#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace orlev {

// A kind of file the open and save dialogs filter on.
struct FileType {
    // The type's own key, also its text form: "text/quor", "special/any",
    // "text/rft" (sic) ... These are keys, not MIME types.
    QString name;
    // File-name extensions with their leading ".", for example ".quoh".
    QStringList extensions;
    // What the dialogs show for the filter.
    QString description;
    // The freedesktop MIME type that stands for the type on a Linux desktop.
    QString mimeType;

    QString toString() const { return name; }
    // The filter text of a Qt file dialog, "ORLEV documents (*.quoh)";
    // a type without extensions lets every file through ("All files (*)").
    QString dialogFilter() const;
    // True when `fileName` ends with one of the extensions (any letter case),
    // or for a type without extensions.
    bool accepts(const QString& fileName) const;
};

// The MIME type of an ORLEV document on a Linux desktop (packaging/ declares
// it: glob *.quoh, a sub-class of application/xml).
inline constexpr char kDocumentMimeType[] = "application/x-orlev-analysis";

// The program's file types. Each accessor returns the same object on every call.
namespace FileTypes {

const FileType& TextPlain();   // table export
const FileType& SpecialAny();  // File > Import... (any file)
const FileType& TextQuor();    // documents: Open..., Save, Save As..., save prompt
const FileType& ImageJpeg();   // picture export as JPEG
const FileType& TextRtf();     // the running-text report
const FileType& ImagePng();    // picture export as PNG

// All nine types in their fixed order: the six above plus BMP, PICT and WMF
// pictures, which no dialog uses.
const QList<const FileType*>& all();

} // namespace FileTypes
} // namespace orlev
