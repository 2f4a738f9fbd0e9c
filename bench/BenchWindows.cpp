/*
 * Helpers that open and close document windows, write a benchmark document through a window, and
 * drain queued and background work between measurements.
 */
#include "BenchWindows.h"

#include "BenchAnalysis.h"

#include "diagram/DisplaySettings.h"
#include "diagram/Layout.h"
#include "diagram/Sizing.h"
#include "document/AnalysisDocument.h"
#include "storage/BackgroundWriter.h"
#include "storage/DocumentFiles.h"
#include "window/HandelseFonster.h"

#include <QCoreApplication>
#include <QThread>

namespace orlev {

void settle()
{
    // Five rounds of 20 ms, about 100 ms in all, give queued and timed work time to run before the
    // writer is made to finish.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
    BackgroundWriter::instance().finishAll();
    QCoreApplication::processEvents();
}

std::unique_ptr<HandelseFonster> openWindow(const QString& path)
{
    auto window = std::make_unique<HandelseFonster>();
    window->resize(1200, 800);
    window->show();
    window->SetVy(2);
    window->ReadFile(path);
    return window;
}

void closeWindow(std::unique_ptr<HandelseFonster>& window)
{
    // Marking the document unchanged is what stops the close from asking to save.
    window->document().setChanged(false);
    window.reset();
}

void writeAsSaved(int events, BenchText& text, const QString& path)
{
    {
        AnalysisDocument source;
        buildBenchAnalysis(source, events, &text);
        SetAllRitaPara(source);
        JusteraAllasStorlek(source);
        layOutWithinMargins(source);
        WriteToFile(source, path);
    }
    std::unique_ptr<HandelseFonster> window = openWindow(path);
    window->WriteToFile(path);
    closeWindow(window);
    settle();
}

} // namespace orlev
