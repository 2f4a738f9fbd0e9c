#pragma once

#include <functional>

class QWidget;

namespace orlev {

class AnalysisDocument;
class QUORObjekt;

// What the element commands need from whoever shows the document: the
// document itself, the window their dialogs and messages belong to, and the
// tail that follows a change (the table, the automatic layout, the scroll
// values and one undo state).
struct CommandContext {
    AnalysisDocument& document;
    QWidget* window = nullptr;
    std::function<void()> finishChange;
};

// "New Event…": with an event or nothing selected, makes an event through the
// Event editor, asks where it goes (First, Last, Before or After the
// selected event), inserts, selects and places it and runs the change tail.
// Another kind of selection is told and changes nothing; Cancel in the editor
// changes nothing.
void mNyHandelse(const CommandContext& context);

// "New Deviation…", "New Barrier…", "New Cause…", "New Text Box…": with the
// selection they attach to (an event; for a cause also a cause), open the
// kind's editor on a new element, or on the event's own deviation or barrier
// when it has one; after OK attach, select, size and number it and run the
// change tail. Another selection beeps and is told; Cancel changes nothing.
void mNyAvvikelse(const CommandContext& context);
void mNyBarrier(const CommandContext& context);
void mNyOrsak(const CommandContext& context);
void mNyText(const CommandContext& context);

// "Edit Part…": opens the editor of the element's kind; after OK fits the
// element's size and runs the change tail. No element does nothing; a kind
// without an editor beeps.
void RedigeraElement(const CommandContext& context, QUORObjekt* element);

} // namespace orlev
