#pragma once

#include <QPoint>
#include <QStringList>

namespace orlev {

class AnalysisDocument;
class DocumentSession;
class PictureView;

// What the picture's gesture controller needs from the window that shows the
// picture: the document, the picture, the scroll bars, the table's
// selection, the window's commands and the document's change tail.
class PictureHost {
public:
    virtual ~PictureHost() = default;

    virtual AnalysisDocument& document() = 0;
    virtual PictureView& picture() = 0;
    // The document point shown at the picture's top-left corner.
    virtual QPoint scrollOrigin() const = 0;
    // One line of each scroll bar (its single step).
    virtual QPoint scrollLineSteps() const = 0;
    // Adds to the scroll bars' values; they keep within their ranges.
    virtual void scrollBy(int dx, int dy) = 0;
    // Ends an edit in the table's cell editor, if one is under way.
    virtual void closeCellEditor() = 0;
    // The table's selected row follows the document's selection.
    virtual void showSelectionInTable() = 0;
    // Tab and Shift+Tab: the next or previous row of the table.
    virtual void walkSelection(bool backwards) = 0;
    // Runs the window's command of that name, as its menu item would.
    virtual void runCommand(const QString& name) = 0;
    // Pops up a menu of the window's commands of these names ("-" for a
    // separator) at a global position; the chosen one runs.
    virtual void popUpCommands(const QStringList& names, QPoint globalPos) = 0;
    // The one way the document changes and its selection moves.
    virtual DocumentSession& session() = 0;
};

} // namespace orlev
