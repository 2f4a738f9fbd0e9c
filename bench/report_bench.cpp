// Create Text Document on analyses of 100, 1,000 and 5,000 events, each with
// a cause tree, a deviation, a barrier and values in the event columns: the
// report's styled text alone, the command as the user runs it until its
// window is shown, and the rest of the report's layout that Qt finishes
// while the window is already in use. Then the same command on an analysis
// whose one event has a very long title or description without a blank,
// beside the same letters with a blank after every eighth.
#include "diagram/RunningTextReport.h"
#include "document/AnalysisDocument.h"
#include "model/Handelse.h"
#include "editing/DocumentSession.h"
#include "ScriptedPlatform.h"
#include "commands/CommandActions.h"
#include "window/HandelseFonster.h"
#include "window/HandelseFonsterCommands.h"
#include "window/LopTextFonster.h"

#include "BenchAnalysis.h"
#include "BenchText.h"

#include <QAction>
#include <QApplication>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace orlev {

namespace {

LopTextFonster* openReport()
{
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* report = qobject_cast<LopTextFonster*>(widget))
            return report;
    }
    return nullptr;
}

struct ReportTimes {
    double shown = 0;   // Create Text Document until its window is shown
    double laidOut = 0; // the rest of the report's layout
};

// Runs Create Text Document in `window` as the user does and closes the
// report window it opened.
ReportTimes timeReportCommand(HandelseFonster& window)
{
    ReportTimes times;
    window.commands().refresh();
    times.shown = fastestMs(1, [&] {
        window.commands().action(QStringLiteral("FileExporteraText"))->trigger();
        QCoreApplication::processEvents();
    });
    LopTextFonster* reportWindow = openReport();
    // The page count needs the whole text laid out.
    times.laidOut = fastestMs(1, [&] { reportWindow->TextYta()->document()->pageCount(); });
    delete reportWindow;
    return times;
}

// Create Text Document on an analysis of one event whose title, or whose
// description, is `text`, until the report is shown and laid out in full;
// the fastest of three.
double reportOfOneEventMs(const QString& text, bool inTitle)
{
    HandelseFonster window(HandelseFonster::Chrome::MenusAndToolbar);
    auto event = std::make_unique<Handelse>(inTitle ? text : QStringLiteral("Event"));
    if (!inTitle)
        event->beskrivning = text;
    window.document().AddHandelse(std::move(event), -1);
    window.session().apply(ChangeKind::Restructured, [] { return true; });
    window.document().setChanged(false);
    double fastest = std::numeric_limits<double>::max();
    for (int run = 0; run < 3; ++run) {
        const ReportTimes times = timeReportCommand(window);
        fastest = std::min(fastest, times.shown + times.laidOut);
    }
    return fastest;
}

} // namespace

void benchReport()
{
    ScriptedPlatform platform;
    platform.installAsCurrent();
    for (int events : {100, 1000, 5000}) {
        HandelseFonster window(HandelseFonster::Chrome::MenusAndToolbar);
        buildBenchAnalysis(window.document(), events);
        window.session().apply(ChangeKind::Restructured, [] { return true; });
        window.document().setChanged(false);
        const StyledText report = RunningTextReport::SkapaLopText(window.document());

        const double text = fastestMs(3, [&] { RunningTextReport::SkapaLopText(window.document()); });
        const ReportTimes command = timeReportCommand(window);
        std::printf("%5d events (%8lld characters, %6lld bold runs): report text %7.1f ms;"
                    " Create Text Document until shown %8.1f ms; rest of its layout %7.1f ms\n",
                    events, static_cast<long long>(report.text.size()),
                    static_cast<long long>(report.boldRuns.size()), text, command.shown, command.laidOut);
    }
}

void benchLongReport()
{
    ScriptedPlatform platform;
    platform.installAsCurrent();
    std::printf("\nCreate Text Document on one long run without a blank, beside the same"
                " letters with a blank after every eighth (ms until shown and laid out)\n");
    reportOfOneEventMs(letterRun(1000), true); // fonts and windows made once
    // ORLEV_BENCH_REPORT_RUNS=25000,50000 measures other lengths.
    for (const int length : lengthsFromEnvironment("ORLEV_BENCH_REPORT_RUNS", {100000, 1000000})) {
        for (const bool inTitle : {true, false}) {
            const double run = reportOfOneEventMs(letterRun(length), inTitle);
            const double spaced = reportOfOneEventMs(letterRun(length, 8), inTitle);
            std::printf("%-11s %8d letters | no blank %9.1f | spaced %9.1f | no blank / spaced %5.2f\n",
                        inTitle ? "title" : "description", length, run, spaced, run / std::max(spaced, 0.001));
            std::fflush(stdout);
        }
    }
}

} // namespace orlev
