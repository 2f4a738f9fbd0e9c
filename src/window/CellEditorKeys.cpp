#include "window/CellEditorKeys.h"

#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>

#include <utility>

namespace orlev {

CellEditorKeys::CellEditorKeys(CommandKeyTest runsCommand, QObject* parent)
    : QObject(parent), runsCommand_(std::move(runsCommand))
{
}

bool CellEditorKeys::editsText(const QKeyEvent& key)
{
    for (const QKeySequence::StandardKey editing :
         {QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Paste, QKeySequence::Undo,
          QKeySequence::Redo, QKeySequence::SelectAll}) {
        if (key.matches(editing))
            return true;
    }
    return false;
}

bool CellEditorKeys::eventFilter(QObject*, QEvent* event)
{
    // Before a key press reaches the shortcuts, the focused editor is asked
    // whether it wants the key itself; accepting that question keeps the key
    // from every shortcut.
    if (event->type() != QEvent::ShortcutOverride || !runsCommand_)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (editsText(*key))
        return false;
    const QKeyCombination pressed(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key()));
    if (!runsCommand_(pressed))
        return false;
    // Unclaimed, and kept from the editor's own claim: the shortcut runs.
    key->ignore();
    return true;
}

} // namespace orlev
