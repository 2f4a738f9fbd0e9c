// The keys on the picture and its context menu.
#include "editing/PictureGestures.h"

#include "diagram/PictureView.h"
#include "document/AnalysisDocument.h"
#include "editing/PictureHost.h"
#include "model/Fritext.h"
#include "platform/Platform.h"
#include "strings/DynStrings.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

namespace orlev {

namespace {

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

const QString kSeparator = QStringLiteral("-");

struct MenuItem {
    QString (*text)();
    PictureCommand command;
};

// The items in the order a chosen text is recognised; Paste Appearance is
// the handler's own and comes last.
const MenuItem kMenuItems[] = {
    {DynStrings::strMenuAnalysdelRedigera, PictureCommand::EditPart},
    {DynStrings::strMenuEditCut, PictureCommand::Cut},
    {DynStrings::strMenuEditCopy, PictureCommand::Copy},
    {DynStrings::strMenuEditPaste, PictureCommand::Paste},
    {DynStrings::strMenuEditClear, PictureCommand::Clear},
    {DynStrings::strMenuAnalysdelNyH, PictureCommand::NewEvent},
    {DynStrings::strMenuAnalysdelNyA, PictureCommand::NewDeviation},
    {DynStrings::strMenuAnalysdelNyB, PictureCommand::NewBarrier},
    {DynStrings::strMenuAnalysdelNyO, PictureCommand::NewCause},
    {DynStrings::strMenuAnalysdelNyT, PictureCommand::NewTextBox},
    {DynStrings::strMenuAnalysdelResetS, PictureCommand::ResetSize},
};

} // namespace

// ---- Keys ----------------------------------------------------------------------

bool PictureGestures::keyPress(QKeyEvent& event)
{
    host_.closeCellEditor();
    const int key = event.key();
    const bool shiftHeld = event.modifiers().testFlag(Qt::ShiftModifier);
    QUORObjekt* selected = document().valtElement();
    if (selected && isArrow(key))
        return nudge(key, shiftHeld);
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        host_.runCommand(PictureCommand::Clear);
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        host_.walkSelection(key == Qt::Key_Backtab || shiftHeld);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (selected)
            host_.runCommand(PictureCommand::EditPart);
        return true;
    case Qt::Key_Menu:
        openContextMenu(host_.picture().mapToGlobal(QPoint(0, 0)));
        return true;
    default:
        return false;
    }
}

bool PictureGestures::nudge(int key, bool shiftHeld)
{
    QUORObjekt* selected = document().valtElement();
    // Only a text box moves by the keys; the layout places everything else.
    if (selected->kind() != ElementKind::TextBox)
        return true;
    const int g = document().DokumentParametrar.gridSize();
    const bool topAligned = document().DokumentParametrar.toppJusteradeH();
    int x = selected->Xpos;
    int y = selected->Ypos;
    const int step = shiftHeld ? g : 1;
    switch (key) {
    case Qt::Key_Left: x -= step; break;
    case Qt::Key_Right: x += step; break;
    case Qt::Key_Up: y -= step; break;
    default: y += step; break;
    }
    if (shiftHeld) {
        // Sideways the centre lands on the grid; up and down the top edge
        // when events are top-aligned, else the centre.
        if (key == Qt::Key_Left || key == Qt::Key_Right)
            x = gridSnapped(x, selected->w, g);
        else
            y = gridSnapped(y, topAligned ? 0 : selected->h, g);
    }
    if (x == selected->Xpos && y == selected->Ypos)
        return true;
    selected->Xpos = x;
    selected->Ypos = y;
    host_.finishChange(PictureTail::ScrollAndUndo);
    return true;
}

// ---- Context menu -----------------------------------------------------------------

void PictureGestures::contextMenu(QContextMenuEvent& event)
{
    // A right press has opened its menu already; the keyboard's request
    // uses the selection as it stands.
    if (event.reason() != QContextMenuEvent::Mouse)
        openContextMenu(event.globalPos());
}

QStringList PictureGestures::contextMenuTexts() const
{
    const QUORObjekt* selected = host_.document().valtElement();
    if (!selected)
        return {DynStrings::strMenuAnalysdelNyH(), kSeparator, DynStrings::strMenuEditPaste()};
    QStringList items{DynStrings::strMenuAnalysdelRedigera(), kSeparator};
    if (selected->kind() == ElementKind::Event) {
        items << DynStrings::strMenuAnalysdelNyH() << DynStrings::strMenuAnalysdelNyA()
              << DynStrings::strMenuAnalysdelNyB() << DynStrings::strMenuAnalysdelNyO()
              << DynStrings::strMenuAnalysdelNyT() << kSeparator;
    }
    if (selected->kind() == ElementKind::Cause)
        items << DynStrings::strMenuAnalysdelNyO() << kSeparator;
    items << DynStrings::strMenuAnalysdelResetS() << kSeparator << DynStrings::strMenuEditCut()
          << DynStrings::strMenuEditCopy() << DynStrings::strMenuEditPaste();
    if (host_.hasCopiedElement())
        items << DynStrings::strMenuEditPasteAppearance();
    items << kSeparator << DynStrings::strMenuEditClear();
    return items;
}

void PictureGestures::runContextMenuItem(const QString& text)
{
    for (const MenuItem& item : kMenuItems) {
        if (text == item.text()) {
            host_.runCommand(item.command);
            return;
        }
    }
    if (text == DynStrings::strMenuEditPasteAppearance() && document().valtElement()
        && host_.hasCopiedElement())
        host_.pasteAppearance();
}

void PictureGestures::openContextMenu(QPoint globalPos)
{
    QMenu menu(&host_.picture());
    for (const QString& text : contextMenuTexts()) {
        if (text == kSeparator)
            menu.addSeparator();
        else
            menu.addAction(text);
    }
    const QAction* chosen = Platform::instance().runPopupMenu(menu, globalPos);
    if (chosen)
        runContextMenuItem(chosen->text());
}

} // namespace orlev
