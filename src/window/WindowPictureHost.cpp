#include "window/WindowPictureHost.h"

#include "commands/CommandActions.h"
#include "editing/DocumentSession.h"
#include "platform/Platform.h"
#include "window/EventTable.h"
#include "window/HandelseFonster.h"
#include "window/chpListbox.h"

#include <QAction>
#include <QMenu>
#include <QScrollBar>

namespace orlev {

WindowPictureHost::WindowPictureHost(HandelseFonster& window)
    : window_(window)
{
}

AnalysisDocument& WindowPictureHost::document()
{
    return window_.document();
}

PictureView& WindowPictureHost::picture()
{
    return *window_.huvudbilden();
}

QPoint WindowPictureHost::scrollOrigin() const
{
    return {window_.hScroll()->value(), window_.vScroll()->value()};
}

QPoint WindowPictureHost::scrollLineSteps() const
{
    return {window_.hScroll()->singleStep(), window_.vScroll()->singleStep()};
}

void WindowPictureHost::scrollBy(int dx, int dy)
{
    // Vertical first, then sideways; each bar keeps within its range and
    // repaints the picture when its value changes.
    if (dy != 0)
        window_.vScroll()->setValue(window_.vScroll()->value() + dy);
    if (dx != 0)
        window_.hScroll()->setValue(window_.hScroll()->value() + dx);
}

void WindowPictureHost::closeCellEditor()
{
    window_.huvudtabellen()->endCellEdit();
}

void WindowPictureHost::showSelectionInTable()
{
    window_.eventTable().SetTabellSelection();
}

void WindowPictureHost::walkSelection(bool backwards)
{
    if (backwards)
        window_.eventTable().ForegaendeElement();
    else
        window_.eventTable().NastaElement();
}

void WindowPictureHost::runCommand(const QString& name)
{
    // Resolved as for the picture, so a binding of the table's never takes it.
    window_.commands().runInContext(&picture(), [&] { window_.commands().dispatch(name); });
}

void WindowPictureHost::popUpCommands(const QStringList& names, QPoint globalPos)
{
    // The entries are the window's own actions, enabled as the picture's
    // commands are: choosing one runs it exactly as its menu item does.
    CommandActions& commands = window_.commands();
    commands.runInContext(&picture(), [&] {
        QMenu menu(&picture());
        for (const QString& name : names) {
            if (name == QLatin1String("-"))
                menu.addSeparator();
            else if (QAction* action = commands.action(name))
                menu.addAction(action);
        }
        Platform::instance().runPopupMenu(menu, globalPos);
    });
}

void WindowPictureHost::finishChange(ChangeKind kind)
{
    // The gesture has made its change within the picture's guarded handler.
    window_.session().apply(kind, [] { return true; });
}

} // namespace orlev
