#pragma once

#include "document/DocumentSettings.h"
#include "document/TextChunks.h"
#include "document/UndoStates.h"
#include "model/IdentifierBuilder.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QLockFile;
class QWidget;

namespace orlev {

class Handelse;
class QUORObjekt;

// The widget-free document: the events with everything attached to them, the
// display settings, the event-table columns of every element kind, the
// selection, the undo history and the two files. The document window owns one
// and hands it to storage, layout, drawing and editing, which read and write
// these fields directly; a test or a benchmark can use one without any window.
class AnalysisDocument {
public:
    // Number of standard event columns (identifier, title, description and
    // five column values); user columns follow.
    static constexpr int kStandardEventColumns = 8;

    // A new, empty document with the default settings and columns. Headings
    // are taken in the current language.
    AnalysisDocument();
    ~AnalysisDocument();
    AnalysisDocument(const AnalysisDocument&) = delete;
    AnalysisDocument& operator=(const AnalysisDocument&) = delete;

    // ---- The document --------------------------------------------------
    std::vector<std::unique_ptr<Handelse>> Handelserna; // events in time order
    DocumentSettings DokumentParametrar;                // display settings

    // Event columns: headings, shown in the table, drawn in the boxes. The
    // three lists grow together; entries 3 on are the keys of each event's
    // column values.
    QStringList HKolumnNamn;
    QList<bool> HKolumnAktiv;
    QList<bool> HKolumnRitas;
    // Table headings of the other kinds (not stored with the document).
    QStringList AKolumnNamn; // 7 entries
    QStringList BKolumnNamn; // 5 entries
    QStringList OKolumnNamn; // 5 entries
    // Fields drawn in the boxes of the other kinds (fixed sizes 7, 5, 5, 5).
    QList<bool> AKolumnRitas;
    QList<bool> BKolumnRitas;
    QList<bool> OKolumnRitas;
    QList<bool> TKolumnRitas;

    // The diagram's extent in document units (right-most x, bottom-most y).
    int ytterstaPunkten[2] = {0, 0};

    // ---- Selection -----------------------------------------------------
    // The selected element, or none. Always an element of this document:
    // every operation that removes elements clears it first when needed.
    QUORObjekt* valtElement() const { return valtElement_; }
    // Lets go of the selection, for the operations that take elements away
    // (reading, restoring a state); everything else selects through the
    // document's session.
    void clearSelection() { setSelection(nullptr); }
    // True when `element` is the document's event or attached to one of them.
    bool contains(const QUORObjekt* element) const;
    // The event that is `element` or carries it (at any depth), or none.
    Handelse* eventOf(const QUORObjekt* element) const;
    // The place of `event` in Handelserna, or -1 when it is none of them.
    int indexOf(const Handelse* event) const;
    // Removes every event, clearing the selection first.
    void clearEvents();

    // ---- Files and title -----------------------------------------------
    QString dokumentfil;  // the document's file; empty until opened or saved
    QString autosparfil;  // this document's autosave file; empty until made
    QString title;        // the window title: "Untitled" or the file name up to its first "."
    // Holds the autosave file's lock while the document lives.
    std::unique_ptr<QLockFile> autosaveLock;
    // A failed autosave was told; the next failures stay quiet until one succeeds.
    bool autosaveFailureTold = false;
    // The autosave file of an earlier run that this document's work was
    // recovered from, kept because no autosave file of this document held
    // that work yet. It holds nothing newer than the document: it goes once
    // the document's own autosave file is written, or its work is saved or
    // let go.
    QString keptAutosaveFile;
    // Refers to this document while it lives. Work that ends later on
    // another thread (an autosave write) keeps this and finds it empty once
    // the document has gone. It owns nothing: what lock() gives stays valid
    // only until control goes back to the event loop.
    std::weak_ptr<AnalysisDocument> lifetime() const { return self_; }

    // ---- Changed mark --------------------------------------------------
    bool isChanged() const { return changed_; }
    void setChanged(bool changed);

    // ---- Undo history --------------------------------------------------
    // Each state is one whole document text, stored as chunks shared with
    // the other states; undoState() gives back the exact text. undoPoint() is the state the document
    // shows, -1 before the first.
    UndoStates history;
    QString undoState(int index) const;
    int undoPoint() const { return history.point(); }
    int undoStateCount() const { return history.count(); }
    bool canUndo() const { return history.canUndo(); }
    bool canRedo() const { return history.canRedo(); }

    // ---- Model operations ----------------------------------------------
    // Puts `h` into Handelserna: at the end for index -1, else before the
    // event at `index`. Returns the highest index after the insertion, or -1
    // (nothing inserted) for an index out of range.
    int AddHandelse(std::unique_ptr<Handelse> h, int index);
    // Numbers every event and its attachments from the event order and
    // links each event to its neighbours; `changes` hears of each element
    // whose identifier changed.
    void RenumberAll(const IdentifierChanges& changes = nullptr);
    // `s` up to its first ".": all of it without one, empty when it starts with one.
    static QString RemoveSuffix(const QString& s);
    // The localised short letter of an element kind letter; other texts unchanged.
    static QString TranslateIDNR(const QString& letter);

    // Resets the column arrays and headings to their defaults.
    void setDefaultColumns();

    // The display settings and every column array, copied at little cost
    // (the containers share their data until one side changes).
    struct Head {
        DocumentSettings settings;
        QStringList eventColumnNames;
        QList<bool> eventColumnsShown;
        QList<bool> eventColumnsDrawn;
        QList<bool> deviationFieldsDrawn;
        QList<bool> barrierFieldsDrawn;
        QList<bool> causeFieldsDrawn;
        QList<bool> textBoxFieldsDrawn;

        bool operator==(const Head& other) const;
        bool operator!=(const Head& other) const { return !(*this == other); }
    };
    Head head() const;
    void setHead(const Head& head);

    // ---- Observer ------------------------------------------------------
    // Set by the document's session: the changed mark, the undo history,
    // the selection, the file or the title changed (menus, toolbar, title
    // bar). May be unset.
    struct Hooks {
        std::function<void()> stateChanged;
    };
    Hooks hooks;
    // Parent for the messages document operations show (may stay none).
    QWidget* messageParent = nullptr;

    void notifyStateChanged() const;

    // Fingerprints of the head and of each event's records, kept while the
    // document holds still so one change computes them once. Only
    // storage/EventFingerprints reads or writes this.
    struct RecordFingerprints {
        int stillScopes = 0; // open DocumentHoldsStill scopes
        bool valid = false;  // computed within the open scopes
        Fingerprint head;
        std::vector<Fingerprint> events;
        std::vector<Fingerprint> shapes; // of the events, without their placements
    };
    mutable RecordFingerprints recordFingerprints;

private:
    friend class DocumentSession; // the one way a selection is made
    // Selects `element` (none clears), keeping the elements' selection marks
    // in step.
    void setSelection(QUORObjekt* element);

    // Owns nothing: it only gives lifetime() something to expire.
    std::shared_ptr<AnalysisDocument> self_{this, [](AnalysisDocument*) {}};
    QUORObjekt* valtElement_ = nullptr;
    bool changed_ = false;
};

} // namespace orlev
