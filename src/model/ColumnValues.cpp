/*
 * Keeps an ordered list of key/value pairs that is searched linearly until it grows past
 * kIndexFrom, after which a hash from key to position answers lookups. setValue is the only place
 * that builds or extends that index, and clear empties both the list and the index.
 */
#include "model/ColumnValues.h"

namespace orlev {

QString ColumnValues::keyAt(int index) const
{
    return index >= 0 && index < count() ? entries.at(index).first : QString();
}

QString ColumnValues::valueAt(int index) const
{
    return index >= 0 && index < count() ? entries.at(index).second : QString();
}

int ColumnValues::indexOf(const QString& key) const
{
    // A non-empty index means the list has passed kIndexFrom; from then on it answers every
    // lookup, and a key it lacks gives -1.
    if (!index_.isEmpty())
        return index_.value(key, -1);
    for (int i = 0; i < count(); ++i) {
        if (entries.at(i).first == key)
            return i;
    }
    return -1;
}

QString ColumnValues::value(const QString& key, const QString& fallback) const
{
    const int index = indexOf(key);
    return index >= 0 ? entries.at(index).second : fallback;
}

void ColumnValues::setValue(const QString& key, const QString& value)
{
    const int index = indexOf(key);
    if (index >= 0) {
        entries[index].second = value;
        return;
    }
    // Appending leaves earlier positions unchanged, so an existing index only needs the new key.
    // With kIndexFrom at 16, storing the 17th key builds the index over all 17 entries at once.
    entries.append({key, value});
    if (!index_.isEmpty()) {
        index_.insert(key, count() - 1);
    } else if (count() > kIndexFrom) {
        index_.reserve(count());
        for (int i = 0; i < count(); ++i)
            index_.insert(entries.at(i).first, i);
    }
}

QStringList ColumnValues::keys() const
{
    QStringList result;
    result.reserve(count());
    for (const auto& entry : entries)
        result.append(entry.first);
    return result;
}

void ColumnValues::clear()
{
    entries.clear();
    index_.clear();
}

} // namespace orlev
