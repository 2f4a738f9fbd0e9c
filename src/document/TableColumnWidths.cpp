#include "document/TableColumnWidths.h"

#include "document/AnalysisDocument.h"

#include <QStringList>

#include <algorithm>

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

namespace {

QStringList entriesOf(const QString& widths)
{
    QStringList entries = widths.split(QLatin1Char(','));
    for (QString& entry : entries)
        entry = entry.trimmed();
    return entries;
}

} // namespace

QString widthsThroughStep(const QString& kept, QString& aside, int before, int after)
{
    if (after == before)
        return kept;
    QStringList entries = entriesOf(kept);
    const QStringList asideEntries = aside.isEmpty() ? QStringList() : entriesOf(aside);
    if (after < before) {
        if (entries.size() <= after)
            return kept;
        // All the widths known, each column's own where the table has it:
        // steps that take columns away one after another set each aside.
        QStringList known = entries;
        known += asideEntries.mid(known.size());
        aside = known.join(QStringLiteral(", "));
        return entries.mid(0, after).join(QStringLiteral(", "));
    }
    const qsizetype had = entries.size();
    for (qsizetype column = had; column < after && column < asideEntries.size(); ++column)
        entries << asideEntries.at(column);
    return entries.size() == had ? kept : entries.join(QStringLiteral(", "));
}

} // namespace orlev::TableColumnWidths
