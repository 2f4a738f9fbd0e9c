// Adjust Position, Adjust Size and Reset Size as the document window runs them.
#include "commands/HMenuBar.h"
#include "diagram/DisplaySettings.h"
#include "diagram/Sizing.h"
#include "editing/DocumentSession.h"
#include "document/AnalysisDocument.h"
#include "editing/ElementCommands.h"
#include "window/HandelseFonster.h"
#include "window/HandelseFonsterCommands.h"

#include "CommandWindow.h"
#include "ElementTrees.h"
#include "ModelBuilders.h"
#include "ScriptedPlatform.h"

#include <QMap>
#include <QPointer>
#include <QRect>
#include <QtTest>

using namespace orlev;

namespace {

// H1 and H2 alone; H3 with a deviation, a barrier, a cause with a sub-cause
// and a text box.
void buildSizeDocument(AnalysisDocument& doc)
{
    test::addNumberedEvents(doc, 3);
    Handelse& h3 = *doc.Handelserna[2];
    test::addDeviation(h3);
    test::addBarrier(h3);
    // addCause returns the cause it made, so the inner call's result becomes the owner of the
    // sub-cause.
    test::addCause(test::addCause(h3, "Cause"), "Sub-cause");
    test::addTextBox(h3, "Remark");
    // Numbering gives the identifiers, such as "H3-O1.1", that elementById and boxes() key on.
    doc.RenumberAll();
}

// Every element's box in document units, by identifier (a text box by the
// place it is drawn).
QMap<QString, QRect> boxes(const AnalysisDocument& doc)
{
    // Keyed by identifier, so two elements with the same identifier would share one entry.
    QMap<QString, QRect> result;
    test::forEachElement(doc, [&](QUORObjekt& e) {
        if (auto* text = dynamic_cast<Fritext*>(&e))
            result[e.IDNRStr] = QRect(text->GetDocumentX(), text->GetDocumentY(), e.w, e.h);
        else
            result[e.IDNRStr] = QRect(e.Xpos, e.Ypos, e.w, e.h);
    });
    return result;
}

} // namespace

class SizeCommandsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedPlatform> platform;
    QPointer<HandelseFonster> window;

    AnalysisDocument& doc() { return window->document(); }
    // Numbers start at 1, as in the identifiers: event(3) is H3, index 2.
    Handelse& event(int number) { return *doc().Handelserna[size_t(number - 1)]; }

    void select(const QString& id)
    {
        // An empty id clears the selection; any other id must resolve to an element, or the check
        // below fails.
        window->session().select(id.isEmpty() ? nullptr : test::elementById(doc(), id));
        QVERIFY(id.isEmpty() || doc().valtElement());
    }

private slots:

    // Every test starts from a document that is laid out, sized to fit, recorded as a state and
    // marked unchanged.
    void init()
    {
        test::openCommandWindow(platform, window);
        buildSizeDocument(doc());
        SetAllRitaPara(window->document());
        JusteraAllasStorlek(window->document());
        window->session().apply(ChangeKind::Restructured, [] { return true; });
        doc().setChanged(false);
    }

    void cleanup()
    {
        test::closeCommandWindow(platform, window);
    }

    // ---- Adjust Position --------------------------------------------------------------

    void adjustPositionLaysOutEverything_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::newRow("nothing selected") << "";
        QTest::newRow("the first event") << "H1";
    }
    void adjustPositionLaysOutEverything()
    {
        QFETCH(QString, selected);
        // The layout from init() is the reference that Adjust Position must restore.
        const QMap<QString, QRect> laidOut = boxes(doc());
        event(2).FlyttaMig(event(2).Xpos + 50, event(2).Ypos + 40, true);
        event(3).FlyttaMig(event(3).Xpos + 70, event(3).Ypos + 30, true);
        select(selected);
        const int states = doc().undoStateCount();
        QVERIFY(windowMenus(*window)->dispatch("ElementJusteraPositioner"));
        QCOMPARE(boxes(doc()), laidOut);
        // Back as last recorded: no new state for a change that undid itself.
        QCOMPARE(doc().undoStateCount(), states);
        // The document's current text equals the state at the undo point, so the layout really
        // matches what was recorded.
        QCOMPARE(doc().undoState(doc().undoPoint()), test::documentText(*window));
    }

    void adjustPositionOfALaterEventTakesItsAttachments()
    {
        // Both later events out of place; only the selected one comes back,
        // behind the box of the one before it, with all it carries.
        event(2).FlyttaMig(event(2).Xpos + 50, event(2).Ypos + 40, true);
        event(3).FlyttaMig(event(3).Xpos + 70, event(3).Ypos + 90, true);
        const QMap<QString, QRect> before = boxes(doc());
        select("H3");
        const int states = doc().undoStateCount();
        QVERIFY(windowMenus(*window)->dispatch("ElementJusteraPositioner"));

        const QMap<QString, QRect> after = boxes(doc());
        const Handelse& h2 = event(2);
        const Handelse& h3 = event(3);
        // The event is placed one spacing after the right edge of the event before it and centred
        // on it vertically; e.g. with h2.h = 60 and h3.h = 40, h3 sits 10 below h2's top.
        QCOMPARE(h3.Xpos, h2.Xpos + h2.w + doc().DokumentParametrar.distans());
        QCOMPARE(h3.Ypos, h2.Ypos + (h2.h - h3.h) / 2);
        QCOMPARE(after["H1"], before["H1"]);
        QCOMPARE(after["H2"], before["H2"]);
        // The event's offset is used to check that each of its attachments moved by the same
        // amount.
        const QPoint moved = after["H3"].topLeft() - before["H3"].topLeft();
        QVERIFY(!moved.isNull());
        for (const char* id : {"H3-A", "H3-B", "H3-O1", "H3-O1.1", "H3-T1"})
            QCOMPARE(after[id].topLeft(), before[id].topLeft() + moved);
        // The selection stays on the adjusted event.
        QCOMPARE(doc().valtElement(), &event(3));
        QCOMPARE(doc().undoStateCount(), states + 1);
    }

    void adjustPositionOfATextBoxMovesNothing()
    {
        const QMap<QString, QRect> before = boxes(doc());
        select("H3-T1");
        const int states = doc().undoStateCount();
        QVERIFY(windowMenus(*window)->dispatch("ElementJusteraPositioner"));
        QCOMPARE(boxes(doc()), before);
        // Nothing moved: nothing to record.
        QCOMPARE(doc().undoStateCount(), states);
        QVERIFY(!doc().isChanged());
    }

    // ---- Adjust Size ------------------------------------------------------------------

    void adjustSize_data()
    {
        QTest::addColumn<QString>("selected");
        QTest::addColumn<QStringList>("refitted");
        QTest::newRow("nothing selected: every element")
            << "" << QStringList{"H1", "H3-O1", "H3-O1.1"};
        QTest::newRow("the selected event only") << "H1" << QStringList{"H1"};
        QTest::newRow("a cause with its sub-causes") << "H3-O1" << QStringList{"H3-O1", "H3-O1.1"};
    }
    void adjustSize()
    {
        QFETCH(QString, selected);
        QFETCH(QStringList, refitted);
        const QStringList stretched{"H1", "H3-O1", "H3-O1.1"};
        QMap<QString, int> fitted;
        for (const QString& id : stretched) {
            fitted[id] = test::elementById(doc(), id)->h;
            // Heights set to 300 are different from the fitted ones, so each refit is visible.
            test::elementById(doc(), id)->h = 300;
        }
        select(selected);
        const int states = doc().undoStateCount();
        QVERIFY(windowMenus(*window)->dispatch("ElementJusteraStorlek"));
        for (const QString& id : stretched)
            QCOMPARE(test::elementById(doc(), id)->h, refitted.contains(id) ? fitted[id] : 300);
        // Refitting all three gives back exactly the recorded state, so no state is added;
        // refitting only some leaves a new layout, so one state is added.
        QCOMPARE(doc().undoStateCount(), states + (refitted.size() < stretched.size() ? 1 : 0));
        QCOMPARE(doc().undoState(doc().undoPoint()), test::documentText(*window));
    }

    // ---- Reset Size -------------------------------------------------------------------

    void resetSizeOfTheSelection()
    {
        Handelse& widened = event(2);
        const int fittedHeight = widened.h;
        widened.fastVidd = false;
        widened.autoHojd = false;
        widened.w = 400;
        widened.h = 200;
        select("H2");
        const int states = doc().undoStateCount();
        // Called directly with the window's command context, bypassing the menus.
        mResetStorlek(window->commandContext());
        QVERIFY(widened.fastVidd);
        QVERIFY(widened.autoHojd);
        QCOMPARE(widened.w, Handelse::kEventWidth);
        QCOMPARE(widened.h, fittedHeight);
        // Laid out again: the next event follows the narrower box.
        QCOMPARE(event(3).Xpos, widened.Xpos + widened.w + doc().DokumentParametrar.distans());
        // The reset brings back exactly the state recorded in init(), so no state is added and the
        // undo point still matches the document.
        QCOMPARE(doc().undoStateCount(), states);
        QCOMPARE(doc().undoState(doc().undoPoint()), test::documentText(*window));
    }

    void resetSizeOfEverythingSparesSubCauses()
    {
        // Every element except the sub-cause H3-O1.1, which is also altered below to show that a
        // full reset leaves it alone.
        QStringList resettable{"H1", "H2", "H3", "H3-A", "H3-B", "H3-O1", "H3-T1"};
        for (const QString& id : resettable + QStringList{"H3-O1.1"}) {
            QUORObjekt* element = test::elementById(doc(), id);
            element->fastVidd = false;
            element->autoHojd = false;
            element->w = 333;
            element->h = 222;
        }
        select("");
        mResetStorlek(window->commandContext());
        for (const QString& id : resettable) {
            const QUORObjekt* element = test::elementById(doc(), id);
            QVERIFY2(element->fastVidd && element->autoHojd, qPrintable(id));
            // After a reset, neither dimension may still be the value that was set above.
            QVERIFY2(element->w != 333 && element->h != 222, qPrintable(id));
        }
        const QUORObjekt* sub = test::elementById(doc(), "H3-O1.1");
        QVERIFY(!sub->fastVidd && !sub->autoHojd);
        // The sub-cause keeps both flags cleared and its altered 333 by 222 size.
        QCOMPARE(QSize(sub->w, sub->h), QSize(333, 222));
    }
};

QTEST_MAIN(SizeCommandsTest)
#include "tst_sizecommands.moc"
