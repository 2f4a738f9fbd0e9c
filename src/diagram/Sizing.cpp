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

} // namespace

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
