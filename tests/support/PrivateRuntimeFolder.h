#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace orlev::test {

// While it lives, the runtime folder of this process and of the programs it
// starts (XDG_RUNTIME_DIR, where the launch channel lies) is a new folder of
// its own, private as a runtime folder must be (QTemporaryDir makes it with
// mode 0700). So a test's launches never reach, or take the channel of, an
// instance the user runs, nor those of another test program running at once.
class PrivateRuntimeFolder {
public:
    PrivateRuntimeFolder()
        : wasSet_(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")), saved_(qgetenv("XDG_RUNTIME_DIR"))
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder_.path()));
    }
    ~PrivateRuntimeFolder()
    {
        if (wasSet_)
            qputenv("XDG_RUNTIME_DIR", saved_);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    PrivateRuntimeFolder(const PrivateRuntimeFolder&) = delete;
    PrivateRuntimeFolder& operator=(const PrivateRuntimeFolder&) = delete;

    bool isValid() const { return folder_.isValid(); }
    QString path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
    bool wasSet_;
    QByteArray saved_;
};

} // namespace orlev::test
