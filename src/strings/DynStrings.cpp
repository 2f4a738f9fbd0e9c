/*
 * Gives each string of DynStringsTable.inc a function of its own name that returns the installed
 * translation or the English default, and lets strings be found by that name at run time. The
 * table is expanded twice: once into kEntries (names with defaults) and once into the functions.
 * text, englishDefault and constantNames all read kEntries, so they list exactly the strings that
 * have functions.
 */
#include "strings/DynStrings.h"

#include <QCoreApplication>
#include <QHash>
#include <QStringList>

namespace orlev {
namespace DynStrings {

namespace {

struct Entry {
    const char* name;
    const char* english;
};

const Entry kEntries[] = {
#define DYNSTRING(name, english) {#name, english},
#include "strings/DynStringsTable.inc"
#undef DYNSTRING
};

const char kContext[] = "DynStrings";

// A translation is looked up under the key "DynStrings.<name>"; when the
// installed translators hold none, Qt hands the key back and the English
// default is used instead.
QString lookup(const char* name, const char* english)
{
    const QByteArray key = QByteArray(kContext) + '.' + name;
    const QString translated = QCoreApplication::translate(kContext, key.constData());
    if (translated == QLatin1String(key))
        return QString::fromUtf8(english);
    return translated;
}

const Entry* find(const QString& constantName)
{
    // The name index is built once, on first use. For two entries with the same name,
    // QHash::insert keeps the later one.
    static const QHash<QString, const Entry*> index = [] {
        QHash<QString, const Entry*> map;
        for (const Entry& entry : kEntries)
            map.insert(QString::fromLatin1(entry.name), &entry);
        return map;
    }();
    return index.value(constantName, nullptr);
}

} // namespace

#define DYNSTRING(name, english) \
    QString name() { return lookup(#name, english); }
#include "strings/DynStringsTable.inc"
#undef DYNSTRING

QString text(const QString& constantName)
{
    const Entry* entry = find(constantName);
    // An unknown name gives a null QString, not the key or an English text.
    return entry ? lookup(entry->name, entry->english) : QString();
}

QString englishDefault(const QString& constantName)
{
    const Entry* entry = find(constantName);
    return entry ? QString::fromUtf8(entry->english) : QString();
}

// The names come in table order, one per entry, duplicates included.
QStringList constantNames()
{
    QStringList names;
    for (const Entry& entry : kEntries)
        names.append(QString::fromLatin1(entry.name));
    return names;
}

} // namespace DynStrings
} // namespace orlev
