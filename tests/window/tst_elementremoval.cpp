// Elements that leave the document or are replaced, through the window as a
// user drives it: after each step nothing may still name a freed element.
// The selection and every mark must stay within the document, and the
// picture, the table, hovering and the commands must go on working. Run
// under the sanitizers, a step that writes into a freed element aborts.
#include "CommandWindow.h"
#include "ElementTrees.h"
#include "TableSamples.h"

#include "editing/ElementClipboard.h"
#include "editing/PictureGestures.h"
#include "model/Avvikelse.h"
#include "model/Fritext.h"
#include "window/EventTable.h"

#include <QScrollBar>
#include <QtTest>

using namespace orlev;

namespace {

// E1 with a deviation and a barrier; E2 as the table samples build it
// (text boxes, deviation, barrier, a cause tree).
void buildRemovalDocument(AnalysisDocument& doc)
{
    test::fillSampleAnalysis(doc);
    Handelse& first = *doc.Handelserna.front();
    auto deviation = std::make_unique<Avvikelse>(QString(), &first);
    deviation->namn = QStringLiteral("First deviation");
    first.SetAvvikelse(std::move(deviation));
    first.SetBarriar(std::make_unique<Barriar>(QStringLiteral("First barrier"), &first));
    // The notes stand clear of their event's box and causes, to its sides.
    Handelse& second = *doc.Handelserna.back();
    second.Fritexter.front()->Xpos = -160;
    second.Fritexter.back()->Xpos = 300;
    doc.RenumberAll();
}

} // namespace

class ElementRemovalTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedPlatform> platform;
    QPointer<HandelseFonster> window;

    AnalysisDocument& doc() { return window->document(); }
    QWidget* picture() { return window->huvudbilden(); }

    // A picture pixel whose hit is `element` (with `secondBox`, inside a
    // deviation's second box); the search walks the shown picture.
    QPoint pixelOn(const QUORObjekt* element, bool secondBox = false)
    {
        const double zoom = window->zoom();
        const QPoint origin(window->hScroll()->value(), window->vScroll()->value());
        for (int y = 2; y < picture()->height(); y += 3) {
            for (int x = 2; x < picture()->width(); x += 3) {
                const QPoint point = PictureGestures::documentPoint({x, y}, zoom, origin);
                if (window->pictureGestures()->InObjekt(point.x(), point.y()) != element)
                    continue;
                if (element->kind() == ElementKind::Deviation
                    && static_cast<const Avvikelse*>(element)->PointInsideSecondBox(point.x(), point.y())
                           != secondBox)
                    continue;
                // Away from the grips on the right and bottom edges.
                const QPoint inner = PictureGestures::documentPoint({x + 8, y + 8}, zoom, origin);
                if (window->pictureGestures()->InObjekt(inner.x(), inner.y()) != element)
                    continue;
                return {x + 3, y + 3};
            }
        }
        return {-1, -1};
    }

    QUORObjekt* element(const QString& id)
    {
        QUORObjekt* found = test::elementById(doc(), id);
        if (!found)
            qWarning("no element %s", qPrintable(id));
        return found;
    }

    void clickOn(const QString& id, bool secondBox = false)
    {
        QUORObjekt* target = element(id);
        QVERIFY(target);
        const QPoint pixel = pixelOn(target, secondBox);
        QVERIFY2(pixel.x() >= 0, qPrintable(id));
        QTest::mouseClick(picture(), Qt::LeftButton, {}, pixel);
        QCOMPARE(doc().valtElement(), target);
    }

    // Selects by a click on the element's row of the table.
    void clickRow(const QString& id)
    {
        QUORObjekt* target = element(id);
        QVERIFY(target);
        chpListbox& table = *window->huvudtabellen();
        int row = table.rowCount() - 1;
        while (row >= 0 && table.cellText(row, 0).trimmed() != target->GetTranslatedIDNR())
            --row;
        QVERIFY(row >= 0);
        // The identifier cell: a click there opens no cell editor.
        const QRect cell(table.columnViewportPosition(0), table.rowViewportPosition(row),
                         table.columnWidth(0), table.rowHeight(row));
        QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(doc().valtElement(), target);
    }

    void dragOnto(const QString& from, const QString& onto)
    {
        QUORObjekt* dragged = element(from);
        QUORObjekt* target = element(onto);
        QVERIFY(dragged && target);
        const QPoint start = pixelOn(dragged);
        const QPoint end = pixelOn(target);
        QVERIFY(start.x() >= 0 && end.x() >= 0);
        QTest::mousePress(picture(), Qt::LeftButton, {}, start);
        QTest::mouseMove(picture(), (start + end) / 2);
        QTest::mouseMove(picture(), end);
        QTest::mouseRelease(picture(), Qt::LeftButton, {}, end);
    }

    void run(const QString& step)
    {
        const QStringList words = step.split(QLatin1Char(' '));
        const QString& verb = words.first();
        if (verb == QLatin1String("click"))
            clickOn(words.at(1));
        else if (verb == QLatin1String("click2"))
            clickOn(words.at(1), true);
        else if (verb == QLatin1String("row"))
            clickRow(words.at(1));
        else if (verb == QLatin1String("drag"))
            dragOnto(words.at(1), words.at(2));
        else if (verb == QLatin1String("copy"))
            QVERIFY(test::triggerCommand(*window, "EditCopy"));
        else if (verb == QLatin1String("paste"))
            QVERIFY(test::triggerCommand(*window, "EditPaste"));
        else if (verb == QLatin1String("cut"))
            QVERIFY(test::triggerCommand(*window, "EditCut"));
        else if (verb == QLatin1String("clear")) {
            test::answerQuestion(*platform, true);
            QVERIFY(test::triggerCommand(*window, "EditClear"));
        } else if (verb == QLatin1String("undo"))
            QVERIFY(test::triggerCommand(*window, "EditUndo"));
        else if (verb == QLatin1String("redo"))
            QVERIFY(test::triggerCommand(*window, "EditRedo"));
        else if (verb == QLatin1String("edit")) {
            platform->queueDialogResult(QDialog::Accepted);
            QVERIFY(test::triggerCommand(*window, "ElementRedigeraElement"));
        } else if (verb == QLatin1String("prefs")) {
            platform->queueDialogResult(QDialog::Accepted);
            QVERIFY(test::triggerCommand(*window, "Preferences"));
        } else if (verb == QLatin1String("close")) {
            // The window goes with the selection, a mark and a copy in place.
            test::discardWindow(window);
            window = test::showCommandWindow();
            test::showAnalysis(*window, &buildRemovalDocument);
        } else
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }

    // Nothing names an element outside the document, and the views and
    // commands still work on what is there.
    void checkNothingNamesAFreedElement()
    {
        QUORObjekt* selected = doc().valtElement();
        QVERIFY(!selected || doc().contains(selected));
        int marked = 0;
        test::forEachElement(doc(), [&](QUORObjekt& each) {
            if (each.markeratElement) {
                ++marked;
                QCOMPARE(&each, selected);
            }
        });
        QCOMPARE(marked, selected ? 1 : 0);
        for (int row = 0; row < window->huvudtabellen()->rowCount(); ++row) {
            const QUORObjekt* shown = window->eventTable().GetDetta(row);
            QVERIFY(!shown || doc().contains(shown));
        }
        QVERIFY(!picture()->grab().isNull());
        // Hovering walks the hit tests over every element shown.
        for (int y = 0; y < picture()->height(); y += 40)
            for (int x = 0; x < picture()->width(); x += 40)
                QTest::mouseMove(picture(), {x, y});
        window->commands().refresh();
    }

private slots:
    void init()
    {
        test::openCommandWindow(platform, window);
        window->resize(1400, 900);
        window->SetVy(static_cast<int>(ViewMode::SideBySide));
        test::showAnalysis(*window, &buildRemovalDocument);
        QTest::qWait(0);
    }

    void cleanup()
    {
        test::closeCommandWindow(platform, window);
        releaseCopiedElement();
    }

    void stepsLeaveNoFreedElementNamed_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("removed"); // a title that is gone at the end; empty: none

        // Paste over the element that is selected, or over a marked box.
        QTest::newRow("paste a deviation over the selected one")
            << QStringList{"click H1-A", "copy", "click H2-A", "paste"} << "Real title";
        QTest::newRow("paste a deviation over itself")
            << QStringList{"click H2-A", "copy", "paste"} << "";
        QTest::newRow("paste over a deviation whose second box is marked")
            << QStringList{"click H1-A", "copy", "click2 H2-A", "paste"} << "Real title";
        QTest::newRow("paste a barrier over the selected one")
            << QStringList{"click H1-B", "copy", "click H2-B", "paste"} << "Inspection";
        QTest::newRow("paste a barrier over itself")
            << QStringList{"click H2-B", "copy", "paste"} << "";
        QTest::newRow("paste a barrier while its event's cause is selected")
            << QStringList{"click H1-B", "copy", "click H2-O1", "paste"} << "Inspection";
        QTest::newRow("paste a deviation while its event's text box is selected")
            << QStringList{"click H1-A", "copy", "row H2-T1", "paste"} << "Real title";

        // Delete and cut: the selection, a sub-cause, the copied element.
        QTest::newRow("clear the selected cause tree")
            << QStringList{"click H2-O1", "clear"} << "Corrosion";
        QTest::newRow("clear the selected event with its attachments")
            << QStringList{"click H2", "clear"} << "Valve stuck";
        QTest::newRow("clear the deviation with its second box marked")
            << QStringList{"click2 H2-A", "clear"} << "Real title";
        QTest::newRow("cut the copied element")
            << QStringList{"click H2-B", "copy", "cut", "paste"} << "";
        QTest::newRow("cut, then paste the cut event back")
            << QStringList{"click H2", "cut", "paste"} << "";

        // Re-attach moves a text box to another event.
        QTest::newRow("re-attach a selected text box")
            << QStringList{"click H2-T2", "drag H2-T2 H1"} << "";

        // Undo and Redo take elements away and bring others back.
        QTest::newRow("undo a paste over the selected deviation")
            << QStringList{"click H1-A", "copy", "click H2-A", "paste", "click H2-A", "undo"}
            << "";
        QTest::newRow("undo takes the selected new deviation away")
            << QStringList{"click H1-A", "clear", "undo", "click H1-A", "undo", "redo"} << "";
        QTest::newRow("redo with the second box marked")
            << QStringList{"click H2-A", "clear", "undo", "click2 H2-A", "redo"} << "Real title";

        // Editors and Preferences keep what they were given.
        QTest::newRow("edit the selected deviation, then paste over it")
            << QStringList{"click H1-A", "copy", "click2 H2-A", "edit", "paste"} << "Real title";
        QTest::newRow("preferences with an element selected")
            << QStringList{"click H2-O1", "copy", "prefs", "paste"} << "";

        // A closed window leaves the copied element to the next one.
        QTest::newRow("close with a selection and a copy, paste in a new window")
            << QStringList{"click2 H2-A", "copy", "close", "click H1-A", "paste"} << "First deviation";
    }
    void stepsLeaveNoFreedElementNamed()
    {
        QFETCH(QStringList, steps);
        QFETCH(QString, removed);
        for (const QString& step : steps) {
            run(step);
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("at step ") + step));
            checkNothingNamesAFreedElement();
            if (QTest::currentTestFailed())
                QFAIL(qPrintable(QStringLiteral("after step ") + step));
        }
        if (!removed.isEmpty()) {
            QVERIFY(test::elementsTitled(doc(), removed).isEmpty());
        }
    }
};

QTEST_MAIN(ElementRemovalTest)
#include "tst_elementremoval.moc"
