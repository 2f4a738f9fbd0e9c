// The document window's handling of its toolbar: each button runs the same
// operation as its menu twin, called directly.
#include "app/App.h"
#include "app/HMenuBar.h"
#include "strings/DynStrings.h"
#include "window/HandelseFonster.h"
#include "window/HandelseFonsterCommands.h"
#include "window/HandelseToolbar.h"
#include "window/chpListbox.h"

#include <QAction>
#include <QMenu>

#include <utility>

namespace orlev {

namespace {

// Toolbar item and the menu command that does the same work.
struct Twin {
    const char* item;
    const char* command;
};

const Twin kTwins[] = {
    {"NewItem", "FileNew"},     {"OpenItem", "FileOpen"},  {"SaveItem", "FileSave"},
    {"PrintItem", "FilePrint"}, {"CutItem", "EditCut"},    {"CopyItem", "EditCopy"},
    {"PasteItem", "EditPaste"}, {"UndoItem", "EditUndo"},  {"RedoItem", "EditRedo"},
    {"ZInItem", "ViewZoomain"}, {"ZOutItem", "ViewZoomut"},
};

// The Add… entries in menu order and their menu twins.
const char* const kAddTwins[] = {"ElementNyHandelse", "ElementNyAvvikelse", "ElementNyBarriar",
                                 "ElementNyOrsak", "ElementNyText"};

} // namespace

void enableBuiltToolbarItems(HandelseToolbar& toolbar, const HMenuBar& menus)
{
    for (const Twin& twin : kTwins) {
        if (QAction* item = toolbar.item(QString::fromLatin1(twin.item)))
            item->setEnabled(menus.isCommandAvailable(QString::fromLatin1(twin.command)));
    }
    bool anyEntry = false;
    const QList<QAction*> entries = toolbar.addMenu()->actions();
    for (int i = 0; i < entries.size() && i < int(std::size(kAddTwins)); ++i) {
        const bool built = menus.isCommandAvailable(QString::fromLatin1(kAddTwins[i]));
        entries[i]->setEnabled(built);
        anyEntry = anyEntry || built;
    }
    toolbar.AddItem->setEnabled(anyEntry);
}

void HandelseFonster::HandelseToolbar1_Action(const QString& itemName)
{
    App* app = GetApp();
    if (itemName == QLatin1String("OpenItem")) {
        if (app)
            app->mFileOpen();
    } else if (itemName == QLatin1String("SaveItem")) {
        mFileSave();
    } else if (itemName == QLatin1String("NewItem")) {
        if (app)
            app->NewDocument();
    } else if (itemName == QLatin1String("PrintItem")) {
        _FilePrint_Action();
    } else if (itemName == QLatin1String("CutItem")) {
        mEditCut();
    } else if (itemName == QLatin1String("CopyItem")) {
        KopieraValtElement();
    } else if (itemName == QLatin1String("PasteItem")) {
        // An open cell editor keeps the focus while the button is pressed:
        // the clipboard's text goes into that cell, as typing would.
        if (huvudtabellen()->isEditingCell())
            PasteITabellen();
        else
            mEditPaste();
    } else if (itemName == QLatin1String("UndoItem")) {
        UndoPrevState();
    } else if (itemName == QLatin1String("RedoItem")) {
        UndoNextState();
    } else if (itemName == QLatin1String("ZInItem")) {
        _ViewZoomain_Action();
    } else if (itemName == QLatin1String("ZOutItem")) {
        _ViewZoomut_Action();
    }
    // Dividers and AddItem itself do nothing.
}

void HandelseFonster::HandelseToolbar1_DropDownMenuAction(const QString& entryText)
{
    const std::pair<QString, void (HandelseFonster::*)()> entries[] = {
        {DynStrings::strMenuAnalysdelNyH(), &HandelseFonster::mNyHandelse},
        {DynStrings::strMenuAnalysdelNyA(), &HandelseFonster::mNyAvvikelse},
        {DynStrings::strMenuAnalysdelNyB(), &HandelseFonster::mNyBarrier},
        {DynStrings::strMenuAnalysdelNyO(), &HandelseFonster::mNyOrsak},
        {DynStrings::strMenuAnalysdelNyT(), &HandelseFonster::mNyText},
    };
    for (const auto& [text, command] : entries) {
        if (entryText == text)
            return (this->*command)();
    }
}

} // namespace orlev
