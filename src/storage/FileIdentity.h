#pragma once

#include <QString>

namespace orlev {

// Which file a name reaches. A symbolic link, "." or "..", a hard link, a
// bind mount or a second mount of a share all give other names for one
// file, and only the file system can tell that they meet: two names reach
// the same file when it gives them the same device and inode. A name that
// reaches no file yet is told by where a file made under it would go.
//
// An identity is looked up when it is asked for and holds only for that
// moment: a save replaces a file by a new one (a temporary renamed over
// it), which has another inode.
class FileIdentity {
public:
    // The identity of what `path` names now: the device and inode of the
    // file it reaches, links followed, where there is one. Else the name a
    // file made there would have: the absolute path with "." and ".."
    // resolved, in its folder's own path (links to the folder resolved)
    // where the folder exists, and past a link that leads nowhere, the name
    // it leads to. An empty name reaches nothing: its identity is equal to
    // no other.
    static FileIdentity of(const QString& path);

    friend bool operator==(const FileIdentity& a, const FileIdentity& b);
    friend bool operator!=(const FileIdentity& a, const FileIdentity& b) { return !(a == b); }

private:
    bool exists_ = false;
    unsigned long long device_ = 0;
    unsigned long long inode_ = 0;
    QString path_; // only where no file exists
};

} // namespace orlev
