// The window's text import and table export.
#include "window/HandelseFonster.h"

#include "document/AnalysisDocument.h"
#include "editing/DocumentSession.h"
#include "storage/Import.h"
#include "storage/TableExport.h"
#include "window/EventTable.h"
#include "window/chpListbox.h"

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
    eventTable().bringUpToDate();
    eventTable().SetKolumnNamnen(QStringLiteral("H"));
    const chpListbox& listbox = *huvudtabellen();
    TableExport::Table table;
    for (int column = 0; column < listbox.columnCount(); ++column)
        table.headings.append(listbox.heading(column));
    for (int row = 0; row < listbox.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < listbox.columnCount(); ++column)
            cells.append(listbox.cellText(row, column));
        table.rows.append(cells);
    }
    eventTable().showSelectionHeadings();
    return TableExport::writeFile(this, path, table);
}

} // namespace orlev
