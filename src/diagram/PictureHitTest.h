#pragma once

namespace orlev {

class AnalysisDocument;
class QUORObjekt;

// The element under a document point as the picture shows it: the one drawn
// on top there, found by walking the renderer's order backwards (the last
// event first, each event's elements as Handelse::elementAt takes them).
// Kinds the view hides are drawn nowhere, so they never cover a shown
// element; where no shown element lies they are still found, so a hidden
// element stays within reach of the pointer. None when nothing is there.
// Changes nothing.
QUORObjekt* elementAtPoint(const AnalysisDocument& document, int x, int y);

} // namespace orlev
