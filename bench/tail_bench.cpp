// What an analyst waits for after an edit, measured the way the user makes
// it in a window, at 100, 1,000 and 5,000 events of realistic content (each
// event with a deviation, a barrier, a cause tree of five and a text box, all
// holding ordinary varied text), on a file saved by the program: each change
// from its input to the repainted picture and table (a title typed into the
// table, New Event, Clear, Paste, Preferences OK, and Undo and Redo of a
// title edit alone and after a zoom step, a widened column and a Preferences
// change), the parts of a title edit's and an insertion's tail each alone,
// opening against Qt's own parsers on the same bytes, the memory 100 undo
// states hold, a repaint and the layout. One table shows the figures beside
// their goals.
#include "BenchAnalysis.h"
#include "BenchText.h"
#include "BenchWindows.h"
#include "UndoMemory.h"
#include "UserChanges.h"

#include "diagram/DiagramRenderer.h"
#include "diagram/Layout.h"
#include "diagram/Sizing.h"
#include "document/AnalysisDocument.h"
#include "editing/DocumentSession.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "ScriptedPlatform.h"
#include "storage/Autosave.h"
#include "storage/AutosaveTemporaries.h"
#include "storage/DocumentFiles.h"
#include "storage/DocumentXml.h"
#include "storage/EventFingerprints.h"
#include "storage/UndoHistory.h"
#include "window/HandelseFonster.h"

#include <QDir>
#include <QDomDocument>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace orlev {

namespace {

constexpr std::array<int, 3> kSizes = {100, 1000, 5000};

// Median of the samples, NaN without any.
double median(std::vector<double> samples)
{
    if (samples.empty())
        return std::nan("");
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

double msOf(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

// Median milliseconds of `runs` calls of `work`.
double medianMs(int runs, const std::function<void()>& work)
{
    std::vector<double> samples;
    for (int i = 0; i < runs; ++i)
        samples.push_back(msOf(work));
    return median(samples);
}

// ORLEV_BENCH_TAIL_RUNS=N times every change N times at each size (for
// profiling, where a few runs give too few samples).
int runsFor(int events)
{
    bool given = false;
    const int runs = qEnvironmentVariableIntValue("ORLEV_BENCH_TAIL_RUNS", &given);
    if (given && runs > 0)
        return runs;
    return events >= 5000 ? 3 : events >= 1000 ? 7 : 11;
}

// The figures of one size, by row key.
struct Figures {
    std::map<QString, double> values;
    double& operator[](const QString& key) { return values[key]; }
};

constexpr double kNone = -1;

// One row of the printed table: a label, a key into the figures, and the
// goal it is held against: a bound per size (kNone: none at that size).
struct Row {
    const char* label;
    const char* key;
    const char* goalText = "";
    std::array<double, 3> bounds = {kNone, kNone, kNone};
};

// A new event as the New Event command makes it: a title and description,
// the document's columns, sized to its text.
std::unique_ptr<Handelse> newEvent(const AnalysisDocument& doc, BenchText& text)
{
    auto event = std::make_unique<Handelse>(text.sentence(2, 6), nullptr);
    event->beskrivning = text.sentence(8, 24);
    event->DefineKolumner(doc.HKolumnNamn);
    event->JusteraMinStorlek();
    return event;
}

// The parts of the change tail, run one by one in DocumentSession's order,
// each timed; `renumber` for a structural change, `fitSelected` for an edit
// of the selected element's text.
void timeTailParts(HandelseFonster& window, const ChangeTail& tail,
                   std::vector<std::array<double, 8>>& samples)
{
    AnalysisDocument& doc = window.document();
    std::array<double, 8> s{};
    s[0] = tail.structural ? msOf([&] { RenumberAndFitHeights(doc); }) : std::nan("");
    s[1] = tail.fit == ChangeTail::Fit::Selected
               ? msOf([&] { doc.valtElement()->JusteraMinStorlek(); })
               : std::nan("");
    s[2] = msOf([&] {
        if (tail.layout)
            layOutWithinMargins(doc);
        else
            AnpassaPositionSetYtterstaPunkten(doc);
    });
    // As in finishChange, the views and the undo record share one
    // computation of the record fingerprints, timed on its own.
    const DocumentHoldsStill still(doc);
    s[7] = msOf([&] { (void)eventPrints(doc); });
    s[3] = msOf([&] { emit window.session().changed(tail); });
    s[4] = msOf([&] { window.FyllTabellen(); });
    s[5] = msOf([&] { window.applyScrollRanges(); });
    s[6] = msOf([&] { UndoSaveState(doc); });
    samples.push_back(s);
}

void storeParts(const std::vector<std::array<double, 8>>& samples, Figures& f, const QString& prefix)
{
    static const char* const keys[] = {"renumber", "fit",  "layout", "views",
                                       "table",    "scroll", "undo", "fingerprints"};
    for (size_t part = 0; part < 8; ++part) {
        std::vector<double> values;
        for (const auto& s : samples) {
            if (!std::isnan(s[part]))
                values.push_back(s[part]);
        }
        f[prefix + QLatin1String(keys[part])] = median(values);
    }
}

// The work an undo state stands for, each on its own: the full document
// text, its packing, and the autosave file's synced write.
void timeStateWork(AnalysisDocument& doc, int runs, Figures& f)
{
    QByteArray text;
    f[QStringLiteral("serialize")] = medianMs(runs, [&] { text = documentXmlText(doc); });
    f[QStringLiteral("compress")] = medianMs(runs, [&] { (void)qCompress(text, 1); });
    if (!doc.autosparfil.isEmpty()) {
        QString error;
        f[QStringLiteral("autosave")] =
            medianMs(runs, [&] { Autosave::replaceContent(doc.autosparfil, text, &error); });
    } else {
        f[QStringLiteral("autosave")] = std::nan("");
    }
}

// A title edit typed into the table, timed from Return to the repainted
// views; its tail's parts each timed on another edit.
void benchTitleEdit(HandelseFonster& window, UserChanges& user, BenchText& text, int runs, Figures& f)
{
    AnalysisDocument& doc = window.document();
    ChangeTail tail;
    tail.fit = ChangeTail::Fit::Selected; // as a table cell edit ends
    std::vector<double> whole;
    std::vector<std::array<double, 8>> parts;
    for (int i = 0; i < runs; ++i) {
        Handelse* event = doc.Handelserna[doc.Handelserna.size() / 2].get();
        whole.push_back(user.editTitle(*event, text.sentence(2, 6)));
        settle();
        event->namn = text.sentence(2, 6);
        timeTailParts(window, tail, parts);
        settle();
    }
    f[QStringLiteral("title.whole")] = median(whole);
    storeParts(parts, f, QStringLiteral("title."));
}

// New Event in the middle, timed from the placement's OK to the repainted
// views; its tail's parts each timed on another insertion.
void benchInsert(HandelseFonster& window, UserChanges& user, BenchText& text, int runs, Figures& f)
{
    AnalysisDocument& doc = window.document();
    ChangeTail tail;
    tail.structural = true; // every later identifier moves on by one
    std::vector<double> whole;
    std::vector<std::array<double, 8>> parts;
    for (int i = 0; i < runs; ++i) {
        whole.push_back(user.insertEvent(text.sentence(2, 6)));
        settle();
        auto event = newEvent(doc, text);
        Handelse* added = event.get();
        doc.Handelserna.insert(doc.Handelserna.begin() + static_cast<long>(doc.Handelserna.size() / 2),
                               std::move(event));
        window.session().select(added);
        timeTailParts(window, tail, parts);
        settle();
    }
    f[QStringLiteral("insert.whole")] = median(whole);
    storeParts(parts, f, QStringLiteral("insert."));
}

// The median of `runs` timings of `change`, each followed by a settling.
double medianChange(int runs, const std::function<double(int)>& change)
{
    std::vector<double> samples;
    for (int i = 0; i < runs; ++i) {
        samples.push_back(change(i));
        settle();
    }
    return median(samples);
}

// Delete, Paste and Preferences OK as the user runs them.
void benchCommands(UserChanges& user, int runs, Figures& f)
{
    f[QStringLiteral("delete.whole")] = medianChange(runs, [&](int) { return user.deleteMiddleEvent(); });
    f[QStringLiteral("paste.whole")] = medianChange(runs, [&](int) { return user.pasteEvent(); });
    f[QStringLiteral("prefs.whole")] = medianChange(runs, [&](int) { return user.togglePreference(); });
}

// Undo and Redo of a title edit, made right after `before` (nothing, a
// zoom step, a widened column, a Preferences change): the state undone to
// was recorded with other settings in its head than those shown.
void benchUndoRedo(HandelseFonster& window, UserChanges& user, BenchText& text, int runs, Figures& f,
                   const QString& key, const std::function<void(int)>& before)
{
    AnalysisDocument& doc = window.document();
    std::vector<double> undo;
    std::vector<double> redo;
    for (int i = 0; i < runs; ++i) {
        before(i);
        settle();
        user.editTitle(*doc.Handelserna[doc.Handelserna.size() / 3], text.sentence(2, 6));
        settle();
        undo.push_back(user.undo());
        settle();
        redo.push_back(user.redo());
        settle();
    }
    f[key + QStringLiteral(".undo")] = median(undo);
    f[key + QStringLiteral(".redo")] = median(redo);
}

void benchUndoRedoAfterSettings(HandelseFonster& window, UserChanges& user, BenchText& text, int runs,
                                Figures& f)
{
    benchUndoRedo(window, user, text, runs, f, QStringLiteral("plain"), [](int) {});
    benchUndoRedo(window, user, text, runs, f, QStringLiteral("zoom"),
                  [&](int i) { user.zoomStep(i % 2 == 0); });
    benchUndoRedo(window, user, text, runs, f, QStringLiteral("column"),
                  [&](int i) { user.widenColumn(i % 2 == 0 ? 40 : -30); });
    benchUndoRedo(window, user, text, runs, f, QStringLiteral("prefs"),
                  [&](int) { user.togglePreference(); });
}

// Opening the file against QDomDocument and QXmlStreamReader on its bytes.
void benchOpen(const QString& path, int runs, Figures& f)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    f[QStringLiteral("file.mb")] = bytes.size() / 1e6;
    f[QStringLiteral("open.doc")] = medianMs(runs, [&] {
        AnalysisDocument doc;
        ReadFile(doc, path);
    });
    f[QStringLiteral("open.dom")] = medianMs(runs, [&] {
        QDomDocument dom;
        dom.setContent(bytes);
    });
    f[QStringLiteral("open.stream")] = medianMs(runs, [&] {
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd())
            xml.readNext();
    });
    f[QStringLiteral("open.ratio")] = f[QStringLiteral("open.doc")] / f[QStringLiteral("open.dom")];
    std::vector<double> window;
    for (int i = 0; i < std::min(runs, 5); ++i) {
        std::unique_ptr<HandelseFonster> opened;
        window.push_back(msOf([&] { opened = openWindow(path); }));
        closeWindow(opened);
    }
    f[QStringLiteral("open.window")] = median(window);
    f[QStringLiteral("open.windowRatio")] = f[QStringLiteral("open.window")] / f[QStringLiteral("open.dom")];
}

// 100 edits of varied text, each recorded as an undo state, on the document
// read from `path`: what the history holds, against the file's size.
void benchUndoMemory(const QString& path, BenchText& text, Figures& f)
{
    AnalysisDocument doc;
    ReadFile(doc, path);
    settle();
    const qint64 heapBefore = heapBytesInUse();
    for (int i = 0; i < 100; ++i) {
        Handelse& event = *doc.Handelserna[static_cast<size_t>(text.below(static_cast<int>(doc.Handelserna.size())))];
        switch (text.below(3)) {
        case 0: event.namn = text.sentence(2, 6); break;
        case 1: event.beskrivning = text.sentence(8, 24); break;
        default:
            if (!event.Orsaker.empty())
                event.Orsaker.front()->beskrivning = text.sentence(8, 24);
            break;
        }
        UndoSaveState(doc);
    }
    settle();
    const qint64 heapGrowth = heapBefore >= 0 ? heapBytesInUse() - heapBefore : -1;
    const double fileBytes = QFileInfo(path).size();
    f[QStringLiteral("memory.states")] = doc.undoStateCount();
    f[QStringLiteral("memory.mb")] = undoHistoryBytes(doc.history) / 1e6;
    f[QStringLiteral("memory.ratio")] = undoHistoryBytes(doc.history) / fileBytes;
    f[QStringLiteral("memory.heapRatio")] = heapGrowth >= 0 ? heapGrowth / fileBytes : std::nan("");
    doc.setChanged(false);
    Autosave::discard(doc);
}

void benchPicture(HandelseFonster& window, int runs, Figures& f)
{
    AnalysisDocument& doc = window.document();
    QImage image(1200, 800, QImage::Format_RGB32);
    const int midX = doc.ytterstaPunkten[0] / 2;
    const int midY = doc.ytterstaPunkten[1] / 2;
    f[QStringLiteral("repaint")] = medianMs(runs, [&] {
        QPainter painter(&image);
        RitaDennaYta(painter, doc, midX, midY, 1.25);
    });
    f[QStringLiteral("layout")] = medianMs(runs, [&] {
        JusteraAllasPositioner(doc);
        AnpassaPositionSetYtterstaPunkten(doc);
    });
}

Figures benchSize(int events, const QString& folder, ScriptedPlatform& platform)
{
    Figures f;
    BenchText text(19);
    const QString path = QDir(folder).filePath(QStringLiteral("tail%1.quoh").arg(events));
    writeAsSaved(events, text, path);
    const int runs = runsFor(events);
    benchOpen(path, runs, f);
    benchUndoMemory(path, text, f);

    std::unique_ptr<HandelseFonster> window = openWindow(path);
    settle();
    {
        UserChanges user(*window, platform);
        benchPicture(*window, runs, f);
        benchTitleEdit(*window, user, text, runs, f);
        benchInsert(*window, user, text, runs, f);
        benchCommands(user, runs, f);
        timeStateWork(window->document(), runs, f);
        benchUndoRedoAfterSettings(*window, user, text, runs, f);
    }
    closeWindow(window);
    return f;
}

const Row kRows[] = {
    {"title edit: Return to repainted views", "title.whole", "<=16; 5,000: <=100", {kNone, 16, 100}},
    {"  fit selected box", "title.fit"},
    {"  layout + margins", "title.layout"},
    {"  record fingerprints (shared)", "title.fingerprints"},
    {"  views told (table + scroll values)", "title.views"},
    {"    table refill (FyllTabellen)", "title.table"},
    {"    scroll values", "title.scroll"},
    {"  undo record (UndoSaveState)", "title.undo"},
    {"New Event in middle: OK to repainted", "insert.whole", "<=30; 5,000: <=100", {kNone, 30, 100}},
    {"  renumber + fit changed boxes", "insert.renumber"},
    {"  layout + margins", "insert.layout"},
    {"  record fingerprints (shared)", "insert.fingerprints"},
    {"  views told (table + scroll values)", "insert.views"},
    {"    table refill (FyllTabellen)", "insert.table"},
    {"    scroll values", "insert.scroll"},
    {"  undo record (UndoSaveState)", "insert.undo"},
    {"undo state's work, each alone:", ""},
    {"  full serialization", "serialize"},
    {"  packing (qCompress level 1)", "compress"},
    {"  autosave file write (synced)", "autosave"},
    {"Delete (from the warning's OK)", "delete.whole", "5,000: <=100", {kNone, kNone, 100}},
    {"Paste of an event", "paste.whole", "5,000: <=100", {kNone, kNone, 100}},
    {"Preferences OK (one field)", "prefs.whole", "5,000: <=100", {kNone, kNone, 100}},
    {"Undo of a title edit", "plain.undo", "<=50; 5,000: <=100", {kNone, 50, 100}},
    {"Redo of a title edit", "plain.redo", "<=50; 5,000: <=100", {kNone, 50, 100}},
    {"  Undo, edit after a zoom step", "zoom.undo", "<=50; 5,000: <=100", {kNone, 50, 100}},
    {"  Redo, edit after a zoom step", "zoom.redo", "<=50; 5,000: <=100", {kNone, 50, 100}},
    {"  Undo, edit after a widened column", "column.undo", "<=50; 5,000: <=100", {kNone, 50, 100}},
    {"  Redo, edit after a widened column", "column.redo", "<=50; 5,000: <=100", {kNone, 50, 100}},
    {"  Undo, edit after Preferences", "prefs.undo", "<=50; 5,000: <=100", {kNone, 50, 100}},
    {"  Redo, edit after Preferences", "prefs.redo", "<=50; 5,000: <=100", {kNone, 50, 100}},
    {"file size (MB)", "file.mb"},
    {"open: read into a document (ReadFile)", "open.doc"},
    {"  QDomDocument::setContent, same bytes", "open.dom"},
    {"  QXmlStreamReader, every token", "open.stream"},
    {"  ratio open / QDom", "open.ratio", "<=1.5 x QDom", {1.5, 1.5, 1.5}},
    {"open in a window (table, sizes, undo)", "open.window"},
    {"  ratio window open / QDom", "open.windowRatio"},
    {"100 undo states: held (MB)", "memory.mb"},
    {"  held / file size (x)", "memory.ratio", "<=3 x file", {3, 3, 3}},
    {"  heap growth / file size (x)", "memory.heapRatio"},
    {"repaint of the picture (1200x800)", "repaint"},
    {"layout + margins", "layout"},
};

void printTable(const std::array<Figures, 3>& figures)
{
    std::printf("\nChange tail and friends (median ms unless named; varied text, window with table"
                " beside the picture)\n");
    std::printf("%-40s %9s %9s %9s  %-16s %s\n", "", "100", "1,000", "5,000", "goal", "");
    for (const Row& row : kRows) {
        std::printf("%-40s", row.label);
        const QString key = QString::fromLatin1(row.key);
        for (size_t c = 0; c < kSizes.size(); ++c) {
            const auto found = figures[c].values.find(key);
            if (key.isEmpty() || found == figures[c].values.end() || std::isnan(found->second))
                std::printf(" %9s", key.isEmpty() ? "" : "-");
            else
                std::printf(" %9.2f", found->second);
        }
        std::optional<bool> met;
        for (size_t c = 0; c < kSizes.size(); ++c) {
            const auto found = figures[c].values.find(key);
            if (row.bounds[c] == kNone || found == figures[c].values.end() || std::isnan(found->second))
                continue;
            met = met.value_or(true) && found->second <= row.bounds[c];
        }
        std::printf("  %-16s %s\n", row.goalText, met ? (*met ? "met" : "MISSED") : "");
    }
}

} // namespace

void benchTail()
{
    ScriptedPlatform platform; // private Documents folder for the autosave files, no dialogs
    platform.installAsCurrent();
    QTemporaryDir dir;
    std::array<Figures, 3> figures;
    // ORLEV_BENCH_TAIL_SIZES=1000 measures only the sizes named (for profiling).
    const QStringList only = qEnvironmentVariable("ORLEV_BENCH_TAIL_SIZES").split(
        QLatin1Char(','), Qt::SkipEmptyParts);
    for (size_t c = 0; c < kSizes.size(); ++c) {
        if (!only.isEmpty() && !only.contains(QString::number(kSizes[c])))
            continue;
        figures[c] = benchSize(kSizes[c], dir.path(), platform);
        std::fprintf(stderr, "tail: %d events measured\n", kSizes[c]);
    }
    printTable(figures);
}

} // namespace orlev
