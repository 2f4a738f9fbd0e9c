// The event table's painting, keys, double-click, context menu and Copy.
#include "window/EventTableHandlers.h"

#include "commands/CommandActions.h"
#include "document/AnalysisDocument.h"
#include "platform/Platform.h"
#include "strings/DynStrings.h"
#include "window/EventTableDelegate.h"
#include "window/EventTablePainting.h"
#include "editing/DocumentSession.h"
#include "window/HandelseFonster.h"
#include "window/chpListbox.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>

#include <algorithm>

namespace orlev {

EventTableHandlers* EventTableHandlers::install(HandelseFonster& window)
{
    return new EventTableHandlers(window);
}

EventTableHandlers::EventTableHandlers(HandelseFonster& window)
    : QObject(&window), window_(window)
{
    chpListbox& listbox = table();
    auto colours = [this] {
        const DocumentSettings& settings = window_.document().DokumentParametrar;
        return EventTablePainting::Colours{settings.tabellRandLight(), settings.tabellRandDark()};
    };
    auto commit = [this](int row, int column, const QString& text) {
        huvudtabellen_CellAction(row, column, text);
    };
    delegate_ = new EventTableDelegate(colours, commit, this);
    listbox.setItemDelegate(delegate_);
    // The rules replace the grid.
    listbox.setShowGrid(false);
    listbox.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&listbox, &QWidget::customContextMenuRequested, this,
            &EventTableHandlers::showContextMenu);
    connect(&listbox, &chpListbox::cellClicked, this, [this](int row, int column) {
        window_.session().runGuarded([&] { huvudtabellen_CellClick(row, column); });
    });
    listbox.installEventFilter(this);
    listbox.viewport()->installEventFilter(this);
    // While the table has the focus (or its context menu is open), Copy,
    // Paste and Clear act on its selected element.
    CommandActions& commands = window_.commands();
    commands.bindForControl(&listbox, QStringLiteral("EditCopy"), [this] { return EditCopy_Action(); });
    commands.bindForControl(&listbox, QStringLiteral("EditPaste"),
                            [this] { return window_.EditPaste_Action(); });
    commands.bindForControl(&listbox, QStringLiteral("EditClear"), [this] {
        window_.RaderaValtElement();
        return true;
    });
    huvudtabellen_Open();
}

chpListbox& EventTableHandlers::table() const
{
    return *window_.huvudtabellen();
}

void EventTableHandlers::huvudtabellen_Open()
{
    table().verticalHeader()->setMinimumSectionSize(1);
    table().verticalHeader()->setDefaultSectionSize(EventTablePainting::kRowHeight);
}

bool EventTableHandlers::huvudtabellen_KeyDown(int key)
{
    if (table().selectedRow() < 0)
        return false;
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete: // the keyboard's delete key, as on the picture
        window_.RaderaValtElement();
        return true;
    case Qt::Key_Return:
        window_.RedigeraElement(window_.document().valtElement());
        return true;
    default:
        return false;
    }
}

bool EventTableHandlers::huvudtabellen_ConstructContextualMenu(QMenu& menu)
{
    const CommandActions& commands = window_.commands();
    menu.addAction(commands.action(QStringLiteral("EditCopy")));
    if (!Platform::instance().clipboardText().isEmpty())
        menu.addAction(commands.action(QStringLiteral("EditPaste")));
    menu.addSeparator();
    menu.addAction(commands.action(QStringLiteral("EditClear")));
    return true;
}

void EventTableHandlers::huvudtabellen_DoubleClick()
{
    if (QUORObjekt* selected = window_.document().valtElement())
        window_.RedigeraElement(selected);
    else
        Platform::instance().beep();
}

bool EventTableHandlers::EditCopy_Action()
{
    window_.KopieraValtElement();
    return true;
}

void EventTableHandlers::showContextMenu(const QPoint& position)
{
    // The entries are the window's command actions: choosing one runs its
    // command for the table.
    window_.session().runGuarded([&] {
        window_.commands().runInContext(&table(), [&] {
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
    const DocumentSettings& settings = window_.document().DokumentParametrar;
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
            window_.session().runGuarded([&] { huvudtabellen_DoubleClick(); });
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
    window_.session().runGuarded([&] {
        if (key->modifiers() == Qt::NoModifier || key->modifiers() == Qt::KeypadModifier)
            handled = huvudtabellen_KeyDown(key->key());
    });
    return handled;
}

} // namespace orlev
