#pragma once

#include <QString>

namespace orlev {

class AnalysisDocument;

// The event table's columns as the document decides them, and the widths
// the setting "kolumnVidder" holds for them: one entry per column position
// from the identifier on, separated by commas.
namespace TableColumnWidths {

// The table never has fewer columns than this.
constexpr int kMinimumColumns = 5;
constexpr int kIdentifierWidth = 80;
constexpr int kColumnWidth = 180;

// The number of event columns switched on, user columns included.
int CheckKolumnAntal(const AnalysisDocument& doc);
// The table's column count: CheckKolumnAntal, but at least kMinimumColumns.
int columnCount(const AnalysisDocument& doc);
// The default width of column `column`: 80 for the identifier, 180 for
// every further column.
int defaultWidth(int column);

// The widths the table keeps through an Undo or Redo that takes it from
// `before` columns to `after`: the widths `kept` it had, less those of the
// columns the step takes away, which go into `aside`, or with those of the
// columns it brings back when `aside` holds them. A step that leaves the
// columns as they are leaves the widths as they are, entries for columns
// that may come back included.
QString widthsThroughStep(const QString& kept, QString& aside, int before, int after);

} // namespace TableColumnWidths
} // namespace orlev
