// Construction defaults, identifiers and the box texts of every kind.
#include "ModelBuilders.h"
#include "model/BoxText.h"

#include <QTest>

using namespace orlev;
using namespace orlev::test;


namespace {

// Box texts end each line with this separator. boxTextToLines turns it into line ends.
const QString S = BoxTextSeparator;

} // namespace

// The _data slots supply rows for the slots of the same name.
class TestIdentifiers : public QObject {
    Q_OBJECT
private slots:
    void constructionDefaults_data();
    void constructionDefaults();
    void titleLosesLineEnds();
    void baseOperationsOfKindsWithoutCauses();

    void identifierReaders_data();
    void identifierReaders();
    void textBoxIndex();

    void eventNumbersEverythingItOwns();
    void causeNumbersRestartAfterDelete();

    void baseBoxText_data();
    void baseBoxText();
    void eventBoxText_data();
    void eventBoxText();
    void deviationBoxTexts_data();
    void deviationBoxTexts();
    void causeBoxText_data();
    void causeBoxText();
    void causeTableRecords();
    void separatorBecomesLineEnd();
};

void TestIdentifiers::constructionDefaults_data()
{
    QTest::addColumn<ElementKind>("kind");
    QTest::addColumn<QString>("expectedTitle");
    QTest::addColumn<int>("lineSize");
    QTest::addColumn<int>("minMaxVidd");
    QTest::addColumn<int>("typ");
    QTest::addColumn<int>("w");
    QTest::addColumn<int>("h");
    QTest::addColumn<int>("hornRundning");
    QTest::addColumn<QList<bool>>("flags");
    // The flag lists have different lengths per kind: eight for an event, seven for a deviation,
    // five for the others. The box text readers index into these.
    QTest::newRow("event") << ElementKind::Event << "title" << 2 << 120 << 0 << 100 << 30 << 0
                           << QList<bool>{true, true, true, false, false, false, false, false};
    // A deviation ignores the title it is given and starts as "Real outcome".
    QTest::newRow("deviation") << ElementKind::Deviation << "Real outcome" << 1 << 80 << 0 << 100 << 30
                               << 0 << QList<bool>{false, false, false, true, true, true, true};
    QTest::newRow("barrier") << ElementKind::Barrier << "title" << 2 << 12 << 1 << 12 << 40 << 0
                             << QList<bool>{false, true, false, false, false};
    QTest::newRow("cause") << ElementKind::Cause << "title" << 1 << 100 << 0 << 100 << 30 << 20
                           << QList<bool>{false, true, false, false, false};
    // A text box starts with an empty title: its text goes elsewhere.
    QTest::newRow("text box") << ElementKind::TextBox << "" << 5 << 150 << 1 << 100 << 30 << 0
                              << QList<bool>{false, true, false, false, false};
}

void TestIdentifiers::constructionDefaults()
{
    QFETCH(ElementKind, kind);
    QFETCH(QString, expectedTitle);
    QFETCH(int, lineSize);
    QFETCH(int, minMaxVidd);
    QFETCH(int, typ);
    QFETCH(int, w);
    QFETCH(int, h);
    QFETCH(int, hornRundning);
    QFETCH(QList<bool>, flags);
    Handelse owner(QStringLiteral("owner"));
    // makeElement builds the element with the owner passed in, which becomes its parent.
    const auto e = makeElement(kind, QStringLiteral("title"), &owner);
    QCOMPARE(e->namn, expectedTitle);
    // Positions start at −1, not 0, before any placement.
    QCOMPARE(e->Xpos, -1);
    QCOMPARE(e->Ypos, -1);
    QVERIFY(e->IDNRStr.isEmpty());
    QCOMPARE(e->parent, &owner);
    QCOMPARE(e->child, nullptr);
    QCOMPARE(e->lineSize, lineSize);
    QCOMPARE(e->minMaxVidd, minMaxVidd);
    QCOMPARE(e->typ, typ);
    QCOMPARE(e->w, w);
    QCOMPARE(e->h, h);
    QCOMPARE(e->hornRundning, hornRundning);
    QCOMPARE(e->dennaKolumnRitas, flags);
    QCOMPARE(e->rutFont, QStringLiteral("Calibri"));
    QCOMPARE(e->textColor, quint32(0x01000000));
    QCOMPARE(e->frameColor, quint32(0x00000000));
    QCOMPARE(e->backColor, quint32(0x00FFFFFF));
    QCOMPARE(e->fontSize, 10);
    QVERIFY(e->fastVidd && e->autoHojd && e->automatiskPlacering);
    QVERIFY(!e->markeratElement);
    // All four text-area fields start at zero, which compares equal to an empty QRect.
    QCOMPARE(QRect(e->textensYtaX, e->textensYtaY, e->textensYtaW, e->textensYtaH), QRect());
}

void TestIdentifiers::titleLosesLineEnds()
{
    Orsak joined(QStringLiteral("Pump\nstopped"), nullptr);
    // A line end is removed without inserting a space, so the words run together.
    QCOMPARE(joined.namn, QStringLiteral("Pumpstopped"));
    // Tab and carriage return stay; characters no document file can hold go.
    Orsak kept(QStringLiteral("a\tb\rc") + QChar(1) + QStringLiteral("d"), nullptr);
    QCOMPARE(kept.namn, QStringLiteral("a\tb\rcd"));
    // A text box keeps its text with its line ends: it is the description.
    Fritext note(QStringLiteral("two\nlines"), nullptr);
    // The text box keeps its text, line end included, in beskrivning.
    QCOMPARE(note.beskrivning, QStringLiteral("two\nlines"));
    QVERIFY(note.namn.isEmpty());
    // A deviation discards the title it is given.
    Avvikelse a(QStringLiteral("ignored"), nullptr);
    QCOMPARE(a.namn, QStringLiteral("Real outcome"));
    QCOMPARE(a.namn2, QStringLiteral("Expected outcome"));
}

void TestIdentifiers::baseOperationsOfKindsWithoutCauses()
{
    Handelse event(QStringLiteral("e"));
    for (ElementKind kind : {ElementKind::Deviation, ElementKind::Barrier, ElementKind::TextBox}) {
        auto e = makeElement(kind, QStringLiteral("x"), &event);
        // Kinds that hold no causes refuse one with −1 and keep a count of 0.
        QCOMPARE(e->AddOrsak(std::make_unique<Orsak>(QStringLiteral("c"), nullptr)), -1);
        QCOMPARE(e->GetAntalOrsaker(), 0);
        QCOMPARE(e->GetUppgifterAntal(), 0);
    }
    // The barrier keeps the base move: only its own corner moves.
    Barriar& b = addBarrier(event);
    // withChildren is true, yet only the barrier's own position changes.
    b.FlyttaMig(10, 20, true);
    QCOMPARE(QPoint(b.Xpos, b.Ypos), QPoint(10, 20));
}

void TestIdentifiers::identifierReaders_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("time");
    QTest::addColumn<int>("own");
    QTest::addColumn<QString>("display");
    // The own number is the last dot-separated part (3.1 gives 1). In the display form, H becomes
    // E and O becomes C.
    QTest::newRow("sub-cause") << "H12-O3.1" << "O" << 12 << 1 << "E12-C3.1";
    QTest::newRow("cause") << "H12-O3" << "O" << 12 << 3 << "E12-C3";
    QTest::newRow("deep") << "H3-O2.4.1" << "O" << 3 << 1 << "E3-C2.4.1";
    // An event has no own number, so it reads 0.
    QTest::newRow("event") << "H12" << "H" << 12 << 0 << "E12";
    // The type letter follows the dash. A deviation's A shows as D in the display form.
    QTest::newRow("deviation") << "H12-A" << "A" << 12 << 0 << "E12-D";
    QTest::newRow("barrier") << "H3-B" << "B" << 3 << 0 << "E3-B";
    // Read through a cause, the text box's number after T gives 0. textBoxIndex shows the text
    // box's own reader.
    QTest::newRow("text box") << "H3-T2" << "T" << 3 << 0 << "E3-T2";
    // Input with no recognised type letter falls back to H, with both numbers 0.
    QTest::newRow("empty") << "" << "H" << 0 << 0 << "";
    // A malformed id is shown unchanged.
    QTest::newRow("malformed") << "X-" << "H" << 0 << 0 << "X-";
    // Unreadable numbers become 0, but the letters are still translated in the display form.
    QTest::newRow("garbage numbers") << "Hx-Oy.z" << "O" << 0 << 0 << "Ex-Cy.z";
    // A trailing dot leaves an empty last part, which reads as 0.
    QTest::newRow("trailing dot") << "H1-O2." << "O" << 1 << 0 << "E1-C2.";
}

void TestIdentifiers::identifierReaders()
{
    QFETCH(QString, id);
    Orsak c(QStringLiteral("c"), nullptr);
    c.IDNRStr = id;
    QTEST(c.GetElementType(), "type");
    QTEST(c.GetTimeIndex(), "time");
    QTEST(c.GetElementIndex(false), "own");
    // With true, every row returns the time index instead of the own number.
    QTEST(c.GetElementIndex(true), "time");
    QTEST(c.GetTranslatedIDNR(), "display");
}

void TestIdentifiers::textBoxIndex()
{
    Fritext t(QStringLiteral("t"), nullptr);
    t.IDNRStr = QStringLiteral("H3-T2");
    // A text box reads its own number after the T, which a cause reads as 0.
    QCOMPARE(t.GetElementIndex(false), 2);
    // With true, the time index comes back, as for causes.
    QCOMPARE(t.GetElementIndex(true), 3);
    t.IDNRStr.clear();
    QCOMPARE(t.GetElementIndex(false), 0);
}

void TestIdentifiers::eventNumbersEverythingItOwns()
{
    Handelse lone(QStringLiteral("lone"));
    lone.SetIDNR(1);
    QCOMPARE(lone.IDNRStr, QStringLiteral("H1"));

    Handelse e(QStringLiteral("e"));
    addDeviation(e);
    addBarrier(e);
    Orsak& c1 = addCause(e, QStringLiteral("c1"));
    Orsak& c2 = addCause(e, QStringLiteral("c2"));
    Orsak& c11 = addCause(c1, QStringLiteral("c11"));
    Orsak& c12 = addCause(c1, QStringLiteral("c12"));
    Orsak& c121 = addCause(c12, QStringLiteral("c121"));
    Fritext& t1 = addTextBox(e, QStringLiteral("t1"));
    Fritext& t2 = addTextBox(e, QStringLiteral("t2"));
    // SetIDNR numbers the event and everything it owns in one pass. The deviation and barrier get
    // a letter only, while causes and text boxes are numbered by position.
    e.SetIDNR(3);
    QCOMPARE(e.IDNRStr, QStringLiteral("H3"));
    QCOMPARE(e.Avvikelsen->IDNRStr, QStringLiteral("H3-A"));
    QCOMPARE(e.Barriaren->IDNRStr, QStringLiteral("H3-B"));
    QCOMPARE(c1.IDNRStr, QStringLiteral("H3-O1"));
    QCOMPARE(c2.IDNRStr, QStringLiteral("H3-O2"));
    QCOMPARE(c11.IDNRStr, QStringLiteral("H3-O1.1"));
    QCOMPARE(c12.IDNRStr, QStringLiteral("H3-O1.2"));
    QCOMPARE(c121.IDNRStr, QStringLiteral("H3-O1.2.1"));
    QCOMPARE(c121.GetTranslatedIDNR(), QStringLiteral("E3-C1.2.1"));
    QCOMPARE(t1.IDNRStr, QStringLiteral("H3-T1"));
    QCOMPARE(t2.IDNRStr, QStringLiteral("H3-T2"));
    QCOMPARE(c1.GetOrsakIndex(), 1);
    // GetOrsakIndex equals the number of dot-separated parts: one for O1, three for O1.2.1.
    QCOMPARE(c121.GetOrsakIndex(), 3);
}

void TestIdentifiers::causeNumbersRestartAfterDelete()
{
    Handelse e(QStringLiteral("e"));
    Orsak& first = addCause(e, QStringLiteral("first"));
    Orsak& second = addCause(e, QStringLiteral("second"));
    Orsak& sub = addCause(second, QStringLiteral("sub"));
    e.SetIDNR(1);
    QCOMPARE(sub.IDNRStr, QStringLiteral("H1-O2.1"));
    // Taking a cause out does not renumber the others. They keep their old ids until SetIDNR runs
    // again.
    QVERIFY(e.TakeOrsak(&first));
    e.SetIDNR(1);
    // After renumbering, the remaining causes are numbered by their new positions, sub-causes
    // included.
    QCOMPARE(second.IDNRStr, QStringLiteral("H1-O1"));
    QCOMPARE(sub.IDNRStr, QStringLiteral("H1-O1.1"));
    // A cause that is no longer held cannot be taken again, and null comes back.
    QVERIFY(!e.TakeOrsak(&first)); // no longer held
}

void TestIdentifiers::baseBoxText_data()
{
    QTest::addColumn<QList<bool>>("flags");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("expected");
    // Each part ends with the separator. The id line is the display id, a colon and a space,
    // followed by the title.
    QTest::newRow("id, title, description")
        << QList<bool>{true, true, true} << "Valve" << "Stuck" << "E3-B: Valve" + S + "Stuck" + S;
    // The id line appears even with an empty title. The description is left out because flag 2 is
    // off.
    QTest::newRow("id line with empty title") << QList<bool>{true, true, false} << "" << "x"
                                              << "E3-B: " + S;
    // With the title flag off, the id line carries no title.
    QTest::newRow("id line with title off") << QList<bool>{true, false, false} << "Valve" << ""
                                            << "E3-B: " + S;
    QTest::newRow("title only") << QList<bool>{false, true, false} << "Valve" << "" << "Valve" + S;
    // An empty title and an empty description add nothing, even with their flags on.
    QTest::newRow("empty title, no id") << QList<bool>{false, true, true} << "" << "" << "";
    QTest::newRow("all off") << QList<bool>{false, false, false, false, false} << "Valve" << "d"
                             << "";
    // An empty flag list reads as all off, without indexing past its end.
    QTest::newRow("short flag list") << QList<bool>{} << "Valve" << "d" << "";
}

void TestIdentifiers::baseBoxText()
{
    QFETCH(QList<bool>, flags);
    // A barrier exercises the base box text without any kind-specific parts.
    Barriar b(QString(), nullptr);
    b.IDNRStr = QStringLiteral("H3-B");
    b.dennaKolumnRitas = flags;
    QFETCH(QString, title);
    QFETCH(QString, description);
    b.namn = title;
    b.beskrivning = description;
    QTEST(b.GetRutText(), "expected");
}

void TestIdentifiers::eventBoxText_data()
{
    QTest::addColumn<QList<bool>>("flags");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("expected");
    // This list of eight offs is declared but not used in the rows below.
    const QList<bool> none{false, false, false, false, false, false, false, false};
    QTest::newRow("id, title, empty description")
        << QList<bool>{true, true, true, false, false, false, false, false} << QStringList{}
        << "E3: Pump stopped" + S;
    // Flag 3 shows the first column value, followed by an extra empty line. The empty description
    // adds nothing despite flag 2.
    QTest::newRow("title and column 3")
        << QList<bool>{false, true, true, true, false, false, false, false}
        << QStringList{"Valve closed"} << "Pump stopped" + S + "Valve closed" + S + S;
    // Flag k shows the value at position k − 3. An empty value is skipped along with its empty
    // line.
    QTest::newRow("empty column value skipped")
        << QList<bool>{false, false, false, true, true, false, false, false}
        << QStringList{"", "Operator"} << "Operator" + S + S;
    // Flag 8 shows the value at position 5, "f", with no empty line after it.
    QTest::newRow("column 8 gets no empty line")
        << QList<bool>{false, false, false, false, false, false, false, false, true}
        << QStringList{"a", "b", "c", "d", "e", "f"} << "f" + S;
    QTest::newRow("column 7 gets no empty line")
        << QList<bool>{false, false, false, false, false, false, false, true}
        << QStringList{"a", "b", "c", "d", "e"} << "e" + S;
    // Flag 10 points past the single column value and is ignored.
    QTest::newRow("flag beyond the column values")
        << QList<bool>{false, true, false, false, false, false, false, false, false, false, true}
        << QStringList{"a"} << "Pump stopped" + S;
}

void TestIdentifiers::eventBoxText()
{
    QFETCH(QList<bool>, flags);
    QFETCH(QStringList, values);
    Handelse e(QStringLiteral("Pump stopped"));
    e.SetIDNR(3);
    e.dennaKolumnRitas = flags;
    for (int i = 0; i < values.size(); ++i)
        e.Kolumner.setValue(QStringLiteral("col%1").arg(i), values.at(i));
    QTEST(e.GetRutText(), "expected");
}

void TestIdentifiers::deviationBoxTexts_data()
{
    QTest::addColumn<QList<bool>>("flags");
    QTest::addColumn<QString>("box1");
    QTest::addColumn<QString>("box2");
    // With the seven constructor flags, box 1 holds the title, the real outcome and the
    // description, and box 2 the expected outcome.
    QTest::newRow("constructor flags")
        << QList<bool>{false, false, false, true, true, true, true}
        << "Real outcome" + S + "Leak" + S + "Desc1" + S << "Closed" + S;
    // Flags 0 and 1 give both boxes the display id E2-D. Box 1's id line has no title after it,
    // while box 2's carries its expected-outcome title.
    QTest::newRow("identifier lines") << QList<bool>{true, true, false, false, false, false, false}
                                      << "E2-D: " + S << "E2-D: Expected outcome" + S;
    // With flag 6 alone, box 2 stays empty.
    QTest::newRow("empty outcome is an empty line")
        << QList<bool>{false, false, false, false, false, false, true} << "Leak" + S << "";
    // A two-entry list is read without going past its end. Flag 1 alone puts the expected-outcome
    // title in box 2 without an identifier.
    QTest::newRow("short flag list") << QList<bool>{false, true} << "" << "Expected outcome" + S;
}

void TestIdentifiers::deviationBoxTexts()
{
    QFETCH(QList<bool>, flags);
    Avvikelse a(QString(), nullptr);
    a.IDNRStr = QStringLiteral("H2-A");
    a.verkligtUtfall = QStringLiteral("Leak");
    a.forvantatUtfall = QStringLiteral("Closed");
    a.beskrivning = QStringLiteral("Desc1");
    a.dennaKolumnRitas = flags;
    QTEST(a.GetRutText(), "box1");
    QTEST(a.GetRutText2(), "box2");

    // Flags 4 and 6 with an empty title and outcome: one empty line.
    Avvikelse empty(QString(), nullptr);
    // The constructor fills in "Real outcome", so it is cleared to get an empty title.
    empty.namn.clear();
    empty.dennaKolumnRitas = {false, false, false, false, true, false, true};
    QCOMPARE(empty.GetRutText(), S);
}

void TestIdentifiers::causeBoxText_data()
{
    QTest::addColumn<QList<bool>>("flags");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("factor");
    QTest::addColumn<QString>("expected");
    QTest::newRow("id and factor") << QList<bool>{true, false, false, true, false} << ""
                                   << "Equipment" << "E3-C1: " + S + "(Equipment)";
    QTest::newRow("title, description, factor")
        << QList<bool>{false, true, true, true, false} << "Old part" << "Equipment"
        << "Seal worn" + S + "Old part" + S + "(Equipment)";
    // An empty factor adds nothing, not even empty parentheses.
    QTest::newRow("empty factor: no parentheses")
        << QList<bool>{false, true, false, true, false} << "" << "" << "Seal worn" + S;
}

void TestIdentifiers::causeBoxText()
{
    QFETCH(QList<bool>, flags);
    QFETCH(QString, description);
    QFETCH(QString, factor);
    Orsak c(QStringLiteral("Seal worn"), nullptr);
    c.IDNRStr = QStringLiteral("H3-O1");
    c.dennaKolumnRitas = flags;
    c.beskrivning = description;
    c.faktor = factor;
    QTEST(c.GetRutText(), "expected");
}

void TestIdentifiers::causeTableRecords()
{
    Handelse e(QStringLiteral("e"));
    Orsak& c = addCause(e, QStringLiteral("Seal worn"));
    c.faktor = QStringLiteral("Equipment");
    Orsak& sub = addCause(c, QStringLiteral("No check"));
    sub.beskrivning = QStringLiteral("Skipped");
    addCause(sub, QStringLiteral("Deep"));
    addCause(c, QStringLiteral("Second"));
    // SetIDNR runs on the event so that every cause below it has an id to show.
    e.SetIDNR(3);
    const QString tab(QChar(9));
    // Records are joined by the separator. Each record is the display id, title, description and
    // factor, joined by tabs.
    const QStringList records = c.GetStrData().split(S);
    // Records come depth-first: C1, then its sub-cause C1.1 and that one's child C1.1.1, before
    // the second sub-cause C1.2.
    QCOMPARE(records,
             (QStringList{"E3-C1" + tab + "Seal worn" + tab + "" + tab + "Equipment",
                          "E3-C1.1" + tab + "No check" + tab + "Skipped" + tab + "",
                          "E3-C1.1.1" + tab + "Deep" + tab + tab,
                          "E3-C1.2" + tab + "Second" + tab + tab}));
    // Empty fields still keep their tabs, so every record splits into four fields.
    QCOMPARE(records.at(2).split(tab).size(), 4);
    // The separator falls only between records, never after the last one.
    QVERIFY(!c.GetStrData().endsWith(S));
}

void TestIdentifiers::separatorBecomesLineEnd()
{
    QCOMPARE(boxTextToLines("a" + S + "b" + S), QStringLiteral("a\nb\n"));
    // Only the separator character is replaced. Literal text that merely spells out a character
    // code is left alone.
    QCOMPARE(boxTextToLines(QStringLiteral("Chr(28)")), QStringLiteral("Chr(28)"));
}

QTEST_MAIN(TestIdentifiers)
#include "tst_identifiers.moc"
