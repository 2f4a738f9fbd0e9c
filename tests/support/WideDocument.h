#pragma once

#include "document/AnalysisDocument.h"
#include "model/Handelse.h"
#include "storage/DocumentXml.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace orlev::test {

// The text of a document that declares `columns` event columns (the
// standard ones and user columns after them), all shown in the table, and holds `events` events that each fill one of them: a
// file small on disk whose table has events × columns cells.
inline QByteArray wideDocumentBytes(int columns, int events)
{
    AnalysisDocument doc;
    for (int c = int(doc.HKolumnNamn.size()); c < columns; ++c) {
        doc.HKolumnNamn << QStringLiteral("column %1").arg(c);
        doc.HKolumnAktiv << true;
        doc.HKolumnRitas << false;
    }
    const int userColumns = columns - AnalysisDocument::kStandardEventColumns;
    for (int e = 0; e < events; ++e) {
        auto event = std::make_unique<Handelse>(QStringLiteral("Event %1").arg(e + 1));
        if (userColumns > 0) {
            const int column = AnalysisDocument::kStandardEventColumns + e * 7 % userColumns;
            event->Kolumner.setValue(doc.HKolumnNamn.at(column), QStringLiteral("value %1").arg(e + 1));
        }
        doc.AddHandelse(std::move(event), -1);
    }
    doc.RenumberAll();
    return documentXmlText(doc);
}

} // namespace orlev::test
