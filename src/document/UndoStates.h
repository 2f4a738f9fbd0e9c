#pragma once

#include "document/TableColumnWidths.h"
#include "document/TextChunks.h"

#include <QObject>

#include <vector>

namespace orlev {

// The undo history's states: whole-document texts as chunks, a state sharing
// with the others every chunk they have in common, with the point the
// document shows and the state its file holds (clean). The state is
// private: it changes only through record, undo, redo and restart, and
// every such change is told through `changed`.
class UndoStates : public QObject {
    Q_OBJECT
public:
    // Records `state` after the state shown, dropping the redo tail, and
    // shows it. A state with the same text as the one shown is no step:
    // returns false and records nothing.
    bool record(ChunkedText state);
    // Shows the previous (undo) or next (redo) state; false, changing
    // nothing, at the end of the history.
    bool undo();
    bool redo();
    // Forgets every state: the next record starts the history.
    void restart();

    bool canUndo() const { return point_ > 0; }
    bool canRedo() const { return point_ < count() - 1; }
    // The state shown, -1 before the first.
    int point() const { return point_; }
    int count() const { return static_cast<int>(states_.size()); }
    const ChunkedText& state(int index) const { return states_.at(static_cast<size_t>(index)); }
    const std::vector<ChunkedText>& states() const { return states_; }
    // Bytes the states hold: each chunk counted once however many states
    // share it, and each state's list of chunks.
    qint64 heldBytes() const;

    // The state shown is the one the document's file holds.
    void markClean() { clean_ = point_; }
    bool isClean() const { return point_ >= 0 && clean_ == point_; }

    // The document's text as last written or shown, whose chunks the next
    // writing reuses for what did not change. Not part of the history.
    WrittenText lastWritten;
    // The widths of the table's columns that an Undo, a Redo or the
    // Preferences took away, by column: a step that brings a column back
    // brings its width back too. Not part of the history.
    TableColumnWidths::WidthsAside columnWidthsAside;

signals:
    void changed();

private:
    std::vector<ChunkedText> states_;
    int point_ = -1;
    int clean_ = -1;
};

} // namespace orlev
