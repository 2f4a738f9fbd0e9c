/*
 * Tests how RunningTextReport turns events into one styled plain text. Each event gives a bold
 * label line, its non-empty column values under bold headings, and then its barrier, deviation and
 * causes. Causes are walked depth first, and each event part closes with a "---" line. The helpers
 * build a ReportSource straight from a vector of chained events numbered from 1, so most cases
 * exercise build() without a document, while the later cases go through AnalysisDocument with
 * sourceOf or SkapaLopText. Each test gets a fresh ScriptedPlatform in init that is released in
 * cleanup, and bold runs are compared by the text they cover so that failures read as strings.
 */
#include "diagram/RunningTextReport.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "document/AnalysisDocument.h"
#include "ScriptedPlatform.h"

#include <QtTest>

using namespace orlev;
using Run = StyledText::Run;

namespace {

using Events = std::vector<std::unique_ptr<Handelse>>;

// Event headings in table order; the ninth, "Cost", is the one whose place the column-order rows
// move before or after the rest.
const QStringList kHeadings{"Id", "Title", "Description", "What happened?", "Who was involved?",
                            "When did it happen?", "Where did it happen?", "Reference", "Cost"};
// Deviation headings; the fourth and seventh entries match the "Expected outcome:" and "Real
// outcome:" prefixes the deviation rows expect.
const QStringList kDeviationHeadings{"Id", "Title", "Description", "Expected outcome",
                                     "Title 2", "Description 2", "Real outcome"};

// The source only points at the caller's vector, so the events must outlive it; every heading
// counts as an event column, and userColumnsLast goes to extraKolumnerSist, the switch that puts
// user columns before or after the others.
ReportSource sourceFor(const Events& events, bool userColumnsLast = true)
{
    ReportSource source;
    source.events = &events;
    source.HKolumnNamn = kHeadings;
    source.eventColumnCount = kHeadings.size();
    source.AKolumnNamn = kDeviationHeadings;
    source.extraKolumnerSist = userColumnsLast;
    return source;
}

// Each new event gets the current last event as parent (null for the first), chaining the vector
// as a document does; the returned reference survives later pushes because the event lives on the
// heap, not in the vector.
Handelse& addEvent(Events& events, const QString& title)
{
    events.push_back(std::make_unique<Handelse>(title, events.empty() ? nullptr : events.back().get()));
    return *events.back();
}

// IDs run 1, 2, ... in vector order; the "Event1" and "H2-" labels in expected texts come from
// these numbers, so it runs before build.
void numberAll(Events& events)
{
    for (std::size_t i = 0; i < events.size(); ++i)
        events[i]->SetIDNR(static_cast<int>(i) + 1);
}

// The text pieces of the bold runs, for readable failures.
QStringList boldPieces(const StyledText& text)
{
    QStringList pieces;
    // A run is a start offset and a length into text, e.g. {0, 12} over "Event1: Pump\n..." gives
    // "Event1: Pump".
    for (const Run& run : text.boldRuns)
        pieces.append(text.text.mid(run.start, run.length));
    return pieces;
}

// The report of the one event "Pump" with one attachment: the event's lines,
// the attachment's block with its bold label, and the closing "---".
void compareAttachmentReport(Events& events, const QString& block, const QString& label)
{
    // Numbering happens here, so callers only build the events and the attachment.
    numberAll(events);
    const StyledText report = RunningTextReport::build(sourceFor(events));
    QCOMPARE(report.text, "Event1: Pump\n\n" + block + "---\n\n");
    // Only the event label and the attachment label are bold; the block's other lines are plain.
    QCOMPARE(boldPieces(report), (QStringList{"Event1: Pump", label}));
}

} // namespace

// Each _data slot feeds rows, by QFETCH, to the slot of the same name without the suffix.
class TestRunningTextReport : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void singleEventWithTitleOnly();
    void emptyDocumentGivesEmptyText();
    void labelReplacesOnlyTheKindLetter_data();
    void labelReplacesOnlyTheKindLetter();
    void columnsInTheirOrder_data();
    void columnsInTheirOrder();
    void attachmentsAndCauseTreeDepthFirst();
    void barrierBlock_data();
    void barrierBlock();
    void deviationBlock_data();
    void deviationBlock();
    void documentColumnsListedWhateverTheirFlag_data();
    void documentColumnsListedWhateverTheirFlag();
    void eachReportIsItsOwnText();

private:
    // Created anew in init and dropped in cleanup, so no test sees another test's platform.
    std::unique_ptr<ScriptedPlatform> platform_;
};

void TestRunningTextReport::init()
{
    platform_ = std::make_unique<ScriptedPlatform>();
    // Installed as current so any lookup of the current platform during the test body reaches this
    // scripted one.
    platform_->installAsCurrent();
}

void TestRunningTextReport::cleanup()
{
    platform_.reset();
}

void TestRunningTextReport::singleEventWithTitleOnly()
{
    Events events;
    addEvent(events, "Pump");
    numberAll(events);
    // An event with no columns and no attachments still gets a blank line after its label, then
    // the closing separator.
    const StyledText report = RunningTextReport::build(sourceFor(events));
    QCOMPARE(report.text, QStringLiteral("Event1: Pump\n\n---\n\n"));
    // {0, 12} covers exactly "Event1: Pump", 12 characters, and not the newline that follows.
    QCOMPARE(report.boldRuns, (QList<Run>{{0, 12}}));
    // The report also carries the font family and point size to show it in.
    QCOMPARE(report.fontFamily, QStringLiteral("Calibri"));
    QCOMPARE(report.pointSize, 12.0);
}

void TestRunningTextReport::emptyDocumentGivesEmptyText()
{
    Events events;
    // With no events there is no separator either, just empty text.
    QVERIFY(RunningTextReport::build(sourceFor(events)).text.isEmpty());
    // A default document goes through SkapaLopText to the same empty result, without bold runs.
    const StyledText report = RunningTextReport::SkapaLopText(AnalysisDocument());
    QVERIFY(report.text.isEmpty());
    QVERIFY(report.boldRuns.isEmpty());
}

void TestRunningTextReport::labelReplacesOnlyTheKindLetter_data()
{
    // kind selects the element type in the switch below: 0 event, 1 barrier, 2 deviation, anything
    // else a cause.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("label");
    QTest::newRow("event") << 0 << "H12" << "Valve opened" << "Event12: Valve opened";
    // An empty title still keeps the ": " after the ID.
    QTest::newRow("event without title") << 0 << "H1" << "" << "Event1: ";
    // Only the kind letter is replaced: "H3-B" keeps its leading H and only B becomes "Barrier".
    QTest::newRow("barrier keeps the event prefix") << 1 << "H3-B" << "Fence" << "H3-Barrier: Fence";
    QTest::newRow("deviation") << 2 << "H3-A" << "Leak" << "H3-Deviation: Leak";
    // Dotted cause numbers pass through unchanged after "Cause".
    QTest::newRow("sub-cause") << 3 << "H3-O2.1" << "Wear" << "H3-Cause2.1: Wear";
}

void TestRunningTextReport::labelReplacesOnlyTheKindLetter()
{
    QFETCH(int, kind);
    QFETCH(QString, id);
    QFETCH(QString, title);
    QFETCH(QString, label);
    // Owner for the non-event elements; declared before element, so it is destroyed after it.
    Handelse event("E", nullptr);
    std::unique_ptr<QUORObjekt> element;
    switch (kind) {
    case 0: element = std::make_unique<Handelse>(title, nullptr); break;
    case 1: element = std::make_unique<Barriar>(title, &event); break;
    case 2: element = std::make_unique<Avvikelse>(title, &event); break;
    default: element = std::make_unique<Orsak>(title, &event); break;
    }
    // The ID is set by hand, not by numbering, so the label is tested apart from any renumbering.
    element->namn = title;
    element->IDNRStr = id;
    QCOMPARE(RunningTextReport::label(*element), label);
}

void TestRunningTextReport::columnsInTheirOrder_data()
{
    // Both rows hold the same three values; only the place of Cost changes, and each present
    // heading gives a heading line followed by a value line.
    QTest::addColumn<bool>("userColumnsLast");
    QTest::addColumn<QString>("text");
    QTest::newRow("user columns first")
        << false << "Event1: Pump\nCost\n200\nWhat happened?\nleak\nWhere did it happen?\nHall 2\n\n---\n\n";
    QTest::newRow("user columns last")
        << true << "Event1: Pump\nWhat happened?\nleak\nWhere did it happen?\nHall 2\nCost\n200\n\n---\n\n";
}

void TestRunningTextReport::columnsInTheirOrder()
{
    QFETCH(bool, userColumnsLast);
    QFETCH(QString, text);
    Events events;
    Handelse& pump = addEvent(events, "Pump");
    pump.Kolumner.setValue("What happened?", "leak");
    pump.Kolumner.setValue("Who was involved?", "");       // empty: no line
    pump.Kolumner.setValue("Where did it happen?", "Hall 2");
    pump.Kolumner.setValue("Cost", "200");
    // "When did it happen?" and "Reference" are missing: no lines.
    numberAll(events);
    const StyledText report = RunningTextReport::build(sourceFor(events, userColumnsLast));
    QCOMPARE(report.text, text);
    const QStringList bold = boldPieces(report);
    QCOMPARE(bold.first(), QStringLiteral("Event1: Pump"));
    // Four bold pieces: the label plus the three headings that have values; empty or missing
    // values give no heading at all.
    QCOMPARE(bold.size(), 4);
    // Checked with contains, not by order, since Cost moves between the rows.
    QVERIFY(bold.contains("Cost") && bold.contains("What happened?") && bold.contains("Where did it happen?"));
}

void TestRunningTextReport::attachmentsAndCauseTreeDepthFirst()
{
    Events events;
    // A plain first event makes the one under test number 2, so the H2 prefix of every attachment
    // label shows it comes from its event's number.
    addEvent(events, "Start");
    Handelse& e = addEvent(events, "Pump");
    e.beskrivning = "Main pump";

    auto barrier = std::make_unique<Barriar>("Fence", &e);
    barrier->beskrivning = "Steel";
    // 5 is outside the barrier types the barrier rows list, so the block ends with "Error: Barrier
    // Type".
    barrier->typ = 5;
    e.SetBarriar(std::move(barrier));

    auto deviation = std::make_unique<Avvikelse>("", &e);
    deviation->namn = "Flow";
    deviation->forvantatUtfall = "On";
    deviation->verkligtUtfall = "Off";
    // The second-box fields are filled only to show they never reach the report, as checked at the
    // end.
    deviation->namn2 = "SECOND BOX TITLE";
    deviation->beskrivning2 = "SECOND BOX TEXT";
    e.SetAvvikelse(std::move(deviation));

    auto cause = std::make_unique<Orsak>("Wear", &e);
    cause->faktor = "Equipment";
    auto first = std::make_unique<Orsak>("Age", cause.get());
    first->beskrivning = "Old";
    // Budget is a cause of Age, three levels deep, so it is numbered 1.1.1.
    first->AddOrsak(std::make_unique<Orsak>("Budget", first.get()));
    cause->AddOrsak(std::move(first));
    auto second = std::make_unique<Orsak>("Dust", cause.get());
    second->faktor = "Environment";
    cause->AddOrsak(std::move(second));
    e.AddOrsak(std::move(cause));
    // A second top-level cause added after the whole Wear subtree; it appears after Dust, which
    // shows the walk is depth first.
    e.AddOrsak(std::make_unique<Orsak>("Heat", &e));

    // Text boxes are left out of the running text entirely.
    auto note = std::make_unique<Fritext>("TEXT BOX TITLE", &e);
    note->beskrivning = "TEXT BOX BODY";
    e.AddFritext(std::move(note));
    numberAll(events);

    const StyledText report = RunningTextReport::build(sourceFor(events));
    // Within an event: description, barrier, deviation, then causes depth first (Wear, Age,
    // Budget, Dust, Heat); every block ends with a blank line and the event with "---".
    QCOMPARE(report.text,
             QStringLiteral("Event1: Start\n\n---\n\n"
                            "Event2: Pump\nMain pump\n\n"
                            "H2-Barrier: Fence\nSteel\nError: Barrier Type\n\n"
                            "H2-Deviation: Flow\nExpected outcome: On\nReal outcome: Off\n\n"
                            "H2-Cause1: Wear\nEquipment\n\n"
                            "H2-Cause1.1: Age\nOld\n\n"
                            "H2-Cause1.1.1: Budget\n\n"
                            "H2-Cause1.2: Dust\nEnvironment\n\n"
                            "H2-Cause2: Heat\n\n"
                            "---\n\n"));
    QCOMPARE(boldPieces(report),
             (QStringList{"Event1: Start", "Event2: Pump", "H2-Barrier: Fence", "H2-Deviation: Flow",
                          "H2-Cause1: Wear", "H2-Cause1.1: Age", "H2-Cause1.1.1: Budget",
                          "H2-Cause1.2: Dust", "H2-Cause2: Heat"}));
    QVERIFY(!report.text.contains("SECOND BOX") && !report.text.contains("TEXT BOX"));
}

void TestRunningTextReport::barrierBlock_data()
{
    // Types 0, 1 and 2 give a status line; 5 and -1 fall outside and give the error line instead.
    // A description, when present, comes between the label and the status.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("block");
    QTest::newRow("functional") << 0 << "" << "H1-Barrier: Fence\nFunctional\n\n";
    QTest::newRow("broken") << 1 << "" << "H1-Barrier: Fence\nBroken\n\n";
    QTest::newRow("lacking, with description") << 2 << "Steel"
                                               << "H1-Barrier: Fence\nSteel\nLacking/Potential\n\n";
    QTest::newRow("type out of range") << 5 << "" << "H1-Barrier: Fence\nError: Barrier Type\n\n";
    QTest::newRow("negative type") << -1 << "" << "H1-Barrier: Fence\nError: Barrier Type\n\n";
}

void TestRunningTextReport::barrierBlock()
{
    QFETCH(int, type);
    QFETCH(QString, description);
    QFETCH(QString, block);
    Events events;
    Handelse& e = addEvent(events, "Pump");
    auto barrier = std::make_unique<Barriar>("Fence", &e);
    barrier->beskrivning = description;
    barrier->typ = type;
    e.SetBarriar(std::move(barrier));
    compareAttachmentReport(events, block, "H1-Barrier: Fence");
}

void TestRunningTextReport::deviationBlock_data()
{
    // An empty field gives no line, so with all three empty the block is just the label and its
    // blank line.
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("real");
    QTest::addColumn<QString>("block");
    QTest::newRow("all empty: one empty line") << "" << "" << "" << "H1-Deviation: Flow\n\n";
    QTest::newRow("description only") << "Low" << "" << "" << "H1-Deviation: Flow\nLow\n\n";
    QTest::newRow("real outcome only") << "" << "" << "Off" << "H1-Deviation: Flow\nReal outcome: Off\n\n";
    QTest::newRow("expected outcome only") << "" << "On" << ""
                                           << "H1-Deviation: Flow\nExpected outcome: On\n\n";
}

void TestRunningTextReport::deviationBlock()
{
    QFETCH(QString, description);
    QFETCH(QString, expected);
    QFETCH(QString, real);
    QFETCH(QString, block);
    Events events;
    Handelse& e = addEvent(events, "Pump");
    auto deviation = std::make_unique<Avvikelse>("Flow", &e);
    deviation->namn = "Flow";
    deviation->beskrivning = description;
    deviation->forvantatUtfall = expected;
    deviation->verkligtUtfall = real;
    e.SetAvvikelse(std::move(deviation));
    compareAttachmentReport(events, block, "H1-Deviation: Flow");
}

// The report of a real document: its headings, its setting for the user
// columns' place, and every column with a value, shown in the table or not.
void TestRunningTextReport::documentColumnsListedWhateverTheirFlag_data()
{
    // Reference shows although its table flags are left at their defaults, What happened? shows
    // although its active flag is cleared below, and Cost moves with the setting.
    QTest::addColumn<bool>("userColumnsLast");
    QTest::addColumn<QString>("text");
    QTest::newRow("user columns first")
        << false << "Event1: Pump\nCost\n200\nWhat happened?\nleak\nReference\nR-1\n\n---\n\n";
    QTest::newRow("user columns last")
        << true << "Event1: Pump\nWhat happened?\nleak\nReference\nR-1\nCost\n200\n\n---\n\n";
}

void TestRunningTextReport::documentColumnsListedWhateverTheirFlag()
{
    QFETCH(bool, userColumnsLast);
    QFETCH(QString, text);
    AnalysisDocument document;
    // Pins the default heading positions this test relies on, so a changed default fails here and
    // not as a puzzling text.
    QCOMPARE(document.HKolumnNamn.value(3), QStringLiteral("What happened?"));
    QCOMPARE(document.HKolumnNamn.value(7), QStringLiteral("Reference"));
    // The three lists stay the same length: a ninth heading whose active and drawn flags are both
    // off.
    document.HKolumnNamn.append("Cost");
    document.HKolumnAktiv.append(false);
    document.HKolumnRitas.append(false);
    // Clearing the active flag of What happened? does not hide its value in the report.
    document.HKolumnAktiv[3] = false;
    document.DokumentParametrar.setBool(SettingKey::extraKolumnerSist, userColumnsLast);
    auto event = std::make_unique<Handelse>("Pump", nullptr);
    event->Kolumner.setValue("What happened?", "leak");
    event->Kolumner.setValue("Reference", "R-1");
    event->Kolumner.setValue("Cost", "200");
    // -1 appends the event at the end.
    document.AddHandelse(std::move(event), -1);
    document.RenumberAll();
    // sourceOf takes the headings and the column-place setting from the document.
    const StyledText report = RunningTextReport::build(RunningTextReport::sourceOf(document));
    QCOMPARE(report.text, text);
    QCOMPARE(boldPieces(report).size(), 4);
}

void TestRunningTextReport::eachReportIsItsOwnText()
{
    AnalysisDocument document;
    document.AddHandelse(std::make_unique<Handelse>("Pump", nullptr), -1);
    document.RenumberAll();
    // Taken before the document changes; the later checks show the second build does not alter it.
    const StyledText first = RunningTextReport::SkapaLopText(document);

    // Index 0 puts Valve before Pump, so after renumbering Pump becomes Event2.
    document.AddHandelse(std::make_unique<Handelse>("Valve", nullptr), 0);
    document.RenumberAll();
    const StyledText second = RunningTextReport::SkapaLopText(document);

    QCOMPARE(first.text, QStringLiteral("Event1: Pump\n\n---\n\n"));
    QCOMPARE(first.boldRuns, (QList<Run>{{0, 12}}));
    QCOMPARE(second.text, QStringLiteral("Event1: Valve\n\n---\n\nEvent2: Pump\n\n---\n\n"));
    // The second run starts at 20: "Event1: Valve" is 13 characters, plus 7 for "\n\n---\n\n";
    // "Event2: Pump" is 12.
    QCOMPARE(second.boldRuns, (QList<Run>{{0, 13}, {20, 12}}));
}

// Generates main, which creates an application object and runs every private slot.
QTEST_MAIN(TestRunningTextReport)
#include "tst_runningtextreport.moc"
