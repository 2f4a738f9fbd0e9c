#pragma once

#include <QIODevice>
#include <QString>

class QFile;

namespace orlev {

// Opening a pipe would wait for a writer and reading a device need not end;
// writing renames a temporary file over the name, which would replace a
// device or pipe with a regular file. So only what the file system calls a
// regular file (or a link to one) is read or written. False, with the
// reason for the user in `reason`, for a folder, pipe, socket or device;
// true for a regular file and for a name that does not exist (opening or
// writing it then gives the system's own reason).
bool isRegularFileKind(const QString& path, QString& reason);

// Whether a link is followed to the file it leads to (openRegularFile).
enum class Links { Followed, NotFollowed };

// Opens `file` (named by its path) with `mode` (reading) when its name leads
// to a regular file, without ever waiting: a folder, pipe, socket or device
// is not opened at all, and one put in the name's place between the look
// and the open is refused unread. With Links::NotFollowed a link is refused
// too, whatever it leads to: the files the program finds in the Documents
// folder (autosave files, locks, temporaries) are regular files the program
// made there under those names, and a link in their place may lead to a
// device that never ends or a pipe that waits. False, with the reason for
// the user in `reason`, when the file was not opened.
bool openRegularFile(QFile& file, Links links, QString& reason,
                     QIODevice::OpenMode mode = QIODevice::ReadOnly);

// The largest file the program reads whole: a document, an autosave file,
// a text to import. An analysis takes far more memory open than its file
// holds, so this lies well above the largest analysis that can be opened
// and edited, and a file larger than this is none the program could show.
// Such a file is refused before it is read (openWholeFile).
inline constexpr qint64 kLargestFileRead = qint64(512) * 1024 * 1024;

// Opens `file` for reading it whole, as openRegularFile does, and refuses a
// regular file larger than kLargestFileRead unread, with its size and the
// bound in `reason`: reading it would take the memory of many analyses and
// would not end for minutes.
bool openWholeFile(QFile& file, Links links, QString& reason);

// Opens `file` as openWholeFile does and reads it whole into `bytes`, never
// more than kLargestFileRead bytes whatever size the file reports: a file
// that reports none (those under /proc) or less than it holds may go on for
// as long as it is read. One whose content goes on past the bound is
// refused, with the bound in `reason`, as one that says it is larger. False,
// with the reason for the user in `reason`, when it was not read whole; the
// file stays open when it was. Throws std::bad_alloc where the memory for
// the content cannot be had.
bool readWholeFile(QFile& file, Links links, QByteArray& bytes, QString& reason);

// Whether anything bears the name `path`: a file of any kind, or a link,
// also one that leads nowhere (a file made under that name would go where
// it points).
bool nameIsTaken(const QString& path);

// The name `path` leads to past every symbolic link, also a last one that
// leads nowhere yet: where a file written to `path` goes, since the writers
// write the file a link leads to rather than replace the link. `path`
// itself when it is no link, or when the links go round in a loop.
QString pathPastLinks(const QString& path);

} // namespace orlev
