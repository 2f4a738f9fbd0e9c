#include "window/EventTableRows.h"

#include "document/AnalysisDocument.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/BoxText.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "window/EventTableColumns.h"

namespace orlev {
namespace EventTableRows {

namespace {

using EventTableColumns::attachedIndent;

// The whole number a text starts with (after blanks, with an optional sign),
// 0 when it starts with none.
int leadingNumber(const QString& text)
{
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    const int start = i;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    while (i < text.size() && text.at(i).isDigit())
        ++i;
    bool ok = false;
    const int value = text.mid(start, i - start).toInt(&ok);
    return ok ? value : 0;
}

QStringList cellsOf(const AnalysisDocument& doc, const QUORObjekt& element,
                    const QString& kindLetter, int columns, const QString& firstCell)
{
    QStringList cells{firstCell};
    for (int column = 1; column < columns; ++column)
        cells.append(EventTableColumns::readField(
            element, EventTableColumns::fieldAt(doc, kindLetter, column)));
    return cells;
}

// A cause's row, then the rows of its sub-causes, depth first. Each cell is
// read from its field, so a tab or the record separator inside a title,
// description or factor stays in its cell instead of shifting or splitting.
void appendCauseRows(const AnalysisDocument& doc, const Orsak& cause, QList<QStringList>& rows)
{
    rows.append(cellsOf(doc, cause, QStringLiteral("O"), 4,
                        attachedIndent() + cause.GetTranslatedIDNR()));
    for (const auto& subCause : cause.Orsaker)
        appendCauseRows(doc, *subCause, rows);
}

Orsak* findCause(const std::vector<std::unique_ptr<Orsak>>& causes, const QString& displayId)
{
    for (const auto& cause : causes) {
        if (cause->GetTranslatedIDNR() == displayId)
            return cause.get();
        if (Orsak* found = findCause(cause->Orsaker, displayId))
            return found;
    }
    return nullptr;
}

} // namespace

QList<QStringList> build(const AnalysisDocument& doc)
{
    const int eventColumns = 3 + static_cast<int>(EventTableColumns::shownValueColumns(doc).size());
    QList<QStringList> rows;
    for (const auto& event : doc.Handelserna) {
        rows.append(cellsOf(doc, *event, QStringLiteral("H"), eventColumns,
                            event->GetTranslatedIDNR()));
        for (const auto& textBox : event->Fritexter)
            rows.append(cellsOf(doc, *textBox, QStringLiteral("T"), 3,
                                attachedIndent() + textBox->GetTranslatedIDNR()));
        if (event->HarAvvikelse())
            rows.append(cellsOf(doc, *event->Avvikelsen, QStringLiteral("A"), 7,
                                attachedIndent() + event->Avvikelsen->GetTranslatedIDNR()));
        if (event->HarBarriar())
            rows.append(cellsOf(doc, *event->Barriaren, QStringLiteral("B"), 4,
                                attachedIndent() + event->Barriaren->GetTranslatedIDNR()));
        for (const auto& cause : event->Orsaker)
            appendCauseRows(doc, *cause, rows);
    }
    return rows;
}

QUORObjekt* elementForIdentifier(const AnalysisDocument& doc, const QString& identifierCell,
                                 bool* unknownKind)
{
    if (unknownKind)
        *unknownKind = false;
    QString id = identifierCell;
    id.remove(QLatin1Char(' '));

    const QString eventLetter = AnalysisDocument::TranslateIDNR(QStringLiteral("H"));
    QString eventPart = identifierField(id, QStringLiteral("-"), 1);
    if (!eventLetter.isEmpty() && eventPart.startsWith(eventLetter))
        eventPart = eventPart.mid(eventLetter.size());
    const int number = leadingNumber(eventPart);
    if (number < 1 || number > static_cast<int>(doc.Handelserna.size()))
        return nullptr;
    Handelse* event = doc.Handelserna.at(number - 1).get();

    const QString kind = identifierField(id, QStringLiteral("-"), 2).left(1);
    if (kind.isEmpty())
        return event;
    if (kind == AnalysisDocument::TranslateIDNR(QStringLiteral("O")))
        return findCause(event->Orsaker, id);
    if (kind == AnalysisDocument::TranslateIDNR(QStringLiteral("B")))
        return event->Barriaren.get();
    if (kind == AnalysisDocument::TranslateIDNR(QStringLiteral("A")))
        return event->Avvikelsen.get();
    if (kind == AnalysisDocument::TranslateIDNR(QStringLiteral("T"))) {
        const int k = leadingNumber(identifierField(id, kind, 2));
        if (k < 1 || k > static_cast<int>(event->Fritexter.size()))
            return nullptr;
        return event->Fritexter.at(k - 1).get();
    }
    if (unknownKind)
        *unknownKind = true;
    return nullptr;
}

} // namespace EventTableRows
} // namespace orlev
