#pragma once

#include "editing/DocumentSession.h"

#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace orlev {

class AnalysisDocument;
class QUORObjekt;
struct DiagramPainter;

// What the element commands need from whoever shows the document: the
// document itself, the session every change of it goes through, and the
// window their dialogs and messages belong to.
struct CommandContext {
    AnalysisDocument& document;
    DocumentSession& session;
    QWidget* window = nullptr;
    // The window's OK / Cancel question with the "Warning!" title; true for
    // OK. Unset: the answer is Cancel.
    std::function<bool(const QString& statement)> confirmWarning;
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

// ---- Delete and cut ----------------------------------------------------------

// The statement the delete question shows for `element`: what is deleted
// and, for an event, what goes with it. Identifiers appear as the picture and
// the table show them, with the kind letters' short forms.
QString deleteStatement(const QUORObjekt& element);

// Takes `element` out of the document, found by identity, with everything it
// owns; nullptr (and nothing changed) when it is not in the document.
std::unique_ptr<QUORObjekt> takeFromDocument(AnalysisDocument& document,
                                             const QUORObjekt* element);

enum class DeleteQuestion { AsSettingSays, Never };

// "Clear": removes the selection with what it owns after the warning
// question (while the document's "visaVarningar" is on), clears the
// selection and runs the structural tail. Nothing selected: "Nothing to
// delete!" while warnings are on. Cancel leaves the element selected and
// marked and the document untouched.
void RaderaValtElement(const CommandContext& context,
                       DeleteQuestion question = DeleteQuestion::AsSettingSays);

// "Cut": Copy, then Clear without the question. The warning setting is not
// touched, so no recorded state carries it switched off.
void mEditCut(const CommandContext& context);

// ---- Copy, paste, paste appearance ------------------------------------------

// "Copy": with a selection, its box text to the clipboard (box 2's text for
// a deviation whose second box is marked) and a clone into the application's
// copied element; with none, a picture of the whole diagram at the current
// zoom. Records nothing.
void KopieraValtElement(const CommandContext& context);
void KopieraValtElement(const CommandContext& context, const DiagramPainter& painter);

// "Paste": a new clone of the copied element into this document (an event
// through the placement dialog; the other kinds onto the event owning the
// selection, a cause also under a selected cause), then the structural tail
// with nothing selected. Nothing copied, or a selection that cannot take the
// copied kind, is told and changes nothing.
void mEditPaste(const CommandContext& context);

// "Paste Appearance": the selection takes the copied element's colours,
// frame width, font and font size and is refitted in its place; scroll
// values and an undo state follow. Beeps with nothing copied or selected.
void pasteAppearance(const CommandContext& context);

// ---- Sizes and positions -------------------------------------------------------

// "Adjust Position": the selection placed again relative to its owner (an
// event after the previous one, with everything attached to it), the whole
// diagram laid out for the first event or nothing selected.
void mJusteraPositioner(const CommandContext& context);
// "Adjust Size": the selection (or every element) fitted to its text.
void mJusteraStorlek(const CommandContext& context);
// "Reset Size": fixed width and automatic height back on for the selection
// (or through ResetAllasStorlek for every element), fitted, laid out.
void mResetStorlek(const CommandContext& context);
// Resets each event, its first-level causes, its deviation, barrier and text
// boxes; sub-causes keep their own settings (their owners refit them).
void ResetAllasStorlek(AnalysisDocument& document);

} // namespace orlev
