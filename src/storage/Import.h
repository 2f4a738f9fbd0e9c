#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QWidget;

namespace orlev {

class AnalysisDocument;
class Handelse;

// The text import: builds events with their deviations, barriers, causes
// and text boxes from semicolon-separated rows (see ImportText for the
// reading side).
//
// Each row is one event or one text box. A row whose first field is empty
// and whose second is not is a text box (text in field 2) that belongs to the
// first event of the import. Every other row, an empty one included, is an
// event: field 1 title, 2 description, 3 and 4 the expected and real outcome of a deviation (made
// when either is filled), 5 the title of a barrier, 6 and on one top-level
// cause per filled field, described by its field number less 4.
namespace Import {

// The events the rows (each the fields of one row) describe, in order, not
// yet numbered or linked.
// Every event gets an empty value for each of `columnNames` from index 3 on
// and is placed with `spacing`. Text boxes that come before the first event
// row wait for it; with no event row at all they are kept on one event with
// an empty title, so no text of the file is lost.
std::vector<std::unique_ptr<Handelse>> buildEvents(const QList<QStringList>& rows,
                                                   const QStringList& columnNames,
                                                   int spacing);

// "<rows> rows with <columns> columns will be imported. " in the user's language.
QString summaryMessage(int rows, int columns);

// Reads the file at `path`, tells the user how many rows and columns will be
// imported, appends the events to `document` and renumbers the document.
// When the file cannot be read, or is a table Export Table wrote (see
// TableExportLayout), it tells the user why, leaves the document as it was
// and returns false. Layout, table and undo state are the caller's.
bool importFile(AnalysisDocument& document, const QString& path, QWidget* parent);

} // namespace Import
} // namespace orlev
