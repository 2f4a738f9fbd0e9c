/*
 * Keys each event-table column by what it is rather than where it stands, and moves the
 * comma-separated width setting along with those keys. columnKeys lists the shown columns among
 * indices 0 to 2, then the shown value columns in table order, then padding places.
 * WidthsFollowColumns records the widths and keys when it is made. On destruction it writes
 * widthsFollowing's result back into the setting, using the undo history's aside map.
 */
#include "document/TableColumnWidths.h"

#include "document/AnalysisDocument.h"

#include <QStringList>

#include <algorithm>
#include <new>
#include <optional>
#include <tuple>

namespace orlev::TableColumnWidths {

int CheckKolumnAntal(const AnalysisDocument& doc)
{
    return static_cast<int>(std::count(doc.HKolumnAktiv.cbegin(), doc.HKolumnAktiv.cend(), true));
}

int columnCount(const AnalysisDocument& doc)
{
    return std::max(kMinimumColumns, CheckKolumnAntal(doc));
}

int defaultWidth(int column)
{
    return column == 0 ? kIdentifierWidth : kColumnWidth;
}

bool isShown(const AnalysisDocument& doc, int index)
{
    // An index outside HKolumnAktiv counts as hidden rather than failing.
    return index >= 0 && index < doc.HKolumnAktiv.size() && doc.HKolumnAktiv.at(index);
}

QList<int> shownValueColumns(const AnalysisDocument& doc)
{
    const int last = static_cast<int>(doc.HKolumnNamn.size()) - 1;
    const int firstUser = AnalysisDocument::kStandardEventColumns;
    QList<int> order;
    // Example with firstUser 8 and last index 9: with the option on the order is 3 to 9; with it
    // off it is 8, 9, 3, 4, 5, 6, 7.
    if (doc.DokumentParametrar.extraKolumnerSist()) {
        for (int j = 3; j <= last; ++j)
            order.append(j);
    } else {
        for (int j = firstUser; j <= last; ++j)
            order.append(j);
        for (int j = 3; j < firstUser && j <= last; ++j)
            order.append(j);
    }
    QList<int> shown;
    for (int j : order)
        if (isShown(doc, j))
            shown.append(j);
    return shown;
}

bool ColumnKey::operator==(const ColumnKey& other) const
{
    return kind == other.kind && number == other.number && name == other.name;
}

bool ColumnKey::operator<(const ColumnKey& other) const
{
    return std::tie(kind, number, name) < std::tie(other.kind, other.number, other.name);
}

ColumnKeys columnKeys(const AnalysisDocument& doc)
{
    const auto keyOf = [&doc](int index) {
        if (index < AnalysisDocument::kStandardEventColumns)
            return ColumnKey{ColumnKey::Kind::Standard, index, {}};
        const QString& name = doc.HKolumnNamn.at(index);
        const auto first = doc.HKolumnNamn.cbegin() + AnalysisDocument::kStandardEventColumns;
        // Counts same-named user columns before this one. Names A, B, A from firstUser get numbers
        // 0, 0, 1, so a duplicate keeps its identity when others move.
        const int before = static_cast<int>(std::count(first, doc.HKolumnNamn.cbegin() + index, name));
        return ColumnKey{ColumnKey::Kind::User, before, name};
    };
    ColumnKeys keys;
    for (int j = 0; j < 3; ++j)
        if (isShown(doc, j))
            keys.append(keyOf(j));
    for (int j : shownValueColumns(doc))
        keys.append(keyOf(j));
    // Pads with Place keys up to columnCount, so blank positions still carry a key.
    while (keys.size() < columnCount(doc))
        keys.append(ColumnKey::place(keys.size()));
    return keys;
}

namespace {

QStringList entriesOf(const QString& widths)
{
    if (widths.isEmpty())
        return {};
    QStringList entries = widths.split(QLatin1Char(','));
    for (QString& entry : entries)
        entry = entry.trimmed();
    return entries;
}

ColumnKey keyAt(const ColumnKeys& keys, qsizetype position)
{
    // Positions past the keys become Place keys, so widths beyond the columns stay tied to their
    // position.
    return position < keys.size() ? keys.at(position) : ColumnKey::place(position);
}

} // namespace

QString widthsFollowing(const QString& widths, const ColumnKeys& before, const ColumnKeys& after,
                        WidthsAside& aside)
{
    if (after == before)
        return widths;
    // Every width known, by its column: a column's width in the list wins
    // over one it had when it went earlier.
    const QStringList entries = entriesOf(widths);
    WidthsAside known = aside;
    for (qsizetype position = 0; position < entries.size(); ++position)
        known.insert(keyAt(before, position), entries.at(position));

    QList<std::optional<QString>> placed;
    qsizetype lastKnown = -1;
    for (qsizetype position = 0;
         position < after.size() || known.contains(ColumnKey::place(position)); ++position) {
        const auto found = known.find(keyAt(after, position));
        if (found == known.end()) {
            placed.append(std::nullopt);
            continue;
        }
        placed.append(found.value());
        // Erasing matched widths leaves in known only those of columns that went, which become the
        // new aside.
        known.erase(found);
        lastKnown = position;
    }
    // A list that held a width for every column holds one for every column
    // still; a shorter one (from a file) gets none for columns past its end.
    if (entries.size() < before.size())
        placed.resize(lastKnown + 1);
    QStringList result;
    for (qsizetype position = 0; position < placed.size(); ++position)
        result.append(placed.at(position).value_or(QString::number(defaultWidth(int(position)))));
    aside = known;
    // The list keeps the separator it was written with, so a step there and
    // back gives the very text again.
    const bool spaced = widths.contains(QLatin1String(", ")) || !widths.contains(QLatin1Char(','));
    return result.join(spaced ? QStringLiteral(", ") : QStringLiteral(","));
}

WidthsFollowColumns::WidthsFollowColumns(AnalysisDocument& doc)
    : doc_(doc), widths_(doc.DokumentParametrar.kolumnVidder()), columns_(columnKeys(doc))
{
}

WidthsFollowColumns::~WidthsFollowColumns()
{
    try {
        // widthsFollowing writes the aside map only after building its whole result.
        doc_.DokumentParametrar.setText(SettingKey::kolumnVidder,
                                        widthsFollowing(widths_, columns_, columnKeys(doc_),
                                                        doc_.history.columnWidthsAside));
    } catch (const std::bad_alloc&) {
        // Out of memory: the widths stay as the document holds them, each
        // column still at a width the table can show.
    }
}

} // namespace orlev::TableColumnWidths
