// Undo and Redo of a title edit typed into the table after the user changed
// what a state's head records: the zoom, a column's width, the Preferences.
// Each state the steps come back to saves the very bytes that Save As wrote
// when the document first stood in that state (the column widths aside,
// which stay as the window has them), and the events the steps did not
// change stay the very same objects.
#include "CommandWindow.h"
#include "TableSamples.h"

#include "TestSupport.h"

#include "editing/DocumentSession.h"
#include "prefs/wiHPrefs.h"
#include "window/EventTableDelegate.h"
#include "window/EventTableHandlers.h"

#include <QCheckBox>
#include <QDomDocument>
#include <QHeaderView>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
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

    // What was saved when the document first stood at each undo point: a
    // change of zoom or of the Preferences after it is not the recorded state.
    void recordSaved(QMap<int, QByteArray>& saved)
    {
        const QByteArray bytes = saveAsNewFile(dir);
        QVERIFY(!bytes.isEmpty());
        if (!saved.contains(doc().undoPoint()))
            saved.insert(doc().undoPoint(), bytes);
    }

    // The column widths a saved document holds.
    static QString columnWidths(const QByteArray& saved)
    {
        QDomDocument xml;
        if (!xml.setContent(saved))
            return {};
        return xml.documentElement().elementsByTagName(SettingKey::kolumnVidder).at(0).toElement().text();
    }

    // The saved bytes `recorded` with the column widths that `now` holds: the
    // widths belong to the window as it is, not to a recorded state.
    static QByteArray withColumnWidthsOf(const QByteArray& recorded, const QByteArray& now)
    {
        const auto element = [](const QString& widths) {
            return QStringLiteral("<%1>%2</%1>").arg(SettingKey::kolumnVidder, widths).toUtf8();
        };
        QByteArray out = recorded;
        return out.replace(element(columnWidths(recorded)), element(columnWidths(now)));
    }

    QTemporaryDir dir;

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
        QMap<int, QByteArray> saved;
        recordSaved(saved);
        changeSetting(setting);
        recordSaved(saved);
        typeTitle(*doc().Handelserna.front(), QStringLiteral("Pump started late"));
        recordSaved(saved);
        // The events the title edit did not touch.
        const Handelse* second = doc().Handelserna.at(1).get();
        const Handelse* third = doc().Handelserna.at(2).get();
        const double zoomAfterEdit = doc().DokumentParametrar.real(SettingKey::bildSkala);
        const QString widths = columnWidths(saved.last());
        QVERIFY(!widths.isEmpty());
        for (const QChar step : steps) {
            QVERIFY(test::triggerCommand(*window, step == 'u' ? "EditUndo" : "EditRedo"));
            QVERIFY2(saved.contains(doc().undoPoint()), "a step went past the states saved");
            const QByteArray now = saveAsNewFile(dir);
            QCOMPARE(now, withColumnWidthsOf(saved.value(doc().undoPoint()), now));
            QCOMPARE(columnWidths(now), widths);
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
