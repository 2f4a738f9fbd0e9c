// The document window's Preferences command: what reaches the elements, the
// table, the picture and the undo history after OK, and that Cancel leaves
// everything as it was.
#include "CommandWindow.h"
#include "editing/DocumentSession.h"
#include "TableSamples.h"

#include "prefs/wiHPrefs.h"
#include "storage/DocumentXml.h"

#include <QCheckBox>
#include <QDomDocument>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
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
