#pragma once

#include "ChangedVariable.h"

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
    bool isValid() const { return folder_.isValid(); }
    QString path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
    ChangedVariable variable_{"XDG_RUNTIME_DIR", QFile::encodeName(folder_.path())};
};

} // namespace orlev::test
