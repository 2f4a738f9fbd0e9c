#pragma once

#include <QDateTime>

namespace orlev {

class AnalysisDocument;

// The undo history of whole-document states, and the autosave file. A
// document has an autosave file only while it holds work that is not on disk
// (from its first change until it is saved), and that file holds the state
// shown once the background writer has written it (always a whole state).

// Records the document as it now is (nothing when it equals the state shown:
// no state, no changed mark): drops any redo tail, appends the state,
// writes the autosave file (made when there is none) and marks the document
// changed. The document is serialised once for both.
void UndoSaveState(AnalysisDocument& document);
// Undo: shows the previous state and marks changed; at the oldest it beeps
// and changes nothing.
void UndoPrevState(AnalysisDocument& document);
// Redo: shows the next state and marks changed; at the newest it beeps and
// changes nothing.
void UndoNextState(AnalysisDocument& document);
// Puts the events of the state shown back after a change that failed
// half-way: nothing happens while the document's events still write those
// of that state, else the state is shown again as Undo would show it (its
// settings and columns too, the selection cleared, the views told). Before
// the first state there is nothing to put back.
void RestoreShownState(AnalysisDocument& document);
// Starts the history afresh with the document as it now is (new or just read
// from its file): no autosave file is written and the changed mark stays.
void RestartUndoHistory(AnalysisDocument& document);
// Writes the state shown to the autosave file, making the file when there is
// none (work read back from an autosave file of an earlier run). A valid
// `writtenAt` is when an earlier run autosaved this same state: the file
// shows that as its last write (Autosave::write).
void AutosaveShownState(AnalysisDocument& document, const QDateTime& writtenAt = QDateTime());

} // namespace orlev
