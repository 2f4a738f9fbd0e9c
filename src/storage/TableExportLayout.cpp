/*
 * Decides whether rows read from a file look like Export Table output. isElementIdentifier checks
 * one field against a pattern. isTableExport walks the lines after the heading: every line holding
 * anything must start with such an identifier. It remembers the latest unattached event
 * identifier, so that an indented attached line under it counts as evidence. A heading line whose
 * first field is the identifier heading is the other evidence.
 */
#include "storage/TableExportLayout.h"

#include "strings/DynStrings.h"

#include <QRegularExpression>

#include <algorithm>

namespace orlev::TableExportLayout {

namespace {

bool isIdentifierHeading(const QString& field)
{
    const QString heading = field.trimmed();
    const auto same = [&heading](const QString& form) {
        // An empty form never matches, so a blank first heading is not taken for the identifier
        // heading.
        return !form.isEmpty() && heading.compare(form.trimmed(), Qt::CaseInsensitive) == 0;
    };
    return same(DynStrings::strIDNR()) || same(DynStrings::englishDefault(QStringLiteral("strIDNR")));
}

bool holdsAnything(const QStringList& fields)
{
    return std::any_of(fields.cbegin(), fields.cend(),
                       [](const QString& field) { return !field.trimmed().isEmpty(); });
}

// The event part of an identifier ("E3" of "E3-C1.2").
QString eventPart(const QString& identifier)
{
    return identifier.trimmed().section(QLatin1Char('-'), 0, 0);
}

bool isAttached(const QString& identifier)
{
    return identifier.contains(QLatin1Char('-'));
}

// The table indents the line of an element attached to an event.
bool isIndented(const QString& identifier)
{
    return identifier.startsWith(QLatin1Char(' '));
}

} // namespace

bool isElementIdentifier(const QString& text)
{
    static const QRegularExpression identifier(QStringLiteral(
        "^\\s*[^\\d\\s.;-]+\\d+(?:-[^\\d\\s.;-]+(?:\\d+(?:\\.\\d+)*)?)?\\s*$"));
    return identifier.match(text).hasMatch();
}

bool isTableExport(const QList<QStringList>& rows)
{
    if (rows.isEmpty() || rows.front().isEmpty())
        return false;
    bool attachedUnderItsEvent = false;
    QString event; // the identifier of the latest event line
    // Starts at the second line, since the first is the heading.
    for (auto row = rows.cbegin() + 1; row != rows.cend(); ++row) {
        if (!holdsAnything(*row))
            continue;
        const QString& identifier = row->front();
        // A single non-blank line with any other first field rules out the whole file.
        if (!isElementIdentifier(identifier))
            return false;
        if (!isAttached(identifier))
            event = identifier.trimmed();
        else if (isIndented(identifier) && !event.isEmpty() && eventPart(identifier) == event)
            attachedUnderItsEvent = true;
    }
    // Either piece of evidence is enough on its own.
    return isIdentifierHeading(rows.front().front()) || attachedUnderItsEvent;
}

} // namespace orlev::TableExportLayout
