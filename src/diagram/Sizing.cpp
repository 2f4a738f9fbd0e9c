#include "diagram/Sizing.h"

#include "core/ParallelRanges.h"
#include "diagram/Layout.h"
#include "document/AnalysisDocument.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "model/TranslatedIdentifiers.h"
#include "platform/Platform.h"
#include "core/ValueRanges.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace orlev {

namespace {

// Below this many boxes per thread, handing them over costs more than it saves.
constexpr size_t kBoxesPerThread = 48;

// The step of "gridSize", and the lower limit Less Space falls back to.
constexpr int kSpacingStep = 6;

// A sum or difference of two spacings kept within the spacings' range.
int clampToInt(std::int64_t value)
{
    return ValueRanges::clamp(value, ValueRanges::kSpacing);
}

// `value` when it is above 0, else the lower limit with a beep.
int positiveOrLimit(std::int64_t value)
{
    if (value > 0)
        return clampToInt(value);
    Platform::instance().beep();
    return kSpacingStep;
}

// The element's own sizing with its width held, so only its height follows
// its text (a box without automatic height keeps that too). A cause's own
// box only: its sub-causes are boxes of their own.
void fitHeight(QUORObjekt& element)
{
    const bool fixedWidth = element.fastVidd;
    element.fastVidd = false;
    if (element.kind() == ElementKind::Cause)
        element.QUORObjekt::JusteraMinStorlek();
    else
        element.JusteraMinStorlek();
    element.fastVidd = fixedWidth;
}

// `cause` and its sub-causes at every depth.
template <typename Visit>
void forEachCauseBox(Orsak& cause, Visit visit)
{
    std::vector<Orsak*> causes{&cause};
    while (!causes.empty()) {
        Orsak* next = causes.back();
        causes.pop_back();
        visit(static_cast<QUORObjekt&>(*next));
        for (const auto& sub : next->Orsaker)
            causes.push_back(sub.get());
    }
}

// Every box of `element` that shows text: the element, and what it carries
// (an event's causes at every depth, deviation and text boxes; a cause's
// sub-causes). A barrier's bar has a fixed size.
template <typename Visit>
void forEachTextBoxOf(QUORObjekt& element, Visit visit)
{
    switch (element.kind()) {
    case ElementKind::Event: {
        auto& event = static_cast<Handelse&>(element);
        visit(element);
        for (const auto& cause : event.Orsaker)
            forEachCauseBox(*cause, visit);
        if (event.HarAvvikelse())
            visit(static_cast<QUORObjekt&>(*event.Avvikelsen));
        for (const auto& text : event.Fritexter)
            visit(static_cast<QUORObjekt&>(*text));
        return;
    }
    case ElementKind::Cause:
        forEachCauseBox(static_cast<Orsak&>(element), visit);
        return;
    case ElementKind::Deviation:
    case ElementKind::TextBox:
        visit(element);
        return;
    case ElementKind::Barrier:
        return;
    }
}

// Sizes each of `boxes` with `size`. Each box is measured on its own and
// only its own size is written, so many boxes are shared among threads;
// they share what is known of the boxes' paragraphs.
template <typename Size>
void sizeOnThreads(const std::vector<QUORObjekt*>& boxes, Size size)
{
    forEachRangeInParallel(boxes.size(), kBoxesPerThread, [&](size_t begin, size_t end) {
        const PinnedIdentifierForms formsOfThisThread;
        for (size_t i = begin; i < end; ++i)
            size(*boxes[i]);
    });
}

} // namespace

void FitHeightsToText(AnalysisDocument& document)
{
    for (const auto& event : document.Handelserna)
        forEachTextBoxOf(*event, fitHeight);
}

void FitHeightsToText(QUORObjekt& element)
{
    forEachTextBoxOf(element, fitHeight);
}

void RenumberAndFitHeights(AnalysisDocument& document)
{
    // A box's identifier shows only on the first line of each of its texts
    // (both of a deviation's), and only while display flag 0 is on, as
    // "<translated identifier>: " ahead of what it shows besides. So a box
    // shows other text after renumbering exactly when it shows its
    // identifier and that translates otherwise than before; every other box
    // keeps its text and its size, and no text is built to find that out.
    // Measuring is the costly part, and inserting an event renumbers every
    // one after it; the short forms are looked up once for the whole pass.
    const PinnedIdentifierForms pinned;
    const TranslatedIdentifiers& forms = pinned.forms();
    std::vector<QUORObjekt*> changed;
    document.RenumberAll([&](QUORObjekt& element, const QString& before) {
        if (element.kind() != ElementKind::Barrier && element.GetRitas(0)
            && forms.translate(element.IDNRStr) != forms.translate(before))
            changed.push_back(&element);
    });
    // An insertion renumbers many boxes.
    sizeOnThreads(changed, fitHeight);
}

void JusteraAllasStorlek(AnalysisDocument& document)
{
    // A Preferences change measures every box of the analysis; a cause
    // sizes its sub-causes with it.
    std::vector<QUORObjekt*> boxes;
    for (const auto& event : document.Handelserna) {
        boxes.push_back(event.get());
        for (const auto& cause : event->Orsaker)
            boxes.push_back(cause.get());
        if (event->HarAvvikelse())
            boxes.push_back(event->Avvikelsen.get());
        if (event->HarBarriar())
            boxes.push_back(event->Barriaren.get());
        for (const auto& text : event->Fritexter)
            boxes.push_back(text.get());
    }
    sizeOnThreads(boxes, [](QUORObjekt& box) { box.JusteraMinStorlek(); });
}

void moreSpaceBetweenEvents(AnalysisDocument& document)
{
    DocumentSettings& settings = document.DokumentParametrar;
    const std::int64_t distans = settings.distans();
    const std::int64_t grid = settings.gridSize();
    settings.setInteger(SettingKey::Distans, clampToInt(distans + grid));
    settings.setInteger(SettingKey::gridSize, clampToInt(grid + kSpacingStep));
    JusteraAllasPositioner(document);
}

void lessSpaceBetweenEvents(AnalysisDocument& document)
{
    DocumentSettings& settings = document.DokumentParametrar;
    const std::int64_t grid = settings.gridSize();
    const std::int64_t distans = settings.distans();
    settings.setInteger(SettingKey::Distans, positiveOrLimit(distans - grid));
    settings.setInteger(SettingKey::gridSize, positiveOrLimit(grid - kSpacingStep));
    JusteraAllasPositioner(document);
}

} // namespace orlev
