// Numbers typed into the element editors and the preferences window, key by
// key into the real fields of the dialogs the document window's commands
// open: each is held within the range a document file's value of that field
// is held in, a decimal comma is a decimal point, and the document OK leaves
// is the one a save and a reopen give back.
#include "document/AnalysisDocument.h"
#include "document/DocumentSettings.h"
#include "storage/DocumentXml.h"
#include "window/HandelseFonster.h"

#include "CommandWindow.h"
#include "EditorControls.h"
#include "SampleAnalysis.h"
#include "SampleDialogs.h"
#include "TestSupport.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace orlev;

namespace {

// What a field of the dialog's element, or a document setting, reads as.
QString storedText(AnalysisDocument& doc, const QString& dialog, const QString& field)
{
    if (dialog == test::kPreferences)
        return doc.DokumentParametrar.text(field);
    const QUORObjekt* element = test::sampleElementFor(doc, dialog);
    return element ? test::fieldText(*element, field) : QStringLiteral("<no element>");
}

} // namespace

class TypedNumbersTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedPlatform> platform;
    QPointer<HandelseFonster> window;
    QPointer<HandelseFonster> reopened;
    QTemporaryDir folder;

    AnalysisDocument& doc() { return window->document(); }

private slots:
    // The sample analysis as a user has it: saved once and opened.
    void init()
    {
        test::openCommandWindow(platform, window);
        AnalysisDocument sample;
        test::buildSampleAnalysis(sample);
        const QString path = folder.filePath(QStringLiteral("sample.quoh"));
        QVERIFY(test::writeFileBytes(path, documentXmlText(sample)));
        window->ReadFile(path);
        QVERIFY(platform->messages.isEmpty());
    }
    void cleanup()
    {
        test::discardWindow(reopened);
        test::closeCommandWindow(platform, window);
    }

    void typedNumberIsStoredAsTheFieldHoldsIt_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("stored");
        auto row = [](const char* dialog, const char* control, const char* typed,
                      const char* field, const char* stored) {
            QTest::addRow("%s %s \"%s\"", dialog, control, typed)
                << QString(dialog) << QString(control) << QString(typed) << QString(field)
                << QString(stored);
        };
        // Text sizes and frame sizes: whole numbers within -1000 to 1000, a
        // fraction dropped whichever decimal separator was typed.
        row("event", "textsizeField", "100000", "fontSize", "1000");
        row("event", "textsizeField", "-5000", "fontSize", "-1000");
        row("event", "textsizeField", "10,5", "fontSize", "10");
        row("event", "textsizeField", "10.5", "fontSize", "10");
        row("event", "linesizeField", "2000", "lineSize", "1000");
        row("event", "linesizeField", "2,9", "lineSize", "2");
        row("deviation", "textsizeField", "12,75", "fontSize", "12");
        row("deviation", "linesizeField", "-1e9", "lineSize", "-1000");
        row("deviation", "textsizeField1", "99999999999", "fontSize2", "1000");
        row("deviation", "linesizeField1", "4,5", "lineSize2", "4");
        row("deviation", "linesizeField1", "4.5", "lineSize2", "4");
        row("barrier", "textsizeField", "5000", "fontSize", "1000");
        row("barrier", "textsizeField", "16,5", "fontSize", "16");
        // The barrier's outline: 1 to 5, a fraction dropped.
        row("barrier", "linesizeField", "100000", "lineSize", "5");
        row("barrier", "linesizeField", "4,9", "lineSize", "4");
        row("barrier", "linesizeField", "4.9", "lineSize", "4");
        row("cause", "textsizeField", "14,2", "fontSize", "14");
        row("cause", "linesizeField", "1e6", "lineSize", "1000");
        // Corner values: as large as a box can be.
        row("cause", "hornrundField", "1000000", "hornRundning", "100000");
        row("cause", "hornrundField", "-999999", "hornRundning", "-100000");
        row("cause", "hornrundField", "12,7", "hornRundning", "12");
        row("text box", "textsizeField", "100000", "fontSize", "1000");
        row("text box", "textsizeField", "9,99", "fontSize", "9");
        // The main line size keeps its fraction; the other lines are half a
        // unit thinner; both within -1000 to 1000.
        row("preferences", "linesizeField", "2,5", "huvudLinjeStorlek", "2.5");
        row("preferences", "linesizeField", "2,5", "annanLinjeStorlek", "2");
        row("preferences", "linesizeField", "2.5", "huvudLinjeStorlek", "2.5");
        row("preferences", "linesizeField", "0,75", "annanLinjeStorlek", "0.25");
        row("preferences", "linesizeField", "100000", "huvudLinjeStorlek", "1000");
        row("preferences", "linesizeField", "100000", "annanLinjeStorlek", "999.5");
        row("preferences", "linesizeField", "-100000", "annanLinjeStorlek", "-1000");
    }
    void typedNumberIsStoredAsTheFieldHoldsIt()
    {
        QFETCH(QString, dialog);
        QFETCH(QString, control);
        QFETCH(QString, typed);
        QFETCH(QString, field);
        QFETCH(QString, stored);

        bool typedIn = false;
        QVERIFY(test::runDialogOf(*window, *platform, dialog, [&](QDialog& shown) {
            shown.show();
            auto* input = shown.findChild<QLineEdit*>(control);
            auto* ok = shown.findChild<QPushButton*>(dialog == test::kPreferences ? "OKKnapp"
                                                                                  : "OKButton");
            if (!input || !ok)
                return int(QDialog::Rejected);
            input->selectAll();
            QTest::keyClicks(input, typed);
            typedIn = input->text() == typed;
            QTest::mouseClick(ok, Qt::LeftButton);
            return shown.result();
        }));
        QVERIFY(typedIn);
        QCOMPARE(storedText(doc(), dialog, field), stored);

        // Saved and opened again, the document is the one OK left.
        const QString xml = test::documentText(*window);
        const QString path = folder.filePath(QStringLiteral("typed.quoh"));
        QVERIFY(test::writeFileBytes(path, xml.toUtf8()));
        reopened = test::showCommandWindow();
        reopened->ReadFile(path);
        QVERIFY(platform->messages.isEmpty());
        QCOMPARE(storedText(reopened->document(), dialog, field), stored);
        QCOMPARE(test::documentText(*reopened), xml);
    }
};

QTEST_MAIN(TypedNumbersTest)
#include "tst_typednumbers.moc"
