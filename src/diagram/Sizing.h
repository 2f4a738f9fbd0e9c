#pragma once

namespace orlev {

class AnalysisDocument;
class QUORObjekt;

// Gives every element of the document the size its text needs: each event,
// its cause trees, deviation, barrier and text boxes (several boxes at once:
// each is sized from its own text). Changes no position; the caller lays
// the diagram out afterwards.
void JusteraAllasStorlek(AnalysisDocument& document);

// Heights that follow the text the boxes show now, widths as they are: each
// box with automatic height (events, causes, both deviation boxes) and every
// text box. A document read from a file gets these after its display flags
// are set, so no box is shorter than the text drawn in it, whatever the
// stored heights. Bars keep their sizes.
void FitHeightsToText(AnalysisDocument& document);
// The same for `element` and everything it carries, by the same rule: an
// element pasted in is sized for the fields the document shows as a reading
// of the saved file would size it.
void FitHeightsToText(QUORObjekt& element);

// Renumbers the document (AnalysisDocument::RenumberAll) and fits the height
// of each box whose shown text changed with its identifier, as
// FitHeightsToText does: a box sized before it had its number, or whose
// number grew a digit, shows an identifier line it was not measured with.
// A box that does not show its identifier keeps its size.
void RenumberAndFitHeights(AnalysisDocument& document);

// "More Space Between Events": "Distans" grows by "gridSize" and "gridSize"
// by 6, then the diagram is laid out again. The caller follows with its
// scroll update and undo state.
void moreSpaceBetweenEvents(AnalysisDocument& document);

// "Less Space Between Events": "Distans" shrinks by "gridSize" and
// "gridSize" by 6; a setting that would reach 0 or less beeps and becomes 6
// (one command can beep twice). Then the diagram is laid out again; the
// caller follows with its scroll update and undo state.
void lessSpaceBetweenEvents(AnalysisDocument& document);

} // namespace orlev
