#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace orlev::test {

// What a small RTF reader makes of a file: the plain text (paragraphs joined
// by "\n"), and for every character its bold flag, font family and size.
// Enough of RTF to check what our writer produced reads back the same.
struct RtfContents {
    QString text;
    QList<bool> bold;
    QStringList family;
    QList<double> pointSize;
    QStringList fontTable;
    bool valid = false;      // starts with {\rtf and its groups balance

    struct Run {
        int start = 0;
        int length = 0;
        bool operator==(const Run& o) const { return start == o.start && length == o.length; }
    };
    // The maximal stretches of bold characters, skipping line ends.
    QList<Run> boldRuns() const;
};

RtfContents readRtf(const QByteArray& rtf);

} // namespace orlev::test
