/*
 * Finds the topmost element at a document point by asking events from last to first. It asks first
 * with the kinds the view shows. When some kind is hidden and nothing is hit, it asks again with a
 * default-constructed DrawOptions.
 */
#include "diagram/PictureHitTest.h"

#include "diagram/DisplaySettings.h"
#include "document/AnalysisDocument.h"
#include "model/Handelse.h"

namespace orlev {

namespace {

QUORObjekt* topmostAt(const AnalysisDocument& document, int x, int y, const DrawOptions& shown)
{
    const auto& events = document.Handelserna;
    // Reverse order, because a later event is drawn over earlier ones and so wins a point they
    // share.
    for (auto event = events.rbegin(); event != events.rend(); ++event) {
        if (QUORObjekt* hit = (*event)->elementAt(x, y, shown))
            return hit;
    }
    return nullptr;
}

bool everyKindShown(const DrawOptions& shown)
{
    return shown.visaAvvikelse && shown.visaBarriar && shown.visaOrsaker && shown.visaTextrutor;
}

} // namespace

QUORObjekt* elementAtPoint(const AnalysisDocument& document, int x, int y)
{
    const DrawOptions shown = shownKinds(document.DokumentParametrar);
    if (QUORObjekt* hit = topmostAt(document, x, y, shown))
        return hit;
    return everyKindShown(shown) ? nullptr : topmostAt(document, x, y, DrawOptions());
}

} // namespace orlev
