// Create Text Document on analyses of 100, 1,000 and 5,000 events, each with
// a cause tree, a deviation, a barrier and values in the event columns: the
// report's styled text alone, the command as the user runs it until its
// window is shown, and the rest of the report's layout that Qt finishes
// while the window is already in use.
#include "diagram/RunningTextReport.h"
#include "document/AnalysisDocument.h"
#include "editing/DocumentSession.h"
#include "ScriptedPlatform.h"
#include "commands/CommandActions.h"
#include "window/HandelseFonster.h"
#include "window/HandelseFonsterCommands.h"
#include "window/LopTextFonster.h"

#include "BenchAnalysis.h"

#include <QAction>
#include <QApplication>
#include <QTextDocument>
#include <QTextEdit>

#include <cstdio>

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
        window.commands().refresh();
        const double shown = fastestMs(1, [&] {
            window.commands().action(QStringLiteral("FileExporteraText"))->trigger();
            QCoreApplication::processEvents();
        });
        LopTextFonster* reportWindow = openReport();
        // The page count needs the whole text laid out.
        const double laidOut = fastestMs(1, [&] { reportWindow->TextYta()->document()->pageCount(); });
        delete reportWindow;
        std::printf("%5d events (%8lld characters, %6lld bold runs): report text %7.1f ms;"
                    " Create Text Document until shown %8.1f ms; rest of its layout %7.1f ms\n",
                    events, static_cast<long long>(report.text.size()),
                    static_cast<long long>(report.boldRuns.size()), text, shown, laidOut);
    }
}

} // namespace orlev
