// The event table's painting, keys, double-click and context menu.
#include "window/EventTableHandlers.h"

#include "commands/CommandActions.h"
#include "document/AnalysisDocument.h"
#include "platform/Platform.h"
#include "strings/DynStrings.h"
#include "window/CellEditorKeys.h"
#include "window/EventTableDelegate.h"
#include "window/EventTablePainting.h"
#include "editing/DocumentSession.h"
#include "window/chpListbox.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include <algorithm>

namespace orlev {

EventTableHandlers* EventTableHandlers::install(const EventTableParts& parts, QObject* owner)
{
    return new EventTableHandlers(parts, owner);
}

EventTableHandlers::EventTableHandlers(const EventTableParts& parts, QObject* owner)
    : QObject(owner), session_(parts.session), table_(parts.table), commands_(parts.commands)
{
    auto colours = [this] {
        const DocumentSettings& settings = session_.document().DokumentParametrar;
        return EventTablePainting::Colours{settings.tabellRandLight(), settings.tabellRandDark()};
    };
    auto commit = [this](int row, int column, const QString& text) {
        huvudtabellen_CellAction(row, column, text);
    };
    delegate_ = new EventTableDelegate(colours, commit, this);
    // A key of a window command pressed in an open cell runs the command,
    // whatever the line editor's key scheme would make of it.
    delegate_->watchEditorsWith(new CellEditorKeys(
        [this](QKeyCombination key) { return commands_.enabledActionForKey(key) != nullptr; }, this));
    table_.setItemDelegate(delegate_);
    // The rules replace the grid.
    table_.setShowGrid(false);
    table_.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&table_, &QWidget::customContextMenuRequested, this,
            &EventTableHandlers::showContextMenu);
    connect(&table_, &chpListbox::cellClicked, this, [this](int row, int column) {
        session_.runGuarded([&] { huvudtabellen_CellClick(row, column); });
    });
    connect(&table_, &chpListbox::cellEditTabbed, this, [this](int column, int step) {
        session_.runGuarded([&] { editNeighbourCell(column, step); });
    });
    table_.installEventFilter(this);
    table_.viewport()->installEventFilter(this);
    // A command given while a cell is being edited reads the document: the
    // typed text goes in first, into the row it was typed in.
    commands_.setEditEnder([this] { return commitOpenCellEdit(); });
    huvudtabellen_Open();
}

void EventTableHandlers::huvudtabellen_Open()
{
    table().verticalHeader()->setMinimumSectionSize(1);
    table().verticalHeader()->setDefaultSectionSize(EventTablePainting::kRowHeight);
}

void EventTableHandlers::runCommand(const QString& name)
{
    // The keys reach the table while it has the focus, so the action's state
    // is the one its menu item shows now.
    QAction* action = commands_.action(name);
    if (action && action->isEnabled())
        action->trigger();
}

bool EventTableHandlers::huvudtabellen_KeyDown(int key)
{
    if (table().selectedRow() < 0)
        return false;
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete: // the keyboard's delete key, as on the picture
        runCommand(QStringLiteral("EditClear"));
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        runCommand(QStringLiteral("ElementRedigeraElement"));
        return true;
    default:
        return false;
    }
}

bool EventTableHandlers::huvudtabellen_ConstructContextualMenu(QMenu& menu)
{
    menu.addAction(commands_.action(QStringLiteral("EditCopy")));
    if (!Platform::instance().clipboardText().isEmpty())
        menu.addAction(commands_.action(QStringLiteral("EditPaste")));
    menu.addSeparator();
    menu.addAction(commands_.action(QStringLiteral("EditClear")));
    return true;
}

void EventTableHandlers::huvudtabellen_DoubleClick()
{
    runCommand(QStringLiteral("ElementRedigeraElement"));
}

void EventTableHandlers::showContextMenu(const QPoint& position)
{
    // The entries are the window's command actions: choosing one runs its
    // command for the table.
    session_.runGuarded([&] {
        commands_.runInContext(&table(), [&] {
            QMenu menu;
            if (!huvudtabellen_ConstructContextualMenu(menu))
                return;
            Platform::instance().runPopupMenu(menu, table().viewport()->mapToGlobal(position));
        });
    });
}

void EventTableHandlers::paintEmptyRowPlaces()
{
    chpListbox& listbox = table();
    QWidget* viewport = listbox.viewport();
    const int rows = listbox.rowCount();
    int top = 0;
    if (rows > 0)
        top = listbox.rowViewportPosition(rows - 1) + listbox.rowHeight(rows - 1);
    if (top >= viewport->height() || listbox.columnCount() == 0)
        return;
    // Only the columns in sight, however many the table has.
    const int first = std::max(listbox.columnAt(0), 0);
    int last = listbox.columnAt(viewport->width() - 1);
    if (last < 0)
        last = listbox.columnCount() - 1;
    const DocumentSettings& settings = session_.document().DokumentParametrar;
    const EventTablePainting::Colours colours{settings.tabellRandLight(), settings.tabellRandDark()};
    QPainter painter(viewport);
    for (int row = rows; top < viewport->height(); ++row, top += EventTablePainting::kRowHeight) {
        for (int column = first; column <= last; ++column) {
            const QRect cell(listbox.columnViewportPosition(column), top,
                             listbox.columnWidth(column), EventTablePainting::kRowHeight);
            EventTablePainting::fillCell(painter, cell, row, colours);
            EventTablePainting::drawRules(painter, cell, false, colours);
        }
    }
}

bool EventTableHandlers::eventFilter(QObject* watched, QEvent* event)
{
    // Only these events concern the table. Others also arrive while the
    // table is being destroyed (its viewport going away), when it must not be
    // asked anything.
    const QEvent::Type type = event->type();
    if (type != QEvent::Paint && type != QEvent::MouseButtonDblClick && type != QEvent::KeyPress)
        return false;
    chpListbox& listbox = table();
    if (watched == listbox.viewport()) {
        if (event->type() == QEvent::Paint)
            paintEmptyRowPlaces(); // the table then paints its rows over it
        else if (event->type() == QEvent::MouseButtonDblClick)
            session_.runGuarded([&] { huvudtabellen_DoubleClick(); });
        return false;
    }
    if (watched != &listbox || event->type() != QEvent::KeyPress)
        return false;
    // A key the open cell editor let pass (Return ends the edit) belongs to
    // that edit: opening the element's editor on it as well would show the
    // old text, and its OK would undo the edit just typed.
    if (listbox.isEditingCell())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    bool handled = false;
    session_.runGuarded([&] {
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier)
            handled = huvudtabellen_KeyDown(key->key());
    });
    return handled;
}

} // namespace orlev
