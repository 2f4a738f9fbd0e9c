// The event table's column widths as the user meets them: a document opened
// from its file shows the widths it stores, a column edge dragged with the
// mouse is in the next save at once, and no change, Undo or Redo takes a
// width back or shrinks a column.
#include "TableSamples.h"
#include "CommandWindow.h"
#include "TestSupport.h"

#include "document/AnalysisDocument.h"
#include "ScriptedPlatform.h"
#include "window/EventTableDelegate.h"
#include "window/EventTableHandlers.h"
#include "window/HandelseFonster.h"
#include "window/chpListbox.h"

#include <QDomDocument>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace orlev;

namespace {

// The sample document's table: identifier, title, description, the user
// column "Shift" (user columns stand first there), then four standard
// columns; "What happened?" and a second user column are switched off.
constexpr int kTableColumns = 8;

QList<int> widthsIn(const QString& text)
{
    QList<int> widths;
    for (const QString& entry : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        widths.append(entry.trimmed().toInt());
    return widths;
}

// What the table shows for a stored list: each column at its entry, a
// column without one at the default width.
QList<int> shownFor(const QList<int>& stored)
{
    QList<int> shown = stored.mid(0, kTableColumns);
    while (shown.size() < kTableColumns)
        shown.append(shown.isEmpty() ? 80 : 180);
    return shown;
}

// The width list a saved file stores.
QList<int> savedWidths(const QString& path)
{
    QDomDocument saved;
    if (!saved.setContent(test::fileBytes(path)))
        return {};
    return widthsIn(saved.documentElement()
                        .firstChildElement("preferences")
                        .firstChildElement("DokumentParametrar")
                        .firstChildElement("kolumnVidder")
                        .text());
}

} // namespace

class ColumnWidthsTest : public test::WindowTestCase {
    Q_OBJECT

    QTemporaryDir dir;
    int saves = 0;

    QList<int> shownWidths()
    {
        QList<int> widths;
        for (int column = 0; column < table().columnCount(); ++column)
            widths.append(table().columnWidth(column));
        return widths;
    }

    // Opens the sample document from a file that stores `widths`, with the
    // table shown alone (View > Show Table). No widths: a new document's
    // analysis, at the default widths.
    bool openStoring(const QString& widths)
    {
        if (widths.isEmpty()) {
            test::showAnalysis(*window, test::fillSampleAnalysis);
            return test::triggerCommand(*window, "ViewHelSkarm") && table().rowCount() > 0;
        }
        QString text = QString::fromUtf8(test::dataAsCurrentVersion("documents/complete.quoh"));
        text.replace("<kolumnVidder>40,120,200,80,80,80,80,80,60,60</kolumnVidder>",
                     "<kolumnVidder>" + widths + "</kolumnVidder>");
        const QString path = dir.filePath("stored.quoh");
        if (!test::writeFileBytes(path, text.toUtf8()))
            return false;
        window->ReadFile(path);
        return test::triggerCommand(*window, "ViewHelSkarm") && !table().isHidden()
               && table().rowCount() > 0;
    }

    // Drags the right edge of `column`'s heading `dx` pixels with the mouse.
    void dragColumnEdge(int column, int dx)
    {
        QHeaderView* header = table().horizontalHeader();
        const int edge = header->sectionViewportPosition(column) + header->sectionSize(column) - 1;
        const int y = header->height() / 2;
        QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
        QTest::mouseMove(header->viewport(), QPoint(edge + dx / 2, y));
        QTest::mouseMove(header->viewport(), QPoint(edge + dx, y));
        QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + dx, y));
    }

    void clickCell(const QString& identifier, int column)
    {
        const int row = test::identifierRow(table(), identifier);
        QVERIFY(row >= 0);
        const QRect cell = table().visualRect(table().model()->index(row, column));
        QTest::mouseClick(table().viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Types a new title into the first event's row and ends with Return.
    void editTitleCell()
    {
        clickCell("E1", 1);
        QLineEdit* editor = window->tableHandlers()->delegate()->openEditor();
        QVERIFY(editor && editor->isVisible());
        editor->setText(QStringLiteral("Edited %1").arg(doc().undoStateCount()));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_VERIFY(!table().isEditingCell());
    }

    QString saveAs()
    {
        const QString path = dir.filePath(QStringLiteral("saved-%1.quoh").arg(++saves));
        platform->queueSaveFile(path);
        return test::triggerCommand(*window, "FileSaveAs") ? path : QString();
    }

private slots:
    void init()
    {
        QVERIFY(dir.isValid());
        startWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    void cleanup() { stopWindow(); }

    // Steps: d drags the title column's edge 70 px right and D the shift
    // column's 30 px left with the mouse; c clicks the first event's
    // identifier cell, v the deviation's (the headings of another kind);
    // g is "more space between events" (Ctrl+Shift+G), e a title typed into
    // its cell; u is Undo, r Redo; h hides or shows the table; s saves
    // under a new name. After every step the table shows the widths the
    // document holds, and every save stores them. Without stored widths
    // the analysis is built in the new window instead of read from a file.
    void widthsStayThroughChanges_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("steps");
        const QString file = "60, 170, 190, 150, 130, 120, 140, 160, 110";
        QTest::newRow("opened, saved") << file << "s";
        QTest::newRow("drag, save") << file << "ds";
        QTest::newRow("drag, spacing, undo, redo") << file << "dcgsusrs";
        QTest::newRow("drag, cell edit, undo, redo") << file << "desusrs";
        QTest::newRow("undo and redo past the drag") << file << "cgdsusrsus";
        QTest::newRow("drags between changes") << file << "dcgDeuusrrsuus";
        QTest::newRow("row of another kind") << file << "dvgsvus";
        QTest::newRow("changed while the table is hidden") << file << "dchghsuhs";
        // A short list: the columns it has no width for show the default.
        QTest::newRow("only the identifier stored") << "55" << "scgdsusrs";
        QTest::newRow("as reported") << "80, 180, 180, 180, 180, 100, 100, 100, 100" << "dcgsusrs";
        QTest::newRow("new document") << "" << "dsesusrs";
    }

    void widthsStayThroughChanges()
    {
        QFETCH(QString, stored);
        QFETCH(QString, steps);
        QVERIFY(openStoring(stored));
        QList<int> expected = widthsIn(stored.isEmpty() ? "80, 180, 180, 180, 180, 180, 180, 180" : stored);
        QCOMPARE(table().columnCount(), kTableColumns);
        QCOMPARE(shownWidths(), shownFor(expected));

        for (const QChar step : steps) {
            const auto drag = [&](int column, int dx) {
                QList<int> widths = shownFor(expected);
                widths[column] += dx;
                expected = widths + expected.mid(kTableColumns);
                dragColumnEdge(column, dx);
            };
            switch (step.toLatin1()) {
            case 'd': drag(1, 70); break;
            case 'D': drag(3, -30); break;
            case 'c': clickCell("E1", 0); break;
            case 'v': clickCell("   E1-D", 0); break;
            case 'g': QVERIFY(test::triggerCommand(*window, "AnalysdelGles")); break;
            case 'e': editTitleCell(); break;
            case 'u': QVERIFY(test::triggerCommand(*window, "EditUndo")); break;
            case 'r': QVERIFY(test::triggerCommand(*window, "EditRedo")); break;
            case 'h': QVERIFY(test::triggerCommand(*window, "ViewHelSkarm")); break;
            case 's': {
                const QString path = saveAs();
                QVERIFY(!path.isEmpty());
                QCOMPARE(savedWidths(path), expected);
                break;
            }
            default: QFAIL("unknown step");
            }
            if (QTest::currentTestFailed())
                return;
            const QString where = QStringLiteral("after '%1'").arg(step);
            QVERIFY2(shownWidths() == shownFor(expected), qPrintable(where));
            QVERIFY2(widthsIn(doc().DokumentParametrar.kolumnVidder()) == expected, qPrintable(where));
        }
    }
};

QTEST_MAIN(ColumnWidthsTest)
#include "tst_columnwidths.moc"
