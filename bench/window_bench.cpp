// The document window's share of one edit: refilling the event table, and
// the whole change tail as the window runs it, for 100, 1,000 and 5,000
// events each with a cause tree, a deviation, a barrier and a text box.
#include "diagram/Layout.h"
#include "document/AnalysisDocument.h"
#include "editing/DocumentSession.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "ScriptedPlatform.h"
#include "storage/UndoHistory.h"
#include "window/HandelseFonster.h"

#include <QElapsedTimer>

#include <cstdio>

namespace orlev {

namespace {

void fillWindow(HandelseFonster& window, int events)
{
    AnalysisDocument& doc = window.document();
    for (int i = 0; i < events; ++i) {
        auto event = std::make_unique<Handelse>(QStringLiteral("Step %1").arg(i + 1));
        auto cause = std::make_unique<Orsak>(QStringLiteral("Why %1").arg(i + 1), event.get());
        cause->AddOrsak(std::make_unique<Orsak>(QStringLiteral("Why deeper"), cause.get()));
        event->AddOrsak(std::move(cause));
        event->SetAvvikelse(std::make_unique<Avvikelse>(QString(), event.get()));
        event->SetBarriar(std::make_unique<Barriar>(QStringLiteral("Guard"), event.get()));
        event->AddFritext(std::make_unique<Fritext>(QStringLiteral("Remark"), event.get()));
        doc.AddHandelse(std::move(event), -1);
    }
    window.session().apply(ChangeKind::Restructured, [] { return true; });
}

double millisecondsOf(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

void benchWindow()
{
    ScriptedPlatform platform;
    platform.installAsCurrent();
    for (int events : {100, 1000, 5000}) {
        HandelseFonster window;
        // Side by side: a hidden table waits to be refilled until shown,
        // and would leave the table out of the figures.
        window.SetVy(2);
        fillWindow(window, events);
        // The last event selected, so the refill finds its row at the end.
        window.session().select(window.document().Handelserna.back().get());
        const double fill = millisecondsOf([&] { window.FyllTabellen(); });
        const double renumber = millisecondsOf([&] { window.document().RenumberAll(); });
        const double layout = millisecondsOf([&] { JusteraAllasPositioner(window.document()); });
        const double scroll = millisecondsOf([&] { window.SetScrollValues(); });
        const double undo = millisecondsOf([&] { UndoSaveState(window.document()); });
        const double tail = millisecondsOf([&] { window.session().apply(ChangeKind::Restructured, [] { return true; }); });
        const double views = millisecondsOf([&] {
            window.SetVy(2);
            window.SetVy(3);
            window.SetVy(1);
            window.SetVy(2);
        });
        std::printf("%5d events: renumber %7.1f ms, table fill %7.1f ms, layout %7.1f ms, scroll values %7.1f ms,"
                    " undo state %7.1f ms; whole change tail %7.1f ms; four view changes %7.1f ms\n",
                    events, renumber, fill, layout, scroll, undo, tail, views);
    }
}

} // namespace orlev
