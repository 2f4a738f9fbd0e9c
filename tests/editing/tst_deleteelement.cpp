// Clear and Cut as the document window runs them: the warning statement, what
// goes, what stays, and the tail.
#include "editing/ElementClipboard.h"
#include "document/AnalysisDocument.h"
#include "editing/ElementCommands.h"
#include "storage/DocumentXml.h"
#include "window/HandelseFonster.h"
#include "window/HandelseFonsterCommands.h"
#include "window/chpListbox.h"

#include "ChosenWords.h"
#include "CommandWindow.h"
#include "ElementTrees.h"
#include "ModelBuilders.h"
#include "ScriptedPlatform.h"
#include "TestSupport.h"

#include <QPointer>
#include <QtTest>

using namespace orlev;

namespace {

// Five events for the statements:
//   H1: causes O1 and O2 "Fatigue" (with O2.1), a barrier, a deviation;
//   H2: one text box, one cause with a sub-cause;
//   H3: two text boxes, a deviation, a barrier, two causes;
//   H4: nothing;
//   H5: two text boxes, the second untitled.
// How much darker than its background (its top left pixel) an image is,
// summed over its pixels: the ink of the text drawn on it.
qint64 inkIn(const QImage& image)
{
    // The image is compared in grey. The top-left pixel is taken as the background. Only pixels
    // darker than it count. For example, a background of 255 and a pixel of 55 add 200, while
    // lighter pixels add 0.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    const int background = grey.pixelColor(0, 0).value();
    qint64 ink = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            ink += std::max(0, background - int(line[x]));
    }
    return ink;
}

void buildStatementDocument(AnalysisDocument& doc)
{
    // The events are numbered H1 to H5, and the attachments are added below and numbered at the
    // end. The statements, however, show the display forms E, C and D, as in E1-C2.
    test::addNumberedEvents(doc, 5);
    Handelse& h1 = *doc.Handelserna[0];
    test::addCause(h1, "Slip");
    // addCause returns the new cause, so nesting it gives "Fatigue" the sub-cause "Long shift"
    // (H1-O2.1).
    test::addCause(test::addCause(h1, "Fatigue"), "Long shift");
    test::addBarrier(h1, "Guard");
    test::addDeviation(h1).namn = "Too fast";
    Handelse& h2 = *doc.Handelserna[1];
    test::addTextBox(h2, "Note");
    test::addCause(test::addCause(h2, "Design"), "Budget");
    Handelse& h3 = *doc.Handelserna[2];
    test::addTextBox(h3, "One");
    test::addTextBox(h3, "Two");
    test::addDeviation(h3);
    test::addBarrier(h3);
    test::addCause(h3, "First");
    test::addCause(h3, "Second");
    Handelse& h5 = *doc.Handelserna[4];
    // The statement shows namn, so the first box reads "Remark" and the second, whose namn is
    // cleared, shows nothing after its colon.
    test::addTextBox(h5, "Titled").namn = "Remark";
    test::addTextBox(h5, "Untitled").namn.clear();
    doc.RenumberAll();
}

// Removal cases:
//   H1: causes O1 (with O1.1, O1.2), O2, O3; text boxes T1, T2; a deviation;
//   H2: a barrier;
//   H3: a deviation and a cause.
void buildRemovalDocument(AnalysisDocument& doc)
{
    // H1 has three top-level causes, so removing the first renumbers O2 and O3, and C1's own
    // sub-causes go with it.
    test::addNumberedEvents(doc, 3);
    Handelse& h1 = *doc.Handelserna[0];
    Orsak& first = test::addCause(h1, "C1");
    test::addCause(first, "C1.1");
    test::addCause(first, "C1.2");
    test::addCause(h1, "C2");
    test::addCause(h1, "C3");
    test::addTextBox(h1, "T1");
    test::addTextBox(h1, "T2");
    test::addDeviation(h1);
    test::addBarrier(*doc.Handelserna[1]);
    test::addDeviation(*doc.Handelserna[2]);
    test::addCause(*doc.Handelserna[2], "C");
    doc.RenumberAll();
}

} // namespace

class DeleteElementTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedPlatform> platform;
    QPointer<HandelseFonster> window;

    AnalysisDocument& doc() { return window->document(); }

    void show(const std::function<void(AnalysisDocument&)>& build) { test::showAnalysis(*window, build); }

    void select(const QString& id)
    {
        // Unlike the paste test, an empty id is not accepted here: every test selects a real
        // element.
        QUORObjekt* element = test::elementById(doc(), id);
        QVERIFY2(element, qPrintable(id));
        window->session().select(element);
        window->FyllTabellen();
    }

private slots:

    void init()
    {
        test::openCommandWindow(platform, window);
    }

    void cleanup()
    {
        test::closeCommandWindow(platform, window);
        releaseCopiedElement();
    }

    // ---- The statement --------------------------------------------------------------

    void statement_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("title"); // replaces the element's title; "-" keeps it
        QTest::addColumn<QString>("statement");
        // Ninety characters is the longest title kept whole in a statement.
        const QString ninety(90, QLatin1Char('x'));
        // Two text boxes are summed up as "linked Textboxes", while H2's single text box and
        // single cause are each named. The H4 row shows that an event's title never appears.
        QTest::newRow("event with everything")
            << "H3" << "-" << "Deleting Event E3, with linked Textboxes, Deviation E3-D, Barrier E3-B with linked Causes.";
        QTest::newRow("event, one text box, one cause with sub-causes")
            << "H2" << "-" << "Deleting Event E2, Text Box E2-T1, Cause E2-C1 with linked Causes.";
        QTest::newRow("event alone, its title not shown") << "H4" << "-" << "Deleting Event E4.";
        QTest::newRow("cause with sub-causes")
            << "H1-O2" << "-" << "Deleting Cause E1-C2: Fatigue with linked Causes.";
        QTest::newRow("cause without") << "H1-O1" << "-" << "Deleting Cause E1-C1: Slip.";
        QTest::newRow("sub-cause") << "H1-O2.1" << "-" << "Deleting Cause E1-C2.1: Long shift.";
        // A text box statement has two blanks after "Text Box". An empty title still leaves ": ."
        // in the text.
        QTest::newRow("untitled text box") << "H5-T2" << "-" << "Deleting Text Box  E5-T2: .";
        QTest::newRow("titled text box") << "H5-T1" << "-" << "Deleting Text Box  E5-T1: Remark.";
        QTest::newRow("deviation") << "H1-A" << "-" << "Deleting Deviation E1-D: Too fast.";
        QTest::newRow("title of 90") << "H1-B" << ninety << "Deleting Barrier E1-B: " + ninety + ".";
        // At 91 characters the title is cut to 90 and "…" (U+2026) is added before the final
        // period.
        QTest::newRow("title of 91")
            << "H1-B" << ninety + "y" << "Deleting Barrier E1-B: " + ninety + QChar(0x2026) + ".";
        // The cut counts characters, not UTF-16 units. Each of these characters takes two units,
        // yet 90 of them are kept whole before the "…".
        QTest::newRow("91 characters outside the basic plane")
            << "H1-B" << QString::fromUcs4(std::u32string(91, U'\U0001F600').data(), 91)
            << "Deleting Barrier E1-B: " + QString::fromUcs4(std::u32string(90, U'\U0001F600').data(), 90)
                   + QChar(0x2026) + ".";
        QTest::newRow("title with a line break")
            << "H1-O2" << "Tired\nand late" << "Deleting Cause E1-C2: Tired\nand late with linked Causes.";
    }
    void statement()
    {
        QFETCH(QString, id);
        QFETCH(QString, title);
        QFETCH(QString, statement);
        show(&buildStatementDocument);
        if (title != QLatin1String("-"))
            test::elementById(doc(), id)->namn = title;
        select(id);
        // The statement is first built directly, then the same text must appear in the window's
        // question.
        QCOMPARE(deleteStatement(*doc().valtElement()), statement);

        // Asked through the window's question, answered Cancel.
        QUORObjekt* selected = doc().valtElement();
        const QString xml = test::documentText(*window);
        const int states = doc().undoStateCount();
        const int row = window->huvudtabellen()->selectedRow();
        test::Question seen;
        // The queued answer Cancel is recorded into seen, along with the question's title, text
        // and buttons.
        test::answerQuestion(*platform, false, &seen);
        QVERIFY(test::triggerCommand(*window, "EditClear"));
        QCOMPARE(seen.title, QStringLiteral("Warning!"));
        QCOMPARE(seen.statement, statement);
        // Named as the table's identifier cell names it.
        const QString shown = window->huvudtabellen()->cellText(row, 0).trimmed();
        QVERIFY2(statement.contains(QLatin1Char(' ') + shown), qPrintable(shown));
        QCOMPARE(seen.buttons, (QStringList{"OK", "Cancel"}));
        // Nothing changed, and the element is still selected and marked.
        QCOMPARE(test::documentText(*window), xml);
        QCOMPARE(doc().undoStateCount(), states);
        QVERIFY(!doc().isChanged());
        QCOMPARE(doc().valtElement(), selected);
        // After Cancel, the element keeps its mark as well as its place in the selection and the
        // table.
        QVERIFY(selected->markeratElement);
        QCOMPARE(window->huvudtabellen()->selectedRow(), row);
    }

    // A title without blanks wider than the question: the whole statement,
    // its "…" and final "." included, is drawn inside the question. The
    // label's ink is compared with the same text drawn on one line in a label
    // wide enough for it: a statement cut at the edge leaves ink out.
    void statementWithoutBlanksShowsWhole()
    {
        show(&buildStatementDocument);
        // Ninety-one digits with no blank, so the text cannot be wrapped at a word.
        test::elementById(doc(), "H1-B")->namn = QString(91, QLatin1Char('7'));
        select("H1-B");
        QString statement;
        QImage shown;
        QFont font;
        // The queued dialog is shown and drawn before its statement label is read and grabbed. It
        // returns Rejected, so nothing is deleted.
        platform->queueDialog([&](QDialog& dialog) {
            auto& question = dynamic_cast<dialogFonster&>(dialog);
            question.show();
            if (QTest::qWaitForWindowExposed(&question)) {
                statement = question.statement()->text();
                font = question.statement()->font();
                shown = question.statement()->grab().toImage();
            }
            return int(QDialog::Rejected);
        });
        QVERIFY(test::triggerCommand(*window, "EditClear"));
        QVERIFY(statement.endsWith(QString(QChar(0x2026)) + QLatin1Char('.')));
        QVERIFY(!shown.isNull());

        QLabel oneLine(statement);
        oneLine.setFont(font);
        oneLine.setTextFormat(Qt::PlainText);
        // The reference label is 20 pixels wider than its text needs, and wider than the shown
        // label. So the shown statement had to wrap to fit.
        oneLine.resize(oneLine.sizeHint() + QSize(20, 0));
        QVERIFY(oneLine.width() > shown.width());
        const qint64 expected = inkIn(oneLine.grab().toImage());
        QVERIFY(expected > 0);
        const qint64 drawn = inkIn(shown);
        // Up to 3% less ink is tolerated. For example, an expected ink of 10000 needs at least
        // 9700 drawn.
        QVERIFY2(drawn * 100 >= expected * 97,
                 qPrintable(QStringLiteral("ink %1 of %2").arg(drawn).arg(expected)));
    }

    // Another language's short forms name the element in the question as
    // they do in the picture and the table.
    void statementInAnotherLanguage()
    {
        test::Question seen;
        {
            // Within this block the short forms for event, deviation and cause are replaced. The
            // barrier keeps "B" because no form is given for it.
            const test::ChosenWords forms({{"DynStrings.strHkort", "Ev"},
                                           {"DynStrings.strAkort", "Dv"},
                                           {"DynStrings.strOkort", "Ca"}},
                                          true);
            show(&buildStatementDocument);
            select("H3");
            test::answerQuestion(*platform, false, &seen);
            QVERIFY(test::triggerCommand(*window, "EditClear"));
        }
        QCOMPARE(seen.statement, QStringLiteral("Deleting Event Ev3, with linked Textboxes, Deviation Ev3-Dv, "
                                                "Barrier Ev3-B with linked Causes."));
        // Checked after the block, the table's identifier cell still shows the text it was filled
        // with under those forms.
        QCOMPARE(window->huvudtabellen()->cellText(window->huvudtabellen()->selectedRow(), 0),
                 QStringLiteral("Ev3"));
    }

    // ---- What goes --------------------------------------------------------------------

    void removal_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("misleadingId"); // written into the element before; empty: none
        QTest::addColumn<QStringList>("remaining");
        // Removing H2 renumbers the old H3 as H2, with its deviation and cause.
        QTest::newRow("event, later ones renumbered")
            << "H2" << "" << QStringList{"H1", "H1-A", "H1-O1", "H1-O1.1", "H1-O1.2", "H1-O2", "H1-O3",
                                        "H1-T1", "H1-T2", "H2", "H2-A", "H2-O1"};
        QTest::newRow("first cause, the others renumbered")
            << "H1-O1" << "" << QStringList{"H1", "H1-A", "H1-O1", "H1-O2", "H1-T1", "H1-T2", "H2",
                                           "H2-B", "H3", "H3-A", "H3-O1"};
        QTest::newRow("sub-cause")
            << "H1-O1.2" << "" << QStringList{"H1", "H1-A", "H1-O1", "H1-O1.1", "H1-O2", "H1-O3", "H1-T1",
                                             "H1-T2", "H2", "H2-B", "H3", "H3-A", "H3-O1"};
        QTest::newRow("text box")
            << "H1-T1" << "" << QStringList{"H1", "H1-A", "H1-O1", "H1-O1.1", "H1-O1.2", "H1-O2", "H1-O3",
                                           "H1-T1", "H2", "H2-B", "H3", "H3-A", "H3-O1"};
        QTest::newRow("barrier")
            << "H2-B" << "" << QStringList{"H1", "H1-A", "H1-O1", "H1-O1.1", "H1-O1.2", "H1-O2", "H1-O3",
                                          "H1-T1", "H1-T2", "H2", "H3", "H3-A", "H3-O1"};
        QTest::newRow("deviation with box 2 selected")
            << "H3-A" << "" << QStringList{"H1", "H1-A", "H1-O1", "H1-O1.1", "H1-O1.2", "H1-O2", "H1-O3",
                                          "H1-T1", "H1-T2", "H2", "H2-B", "H3", "H3-O1"};
        // An identifier that names another place never removes another element.
        QTest::newRow("cause whose identifier names another")
            << "H1-O3" << "H3-O1" << QStringList{"H1", "H1-A", "H1-O1", "H1-O1.1", "H1-O1.2", "H1-O2",
                                                "H1-T1", "H1-T2", "H2", "H2-B", "H3", "H3-A", "H3-O1"};
        QTest::newRow("event whose identifier names another")
            << "H3" << "H1" << QStringList{"H1", "H1-A", "H1-O1", "H1-O1.1", "H1-O1.2", "H1-O2", "H1-O3",
                                          "H1-T1", "H1-T2", "H2", "H2-B"};
    }
    void removal()
    {
        QFETCH(QString, id);
        QFETCH(QString, misleadingId);
        QFETCH(QStringList, remaining);
        show(&buildRemovalDocument);
        select(id);
        // Only the deviation row selects a deviation. Its second box is marked, and the whole
        // deviation still goes.
        if (auto* deviation = dynamic_cast<Avvikelse*>(doc().valtElement()))
            deviation->andraRutanMarkerad = true;
        if (!misleadingId.isEmpty())
            doc().valtElement()->IDNRStr = misleadingId;
        const int states = doc().undoStateCount();

        test::Question seen;
        test::answerQuestion(*platform, true, &seen);
        // The queued answer OK lets the removal go ahead.
        window->RaderaValtElement();

        QCOMPARE(test::allIdentifiers(doc()), remaining);
        QCOMPARE(doc().valtElement(), nullptr);
        QCOMPARE(window->huvudtabellen()->selectedRow(), -1);
        QCOMPARE(doc().undoStateCount(), states + 1);
        QVERIFY(doc().isChanged());
        // The undo state at the undo point equals the current document, so the recorded state is
        // taken after the removal.
        QCOMPARE(doc().undoState(doc().undoPoint()), test::documentText(*window));
        // The links between events follow the new order.
        for (size_t i = 1; i < doc().Handelserna.size(); ++i) {
            QCOMPARE(doc().Handelserna[i - 1]->child, doc().Handelserna[i].get());
            QCOMPARE(doc().Handelserna[i]->parent, doc().Handelserna[i - 1].get());
        }
        // The table shows exactly what is left once it is shown.
        window->SetVy(2);
        QCOMPARE(window->huvudtabellen()->rowCount(), remaining.size());
        // Delete again: nothing selected.
        window->RaderaValtElement();
        QCOMPARE(platform->messages, QStringList{"Nothing to delete!"});
    }

    void withoutWarnings_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::newRow("selection goes at once") << true;
        QTest::newRow("nothing selected, nothing said") << false;
    }
    void withoutWarnings()
    {
        QFETCH(bool, selected);
        show(&buildRemovalDocument);
        // With warnings off, a selected element goes without a question, and an empty selection
        // gives neither a question nor a message.
        doc().DokumentParametrar.setBool("visaVarningar", false);
        if (selected)
            select("H2-B");
        const int states = doc().undoStateCount();
        window->RaderaValtElement();
        // No dialog and no message in either row; one undo state only when something was removed.
        QVERIFY(platform->dialogsRun.isEmpty());
        QVERIFY(platform->messages.isEmpty());
        QCOMPARE(test::elementById(doc(), "H2-B") == nullptr, selected);
        QCOMPARE(doc().undoStateCount(), states + (selected ? 1 : 0));
    }

    void nothingSelectedIsTold()
    {
        show(&buildRemovalDocument);
        const int states = doc().undoStateCount();
        window->RaderaValtElement();
        QCOMPARE(platform->messages, QStringList{"Nothing to delete!"});
        QCOMPARE(platform->beeps, 0);
        QCOMPARE(doc().undoStateCount(), states);
        QVERIFY(!doc().isChanged());
    }

    // ---- Cut ------------------------------------------------------------------------------

    void cut_data()
    {
        QTest::addColumn<bool>("warnings");
        QTest::newRow("warnings on") << true;
        QTest::newRow("warnings off") << false;
    }
    void cut()
    {
        QFETCH(bool, warnings);
        show(&buildRemovalDocument);
        doc().DokumentParametrar.setBool("visaVarningar", warnings);
        select("H1");
        const int states = doc().undoStateCount();
        // Cut never asks, whatever the warnings setting.
        QVERIFY(test::triggerCommand(*window, "EditCut"));

        QVERIFY(platform->dialogsRun.isEmpty());
        // The setting is unchanged afterwards, both in the document and in its recorded state.
        QCOMPARE(doc().DokumentParametrar.visaVarningar(), warnings);
        // The old H2 (with its barrier) becomes H1, and the old H3 becomes H2.
        QCOMPARE(test::allIdentifiers(doc()), (QStringList{"H1", "H1-B", "H2", "H2-A", "H2-O1"}));
        QCOMPARE(doc().undoStateCount(), states + 1);
        // The recorded state (and so Undo, Redo and the autosave file) keeps
        // the setting as the analyst has it.
        AnalysisDocument recorded;
        // The undo state is read back into a fresh document so that its warning setting can be
        // compared.
        DokFromXML(recorded, doc().undoState(doc().undoPoint()));
        QCOMPARE(recorded.DokumentParametrar.visaVarningar(), warnings);
        // The whole event with its attachments is on the element clipboard.
        const auto* copied = dynamic_cast<const Handelse*>(copiedElement());
        QVERIFY(copied);
        // GetAntalOrsaker counts only H1's top-level causes (O1, O2, O3); C1's two sub-causes are
        // not counted.
        QCOMPARE(copied->GetAntalOrsaker(), 3);
        QCOMPARE(copied->GetAntalFritexter(), 2);
        QVERIFY(copied->HarAvvikelse());
        // The text clipboard gets the event's title followed by a line break.
        QVERIFY(platform->clipboard.contains(QStringLiteral("Event 1\n")));
        QVERIFY(!platform->clipboard.contains(QStringLiteral("Chr(29)")));
    }

    void cutWithNothingSelectedCopiesThePicture()
    {
        show(&buildRemovalDocument);
        const int states = doc().undoStateCount();
        // With nothing selected, Cut copies the whole picture as Copy does. It removes nothing,
        // says nothing and puts no element on the element clipboard.
        QVERIFY(test::triggerCommand(*window, "EditCut"));
        QVERIFY(platform->messages.isEmpty());
        QVERIFY(!platform->clipboardPicture.isNull());
        QCOMPARE(doc().undoStateCount(), states);
        QVERIFY(!doc().isChanged());
        QCOMPARE(copiedElement(), nullptr);
    }
};

QTEST_MAIN(DeleteElementTest)
#include "tst_deleteelement.moc"
