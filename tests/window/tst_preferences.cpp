// The document window's Preferences command: what reaches the elements, the
// table, the picture and the undo history after OK, and that Cancel leaves
// everything as it was.
#include "CommandWindow.h"
#include "editing/DocumentSession.h"
#include "TableSamples.h"

#include "prefs/wiHPrefs.h"
#include "storage/DocumentFiles.h"
#include "storage/DocumentXml.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QDomDocument>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

using namespace orlev;

namespace {

// What a saved file holds of the event table: the columns switched on and
// the column widths, read from the file's own text.
struct SavedColumns {
    int active = -1;
    QStringList widths;
};

SavedColumns savedColumns(const QString& path)
{
    QFile file(path);
    QDomDocument saved;
    if (!file.open(QIODevice::ReadOnly) || !saved.setContent(&file))
        return {};
    const QDomElement preferences = saved.documentElement().firstChildElement("preferences");
    SavedColumns columns;
    columns.active = 0;
    for (QDomElement a = preferences.firstChildElement("HKolumnAktiv").firstChildElement(); !a.isNull();
         a = a.nextSiblingElement())
        columns.active += a.text() == QLatin1String("True") ? 1 : 0;
    for (const QString& entry : preferences.firstChildElement("DokumentParametrar")
                                    .firstChildElement("kolumnVidder")
                                    .text()
                                    .split(QLatin1Char(',')))
        columns.widths << entry.trimmed();
    return columns;
}

} // namespace

class PreferencesCommandTest : public test::WindowTestCase {
    Q_OBJECT

    // The next preferences window gets `change`, then OK (or Cancel).
    void queuePrefs(std::function<void(wiHPrefs&)> change, bool ok)
    {
        platform->queueDialog([change, ok](QDialog& dialog) {
            auto& w = dynamic_cast<wiHPrefs&>(dialog);
            change(w);
            (ok ? w.OKKnapp : w.AvbrytKnapp)->click();
            return dialog.result();
        });
    }

    // One Preferences window: `change` in it, then OK.
    void applyPrefs(std::function<void(wiHPrefs&)> change)
    {
        queuePrefs(std::move(change), true);
        QVERIFY(test::triggerCommand(*window, "Preferences"));
    }

    // The width of each column the table shows, by its heading; a column
    // headed by a blank is named by its place.
    QMap<QString, int> widthsByHeading()
    {
        QMap<QString, int> widths;
        for (int column = 0; column < table().columnCount(); ++column) {
            QString heading = table().heading(column);
            if (heading.trimmed().isEmpty())
                heading = QStringLiteral("blank %1").arg(column);
            widths.insert(heading, table().columnWidth(column));
        }
        return widths;
    }

    Handelse& firstEvent() { return *doc().Handelserna.at(0); }
    Orsak& firstCause() { return *doc().Handelserna.at(1)->Orsaker.at(0); }

private slots:
    void init()
    {
        startWindow();
        test::fillSampleAnalysis(doc());
        firstEvent().Kolumner.setValue(QStringLiteral("Cost"), QStringLiteral("12 kEUR"));
        window->SetVy(2); // the table beside the picture, so it follows every change
        window->session().apply(ChangeKind::Restructured, [] { return true; });
    }
    void cleanup() { stopWindow(); }

    // After OK the boxes show the chosen fields and the new column's value,
    // the table heads the new column at the default width, and one undo
    // state is recorded.
    void okReachesBoxesTableAndHistory()
    {
        const int states = doc().undoStateCount();
        QVERIFY(!firstEvent().GetRutText().contains(QStringLiteral("12 kEUR")));
        QVERIFY(firstCause().GetRutText().contains(QStringLiteral("Corrosion")));
        queuePrefs([](wiHPrefs& w) {
            w.kolumnNamn->setText(QStringLiteral("Cost"));
            w.addButton->click();
            w.OCheckBox[0]->setChecked(true);  // identifier
            w.OCheckBox[1]->setChecked(false); // title
        }, true);
        QVERIFY(test::triggerCommand(*window, "Preferences"));

        QVERIFY(firstEvent().GetRutText().contains(QStringLiteral("12 kEUR")));
        const QString causeText = firstCause().GetRutText();
        QVERIFY2(causeText.startsWith(firstCause().GetTranslatedIDNR() + QStringLiteral(": ")),
                 qPrintable(causeText));
        QVERIFY(!causeText.contains(QStringLiteral("Corrosion")));

        const QStringList headings = test::tableHeadings(table());
        QCOMPARE(headings.size(), 9);
        QCOMPARE(headings.last(), QStringLiteral("Cost"));
        QCOMPARE(table().columnWidth(8), 180);
        QCOMPARE(table().cellText(test::identifierRow(table(), "E1"), 8), QStringLiteral("12 kEUR"));

        QCOMPARE(doc().undoStateCount(), states + 1);
        QVERIFY(doc().isChanged());
    }

    // A column the preferences switch on starts at the default width beside
    // a width the user dragged; Undo takes the column away with its width and
    // Redo brings both back, and neither changes another width.
    void widthsStayAsColumnsComeAndGo()
    {
        table().horizontalHeader()->resizeSection(2, 260); // what a drag of its edge does
        const QString eight = QStringLiteral("80, 180, 260, 180, 180, 180, 180, 180");
        QCOMPARE(doc().DokumentParametrar.kolumnVidder(), eight);
        queuePrefs([](wiHPrefs& w) {
            w.kolumnNamn->setText(QStringLiteral("Cost"));
            w.addButton->click();
        }, true);
        QVERIFY(test::triggerCommand(*window, "Preferences"));
        const QString nine = eight + QStringLiteral(", 180");
        QCOMPARE(table().columnWidthsText(), nine);
        QCOMPARE(doc().DokumentParametrar.kolumnVidder(), nine);

        QVERIFY(test::triggerCommand(*window, "EditUndo"));
        QCOMPARE(table().columnCount(), 8);
        QCOMPARE(table().columnWidthsText(), eight);
        QCOMPARE(doc().DokumentParametrar.kolumnVidder(), eight);
        QVERIFY(test::triggerCommand(*window, "EditRedo"));
        QCOMPARE(table().columnWidthsText(), nine);
        QCOMPARE(doc().DokumentParametrar.kolumnVidder(), nine);
    }

    // The new column "Cost" is widened by a drag of its edge, then the steps
    // (g More Space, u Undo, r Redo) run: the document holds a width for each column the
    // state shown has and none besides, the saved file too, and Preferences
    // OK with nothing changed afterwards is no step at all.
    void widthsFollowTheColumnsShown_data()
    {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("widths"); // kept and saved
        const QString eight = QStringLiteral("80, 180, 180, 180, 180, 180, 180, 180");
        const QString widened = eight + QStringLiteral(", 250");
        QTest::newRow("undone") << "u" << eight;
        QTest::newRow("undone and redone") << "ur" << widened;
        QTest::newRow("undone, redone, undone") << "uru" << eight;
        QTest::newRow("more space undone") << "gu" << widened;
        QTest::newRow("undone past more space") << "guu" << eight;
        QTest::newRow("undone past more space and redone") << "guurr" << widened;
    }
    void widthsFollowTheColumnsShown()
    {
        QFETCH(QString, steps);
        QFETCH(QString, widths);
        queuePrefs([](wiHPrefs& w) {
            w.kolumnNamn->setText(QStringLiteral("Cost"));
            w.addButton->click();
        }, true);
        QVERIFY(test::triggerCommand(*window, "Preferences"));
        QCOMPARE(table().columnCount(), 9);
        table().horizontalHeader()->resizeSection(8, 250); // what a drag of its edge does
        for (const QChar step : steps) {
            const char* command = step == 'g' ? "AnalysdelGles" : step == 'u' ? "EditUndo" : "EditRedo";
            QVERIFY(test::triggerCommand(*window, command));
        }
        const int columns = test::tableHeadings(table()).size();
        QCOMPARE(columns, widths.count(',') + 1);
        QCOMPARE(doc().DokumentParametrar.kolumnVidder(), widths);
        QCOMPARE(table().columnWidthsText(), widths);

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("widths.quoh"));
        platform->queueSaveFile(path);
        QVERIFY(test::triggerCommand(*window, "FileSaveAs"));
        QVERIFY(!doc().isChanged());
        const SavedColumns saved = savedColumns(path);
        QCOMPARE(saved.active, columns);
        QCOMPARE(saved.widths, widths.split(QStringLiteral(", ")));

        const int states = doc().undoStateCount();
        const int point = doc().undoPoint();
        queuePrefs([](wiHPrefs&) {}, true);
        QVERIFY(test::triggerCommand(*window, "Preferences"));
        QCOMPARE(platform->dialogsRun.size(), 2);
        QCOMPARE(doc().undoStateCount(), states);
        QCOMPARE(doc().undoPoint(), point);
        QVERIFY(!doc().isChanged());
        QCOMPARE(doc().DokumentParametrar.kolumnVidder(), widths);
    }

    // A width belongs to its column wherever the column stands. The table
    // starts with a width of its own for every column, after Preferences
    // gave it the added columns `added`, unticked the rows `hidden` of the
    // column list and set "Added Columns Shown Last" to `addedLast`, and
    // with the widths `beyond` past its columns when the document was read
    // from a file that holds them. Then one Preferences change: "add" adds
    // the column Cost, whose edge is then dragged to 159 px; "untick N" and
    // "tick N" the active box of row N; "last" switches "Added Columns Shown
    // Last". Every column keeps its width wherever it now stands. Undo saves
    // the very file saved before the change and Redo the very file saved
    // after it, twice over, and a later OK with nothing changed is no step.
    void widthsFollowTheirColumns_data()
    {
        QTest::addColumn<bool>("addedLast");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QList<int>>("hidden");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("beyond");
        const QStringList none;
        const QStringList shift{"Shift"};
        const QStringList two{"Shift", "Budget"};
        QTest::newRow("added before the fixed ones") << false << none << QList<int>() << "add" << "";
        QTest::newRow("added between others") << false << shift << QList<int>() << "add" << "";
        QTest::newRow("added last") << true << shift << QList<int>() << "add" << "";
        QTest::newRow("fixed column hidden") << true << none << QList<int>() << "untick 4" << "";
        QTest::newRow("fixed column hidden after added ones") << false << shift << QList<int>() << "untick 4" << "";
        QTest::newRow("added column hidden") << false << two << QList<int>() << "untick 8" << "";
        QTest::newRow("added column hidden, shown last") << true << two << QList<int>() << "untick 8" << "";
        QTest::newRow("fixed column shown") << true << shift << QList<int>{4} << "tick 4" << "";
        QTest::newRow("added columns moved last") << false << two << QList<int>() << "last" << "";
        QTest::newRow("added columns moved first") << true << two << QList<int>{5} << "last" << "";
        QTest::newRow("fewer than five columns") << true << none << QList<int>{3, 4, 5, 6} << "untick 7" << "";
        QTest::newRow("added to a longer list") << true << shift << QList<int>() << "add" << "60, 61";
        QTest::newRow("hidden from a longer list") << false << shift << QList<int>() << "untick 4" << "60, 61";
        QTest::newRow("moved in a longer list") << false << shift << QList<int>() << "last" << "60, 61";
    }
    void widthsFollowTheirColumns()
    {
        QFETCH(bool, addedLast);
        QFETCH(QStringList, added);
        QFETCH(QList<int>, hidden);
        QFETCH(QString, change);
        QFETCH(QString, beyond);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        applyPrefs([&](wiHPrefs& w) {
            w.extraKSistCheckBox->setChecked(addedLast);
            for (const QString& name : added) {
                w.kolumnNamn->setText(name);
                w.addButton->click();
            }
            for (int row : hidden)
                w.hKolumnLista->item(row, 0)->setCheckState(Qt::Unchecked);
        });
        if (!beyond.isEmpty()) {
            const QString path = folder.filePath(QStringLiteral("longer.quoh"));
            platform->queueSaveFile(path);
            QVERIFY(test::triggerCommand(*window, "FileSaveAs"));
            const QString widths = doc().DokumentParametrar.kolumnVidder();
            const auto element = [](const QString& text) {
                return QStringLiteral("<kolumnVidder>%1</kolumnVidder>").arg(text).toUtf8();
            };
            QByteArray text = test::fileBytes(path);
            QVERIFY(text.contains(element(widths)));
            QVERIFY(test::writeFileBytes(path, text.replace(element(widths), element(widths + ", " + beyond))));
            QCOMPARE(window->ReadFile(path), OpenOutcome::Opened);
            QVERIFY(doc().DokumentParametrar.kolumnVidder().endsWith(", " + beyond));
        }
        QHeaderView& header = *table().horizontalHeader();
        for (int column = 0; column < table().columnCount(); ++column)
            header.resizeSection(column, 70 + 13 * column); // what a drag of its edge does
        const QMap<QString, int> before = widthsByHeading();
        const QStringList headingsBefore = test::tableHeadings(table());
        const QByteArray savedBefore = saveAsNewFile(folder);
        QVERIFY(!savedBefore.isEmpty());

        const int row = change.section(' ', 1).toInt();
        applyPrefs([&](wiHPrefs& w) {
            if (change == "add") {
                w.kolumnNamn->setText(QStringLiteral("Cost"));
                w.addButton->click();
            } else if (change == "last") {
                w.extraKSistCheckBox->setChecked(!w.extraKSistCheckBox->isChecked());
            } else {
                w.hKolumnLista->item(row, 0)->setCheckState(change.startsWith("tick") ? Qt::Checked
                                                                                     : Qt::Unchecked);
            }
        });
        if (change == "add")
            header.resizeSection(static_cast<int>(test::tableHeadings(table()).indexOf("Cost")), 159);
        const QMap<QString, int> after = widthsByHeading();
        QVERIFY(test::tableHeadings(table()) != headingsBefore);
        for (auto column = after.cbegin(); column != after.cend(); ++column)
            QCOMPARE(column.value(), before.value(column.key(), column.key() == "Cost" ? 159 : 180));
        QVERIFY(doc().DokumentParametrar.kolumnVidder().startsWith(table().columnWidthsText()));
        const QByteArray savedAfter = saveAsNewFile(folder);
        QVERIFY(!savedAfter.isEmpty());

        for (int round = 0; round < 2; ++round) {
            QVERIFY(test::triggerCommand(*window, "EditUndo"));
            QCOMPARE(widthsByHeading(), before);
            QCOMPARE(saveAsNewFile(folder), savedBefore);
            QVERIFY(test::triggerCommand(*window, "EditRedo"));
            QCOMPARE(widthsByHeading(), after);
            QCOMPARE(saveAsNewFile(folder), savedAfter);
        }

        const int states = doc().undoStateCount();
        applyPrefs([](wiHPrefs&) {});
        QCOMPARE(doc().undoStateCount(), states);
        QVERIFY(!doc().isChanged());
        QCOMPARE(saveAsNewFile(folder), savedAfter);
    }

    // A document read from a file that stores its widths its own way (no
    // blank after each comma, entries past its columns): a Preferences
    // change undone gives the very list the file stores back, and redone the
    // very list the change made.
    void undoneChangeGivesTheStoredListBack_data()
    {
        QTest::addColumn<int>("row"); // of the column list, whose box is switched; -1: add Cost
        QTest::newRow("column added") << -1;
        QTest::newRow("column hidden") << 4;
        QTest::newRow("column shown") << 3;
    }
    void undoneChangeGivesTheStoredListBack()
    {
        QFETCH(int, row);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("stored.quoh"));
        QVERIFY(test::writeFileBytes(path, test::dataAsCurrentVersion("documents/complete.quoh")));
        QCOMPARE(window->ReadFile(path), OpenOutcome::Opened);
        const QString stored = doc().DokumentParametrar.kolumnVidder();
        QCOMPARE(stored, QStringLiteral("40,120,200,80,80,80,80,80,60,60"));
        const QByteArray savedBefore = saveAsNewFile(folder);
        applyPrefs([row](wiHPrefs& w) {
            if (row < 0) {
                w.kolumnNamn->setText(QStringLiteral("Cost"));
                w.addButton->click();
            } else {
                QTableWidgetItem& active = *w.hKolumnLista->item(row, 0);
                active.setCheckState(active.checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
            }
        });
        const QString changed = doc().DokumentParametrar.kolumnVidder();
        QVERIFY(changed != stored);
        const QByteArray savedAfter = saveAsNewFile(folder);
        QVERIFY(test::triggerCommand(*window, "EditUndo"));
        QCOMPARE(doc().DokumentParametrar.kolumnVidder(), stored);
        QCOMPARE(saveAsNewFile(folder), savedBefore);
        QVERIFY(test::triggerCommand(*window, "EditRedo"));
        QCOMPARE(doc().DokumentParametrar.kolumnVidder(), changed);
        QCOMPARE(saveAsNewFile(folder), savedAfter);
    }

    // A column switched off and on again in Preferences comes back at the
    // width it had, and the other columns keep theirs.
    void hiddenColumnComesBackAtItsWidth_data()
    {
        QTest::addColumn<int>("row"); // of the column list
        QTest::newRow("fixed column") << 4;
        QTest::newRow("added column") << 8;
    }
    void hiddenColumnComesBackAtItsWidth()
    {
        QFETCH(int, row);
        applyPrefs([](wiHPrefs& w) {
            w.extraKSistCheckBox->setChecked(false);
            w.kolumnNamn->setText(QStringLiteral("Shift"));
            w.addButton->click();
        });
        QHeaderView& header = *table().horizontalHeader();
        for (int column = 0; column < table().columnCount(); ++column)
            header.resizeSection(column, 70 + 13 * column); // what a drag of its edge does
        const QMap<QString, int> before = widthsByHeading();
        for (const Qt::CheckState active : {Qt::Unchecked, Qt::Checked})
            applyPrefs([&](wiHPrefs& w) { w.hKolumnLista->item(row, 0)->setCheckState(active); });
        QCOMPARE(widthsByHeading(), before);
        QCOMPARE(doc().DokumentParametrar.kolumnVidder(), table().columnWidthsText());
    }

    // OK with nothing changed in the window is no step, whatever the table's
    // widths did before (a drag records no step of its own).
    void okWithNothingChangedIsNoStep_data()
    {
        QTest::addColumn<int>("dragged"); // column widened first; -1: none
        QTest::newRow("as opened") << -1;
        QTest::newRow("after a drag") << 2;
    }
    void okWithNothingChangedIsNoStep()
    {
        QFETCH(int, dragged);
        doc().setChanged(false);
        if (dragged >= 0)
            table().horizontalHeader()->resizeSection(dragged, 260);
        const int states = doc().undoStateCount();
        const QByteArray before = documentXmlText(doc());
        queuePrefs([](wiHPrefs&) {}, true);
        QVERIFY(test::triggerCommand(*window, "Preferences"));
        QCOMPARE(platform->dialogsRun.size(), 1);
        QCOMPARE(doc().undoStateCount(), states);
        QVERIFY(!doc().isChanged());
        QCOMPARE(documentXmlText(doc()), before);
    }

    // Cancel after changes in the window: the same document, no undo state,
    // no changed mark.
    void cancelLeavesEverything()
    {
        doc().setChanged(false);
        const int states = doc().undoStateCount();
        const QByteArray before = documentXmlText(doc());
        queuePrefs([](wiHPrefs& w) {
            w.kolumnNamn->setText(QStringLiteral("Cost"));
            w.addButton->click();
            w.OMasterCheckBox->click();
            w.linesizeField->setText(QStringLiteral("9"));
        }, false);
        QVERIFY(test::triggerCommand(*window, "Preferences"));
        QCOMPARE(documentXmlText(doc()), before);
        QCOMPARE(doc().undoStateCount(), states);
        QVERIFY(!doc().isChanged());
        QCOMPARE(test::tableHeadings(table()).size(), 8);
    }

    // An empty line size is stored as 0 and the picture still draws.
    void emptyLineSizeDrawsSafely()
    {
        queuePrefs([](wiHPrefs& w) { w.linesizeField->setText(QString()); }, true);
        QVERIFY(test::triggerCommand(*window, "Preferences"));
        QCOMPARE(doc().DokumentParametrar.text(SettingKey::annanLinjeStorlek), QStringLiteral("-0.5"));
        const QImage picture = window->huvudbilden()->grab().toImage();
        QVERIFY(!picture.isNull());
    }
};

QTEST_MAIN(PreferencesCommandTest)
#include "tst_preferences.moc"
