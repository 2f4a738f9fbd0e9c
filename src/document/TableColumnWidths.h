#pragma once

#include <QList>
#include <QMap>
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

// Whether event column `index` (into HKolumnNamn) is switched on.
bool isShown(const AnalysisDocument& doc, int index);
// Indices into HKolumnNamn of the event columns shown after the description,
// in table order: user columns (index 8 on) first when "extraKolumnerSist"
// is off, else after the five standard columns.
QList<int> shownValueColumns(const AnalysisDocument& doc);

// What a column of the table is, wherever it stands: a standard event
// column by its index, a user column by its name (a second column of the
// same name, which only a file can hold, by how many come before it), and a
// place no event column fills (a blank column, or an entry beyond the
// columns) by that place.
struct ColumnKey {
    enum class Kind { Standard, User, Place };
    Kind kind = Kind::Place;
    int number = 0;
    QString name;

    static ColumnKey place(qsizetype position) { return {Kind::Place, int(position), {}}; }
    bool operator==(const ColumnKey& other) const;
    bool operator!=(const ColumnKey& other) const { return !(*this == other); }
    bool operator<(const ColumnKey& other) const;
};
using ColumnKeys = QList<ColumnKey>;
// Widths, as written, of columns the table does not show now.
using WidthsAside = QMap<ColumnKey, QString>;

// The columns of the event table in their order, columnCount of them.
ColumnKeys columnKeys(const AnalysisDocument& doc);

// The width text for the columns `after` when `widths` held them for the
// columns `before`: each width goes with its column to the column's new
// place; a column that comes back takes its width from `aside`, and the
// widths of the columns that go are put there. A column no width is known
// for stands at the default width; a list shorter than its columns stays
// as short as it can. The same columns in the same order keep `widths` as
// they stand, entries beyond the columns included.
QString widthsFollowing(const QString& widths, const ColumnKeys& before, const ColumnKeys& after,
                        WidthsAside& aside);

// From its making to its end the document's widths follow its columns
// (widthsFollowing), whatever the setting holds meanwhile: an Undo or Redo
// that takes another state's head, or Preferences that switch columns on
// and off or move them. The widths of columns that go wait in the undo
// history's memory, not in the file, for the step that brings them back.
class WidthsFollowColumns {
public:
    explicit WidthsFollowColumns(AnalysisDocument& doc);
    ~WidthsFollowColumns();
    WidthsFollowColumns(const WidthsFollowColumns&) = delete;
    WidthsFollowColumns& operator=(const WidthsFollowColumns&) = delete;

private:
    AnalysisDocument& doc_;
    const QString widths_;
    const ColumnKeys columns_;
};

} // namespace TableColumnWidths
} // namespace orlev
