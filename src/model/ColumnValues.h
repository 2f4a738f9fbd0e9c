#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace orlev {

// An event's values of the extra table columns, keyed by column name. Keys
// keep the order in which they were first stored: the event's display flags
// from index 3 on pair with the keys by position. Setting an existing key
// keeps its place. Keys compare exactly (case-sensitive). Reading past the
// end gives empty texts.
class ColumnValues {
public:
    int count() const { return static_cast<int>(entries.size()); }
    bool isEmpty() const { return entries.isEmpty(); }
    // Key and value at a position; empty when out of range.
    QString keyAt(int index) const;
    QString valueAt(int index) const;
    // Position of a key, or -1.
    int indexOf(const QString& key) const;
    bool contains(const QString& key) const { return indexOf(key) >= 0; }
    // The value under `key`, or `fallback` when there is none.
    QString value(const QString& key, const QString& fallback = QString()) const;
    // Stores `value` under `key`: in place when the key exists, else appended.
    void setValue(const QString& key, const QString& value);
    QStringList keys() const;
    void clear() { entries.clear(); }

    bool operator==(const ColumnValues& other) const { return entries == other.entries; }
    bool operator!=(const ColumnValues& other) const { return !(*this == other); }

private:
    QList<QPair<QString, QString>> entries;
};

} // namespace orlev
