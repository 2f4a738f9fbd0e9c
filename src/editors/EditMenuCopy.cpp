/*
 * Gives a one-line or multi-line text control a right-click menu copied from the application's
 * Edit menu. install wraps the control in TextOperations and attaches a ContextMenuFilter to it,
 * and to the viewport for a text area. On a context-menu event the filter fills a menu from the
 * command table's Edit menu definition, enabling each item by the control's state. It shows the
 * menu through Platform and then runs the chosen enabled item with carryOut. Other widget kinds
 * are left without the filter.
 */
#include "editors/EditMenuCopy.h"

#include "commands/CommandTable.h"
#include "platform/Platform.h"
#include "strings/DynStrings.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

namespace orlev::EditMenuCopy {

namespace {

// The text operations of one control, whichever kind it is.
struct TextOperations {
    // Exactly one of field and area is set. install returns before building a filter otherwise,
    // and each method uses area whenever field is null.
    QLineEdit* field = nullptr;
    QPlainTextEdit* area = nullptr;

    bool hasSelection() const
    {
        return field ? field->hasSelectedText() : area->textCursor().hasSelection();
    }
    QString selectedText() const
    {
        if (field)
            return field->selectedText();
        // Qt's cursor selection marks line breaks with a paragraph separator. Replacing it gives
        // the clipboard ordinary newlines.
        return area->textCursor().selectedText().replace(QChar::ParagraphSeparator,
                                                         QLatin1Char('\n'));
    }
    bool canUndo() const
    {
        // The text area keeps its undo history in its document, not on the widget.
        return field ? field->isUndoAvailable() : area->document()->isUndoAvailable();
    }
    bool canRedo() const
    {
        return field ? field->isRedoAvailable() : area->document()->isRedoAvailable();
    }
    void undo() { field ? field->undo() : area->undo(); }
    void redo() { field ? field->redo() : area->redo(); }
    // QLineEdit::del removes the character after the cursor when nothing is selected. Callers
    // reach this only through items that require a selection.
    void removeSelection() { field ? field->del() : area->textCursor().removeSelectedText(); }
    void insert(const QString& text)
    {
        if (field)
            field->insert(text);
        else
            area->insertPlainText(text);
    }
};

// Carries out the Edit menu item `name` on the control.
void carryOut(TextOperations& text, const QString& name)
{
    // A name not listed below does nothing.
    Platform& platform = Platform::instance();
    if (name == QLatin1String("EditUndo")) {
        text.undo();
    } else if (name == QLatin1String("EditRedo")) {
        text.redo();
    } else if (name == QLatin1String("EditCut")) {
        // Cut copies the selection before removing it. Reversing the order would put an empty
        // string on the clipboard.
        platform.setClipboardText(text.selectedText());
        text.removeSelection();
    } else if (name == QLatin1String("EditCopy")) {
        platform.setClipboardText(text.selectedText());
    } else if (name == QLatin1String("EditPaste")) {
        // Both insert calls replace any selected text with the pasted text.
        text.insert(platform.clipboardText());
    } else if (name == QLatin1String("EditClear")) {
        text.removeSelection();
    }
}

// Copy works in a read-only control. Every change, and undo and redo, also needs the control to be
// editable.
bool isEnabledFor(const QString& name, const TextOperations& text, bool editable)
{
    if (name == QLatin1String("EditUndo"))
        return editable && text.canUndo();
    if (name == QLatin1String("EditRedo"))
        return editable && text.canRedo();
    if (name == QLatin1String("EditCopy"))
        return text.hasSelection();
    if (name == QLatin1String("EditCut") || name == QLatin1String("EditClear"))
        return editable && text.hasSelection();
    if (name == QLatin1String("EditPaste"))
        return editable && !Platform::instance().clipboardText().isEmpty();
    return false; // document commands do not run while an editor is open
}

// A copy of the Edit menu with every item, enabled as the control allows.
void fillMenu(QMenu& menu, const TextOperations& text, bool editable)
{
    // Only the definition named EditMenu is copied. Its entries keep their order and separators.
    for (const MenuDefinition& definition : menuDefinitions()) {
        if (definition.name != QLatin1String("EditMenu"))
            continue;
        for (const MenuEntry& entry : definition.entries) {
            if (entry.isSeparator()) {
                menu.addSeparator();
                continue;
            }
            QAction* item = menu.addAction(DynStrings::text(entry.textKey));
            // The entry name is kept on the action because carryOut picks the operation by it.
            item->setObjectName(entry.name);
            item->setEnabled(isEnabledFor(entry.name, text, editable));
        }
    }
}

class ContextMenuFilter : public QObject {
public:
    // The control is the filter's parent, so the filter is deleted with the control.
    ContextMenuFilter(QWidget& control, TextOperations text)
        : QObject(&control), control_(control), text_(text)
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Every event other than a context-menu request passes through untouched.
        if (event->type() != QEvent::ContextMenu)
            return false;
        const auto* request = static_cast<QContextMenuEvent*>(event);
        const bool editable = text_.field ? !text_.field->isReadOnly() : !text_.area->isReadOnly();
        QMenu menu(&control_);
        fillMenu(menu, text_, editable);
        // A dismissed menu returns null, and a disabled item that still comes back is not run.
        if (QAction* chosen = Platform::instance().runPopupMenu(menu, request->globalPos())) {
            if (chosen->isEnabled())
                carryOut(text_, chosen->objectName());
        }
        return true; // no second (standard) context menu
    }

private:
    QWidget& control_;
    TextOperations text_;
};

} // namespace

void install(QWidget& textControl)
{
    TextOperations text{qobject_cast<QLineEdit*>(&textControl),
                        qobject_cast<QPlainTextEdit*>(&textControl)};
    if (!text.field && !text.area)
        return;
    auto* filter = new ContextMenuFilter(textControl, text);
    textControl.installEventFilter(filter);
    // Mouse context-menu requests over a text area arrive at its viewport, so the filter has to
    // watch the viewport as well.
    if (text.area)
        text.area->viewport()->installEventFilter(filter);
}

} // namespace orlev::EditMenuCopy
