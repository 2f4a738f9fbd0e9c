// The keys on the picture and its context menu.
#include "editing/PictureGestures.h"

#include "diagram/PictureView.h"
#include "document/AnalysisDocument.h"
#include "editing/ElementClipboard.h"
#include "editing/DocumentSession.h"
#include "editing/PictureHost.h"
#include "model/Fritext.h"
#include <QContextMenuEvent>
#include <QKeyEvent>

namespace orlev {

namespace {

bool isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

const QString kSeparator = QStringLiteral("-");

} // namespace

// ---- Keys ----------------------------------------------------------------------

bool PictureGestures::keyPress(QKeyEvent& event)
{
    const int key = event.key();
    // A key during a drag first ends it, then does what it does without one.
    endDragOnKey(key);
    host_.closeCellEditor();
    const bool shiftHeld = event.modifiers().testFlag(Qt::ShiftModifier);
    QUORObjekt* selected = document().valtElement();
    if (selected && isArrow(key))
        return nudge(key, shiftHeld);
    switch (key) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        host_.runCommand(QStringLiteral("EditClear"));
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        host_.walkSelection(key == Qt::Key_Backtab || shiftHeld);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (selected)
            host_.runCommand(QStringLiteral("ElementRedigeraElement"));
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
    // The box lies relative to its event: the scroll values and an undo
    // state follow, and nothing else moves.
    host_.session().apply(ChangeKind::PlacedAlone, [&] {
        selected->Xpos = x;
        selected->Ypos = y;
        return true;
    });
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

QStringList PictureGestures::contextMenuCommands(const QUORObjekt* selected, bool somethingCopied)
{
    if (!selected)
        return {QStringLiteral("ElementNyHandelse"), kSeparator, QStringLiteral("EditPaste")};
    QStringList names{QStringLiteral("ElementRedigeraElement"), kSeparator};
    if (selected->kind() == ElementKind::Event) {
        names << QStringLiteral("ElementNyHandelse") << QStringLiteral("ElementNyAvvikelse")
              << QStringLiteral("ElementNyBarriar") << QStringLiteral("ElementNyOrsak")
              << QStringLiteral("ElementNyText") << kSeparator;
    }
    if (selected->kind() == ElementKind::Cause)
        names << QStringLiteral("ElementNyOrsak") << kSeparator;
    names << QStringLiteral("ElementResetStorlek") << kSeparator << QStringLiteral("EditCut")
          << QStringLiteral("EditCopy") << QStringLiteral("EditPaste");
    if (somethingCopied)
        names << QStringLiteral("EditPasteUtseende");
    names << kSeparator << QStringLiteral("EditClear");
    return names;
}

void PictureGestures::openContextMenu(QPoint globalPos)
{
    host_.popUpCommands(contextMenuCommands(document().valtElement(), copiedElement() != nullptr),
                        globalPos);
}

} // namespace orlev
