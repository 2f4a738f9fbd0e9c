// What the release of a drag on the picture commits: a resize from a grip,
// the reordering of events, and the move or re-attachment of a text box.
#include "editing/PictureGestures.h"

#include "document/AnalysisDocument.h"
#include "editing/DocumentSession.h"
#include "editing/PictureHost.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"

#include <algorithm>
#include <tuple>

namespace orlev {

namespace {

// No resize makes a box smaller than this, in document units.
constexpr int kMinimumSide = 30;

// The fields a resize can change, to tell whether it changed anything.
auto sizeFields(const QUORObjekt& element)
{
    int w2 = 0, h2 = 0;
    if (element.kind() == ElementKind::Deviation) {
        const auto& deviation = static_cast<const Avvikelse&>(element);
        w2 = deviation.w2, h2 = deviation.h2;
    }
    return std::make_tuple(element.w, element.h, w2, h2, element.textensYtaW, element.fastVidd,
                           element.autoHojd);
}

bool secondBoxMarked(const QUORObjekt& element)
{
    return element.kind() == ElementKind::Deviation
        && static_cast<const Avvikelse&>(element).andraRutanMarkerad;
}

int eventIndex(const AnalysisDocument& document, const QUORObjekt* event)
{
    const auto& events = document.Handelserna;
    for (size_t i = 0; i < events.size(); ++i) {
        if (events[i].get() == event)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

bool PictureGestures::resize(QUORObjekt& element, QPoint travel)
{
    const auto before = sizeFields(element);
    if (drag_.isChangingWidth) {
        element.fastVidd = false;
        if (secondBoxMarked(element)) {
            auto& deviation = static_cast<Avvikelse&>(element);
            deviation.w2 = std::max(deviation.w2 + travel.x(), kMinimumSide);
            element.JusteraMinStorlek();
        } else if (element.kind() == ElementKind::Barrier) {
            // A barrier's width grip sits on its label; the bar keeps its
            // size. The label widens from the width it is drawn with, the
            // one the layout recorded.
            element.textensYtaW = std::max(element.textensYtaW + travel.x(), kMinimumSide);
        } else {
            element.w = std::max(element.w + travel.x(), kMinimumSide);
            element.JusteraMinStorlek();
        }
    } else {
        element.autoHojd = false;
        if (secondBoxMarked(element)) {
            auto& deviation = static_cast<Avvikelse&>(element);
            deviation.h2 = std::max(deviation.h2 + travel.y(), kMinimumSide);
        } else {
            element.h = std::max(element.h + travel.y(), kMinimumSide);
        }
        element.JusteraMinStorlek();
    }
    if (element.kind() == ElementKind::Event) {
        auto& event = static_cast<Handelse&>(element);
        if (event.HarBarriar())
            event.Barriaren->PlaceraMig(document().DokumentParametrar.gridSize());
    }
    return sizeFields(element) != before;
}

bool PictureGestures::drop(QUORObjekt& element, QPoint releasePoint, QPoint travel,
                           bool shiftHeld, bool optionHeld)
{
    QUORObjekt* target = InObjekt(releasePoint.x(), releasePoint.y());
    if (target && target->kind() != ElementKind::Event)
        target = nullptr; // an attached element is no drop target
    if (element.kind() == ElementKind::Event)
        return reorder(element, target);
    if (element.kind() == ElementKind::TextBox)
        return moveTextBox(element, target, travel, shiftHeld, optionHeld);
    return false; // deviations, barriers and causes keep the layout's places
}

bool PictureGestures::reorder(QUORObjekt& dragged, QUORObjekt* target)
{
    if (!target || target == &dragged)
        return false;
    auto& events = document().Handelserna;
    const int from = eventIndex(document(), &dragged);
    const int to = eventIndex(document(), target);
    if (from < 0 || to < 0)
        return false;
    // The dragged event takes the target's place: after it when dragged
    // forward in time, before it when dragged backward.
    return host_.session().apply(ChangeKind::Restructured, [&] {
        std::unique_ptr<Handelse> moving = std::move(events[from]);
        events.erase(events.begin() + from);
        events.insert(events.begin() + to, std::move(moving));
        return true;
    });
}

bool PictureGestures::moveTextBox(QUORObjekt& element, QUORObjekt* target, QPoint travel,
                                  bool shiftHeld, bool optionHeld)
{
    auto& box = static_cast<Fritext&>(element);
    auto* ownEvent = static_cast<Handelse*>(box.parent);
    if (target && target == ownEvent)
        return false;
    if (target && ownEvent) {
        // Re-attach: the box keeps the place it was drawn at, measured from
        // its new event, and leaves nothing selected. The box itself moves,
        // so no delete runs and no warning can be asked.
        auto* newEvent = static_cast<Handelse*>(target);
        return host_.session().apply(ChangeKind::Restructured, [&] {
            const int drawnX = box.GetDocumentX();
            const int drawnY = box.GetDocumentY();
            host_.session().select(nullptr);
            std::unique_ptr<Fritext> moved = ownEvent->TakeFritext(&box);
            if (!moved)
                return false;
            moved->Xpos = drawnX - newEvent->Xpos;
            moved->Ypos = drawnY - newEvent->Ypos;
            newEvent->AddFritext(std::move(moved));
            return true;
        });
    }
    int x = box.GetDocumentX() + travel.x();
    int y = box.GetDocumentY() + travel.y();
    if (shiftHeld) {
        const int grid = document().DokumentParametrar.gridSize();
        x = gridSnapped(x, box.w, grid);
        y = gridSnapped(y, box.h, grid);
    }
    return host_.session().apply(ChangeKind::PlacedAlone, [&] {
        const QPoint before(box.Xpos, box.Ypos);
        box.FlyttaMig(x, y, optionHeld);
        return QPoint(box.Xpos, box.Ypos) != before;
    });
}

} // namespace orlev
