// In-place editing of the event table's cells.
#include "window/EventTableHandlers.h"

#include "core/ControlCharacters.h"
#include "document/AnalysisDocument.h"
#include "editing/DocumentSession.h"
#include "model/Barriar.h"
#include "platform/Platform.h"
#include "strings/DynStrings.h"
#include "window/EventTableColumns.h"
#include "window/EventTableDelegate.h"
#include "window/EventTableModel.h"
#include "window/chpListbox.h"

#include <QLineEdit>
#include <QMenu>

namespace orlev {

namespace {

// The column of a barrier row that holds its type.
constexpr int kBarrierTypeColumn = 3;

} // namespace

bool EventTableHandlers::isEditableColumn(int column) const
{
    return column > 0 && column < table().columnCount() &&
           table().heading(column) != EventTableColumns::blankHeading();
}

bool EventTableHandlers::huvudtabellen_CellClick(int row, int column)
{
    if (!isEditableColumn(column))
        return false;
    RedigeraDennaCell(row, column);
    return true;
}

void EventTableHandlers::RedigeraDennaCell(int row, int column)
{
    chpListbox& listbox = table();
    if (row < 0 || row >= listbox.rowCount() || column < 0 || column >= listbox.columnCount())
        return;
    // The barrier types pop up before the editor opens: a pop-up takes the
    // focus, and an open editor that loses the focus closes. The outcome is
    // the same: an open editor holding the chosen type, or its own text.
    QString chosenType;
    if (column == kBarrierTypeColumn && dynamic_cast<Barriar*>(session_.document().valtElement()))
        chosenType = chooseBarrierType(row, column);
    listbox.editCell(row, column);
    QLineEdit* editor = delegate_->openEditor();
    if (editor && !chosenType.isEmpty())
        editor->setText(chosenType);
}

void EventTableHandlers::editNeighbourCell(int column, int step)
{
    // The commit selected the edited element's row again, or no row when it
    // failed and the document went back.
    const int row = table().selectedRow();
    if (row < 0 || step == 0)
        return;
    for (int next = column + step; next > 0 && next < table().columnCount(); next += step) {
        if (isEditableColumn(next)) {
            table().showCell(row, next);
            RedigeraDennaCell(row, next);
            return;
        }
    }
}

void EventTableHandlers::PasteITabellen()
{
    QLineEdit* editor = delegate_->openEditor();
    if (!editor || !table().isEditingCell())
        return;
    const QString text = Platform::instance().clipboardText();
    if (!text.isEmpty())
        editor->setText(text);
}

bool EventTableHandlers::commitOpenCellEdit()
{
    if (!table().isEditingCell())
        return false;
    table().endCellEdit();
    return true;
}

QString EventTableHandlers::chooseBarrierType(int row, int column)
{
    QMenu menu(QStringLiteral("Barriärtyp"));
    menu.addAction(DynStrings::strBFungerande());
    menu.addAction(DynStrings::strBBrusten());
    menu.addAction(DynStrings::strBSaknad());
    // At the cell, whether a click or Tab opened it (the pointer may be
    // anywhere after Tab): at its lower left corner, below its text.
    const QWidget* viewport = table().viewport();
    const QRect cell =
        table().visualRect(table().model()->index(row, column)).intersected(viewport->rect());
    const QPoint at = viewport->mapToGlobal(cell.bottomLeft());
    const QAction* chosen = Platform::instance().runPopupMenu(menu, at);
    return chosen ? chosen->text() : QString();
}

void EventTableHandlers::huvudtabellen_CellAction(int row, int column, const QString& text)
{
    // No renumbering: an edit changes no identifier.
    session_.apply(ChangeKind::CellEdited,
                   [&] { return SetElementData(row, column, text); });
}

bool EventTableHandlers::SetElementData(int row, int column, const QString& text)
{
    // The text belongs to the element of the row it was typed in, whichever
    // row is selected by the time it is committed. That element becomes the
    // selected one, so the change's tail fits its box; an element that has
    // left the document takes nothing.
    AnalysisDocument& document = session_.document();
    QUORObjekt* element = table().rows().element(row);
    if (!element || !document.contains(element))
        return false;
    session_.select(element);
    const EventTableColumns::CellField field =
        EventTableColumns::fieldAt(document, element->GetElementType(), column);
    return EventTableColumns::writeField(*element, field, StripControlCharacters(text));
}

} // namespace orlev
