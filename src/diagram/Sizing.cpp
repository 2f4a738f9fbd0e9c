#include "diagram/Sizing.h"

#include "diagram/Layout.h"
#include "document/AnalysisDocument.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "platform/Platform.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace orlev {

namespace {

// The step of "gridSize", and the lower limit Less Space falls back to.
constexpr int kSpacingStep = 6;

// A sum or difference of two settings kept within the integer range.
int clampToInt(std::int64_t value)
{
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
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
// its text (a box without automatic height keeps that too).
void fitHeight(QUORObjekt& element)
{
    const bool fixedWidth = element.fastVidd;
    element.fastVidd = false;
    element.JusteraMinStorlek();
    element.fastVidd = fixedWidth;
}

void fitCauseHeights(Orsak& cause)
{
    const bool fixedWidth = cause.fastVidd;
    cause.fastVidd = false;
    cause.QUORObjekt::JusteraMinStorlek(); // this box only: the tree is walked here
    cause.fastVidd = fixedWidth;
    for (const auto& sub : cause.Orsaker)
        fitCauseHeights(*sub);
}

} // namespace

void FitHeightsToText(AnalysisDocument& document)
{
    for (const auto& event : document.Handelserna) {
        fitHeight(*event);
        for (const auto& cause : event->Orsaker)
            fitCauseHeights(*cause);
        if (event->HarAvvikelse())
            fitHeight(*event->Avvikelsen);
        for (const auto& text : event->Fritexter)
            fitHeight(*text);
    }
}

void JusteraAllasStorlek(AnalysisDocument& document)
{
    for (const auto& event : document.Handelserna) {
        event->JusteraMinStorlek();
        for (const auto& cause : event->Orsaker)
            cause->JusteraMinStorlek();
        if (event->HarAvvikelse())
            event->Avvikelsen->JusteraMinStorlek();
        if (event->HarBarriar())
            event->Barriaren->JusteraMinStorlek();
        for (const auto& text : event->Fritexter)
            text->JusteraMinStorlek();
    }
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
