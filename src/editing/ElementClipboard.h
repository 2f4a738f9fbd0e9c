#pragma once

#include <memory>

namespace orlev {

class QUORObjekt;

// The element clipboard `copiedElement`, one for the whole application: Copy
// and Cut in any document window put a clone of the selected element here,
// and Paste and Paste Appearance in every window read it. It only ever holds
// an unattached clone, so later changes to the copied element in its
// document never reach it. Empty at start; nothing clears it during the run.

// The element on the clipboard, or nullptr when nothing was copied.
const QUORObjekt* copiedElement();

// Replaces the clipboard's element with a clone of `element` made by its
// kind's own Clone.
void setCopiedElement(const QUORObjekt& element);

// A new unattached clone of the clipboard's element for a paste (each paste
// gets its own), or nullptr when nothing was copied.
std::unique_ptr<QUORObjekt> cloneCopiedElement();

// Empties the clipboard; the application does this when it exits.
void releaseCopiedElement();

} // namespace orlev
