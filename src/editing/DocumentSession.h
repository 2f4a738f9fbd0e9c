#pragma once

#include "document/AnalysisDocument.h"

#include <QObject>
#include <QStringList>

#include <functional>

namespace orlev {

class QUORObjekt;
enum class OpenOutcome;

// What a change needs after it, beyond what every change gets (layout and
// margins, table, scroll values, an undo state).
struct ChangeTail {
    // Which boxes are fitted to their text before the layout.
    enum class Fit {
        None,     // sizes are as the change left them
        Selected, // the selected element changed its text
        All,      // new elements: every box, after the display flags
    };
    // Identifiers may have changed: renumber first.
    bool structural = false;
    Fit fit = Fit::None;
    // The table shows what changed (a change of spacing leaves it as it is).
    bool refillTable = true;
    // The automatic layout runs. Off where one element was placed or
    // restyled where it stands; the margins follow all the same.
    bool layout = true;
    // The document was read again (opened, Undo, Redo, put back after a
    // failure): none of the elements shown before may be left.
    bool wholeDocument = false;
};

// The kinds of change a document goes through; each has its one tail
// (tailFor). Read, open, Undo and Redo are the session's own operations.
enum class ChangeKind {
    Edited,       // an element's editor said OK; the element is fitted already
    Added,        // new elements from their editors, numbered and placed already
    Restructured, // elements came, went, or moved to another owner or place in time
    CellEdited,   // one cell of the table: the selected element's text
    Resized,      // a size set by hand on the picture
    PlacedAlone,  // one element moved, fitted or restyled where it stands
    Spaced,       // the space between the events
    Restyled,     // the display settings and fields of every kind (Preferences)
    Imported,     // a text file's events came into an empty document
};

// The steps that follow each kind of change, in the order they run:
//
//   kind          renumber  fit boxes  table  layout  margins, scroll, undo state
//   Edited        -         -          yes    yes     yes
//   Added         (by the change, which places the new element by its number)
//                 -         -          yes    yes     yes
//   Restructured  yes       -          yes    yes     yes
//   CellEdited    -         selection  yes    yes     yes
//   Resized       -         -          -      yes     yes
//   PlacedAlone   -         -          -      -       yes
//   Spaced        -         -          -      yes     yes
//   Restyled      -         all        yes    yes     yes
//   Imported      -         all        yes    yes     yes
ChangeTail tailFor(ChangeKind kind);

class DocumentSession : public QObject {
    Q_OBJECT
public:
    explicit DocumentSession(AnalysisDocument& document, QObject* parent = nullptr);
    ~DocumentSession() override;

    AnalysisDocument& document() const { return document_; }

    // Makes a change of `kind`: runs `change` guarded (see runGuarded) and,
    // when it says it changed the document, the steps of its kind. False
    // when it changed nothing or failed.
    bool apply(ChangeKind kind, const std::function<bool()>& change);
    // Selects `element` (nullptr: none); an element not in the document
    // selects none.
    void select(QUORObjekt* element);

    // Opens the file at `path` into this new document: read, numbered,
    // sized and laid out as it is shown, its first state recorded; the views
    // are told as of any change. What became of the file; the user was told
    // of anything that went wrong.
    OpenOutcome open(const QString& path);
    // Undo and Redo: the state before or after the one shown, the views told.
    void undo();
    void redo();

    // Runs `work` (a command, an event handler) so that no exception leaves
    // it. A failure leaves the document as it was: once the outermost guarded
    // work has ended, the events of the last recorded state are put back
    // with the settings and columns as they were before the work, and then
    // the user is told why. Guarded work may run guarded work; only the outermost
    // puts the state back, so no caller still holds an element it frees.
    // False when `work` failed.
    bool runGuarded(const std::function<void()>& work);

signals:
    // The document changed and is laid out; the views show it now.
    void changed(const orlev::ChangeTail& tail);
    // The selected element changed.
    void selectionChanged();
    // The changed mark, the undo history, the selection, the file or the
    // title changed (title bar, menus, toolbar).
    void stateChanged();

private:
    void finishChange(const ChangeTail& tail);
    // The views show a document that was read again.
    void showWholeDocument();

    AnalysisDocument& document_;
    const QUORObjekt* lastSelected_ = nullptr;
    void putBack(const AnalysisDocument::Head& before);

    int guardDepth_ = 0;
    AnalysisDocument::Head headBefore_; // of the outermost guarded work
    QStringList failures_; // told once the outermost guarded work ends
};

} // namespace orlev
