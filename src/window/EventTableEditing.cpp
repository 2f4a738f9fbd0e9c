// In-place editing of the event table's cells.
#include "window/EventTableHandlers.h"

#include "app/ControlCharacters.h"
#include "document/AnalysisDocument.h"
#include "model/Barriar.h"
#include "platform/Platform.h"
#include "strings/DynStrings.h"
#include "window/EventTableColumns.h"
#include "window/EventTableDelegate.h"
#include "window/GuardedCall.h"
#include "window/HandelseFonster.h"
#include "window/chpListbox.h"

#include <QCursor>
#include <QLineEdit>
#include <QMenu>

namespace orlev {

namespace {

// The column of a barrier row that holds its type.
constexpr int kBarrierTypeColumn = 3;

} // namespace

bool EventTableHandlers::huvudtabellen_CellClick(int row, int column)
{
    if (column == 0 || table().heading(column) == EventTableColumns::blankHeading())
        return false;
    RedigeraDennaCell(row, column);
    return true;
}

void EventTableHandlers::RedigeraDennaCell(int row, int column)
{
    chpListbox& listbox = table();
    if (!listbox.item(row, column))
        listbox.setCellText(row, column, QString());
    QTableWidgetItem* cell = listbox.item(row, column);
    if (!cell)
        return;
    cell->setFlags(cell->flags() | Qt::ItemIsEditable);
    listbox.editItem(cell);
    if (column == kBarrierTypeColumn && dynamic_cast<Barriar*>(window_.document().valtElement))
        popUpBarrierTypes();
}

void EventTableHandlers::popUpBarrierTypes()
{
    QMenu menu(QStringLiteral("Barriärtyp"));
    menu.addAction(DynStrings::strBFungerande());
    menu.addAction(DynStrings::strBBrusten());
    menu.addAction(DynStrings::strBSaknad());
    const QAction* chosen = Platform::instance().runPopupMenu(menu, QCursor::pos());
    // The editor stays open either way; the edit is committed as usual.
    QLineEdit* editor = delegate_->openEditor();
    if (chosen && editor)
        editor->setText(chosen->text());
}

void EventTableHandlers::huvudtabellen_CellAction(int row, int column, const QString& text)
{
    runGuarded(&window_, [&] {
        if (!SetElementData(row, column, text))
            return;
        // No renumbering: an edit changes no identifier.
        window_.document().valtElement->JusteraMinStorlek();
        window_.JusteraAllasPositioner();
        window_.FyllTabellen();
        window_.SetScrollValues();
        window_.UndoSaveState();
    });
}

bool EventTableHandlers::SetElementData(int, int column, const QString& text)
{
    AnalysisDocument& document = window_.document();
    QUORObjekt* element = document.valtElement;
    if (!element)
        return false;
    const EventTableColumns::CellField field =
        EventTableColumns::fieldAt(document, element->GetElementType(), column);
    return EventTableColumns::writeField(*element, field, StripControlCharacters(text));
}

} // namespace orlev
