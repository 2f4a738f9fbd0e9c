// The document window's Preferences command: what reaches the elements, the
// table, the picture and the undo history after OK, and that Cancel leaves
// everything as it was.
#include "CommandWindow.h"
#include "editing/DocumentSession.h"
#include "TableSamples.h"

#include "prefs/wiHPrefs.h"
#include "storage/DocumentXml.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace orlev;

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
    // a width the user dragged; Undo takes the column away and Redo brings it
    // back, and neither changes a width.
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
        QCOMPARE(doc().DokumentParametrar.kolumnVidder(), nine);
        QVERIFY(test::triggerCommand(*window, "EditRedo"));
        QCOMPARE(table().columnWidthsText(), nine);
        QCOMPARE(doc().DokumentParametrar.kolumnVidder(), nine);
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
