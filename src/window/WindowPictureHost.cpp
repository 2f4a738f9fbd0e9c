#include "window/WindowPictureHost.h"

#include "commands/CommandActions.h"
#include "diagram/PictureView.h"
#include "editing/DocumentSession.h"
#include "platform/Platform.h"
#include "window/EventTable.h"
#include "window/chpListbox.h"

#include <QAction>
#include <QMenu>
#include <QScrollBar>

namespace orlev {

WindowPictureHost::WindowPictureHost(const PictureHostParts& parts)
    : parts_(parts)
{
}

AnalysisDocument& WindowPictureHost::document()
{
    return parts_.session.document();
}

PictureView& WindowPictureHost::picture()
{
    return parts_.picture;
}

QPoint WindowPictureHost::scrollOrigin() const
{
    return {parts_.hScroll.value(), parts_.vScroll.value()};
}

QPoint WindowPictureHost::scrollLineSteps() const
{
    return {parts_.hScroll.singleStep(), parts_.vScroll.singleStep()};
}

void WindowPictureHost::scrollBy(int dx, int dy)
{
    // Vertical first, then sideways; each bar keeps within its range and
    // repaints the picture when its value changes.
    if (dy != 0)
        parts_.vScroll.setValue(parts_.vScroll.value() + dy);
    if (dx != 0)
        parts_.hScroll.setValue(parts_.hScroll.value() + dx);
}

void WindowPictureHost::closeCellEditor()
{
    parts_.table.endCellEdit();
}

void WindowPictureHost::showSelectionInTable()
{
    parts_.eventTable.SetTabellSelection();
}

void WindowPictureHost::walkSelection(bool backwards)
{
    if (backwards)
        parts_.eventTable.ForegaendeElement();
    else
        parts_.eventTable.NastaElement();
}

void WindowPictureHost::runCommand(const QString& name)
{
    // Resolved as for the picture, so a binding of the table's never takes it.
    parts_.commands.runInContext(&picture(), [&] { parts_.commands.dispatch(name); });
}

void WindowPictureHost::popUpCommands(const QStringList& names, QPoint globalPos)
{
    // The entries are the window's own actions, enabled as the picture's
    // commands are: choosing one runs it exactly as its menu item does. The
    // menu belongs to no widget of the window, so only this code ends it.
    CommandActions& commands = parts_.commands;
    commands.runInContext(&picture(), [&] {
        QMenu menu;
        for (const QString& name : names) {
            if (name == QLatin1String("-"))
                menu.addSeparator();
            else if (QAction* action = commands.action(name))
                menu.addAction(action);
        }
        Platform::instance().runPopupMenu(menu, globalPos);
    });
}

DocumentSession& WindowPictureHost::session()
{
    return parts_.session;
}

} // namespace orlev
