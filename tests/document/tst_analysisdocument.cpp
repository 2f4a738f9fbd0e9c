/*
 * Tests AnalysisDocument: the state of a new document, inserting events, renumbering events and
 * everything attached to them, two static string helpers, and how a DocumentSession's selection
 * follows the document. Sample content comes from test::buildSampleAnalysis, and the renumbering
 * and selection tests index straight into its events and causes. AddHandelse only inserts an
 * event; RenumberAll then assigns IDs and rebuilds the parent and child links between neighbouring
 * events.
 */
#include "document/AnalysisDocument.h"
#include "editing/DocumentSession.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"

#include "SampleAnalysis.h"

#include <QSignalSpy>
#include <QTest>

using namespace orlev;

class TestAnalysisDocument : public QObject {
    Q_OBJECT
private slots:
    void newDocumentState();
    void addHandelse();
    void renumberInsertsAtFront();
    void renumberEmptyAndSingle();
    void removeSuffix_data();
    void removeSuffix();
    void translateIdnr_data();
    void translateIdnr();
    void selectionFollowsTheDocument();
};

// Pins every default a new document has: no events and no selection, an empty undo history at
// point -1, 21 settings, the title, and the heading and drawing lists.
void TestAnalysisDocument::newDocumentState()
{
    AnalysisDocument doc;
    QVERIFY(doc.Handelserna.empty());
    QVERIFY(!doc.valtElement());
    QCOMPARE(doc.undoPoint(), -1);
    QCOMPARE(doc.undoStateCount(), 0);
    QCOMPARE(doc.DokumentParametrar.count(), 21);
    QCOMPARE(doc.title, QStringLiteral("Untitled"));
    QVERIFY(doc.dokumentfil.isEmpty());
    QVERIFY(!doc.isChanged());
    QCOMPARE(doc.HKolumnNamn,
             QStringList({"IDNR", "Title", "Description", "What happened?", "Who was involved?",
                          "When did it happen?", "Where did it happen?", "Reference"}));
    // One active flag and one drawn flag per event heading, eight each, matching HKolumnNamn.
    QCOMPARE(doc.HKolumnAktiv, QList<bool>(8, true));
    QCOMPARE(doc.HKolumnRitas, QList<bool>(8, true));
    QCOMPARE(doc.AKolumnNamn.size(), 7);
    // Built with fromUtf8 because the expected heading holds a non-ASCII ellipsis character.
    QCOMPARE(doc.AKolumnNamn.at(1), QString::fromUtf8("Title (Expected…)"));
    QCOMPARE(doc.BKolumnNamn.at(4), QStringLiteral(" "));
    QCOMPARE(doc.OKolumnNamn.at(3), QStringLiteral("Factor"));
    QCOMPARE(doc.AKolumnRitas, QList<bool>({false, true, true, true, true, true, true}));
    QCOMPARE(doc.BKolumnRitas, QList<bool>({false, true, true, false, false}));
    QCOMPARE(doc.OKolumnRitas, QList<bool>({false, true, true, true, false}));
    QCOMPARE(doc.TKolumnRitas, QList<bool>({false, false, true, false, false}));
    QVERIFY(!doc.canUndo());
    QVERIFY(!doc.canRedo());
}

void TestAnalysisDocument::addHandelse()
{
    AnalysisDocument doc;
    // Appending with -1 returns 0 for the first event and 3 for the fourth.
    QCOMPARE(doc.AddHandelse(std::make_unique<Handelse>(QStringLiteral("a"), nullptr), -1), 0);
    doc.AddHandelse(std::make_unique<Handelse>(QStringLiteral("b"), nullptr), -1);
    doc.AddHandelse(std::make_unique<Handelse>(QStringLiteral("c"), nullptr), -1);
    QCOMPARE(doc.AddHandelse(std::make_unique<Handelse>(QStringLiteral("d"), nullptr), -1), 3);
    // x goes to index 1; the call is expected to return 4, one less than the new count of five.
    QCOMPARE(doc.AddHandelse(std::make_unique<Handelse>(QStringLiteral("x"), nullptr), 1), 4);
    QCOMPARE(doc.Handelserna[1]->namn, QStringLiteral("x"));
    // Out of range: nothing is inserted.
    QCOMPARE(doc.AddHandelse(std::make_unique<Handelse>(QStringLiteral("y"), nullptr), 6), -1);
    // Of the negative positions, -1 appends while -2 is rejected like 6.
    QCOMPARE(doc.AddHandelse(std::make_unique<Handelse>(QStringLiteral("y"), nullptr), -2), -1);
    QCOMPARE(doc.Handelserna.size(), size_t(5));
    // Nothing is renumbered by adding.
    QVERIFY(doc.Handelserna[0]->IDNRStr.isEmpty());
}

void TestAnalysisDocument::renumberInsertsAtFront()
{
    AnalysisDocument doc;
    test::buildSampleAnalysis(doc);
    // The raw pointer still reaches the same event after the insert, because the vector moves
    // unique_ptrs and not the events.
    Handelse* former = doc.Handelserna[0].get();
    QCOMPARE(former->IDNRStr, QStringLiteral("H1"));
    doc.AddHandelse(std::make_unique<Handelse>(QStringLiteral("new"), nullptr), 0);
    doc.RenumberAll();
    // The new front event takes H1, and every ID under the former first event shifts to H2, down
    // to a nested cause (H2-O1.2.1) and a text box (H2-T1).
    QCOMPARE(doc.Handelserna[0]->IDNRStr, QStringLiteral("H1"));
    QCOMPARE(former->IDNRStr, QStringLiteral("H2"));
    QCOMPARE(former->Avvikelsen->IDNRStr, QStringLiteral("H2-A"));
    QCOMPARE(former->Barriaren->IDNRStr, QStringLiteral("H2-B"));
    QCOMPARE(former->Orsaker[0]->Orsaker[1]->IDNRStr, QStringLiteral("H2-O1.2"));
    QCOMPARE(former->Orsaker[0]->Orsaker[1]->Orsaker[0]->IDNRStr, QStringLiteral("H2-O1.2.1"));
    QCOMPARE(former->Fritexter[0]->IDNRStr, QStringLiteral("H2-T1"));
    // parent and child link each event to its neighbours; the first has no parent and the last has
    // no child.
    for (size_t i = 0; i < doc.Handelserna.size(); ++i) {
        Handelse* e = doc.Handelserna[i].get();
        QCOMPARE(e->parent, i == 0 ? nullptr : doc.Handelserna[i - 1].get());
        QCOMPARE(e->child, i + 1 == doc.Handelserna.size() ? nullptr : doc.Handelserna[i + 1].get());
    }
    // A removed cause leaves no gap.
    former->TakeOrsak(former->Orsaker[0].get());
    doc.RenumberAll();
    // After one cause is taken out, the cause now first takes O1 on renumbering.
    QCOMPARE(former->Orsaker[0]->IDNRStr, QStringLiteral("H2-O1"));
}

void TestAnalysisDocument::renumberEmptyAndSingle()
{
    AnalysisDocument doc;
    // Renumbering an empty document is allowed and leaves it empty.
    doc.RenumberAll();
    QVERIFY(doc.Handelserna.empty());
    auto h = std::make_unique<Handelse>(QStringLiteral("one"), nullptr);
    Handelse* raw = h.get();
    raw->child = raw; // stale link from an earlier order
    doc.AddHandelse(std::move(h), -1);
    doc.RenumberAll();
    QCOMPARE(raw->IDNRStr, QStringLiteral("H1"));
    // For a lone event RenumberAll clears both links, including the stale self-link.
    QVERIFY(!raw->parent);
    QVERIFY(!raw->child);
}

void TestAnalysisDocument::removeSuffix_data()
{
    // Everything from the first dot on is dropped: "report.old.quoh" gives "report", and a name
    // starting with a dot becomes empty.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("result");
    QTest::newRow("two dots") << "report.old.quoh" << "report";
    QTest::newRow("no dot") << "report" << "report";
    QTest::newRow("only extension") << ".quoh" << "";
    QTest::newRow("empty") << "" << "";
}

void TestAnalysisDocument::removeSuffix()
{
    QFETCH(QString, name);
    QFETCH(QString, result);
    QCOMPARE(AnalysisDocument::RemoveSuffix(name), result);
}

void TestAnalysisDocument::translateIdnr_data()
{
    // Stored kind letters map to shown ones (H to E, A to D, O to C, U to T); B and T stay, and a
    // letter outside the table, such as X, passes through.
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("shown");
    QTest::newRow("H") << "H" << "E";
    QTest::newRow("A") << "A" << "D";
    QTest::newRow("B") << "B" << "B";
    QTest::newRow("O") << "O" << "C";
    QTest::newRow("T") << "T" << "T";
    QTest::newRow("U") << "U" << "T";
    QTest::newRow("X") << "X" << "X";
}

void TestAnalysisDocument::translateIdnr()
{
    QFETCH(QString, letter);
    QFETCH(QString, shown);
    QCOMPARE(AnalysisDocument::TranslateIDNR(letter), shown);
}

void TestAnalysisDocument::selectionFollowsTheDocument()
{
    AnalysisDocument doc;
    test::buildSampleAnalysis(doc);
    DocumentSession session(doc);
    // Counts selectionChanged emissions; a single select gives exactly one.
    QSignalSpy told(&session, &DocumentSession::selectionChanged);
    Orsak* deep = doc.Handelserna[0]->Orsaker[0]->Orsaker[1]->Orsaker[0].get();
    // A cause three levels deep is selectable: it becomes the document's selected element and gets
    // its markeratElement flag set.
    session.select(deep);
    QCOMPARE(doc.valtElement(), static_cast<QUORObjekt*>(deep));
    QVERIFY(deep->markeratElement);
    QCOMPARE(told.count(), 1);
    // An element of no document cannot be selected.
    Handelse stray(QStringLiteral("stray"), nullptr);
    session.select(&stray);
    // The failed select still clears the earlier selection and unmarks deep.
    QVERIFY(!doc.valtElement());
    QVERIFY(!deep->markeratElement);
    session.select(doc.Handelserna[1]->Avvikelsen.get());
    // clearEvents drops the selection along with the events.
    doc.clearEvents();
    QVERIFY(!doc.valtElement());
    QVERIFY(doc.Handelserna.empty());
}

QTEST_MAIN(TestAnalysisDocument)
#include "tst_analysisdocument.moc"
