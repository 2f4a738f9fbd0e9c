// Undo and Redo of a title edit typed into the table after the user changed
// what a state's head records: the zoom, a column's width, the Preferences.
// Each state shown writes what a full reading of its recorded text gives,
// and the events the steps did not change stay the very same objects: the
// state is shown by taking its head and rebuilding only what differs.
#include "CommandWindow.h"
#include "TableSamples.h"

#include "editing/DocumentSession.h"
#include "prefs/wiHPrefs.h"
#include "storage/DocumentXml.h"
#include "storage/StateRestore.h"
#include "window/EventTableDelegate.h"
#include "window/EventTableHandlers.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace orlev;

class UndoAfterSettingsTest : public test::WindowTestCase {
    Q_OBJECT

    void typeTitle(Handelse& event, const QString& title)
    {
        window->session().select(&event);
        table().editCell(table().selectedRow(), 1);
        QLineEdit* editor = window->tableHandlers()->delegate()->openEditor();
        QVERIFY(editor);
        editor->setText(title);
        QTest::keyClick(editor, Qt::Key_Return);
        // The edit is committed once the closed editor is let go.
        QTRY_COMPARE(event.namn, title);
    }

    void changeSetting(const QString& setting)
    {
        if (setting == "zoom") {
            QVERIFY(test::triggerCommand(*window, "ViewZoomain"));
        } else if (setting == "column") {
            QHeaderView& header = *table().horizontalHeader();
            header.resizeSection(1, header.sectionSize(1) + 50);
        } else if (setting == "preferences") {
            platform->queueDialog([](QDialog& dialog) {
                auto& prefs = dynamic_cast<wiHPrefs&>(dialog);
                prefs.OCheckBox[0]->setChecked(!prefs.OCheckBox[0]->isChecked());
                prefs.OKKnapp->click();
                return dialog.result();
            });
            QVERIFY(test::triggerCommand(*window, "Preferences"));
        }
    }

    // The text a full reading of the state shown gives, as Undo shows it:
    // over the settings the window has, with the column widths it has now.
    QByteArray fullReadingOfShownState()
    {
        AnalysisDocument read;
        read.setHead(doc().head());
        read.HKolumnNamn.clear();
        read.HKolumnAktiv.clear();
        read.HKolumnRitas.clear();
        const ChunkedText& recorded = doc().history.state(doc().undoPoint());
        if (DokFromXML(read, QString::fromUtf8(recorded.text())) != ReadOutcome::Read)
            return {};
        // The reader links no event forward; the state may.
        std::vector<Handelse*> events;
        for (const auto& event : read.Handelserna)
            events.push_back(event.get());
        linkLikeState(events, recorded);
        read.DokumentParametrar.setText(SettingKey::kolumnVidder, doc().DokumentParametrar.kolumnVidder());
        return documentXmlText(read);
    }

private slots:
    void init()
    {
        startWindow();
        test::fillSampleAnalysis(doc());
        doc().AddHandelse(std::make_unique<Handelse>(QStringLiteral("Alarm raised")), -1);
        window->SetVy(2); // the table beside the picture
        window->resize(900, 600);
        window->show();
        window->session().apply(ChangeKind::Restructured, [] { return true; });
    }
    void cleanup() { stopWindow(); }

    void undoAndRedoShowTheRecordedStates_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("steps"); // u: Undo, r: Redo
        QTest::newRow("nothing changed before") << "" << "ur";
        QTest::newRow("zoom step") << "zoom" << "urur";
        QTest::newRow("widened column") << "column" << "urur";
        QTest::newRow("preferences") << "preferences" << "urur";
        QTest::newRow("back past the preferences") << "preferences" << "uurr";
    }

    void undoAndRedoShowTheRecordedStates()
    {
        QFETCH(QString, setting);
        QFETCH(QString, steps);
        changeSetting(setting);
        typeTitle(*doc().Handelserna.front(), QStringLiteral("Pump started late"));
        // The events the title edit did not touch.
        const Handelse* second = doc().Handelserna.at(1).get();
        const Handelse* third = doc().Handelserna.at(2).get();
        const double zoomAfterEdit = doc().DokumentParametrar.real(SettingKey::bildSkala);
        for (const QChar step : steps) {
            QVERIFY(test::triggerCommand(*window, step == 'u' ? "EditUndo" : "EditRedo"));
            const QByteArray expected = fullReadingOfShownState();
            QVERIFY(!expected.isEmpty());
            QCOMPARE(documentXmlText(doc()), expected);
            QCOMPARE(doc().Handelserna.at(1).get(), second);
            QCOMPARE(doc().Handelserna.at(2).get(), third);
        }
        QCOMPARE(doc().Handelserna.front()->namn, QStringLiteral("Pump started late"));
        QCOMPARE(doc().DokumentParametrar.real(SettingKey::bildSkala), zoomAfterEdit);
        QCOMPARE(platform->messages, QStringList());
    }
};

QTEST_MAIN(UndoAfterSettingsTest)
#include "tst_undoaftersettings.moc"
