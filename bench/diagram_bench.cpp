// Layout, repaint and one edit's change tail of analyses of 100, 1,000 and
// 5,000 events, each with causes, a deviation, a barrier and a text box.
#include "diagram/DiagramRenderer.h"
#include "diagram/DisplaySettings.h"
#include "diagram/Layout.h"
#include "diagram/Sizing.h"
#include "document/AnalysisDocument.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "ScriptedPlatform.h"
#include "storage/UndoHistory.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace orlev {

namespace {

// Events per row of the time line.
constexpr int kRowLength = 25;

void buildAnalysis(AnalysisDocument& doc, int events)
{
    for (int i = 0; i < events; ++i) {
        auto event = std::make_unique<Handelse>(QStringLiteral("Event %1 with a title").arg(i + 1));
        event->beskrivning = QStringLiteral("What happened at step %1, told in a few words.").arg(i + 1);
        event->rad = (i > 0 && i % kRowLength == 0) ? 1 : 0;
        auto cause = std::make_unique<Orsak>(QStringLiteral("Cause of %1").arg(i + 1), event.get());
        cause->faktor = QStringLiteral("Human");
        cause->AddOrsak(std::make_unique<Orsak>(QStringLiteral("Deeper cause"), cause.get()));
        event->AddOrsak(std::move(cause));
        event->AddOrsak(std::make_unique<Orsak>(QStringLiteral("Second cause"), event.get()));
        auto deviation = std::make_unique<Avvikelse>(QString(), event.get());
        deviation->verkligtUtfall = QStringLiteral("It stopped");
        deviation->forvantatUtfall = QStringLiteral("It runs");
        event->SetAvvikelse(std::move(deviation));
        event->SetBarriar(std::make_unique<Barriar>(QStringLiteral("Alarm"), event.get()));
        event->AddFritext(std::make_unique<Fritext>(QStringLiteral("A note"), event.get()));
        doc.AddHandelse(std::move(event), -1);
    }
    doc.RenumberAll();
    SetAllRitaPara(doc);
    JusteraAllasStorlek(doc);
    JusteraAllasPositioner(doc);
    AnpassaPositionSetYtterstaPunkten(doc);
}

// Median milliseconds of `runs` calls.
double medianMs(int runs, const std::function<void()>& work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

void benchSize(int events)
{
    ScriptedPlatform platform; // outlives the document, whose autosave file lies in its folder
    platform.installAsCurrent();
    AnalysisDocument doc;
    QElapsedTimer build;
    build.start();
    buildAnalysis(doc, events);
    const double buildMs = build.nsecsElapsed() / 1e6;
    const int runs = events >= 5000 ? 3 : 7;

    const double layoutMs = medianMs(runs, [&] {
        JusteraAllasPositioner(doc);
        AnpassaPositionSetYtterstaPunkten(doc);
    });

    // The picture of a window at the default zoom, scrolled into the middle
    // of the diagram.
    QImage window(1200, 800, QImage::Format_RGB32);
    const int midX = doc.ytterstaPunkten[0] / 2;
    const int midY = doc.ytterstaPunkten[1] / 2;
    const double repaintMs = medianMs(runs, [&] {
        QPainter painter(&window);
        RitaDennaYta(painter, doc, midX, midY, 1.25f);
    });

    // Every element drawn, as if nothing were skipped (onto a small surface).
    QImage small(200, 200, QImage::Format_RGB32);
    const double everythingMs = medianMs(std::min(runs, 3), [&] {
        QPainter painter(&small);
        DrawOptions options;
        for (const auto& event : doc.Handelserna)
            event->RitaMig(painter, event->Xpos, event->Ypos, 1.25, options);
    });

    // One edit's change tail: renumber, layout, margins and extent (the
    // scroll update's part), undo state with the autosave file.
    const double tailMs = medianMs(runs, [&] {
        doc.Handelserna[static_cast<std::size_t>(events / 2)]->namn += QLatin1Char('x');
        RenumberAndFitHeights(doc);
        JusteraAllasPositioner(doc);
        AnpassaPositionSetYtterstaPunkten(doc);
        UndoSaveState(doc);
    });

    std::printf("%5d events: build+size %8.1f ms | layout %8.1f ms | window repaint %7.1f ms"
                " | every element drawn %8.1f ms | edit tail %8.1f ms\n",
                events, buildMs, layoutMs, repaintMs, everythingMs, tailMs);
}

} // namespace

void benchDiagram()
{
    for (const int events : {100, 1000, 5000})
        benchSize(events);
}

} // namespace orlev
