#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

class QTableWidget;

namespace orlev {

// The preferences window's list of event columns: one row per column, the
// name in column 0 and two check boxes, "active" in column 0 (from row 3 on;
// the first three columns are always active) and "drawn" in column 1. Rows
// keep the order they were added in: names cannot be edited and rows cannot
// be sorted, dragged or moved.
namespace EventColumnList {

// The rows that stand for the columns that are always active.
constexpr int kAlwaysActiveRows = 3;

// Gives `list` its two headed columns, its look and its behaviour. Even rows
// get the stripe colour `stripe` gives (asked again for every cell painted).
void setUp(QTableWidget& list, std::function<quint32()> stripe);

// Appends a row for column `name`: with an active box (checked as `active`)
// from row kAlwaysActiveRows on, and a drawn box checked as `drawn`. The
// names of the always-active rows are moved right so they line up with the
// names beside check boxes.
void appendRow(QTableWidget& list, const QString& name, bool active, bool drawn);

QString name(const QTableWidget& list, int row);
// The active box of a row; true for the always-active rows.
bool isActive(const QTableWidget& list, int row);
bool isDrawn(const QTableWidget& list, int row);
void setDrawn(QTableWidget& list, int row, bool drawn);

} // namespace EventColumnList
} // namespace orlev
