#pragma once

#include <QByteArray>

#include <memory>

namespace orlev {
class AnalysisDocument;
class Handelse;
}

namespace orlev::test {

// Fills `doc` with a small analysis that holds every element kind, renumbered:
// H1 with two causes (the first with two sub-causes, the second of which has
// one of its own: three deep), a barrier, a deviation and two text boxes --
// ten records -- then H2 with only a barrier and a deviation, then H3 alone.
// Texts hold line breaks, "&", "<" and non-ASCII letters; every field has a
// value different from its default.
void buildSampleAnalysis(AnalysisDocument& doc);

// A document as a freshly opened window has it: defaults, one undo state
// recorded, not changed, no autosave file yet.
std::unique_ptr<AnalysisDocument> newWindowDocument();

// Appends one event "E<n>" and renumbers: a real change, not yet recorded.
void addAnEvent(AnalysisDocument& doc);
// The same, recorded as one undo state (the document is marked changed).
void recordAChange(AnalysisDocument& doc);

// What the document's autosave file holds once the background writer has
// written everything handed to it for that file (the outcomes delivered).
QByteArray autosavedBytes(AnalysisDocument& doc);

} // namespace orlev::test
