#pragma once

#include <QKeyCombination>
#include <QObject>

#include <functional>

class QKeyEvent;

namespace orlev {

// Which keys pressed in an open cell of the event table edit its text and
// which run the window's commands. A line editor takes some keys for itself
// before the window's shortcuts see them, and which ones depends on the
// desktop's key scheme: in the X11 scheme it takes Ctrl+E (to the end of the
// line), which the window gives to opening the selected element's editor. So
// the rule goes by meaning, not by key: the cell keeps the keys of editing
// text that the window's Edit commands share (Cut, Copy, Paste, Undo, Redo)
// and Select All, which act on the cell's text; any other key that runs a
// window command now goes to that command, which commits the cell's text
// into its row first, as every command does. Keys that run no command
// (typing, moving, Ctrl+K ...) stay the editor's.
class CellEditorKeys : public QObject {
    Q_OBJECT
public:
    // Tells whether pressing `key` in the window runs a command now.
    using CommandKeyTest = std::function<bool(QKeyCombination key)>;

    explicit CellEditorKeys(CommandKeyTest runsCommand, QObject* parent = nullptr);

    // True for a key that edits the text of the cell in the current key
    // scheme: Cut, Copy, Paste, Undo, Redo or Select All.
    static bool editsText(const QKeyEvent& key);

protected:
    // Installed on a cell editor: a key the editor would otherwise claim
    // before the shortcuts goes unclaimed when it is a command's.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CommandKeyTest runsCommand_;
};

} // namespace orlev
