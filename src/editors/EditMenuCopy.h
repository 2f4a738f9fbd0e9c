#pragma once

class QWidget;

namespace orlev::EditMenuCopy {

// Gives a text field or text area of an editor the menu bar's Edit menu as
// its context menu. The chosen item acts on that control: Undo, Redo, Cut,
// Copy, Paste and Clear on its text (the clipboard through the platform);
// the items that act on the document stay disabled while an editor is open.
void install(QWidget& textControl);

} // namespace orlev::EditMenuCopy
