#pragma once

#include <QPoint>

namespace orlev {

class AnalysisDocument;
class PictureView;
class QUORObjekt;

// The commands the picture's context menu offers besides its own Paste
// Appearance. The document window runs them with their own change tails.
enum class PictureCommand {
    EditPart,
    NewEvent,
    NewDeviation,
    NewBarrier,
    NewCause,
    NewTextBox,
    ResetSize,
    Cut,
    Copy,
    Paste,
    Clear,
};

// What follows a change made on the picture, from the shortest tail to the
// longest; each runs the steps of the one before it and more.
enum class PictureTail {
    ScrollAndUndo, // scroll values, one undo state
    Layout,        // the automatic layout first
    Structure,     // renumbering and the table first
};

// What the picture's gesture controller needs from the window that shows the
// picture: the document, the picture, the scroll bars, the table's
// selection and the window's commands.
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
    virtual void runCommand(PictureCommand command) = 0;
    // Whether the element clipboard holds an element.
    virtual bool hasCopiedElement() const = 0;
    // Pastes the copied element's appearance onto the selection.
    virtual void pasteAppearance() = 0;
    virtual void finishChange(PictureTail tail) = 0;
};

} // namespace orlev
