#pragma once

#include <QString>

namespace orlev::test {

// Absolute path of a file under tests/data.
inline QString dataPath(const QString& name)
{
    return QStringLiteral(ORLEV_TEST_DATA_DIR "/") + name;
}

} // namespace orlev::test
