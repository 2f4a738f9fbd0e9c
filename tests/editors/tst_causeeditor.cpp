// The Cause editor on its own: its window, the factor list, the corner
// radius, what OK writes and that nothing else does.
#include "editors/EditOrsakFonster.h"
#include "editors/EditorPreview.h"
#include "editors/FargValjarRuta.h"
#include "model/Handelse.h"
#include "model/Orsak.h"

#include "EditorTestCase.h"

#include <QtTest>

#include <memory>

using namespace orlev;
using test::Closing;

namespace {

// The first cause of event 2, every field away from its default.
std::unique_ptr<Orsak> sampleCause()
{
    // The null second argument leaves the cause without an owning event.
    auto cause = std::make_unique<Orsak>(QStringLiteral("Worn seal"), nullptr);
    cause->IDNRStr = QStringLiteral("H2-O1");
    cause->beskrivning = QStringLiteral("first\rsecond");
    // "Skill" is one of the fifteen factor rows, so the dialog shows it by selecting that entry.
    cause->faktor = QStringLiteral("Skill");
    // The editor has no control for typ, and the OK row "kind value untouched" expects 5 back.
    cause->typ = 5;
    test::giveSampleAppearance(*cause);
    cause->automatiskPlacering = false;
    cause->hornRundning = 7;
    // A negative X and an explicit size check that position and size pass through OK as "-40,50
    // 130x44".
    cause->Xpos = -40;
    cause->Ypos = 50;
    cause->w = 130;
    cause->h = 44;
    // These flags read back as "10101".
    cause->dennaKolumnRitas = {true, false, true, false, true};
    return cause;
}

} // namespace

class CauseEditorTest : public test::EditorTestCase<EditOrsakFonster> {
    Q_OBJECT

private slots:
    void windowControls_data()
    {
        // The columns are the same as in the barrier test: name, geometry, text, shown flag, and a
        // count through the focus-taking controls or -1.
        test::addControlColumns();
        const auto row = &test::controlRow;
        row("namnField", {130, 14, 220, 22}, "", true, 0);
        row("faktorField", {130, 48, 220, 22}, "", true, 1);
        row("beskrivningField", {130, 82, 220, 120}, "", true, 2);
        row("OKButton", {612, 378, 80, 22}, "OK", true, 3);
        row("PushButton2", {520, 378, 80, 22}, "Cancel", true, 4);
        row("linesizeField", {472, 116, 60, 22}, "", true, 5);
        row("textsizeField", {472, 258, 60, 22}, "", true, 6);
        row("fontMenu", {472, 224, 220, 22}, "", true, 7);
        row("hornrundField", {472, 82, 60, 22}, "", true, 8);
        row("autoSizeCheck", {472, 15, 208, 20}, "Fixed Width", true, 9);
        row("autoHeightCheck", {472, 49, 208, 20}, "Auto Height", true, 10);
        row("exempelBild", {130, 226, 220, 100}, "", true, -1);
        row("fargValjare(0)", {472, 150, 60, 25}, "", true, -1);
        row("fargValjare(1)", {472, 187, 60, 25}, "", true, -1);
        row("fargValjare(2)", {472, 291, 60, 25}, "", true, -1);
        row("Label1", {20, 15, 98, 20}, "Title:", true, -1);
        row("Label3", {20, 49, 98, 20}, "Factor:", true, -1);
        row("Label16", {20, 83, 98, 20}, "Description:", true, -1);
        row("Label17", {362, 83, 98, 20}, "Corner:", true, -1);
        row("Label10", {362, 117, 98, 20}, "Frame Size:", true, -1);
        row("Label15", {362, 155, 98, 20}, "Color:", true, -1);
        row("Label12", {362, 192, 98, 20}, "Fill Color:", true, -1);
        row("Label11", {362, 226, 98, 20}, "Font:", true, -1);
        row("Label13", {362, 259, 98, 20}, "Size:", true, -1);
        row("Label14", {362, 296, 98, 20}, "Color:", true, -1);
        // The hidden controls sit at x 724 and beyond, to the right of the 712-wide window.
        row("autoPosCheck", {724, 151, 208, 20}, "Automatic Position", false, -1);
        row("xField", {748, 14, 60, 22}, "", false, -1);
        row("yField", {748, 48, 60, 22}, "", false, -1);
        row("wField", {834, 82, 60, 22}, "", false, -1);
        row("hField", {834, 116, 60, 22}, "", false, -1);
    }
    void windowControls()
    {
        auto cause = sampleCause();
        checkWindowRow(cause.get(), QSize(712, 420), "namnField");
    }

    void titleAndLoadedControls()
    {
        auto cause = sampleCause();
        // As with the barrier, the title carries E2-C1 rather than the IDNRStr value H2-O1.
        checkTitleAndLoadedControls(cause.get(), "Edit Cause: E2-C1", [](auto& editor) {
            QCOMPARE(editor.namnField->selectedText(), QStringLiteral("Worn seal"));
            QCOMPARE(editor.faktorField->currentText(), QStringLiteral("Skill"));
            QCOMPARE(editor.hornrundField->text(), QStringLiteral("7"));
            QCOMPARE(editor.linesizeField->text(), QStringLiteral("3"));
            QCOMPARE(editor.fontMenu->currentText(), QStringLiteral("Calibri"));
            QVERIFY(!editor.autoPosCheck->isChecked());
            QVERIFY(!editor.autoHeightCheck->isChecked());
        });
    }

    // The factor list has exactly these fifteen rows, "-" shown at first.
    void factorRows()
    {
        // QCOMPARE checks the whole list in order, so each string, its spacing included, must
        // match the editor's item exactly.
        const QStringList expected{"Equipment", "Human", "Enviroment", "-",
                                   "Contributing factors outside the organisation", "Human error",
                                   "Governance and management of operations",
                                   "Work resources  vs demands", "Working Conditions",
                                   "Working hours", "Skill", "Work supervision", "Information",
                                   "Instructions and Procedures", "Equipment related"};
        // A freshly built editor with no cause loaded shows what the list starts as.
        EditOrsakFonster editor;
        QStringList rows;
        for (int i = 0; i < editor.faktorField->count(); ++i)
            rows << editor.faktorField->itemText(i);
        QCOMPARE(rows, expected);
        QCOMPARE(editor.faktorField->currentText(), QStringLiteral("-"));
        // The factor box must be editable so free text that is not one of the rows can be entered
        // and stored.
        QVERIFY(editor.faktorField->isEditable());
    }

    void factorRoundTrips_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("pick");  // row chosen; empty: none
        // "<keep>" is needed because an empty string is itself a value to type, tested by the
        // "emptied" row.
        QTest::addColumn<QString>("typed"); // text typed after; "<keep>": nothing typed
        QTest::addColumn<QString>("expected");
        QTest::newRow("untouched row") << "Skill" << "" << "<keep>" << "Skill";
        QTest::newRow("pick a row") << "Skill" << "Human error" << "<keep>" << "Human error";
        QTest::newRow("pick the dash") << "Skill" << "-" << "<keep>" << "-";
        QTest::newRow("free text") << "Skill" << "" << "Pressure too high" << "Pressure too high";
        QTest::newRow("emptied") << "Skill" << "" << "" << "";
        // A stored factor that is not in the list, such as "Utrustning" or "Tired", is shown as
        // the current text and written back as it was.
        QTest::newRow("another language kept") << "Utrustning" << "" << "<keep>" << "Utrustning";
        QTest::newRow("free text kept") << "Tired" << "" << "<keep>" << "Tired";
    }
    void factorRoundTrips()
    {
        QFETCH(QString, stored);
        QFETCH(QString, pick);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        auto cause = sampleCause();
        cause->faktor = stored;
        queue([&](EditOrsakFonster& editor) {
            QCOMPARE(editor.faktorField->currentText(), stored);
            if (!pick.isEmpty())
                editor.faktorField->setCurrentIndex(editor.faktorField->findText(pick));
            if (typed != "<keep>") {
                // Select all, then Delete, clears the line edit so the typed text replaces the old
                // factor instead of being appended to it.
                editor.faktorField->lineEdit()->selectAll();
                QTest::keyClick(editor.faktorField->lineEdit(), Qt::Key_Delete);
                QTest::keyClicks(editor.faktorField->lineEdit(), typed);
            }
            // Typing never adds to the list.
            QCOMPARE(editor.faktorField->count(), 15);
        });
        QVERIFY(EditOrsakFonster::DoDialog(cause.get()));
        QCOMPARE(cause->faktor, expected);
    }

    void cornerRadius_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stored");
        // Unlike the outline size, the corner radius has no bounds: -4 is stored as -4, "12.7"
        // loses its fraction and becomes 12, and text that is not a number gives 0.
        QTest::newRow("square") << "0" << 0;
        QTest::newRow("new cause's") << "20" << 20;
        QTest::newRow("fraction dropped") << "12.7" << 12;
        QTest::newRow("not a number") << "abc" << 0;
        QTest::newRow("negative") << "-4" << -4;
    }
    void cornerRadius()
    {
        QFETCH(QString, text);
        QFETCH(int, stored);
        auto cause = sampleCause();
        queue([&](EditOrsakFonster& editor) {
            editor.hornrundField->setText(text);
        });
        QVERIFY(EditOrsakFonster::DoDialog(cause.get()));
        QCOMPARE(cause->hornRundning, stored);
    }

    // The preview rounds the box's corners by the corner field: the fill
    // reaches the box's corner only when the corners are square.
    void previewCorners_data()
    {
        QTest::addColumn<QString>("corner");
        QTest::addColumn<bool>("cornerFilled");
        QTest::newRow("square") << "0" << true;
        QTest::newRow("rounded") << "40" << false;
        QTest::newRow("not a number is square") << "abc" << true;
    }
    void previewCorners()
    {
        QFETCH(QString, corner);
        QFETCH(bool, cornerFilled);
        auto cause = sampleCause();
        cause->backColor = 0x0000FF00;
        // Line size 0 leaves no frame, so a pixel at the box corner shows the fill or the white
        // behind it and nothing else.
        cause->lineSize = 0;
        queue([&](EditOrsakFonster& editor) {
            // The preview is grabbed right after setText, so a change to the corner field already
            // reaches the preview.
            editor.hornrundField->setText(corner);
            const QImage picture = editor.exempelBild->grab().toImage();
            // (100, 50) is near the middle of the 220x100 preview and must be fill in every row.
            QCOMPARE(QColor(picture.pixel(100, 50)), QColor(Qt::green));
            // (11, 11) lies in the box's corner; a 40 radius cuts it away, while 0 and "abc" (read
            // as 0) leave it filled.
            QCOMPARE(QColor(picture.pixel(11, 11)) == QColor(Qt::green), cornerFilled);
        }, Closing::CancelButton);
        EditOrsakFonster::DoDialog(cause.get());
    }

    void okWithoutChangeRewritesTheListedFields_data()
    {
        test::addFieldColumns();
        QTest::newRow("title line break -> blank") << "namn" << "A B";
        QTest::newRow("description CR -> LF") << "beskrivning" << "first\nsecond";
        QTest::newRow("factor") << "faktor" << "Skill";
        QTest::newRow("text colour gets top byte 1") << "textColor" << "01123456";
        QTest::newRow("frame colour as it was") << "frameColor" << "02abcdef";
        QTest::newRow("fill colour as it was") << "backColor" << "00f0e0d0";
        QTest::newRow("fixed width") << "fastVidd" << "0";
        QTest::newRow("auto height") << "autoHojd" << "0";
        // The automatic-position box is hidden in this window, yet its stored value must come back
        // unchanged through OK.
        QTest::newRow("automatic position passes through") << "automatiskPlacering" << "0";
        QTest::newRow("line size") << "lineSize" << "3";
        QTest::newRow("text size") << "fontSize" << "11";
        QTest::newRow("corner") << "hornRundning" << "7";
        QTest::newRow("missing font kept") << "rutFont" << "Calibri";
        QTest::newRow("kind value untouched") << "typ" << "5";
        QTest::newRow("position and size untouched") << "geometry" << "-40,50 130x44";
        QTest::newRow("display flags untouched") << "flags" << "10101";
    }
    void okWithoutChangeRewritesTheListedFields()
    {
        auto cause = sampleCause();
        cause->namn = QStringLiteral("A\nB");
        checkOkWithoutChange(*cause);
    }

    void closingWithoutOkChangesNothing_data() { test::addClosingWithoutOkRows(); }
    void closingWithoutOkChangesNothing()
    {
        auto cause = sampleCause();
        const auto before = sampleCause();
        // hornRundning is listed here because this editor has a corner field, unlike the barrier
        // editor.
        checkClosingChangesNothing(*cause, *before,
                                   {"namn", "beskrivning", "faktor", "textColor", "frameColor",
                                    "backColor", "fastVidd", "autoHojd", "automatiskPlacering",
                                    "lineSize", "fontSize", "hornRundning", "rutFont"});
    }
};

QTEST_MAIN(CauseEditorTest)
#include "tst_causeeditor.moc"
