#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace orlev {

// The event table written as semicolon-separated text: one heading line,
// then one line per table row. Written in UTF-8 behind a byte-order mark (so
// spreadsheet programs recognise the encoding), each line ended by "\n".
// A cell holding ";" or a double quote is put in double quotes with every
// quote inside doubled, so spreadsheet programs keep it in one column; other
// cells are written as they stand.
namespace TableExport {

struct Table {
    QStringList headings;
    QList<QStringList> rows; // each row holds one text per column
};

// One heading as written: line ends removed, quoted when needed.
QString headingText(const QString& heading);
// One cell as written: each line end (CR LF, CR or LF) becomes one blank,
// quoted when needed.
QString cellText(const QString& cell);

// A table's rows handed over one at a time, so that a large table is never
// held whole: the cells of row `row` (0 to the row count - 1).
using RowCells = std::function<QStringList(int row)>;

// The whole file content: the headings give the columns; a row's cells
// beyond them are left out and missing ones are written empty.
QByteArray fileContent(const QStringList& headings, int rowCount, const RowCells& row);
QByteArray fileContent(const Table& table);

// Writes the file, replacing any file of that name only once the whole
// content is written. On failure tells the user why and returns false.
bool writeFile(QWidget* parent, const QString& path, const QStringList& headings, int rowCount,
               const RowCells& row);
bool writeFile(QWidget* parent, const QString& path, const Table& table);

} // namespace TableExport
} // namespace orlev
