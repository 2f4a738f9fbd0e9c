#pragma once

#include "document/AnalysisDocument.h"

#include <QObject>
#include <QStringList>

#include <functional>

namespace orlev {

class QUORObjekt;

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
};

// The one owner of a document's change tail, one per window. Every change
// ends in finishChange(), which runs the steps in their fixed order:
// renumbering (structural changes only), fitting sizes, layout and margins,
// then `changed` (the table refills and the scroll values follow, in the
// order the window subscribed them), then the undo state. The selection
// changes only through select(). Table, picture, menus, toolbar and open
// dialogs learn of changes from the signals.
class DocumentSession : public QObject {
    Q_OBJECT
public:
    explicit DocumentSession(AnalysisDocument& document, QObject* parent = nullptr);
    ~DocumentSession() override;

    AnalysisDocument& document() const { return document_; }

    // Runs the change tail after a change of the document.
    void finishChange(const ChangeTail& tail = {});
    // Selects `element` (nullptr: none); an element not in the document
    // selects none.
    void select(QUORObjekt* element);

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
    AnalysisDocument& document_;
    const QUORObjekt* lastSelected_ = nullptr;
    void putBack(const AnalysisDocument::Head& before);

    int guardDepth_ = 0;
    AnalysisDocument::Head headBefore_; // of the outermost guarded work
    QStringList failures_; // told once the outermost guarded work ends
};

} // namespace orlev
