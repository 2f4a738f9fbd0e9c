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
    if (index >= 0)
        entries[index].second = value;
    else
        entries.append({key, value});
}

QStringList ColumnValues::keys() const
{
    QStringList result;
    result.reserve(count());
    for (const auto& entry : entries)
        result.append(entry.first);
    return result;
}

} // namespace orlev
