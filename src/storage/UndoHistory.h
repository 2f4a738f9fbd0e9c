#pragma once

namespace orlev {

class AnalysisDocument;

// The undo history of whole-document states, and the autosave file that
// always holds the newest recorded state.

// Records the document as it now is: drops any redo tail, appends the state,
// writes the autosave file (made at the first state) and marks the document
// changed. The document is serialised once for both.
void UndoSaveState(AnalysisDocument& document);
// Undo: shows the previous state, or beeps at the oldest. Marks changed.
void UndoPrevState(AnalysisDocument& document);
// Redo: shows the next state, or beeps at the newest. Marks changed.
void UndoNextState(AnalysisDocument& document);
// Starts the history afresh with the document as it now is.
void RestartUndoHistory(AnalysisDocument& document);

} // namespace orlev
