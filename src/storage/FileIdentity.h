#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct stat;

namespace orlev {

// The device and inode of the file a name reaches (links followed): which
// file it is, for as long as nothing replaces it.
struct FileNumbers {
    unsigned long long device = 0;
    unsigned long long inode = 0;
    friend bool operator==(const FileNumbers& a, const FileNumbers& b)
    {
        return a.device == b.device && a.inode == b.inode;
    }
    friend bool operator!=(const FileNumbers& a, const FileNumbers& b) { return !(a == b); }
};

// The numbers of the file `path` reaches now, where it reaches one. Asked of
// the system straight away, on any thread (the test stand-in for stat of
// FileIdentity::of does not answer here).
std::optional<FileNumbers> fileNumbersOf(const QString& path);

// Which file a name reaches. A symbolic link, "." or "..", a hard link or a
// bind mount all give other names for one file, and only the file system
// can tell that they meet: two names reach the same file when it gives them
// the same device and inode. A name that reaches no file yet is told by
// where a file made under it would go.
//
// Some file systems number one file apart under two names. A folder that
// ignores case, reached through FUSE (vfat, exFAT), gives each spelling of
// a name its own inode, and each spelling of a folder on the way; that much
// can still be told (reachOneFile). A hard
// link over sshfs has an inode of its own, and a share mounted twice is two
// devices: nothing the file system shows tells those names apart from two
// files.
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

    // Whether the names `a` and `b` reach one file now: they have the same
    // identity, or both reach a file and are one entry of one folder, named
    // alike or differently only in case. Two folders are one folder when
    // they have the same identity, or by the same rule (a folder that
    // ignores case, reached through FUSE, gives each spelling of every
    // folder on the way an inode of its own). Names that differ only in
    // case are one entry where their folder's listing holds a single entry
    // under that name in any case, which both then reach: a folder that
    // tells case apart lists every name that reaches a file, so it holds
    // one entry for each of the two. A folder is listed only for two such
    // names.
    static bool reachOneFile(const QString& a, const QString& b);

    // For tests: while set, `stat` answers in place of stat(2) for every
    // name whose identity is looked up, and `list` gives the names a folder
    // holds (nothing: it cannot be listed) in place of reading it, so a test
    // can show one file under many spellings and numbers as some file
    // systems do. Set them while no other thread looks up identities; empty
    // functions clear them.
    struct LookupsForTesting {
        std::function<int(const char* path, struct stat* status)> stat;
        std::function<std::optional<QStringList>(const QString& folder)> list;
    };
    static void setLookupsForTesting(LookupsForTesting lookups);

    friend bool operator==(const FileIdentity& a, const FileIdentity& b);
    friend bool operator!=(const FileIdentity& a, const FileIdentity& b) { return !(a == b); }

private:
    bool exists_ = false;
    unsigned long long device_ = 0;
    unsigned long long inode_ = 0;
    QString path_; // only where no file exists
};

} // namespace orlev
