// The window's text import and table export.
#include "window/HandelseFonster.h"

#include "document/AnalysisDocument.h"
#include "document/TableColumnWidths.h"
#include "editing/DocumentSession.h"
#include "storage/Import.h"
#include "storage/TableExport.h"
#include "window/EventTableColumns.h"
#include "window/EventTableRows.h"

#include <QFileInfo>

namespace orlev {

bool HandelseFonster::ImportFile(const QString& path)
{
    if (path.isEmpty())
        return false;
    AnalysisDocument& doc = document();
    // The imported analysis is recorded at once: the window is marked changed
    // (closing asks before the work is lost) and its autosave file holds it.
    const bool imported = session().apply(ChangeKind::Imported, [&] {
        if (!Import::importFile(doc, path, this))
            return false;
        doc.title = AnalysisDocument::RemoveSuffix(QFileInfo(path).fileName());
        return true;
    });
    // An import always gets a window of its own: if nothing came in, that
    // window goes again rather than stay behind empty.
    if (!imported)
        closeAfterFailedOpen();
    return imported;
}

bool HandelseFonster::ExporteraTabell(const QString& path)
{
    // The rows as the table shows them under the event headings, read from
    // the document one at a time, whether the table is shown or not.
    const AnalysisDocument& doc = document();
    const QStringList headings =
        EventTableColumns::headingsFor(doc, QStringLiteral("H")).mid(0, TableColumnWidths::columnCount(doc));
    const EventTableRows::RowReader reader(doc);
    std::vector<EventTableRows::RowSource> rows;
    EventTableRows::sources(doc, rows);
    return TableExport::writeFile(this, path, headings, static_cast<int>(rows.size()), [&](int row) {
        return reader.cells(reader.record(rows[static_cast<size_t>(row)]));
    });
}

} // namespace orlev
