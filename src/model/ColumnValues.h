#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace orlev {

// An event's values of the extra table columns, keyed by column name. Keys
// keep the order in which they were first stored; setting an existing key
// keeps its place. Keys compare exactly (case-sensitive). Reading past the
// end, or under a key that was never stored, gives empty texts: an event
// holds only the values it was given.
//
// The same ordered list holds the document's settings. Files may hold very
// many keys, so a longer list keeps an index from key to position beside
// it and every lookup stays constant-time.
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
    void clear();

    bool operator==(const ColumnValues& other) const { return entries == other.entries; }
    bool operator!=(const ColumnValues& other) const { return !(*this == other); }

private:
    // Lists up to this long are searched in order; a short list costs no index.
    static constexpr int kIndexFrom = 16;

    QList<QPair<QString, QString>> entries;
    QHash<QString, int> index_; // key -> position, once the list is long
};

} // namespace orlev
