// Very long texts: an event whose title is a long run of words or one long
// run without spaces, and one whose description is such a run. For each: opening the saved
// file (read, display flags, heights fitted to the text, layout) and a
// repaint of a window showing the text.
#include "diagram/DiagramRenderer.h"
#include "diagram/DisplaySettings.h"
#include "diagram/Layout.h"
#include "diagram/Sizing.h"
#include "document/AnalysisDocument.h"
#include "model/Handelse.h"
#include "ScriptedPlatform.h"
#include "storage/DocumentFiles.h"

#include "BenchAnalysis.h"
#include "BenchText.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <cstdio>

namespace orlev {

namespace {

QString wordsOf(int length)
{
    const QString words = QStringLiteral("the pump stopped when the valve stuck ");
    QString text;
    text.reserve(length + words.size());
    while (text.size() < length)
        text += words;
    text.truncate(length);
    return text;
}

void benchText(const char* what, int length, bool inTitle, bool words, const QString& folder)
{
    const QString text = words ? wordsOf(length) : letterRun(length);
    AnalysisDocument source;
    auto event = std::make_unique<Handelse>(inTitle ? text : QStringLiteral("Event"));
    if (!inTitle)
        event->beskrivning = text;
    source.AddHandelse(std::move(event), -1);
    source.RenumberAll();
    const QString path = QDir(folder).filePath(QStringLiteral("long%1.quoh").arg(length));
    WriteToFile(source, path);

    AnalysisDocument doc;
    const double open = fastestMs(1, [&] {
        ReadFile(doc, path);
        SetAllRitaPara(doc);
        FitHeightsToText(doc);
        JusteraAllasPositioner(doc);
        AnpassaPositionSetYtterstaPunkten(doc);
    });
    QImage window(1200, 800, QImage::Format_RGB32);
    const double firstRepaint = fastestMs(1, [&] {
        QPainter painter(&window);
        RitaDennaYta(painter, doc, 0, 0, 1.0);
    });
    const double repaint = fastestMs(3, [&] {
        QPainter painter(&window);
        RitaDennaYta(painter, doc, 0, 0, 1.0);
    });
    std::printf("%-22s %9d chars | open %9.1f ms | first repaint %9.1f ms | repaint %8.1f ms\n",
                what, length, open, firstRepaint, repaint);
}

} // namespace

void benchLongText()
{
    ScriptedPlatform platform;
    platform.installAsCurrent();
    QTemporaryDir dir;
    std::printf("\nLong texts (ms)\n");
    // ORLEV_BENCH_LONG_SIZES=10000,30000 measures other lengths.
    const QList<int> lengths = lengthsFromEnvironment("ORLEV_BENCH_LONG_SIZES", {10000, 100000, 1000000});
    for (const int length : lengths)
        benchText("title of words", length, true, true, dir.path());
    for (const int length : lengths)
        benchText("title, no spaces", length, true, false, dir.path());
    for (const int length : lengths)
        benchText("description, no spaces", length, false, false, dir.path());
}

} // namespace orlev
