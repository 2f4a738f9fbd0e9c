#pragma once

namespace orlev {

class AnalysisDocument;

// Automatic layout of the whole diagram from the order of the events, the
// spacing settings "Distans" and "gridSize" and each element's placement
// rule: every event on its row, its causes in a row above it (sub-causes one
// level up each), its deviation and barrier below it, text boxes with it;
// an event whose group would touch the previous one is pushed right to a
// gap of 6. Each barrier's label rectangle is recorded where its event
// ends up. The caller then brings the diagram to its margins
// (AnpassaPositionSetYtterstaPunkten, through the window's scroll update).
void JusteraAllasPositioner(AnalysisDocument& document);

// Moves the whole diagram right and down until nothing lies left of x =
// "Distans" or above y = "gridSize" (never left or up), records every
// barrier's label rectangle where it then stands, and records the diagram's
// bottom-right corner in document.ytterstaPunkten.
void AnpassaPositionSetYtterstaPunkten(AnalysisDocument& document);

// JusteraAllasPositioner followed by AnpassaPositionSetYtterstaPunkten,
// with the same result, in one walk fewer: the layout's last pass notes
// each group's top-left corner as it finishes the group.
void layOutWithinMargins(AnalysisDocument& document);

// The deepest level of sub-causes among all cause trees (0 without any).
int CheckOrsaksnivaer(const AnalysisDocument& document);

} // namespace orlev
