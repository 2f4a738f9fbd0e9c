// The Barrier editor on its own: its window, the outline size, the type
// buttons, what OK writes and its preview, drawn by the picture's own
// barrier drawing.
#include "editors/EditBarriarFonster.h"
#include "editors/EditorPreview.h"
#include "editors/FargValjarRuta.h"
#include "model/Barriar.h"

#include "EditorTestCase.h"

#include <QtTest>

#include <memory>

using namespace orlev;
using test::Closing;

namespace {

// The barrier of event 3, every field away from its default.
std::unique_ptr<Barriar> sampleBarrier()
{
    // The second argument is left null here; the deviation fixture passes the owning event in that
    // place, so this barrier belongs to no event.
    auto barrier = std::make_unique<Barriar>(QStringLiteral("Guard rail"), nullptr);
    barrier->IDNRStr = QStringLiteral("H3-B");
    // The carriage return is what the OK rows expect to come back as a line feed
    // ("first\nsecond").
    barrier->beskrivning = QStringLiteral("first\rsecond");
    // Type 2 matches the third radio button, "Lacking/Potential", which titleAndLoadedControls
    // expects checked.
    barrier->typ = 2;
    // The shared sample appearance supplies the values the OK rows read back: frame 02abcdef, fill
    // 00f0e0d0, line size 3, text size 11, font Calibri, and Fixed Width off.
    test::giveSampleAppearance(*barrier);
    barrier->automatiskPlacering = false;
    // Nothing in this editor writes the corner radius, so 9 must survive OK unchanged.
    barrier->hornRundning = 9;
    // Only the position is set; the 12x40 in the expected geometry "44,70 12x40" is the barrier's
    // own size, which the preview test also relies on (43..55 x 10..50).
    barrier->Xpos = 44;
    barrier->Ypos = 70;
    // These five flags read back as "11001" in the display-flags row.
    barrier->dennaKolumnRitas = {true, true, false, false, true};
    return barrier;
}

} // namespace

// queue, checkWindowRow and the other check helpers come from EditorTestCase; a queued lambda runs
// inside the open dialog, which then closes by OK unless a Closing value is given, as the bare
// QVERIFY on DoDialog in outlineSize shows.
class BarrierEditorTest : public test::EditorTestCase<EditBarriarFonster> {
    Q_OBJECT

private slots:
    void windowControls_data()
    {
        // Each row gives a control's object name, geometry, text, a shown flag and a last number
        // that counts 0 to 10 through the input controls and buttons and is -1 for labels, colour
        // pickers and the preview.
        test::addControlColumns();
        const auto row = &test::controlRow;
        row("namnField", {130, 14, 220, 22}, "", true, 0);
        // A name with an index in parentheses addresses one element of an array member of the
        // editor, here typeRadioB.
        row("typeRadioB(0)", {130, 80, 220, 20}, "Functional", true, 1);
        row("typeRadioB(1)", {130, 112, 220, 20}, "Broken", true, 2);
        row("typeRadioB(2)", {130, 144, 220, 20}, "Lacking/Potential", true, 3);
        row("beskrivningField", {130, 176, 220, 120}, "", true, 4);
        row("OKButton", {270, 638, 80, 22}, "OK", true, 5);
        row("PushButton2", {178, 638, 80, 22}, "Cancel", true, 6);
        row("linesizeField", {130, 308, 60, 22}, "", true, 7);
        row("fontMenu", {130, 416, 220, 22}, "", true, 8);
        row("textsizeField", {130, 450, 60, 22}, "", true, 9);
        // The check box maps straight to fastVidd: unchecked here, and the OK row expects fastVidd
        // 0.
        row("autoSizeCheck", {130, 48, 208, 20}, "Fixed Width", true, 10);
        row("fargValjare(0)", {130, 342, 60, 25}, "", true, -1);
        row("fargValjare(1)", {130, 379, 60, 25}, "", true, -1);
        row("fargValjare(2)", {130, 484, 60, 25}, "", true, -1);
        row("exempelBild", {130, 521, 220, 100}, "", true, -1);
        row("Label1", {20, 16, 98, 20}, "Title:", true, -1);
        row("Label3", {20, 80, 98, 20}, "Barrier type:", true, -1);
        row("Label9", {20, 177, 98, 20}, "Description:", true, -1);
        row("Label10", {20, 309, 98, 20}, "Outline Size:", true, -1);
        row("Label16", {202, 309, 98, 20}, "(1–5)", true, -1);
        row("Label15", {20, 347, 98, 20}, "Color:", true, -1);
        row("Label12", {20, 384, 98, 20}, "Fill Color:", true, -1);
        row("Label11", {20, 417, 98, 20}, "Font:", true, -1);
        row("Label13", {20, 451, 98, 20}, "Size:", true, -1);
        row("Label14", {33, 489, 85, 20}, "Color:", true, -1);
        // These four rows carry false in the shown flag: the controls exist on the editor but are
        // not displayed in this window.
        row("autoPosCheck", {380, 150, 208, 20}, "Automatic Position", false, -1);
        row("autoHeightCheck", {380, 184, 208, 20}, "Auto Height", false, -1);
        row("xField", {404, 14, 60, 22}, "", false, -1);
        row("hField", {404, 116, 60, 22}, "", false, -1);
    }
    void windowControls()
    {
        auto barrier = sampleBarrier();
        // 370x680 is the expected dialog size; namnField is the control the dialog starts in, and
        // the next test finds its whole text selected.
        checkWindowRow(barrier.get(), QSize(370, 680), "namnField");
    }

    void titleAndLoadedControls()
    {
        auto barrier = sampleBarrier();
        // The expected title shows E3-B, not the IDNRStr value H3-B set in sampleBarrier, so the
        // title does not simply copy that field.
        checkTitleAndLoadedControls(barrier.get(), "Edit Barrier: E3-B", [](auto& editor) {
            QCOMPARE(editor.namnField->selectedText(), QStringLiteral("Guard rail"));
            QVERIFY(editor.typeRadioB[2]->isChecked());
            QCOMPARE(editor.linesizeField->text(), QStringLiteral("3"));
            QCOMPARE(editor.textsizeField->text(), QStringLiteral("11"));
            QVERIFY(!editor.autoSizeCheck->isChecked());
        });
    }

    // Stored outline sizes stay in 1..5 and fractions are cut off, not rounded: "4.9" gives 4 and
    // "5.4" gives 5; "0.5" cuts to 0 and is raised to 1; text that is not a number and an empty
    // field also give 1.
    void outlineSize_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stored");
        QTest::newRow("3") << "3" << 3;
        QTest::newRow("0") << "0" << 1;
        QTest::newRow("-4") << "-4" << 1;
        QTest::newRow("abc") << "abc" << 1;
        QTest::newRow("empty") << "" << 1;
        QTest::newRow("9") << "9" << 5;
        QTest::newRow("12") << "12" << 5;
        QTest::newRow("0.5") << "0.5" << 1;
        QTest::newRow("5.4") << "5.4" << 5;
        QTest::newRow("4.9") << "4.9" << 4;
    }
    void outlineSize()
    {
        QFETCH(QString, text);
        QFETCH(int, stored);
        auto barrier = sampleBarrier();
        queue([&](EditBarriarFonster& editor) {
            editor.linesizeField->setText(text);
        });
        // The value OK stores and the static outlineFromField must agree for every row, so the
        // helper can be tested apart from the dialog.
        QVERIFY(EditBarriarFonster::DoDialog(barrier.get()));
        QCOMPARE(barrier->lineSize, stored);
        QCOMPARE(EditBarriarFonster::outlineFromField(text), stored);
    }

    void type_data()
    {
        QTest::addColumn<int>("storedType");
        // The Cancel row shows that a click only changes typ when OK closes the dialog.
        QTest::addColumn<int>("click");   // button clicked; -1 none
        QTest::addColumn<Closing>("closing");
        QTest::addColumn<int>("expected");
        QTest::newRow("untouched 2 stays 2") << 2 << -1 << Closing::OK << 2;
        QTest::newRow("Functional + OK") << 2 << 0 << Closing::OK << 0;
        QTest::newRow("Functional + Cancel") << 2 << 0 << Closing::CancelButton << 2;
        QTest::newRow("Broken + OK") << 0 << 1 << Closing::OK << 1;
        QTest::newRow("untouched 0 stays 0") << 0 << -1 << Closing::OK << 0;
        // Values outside 0..2 light no button, and with no click they are written back unchanged
        // rather than forced into range.
        QTest::newRow("unknown type kept") << 7 << -1 << Closing::OK << 7;
        QTest::newRow("negative type kept") << -1 << -1 << Closing::OK << -1;
        QTest::newRow("unknown type, Broken chosen") << 7 << 1 << Closing::OK << 1;
    }
    void type()
    {
        QFETCH(int, storedType);
        QFETCH(int, click);
        QFETCH(Closing, closing);
        QFETCH(int, expected);
        auto barrier = sampleBarrier();
        barrier->typ = storedType;
        queue([&](EditBarriarFonster& editor) {
            // For 7 or -1 no index equals storedType, so the loop also checks that no button at
            // all is checked.
            for (int i = 0; i < EditBarriarFonster::kTypeButtons; ++i)
                QCOMPARE(editor.typeRadioB[i]->isChecked(), i == storedType);
            if (click >= 0)
                QTest::mouseClick(editor.typeRadioB[click], Qt::LeftButton, {}, QPoint(5, 10));
        }, closing);
        // DoDialog returns true only when OK closed the dialog, so Cancel must give false.
        QCOMPARE(EditBarriarFonster::DoDialog(barrier.get()), closing == Closing::OK);
        QCOMPARE(barrier->typ, expected);
    }

    // The bar stands at canvas 43..55 x 10..50; types 0 and 1 fill it (the
    // broken bar away from its gap), the lacking type leaves it open.
    void previewDrawsTheBarrier_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("filled");
        QTest::newRow("functional") << 0 << true;
        QTest::newRow("broken") << 1 << true;
        QTest::newRow("lacking") << 2 << false;
    }
    void previewDrawsTheBarrier()
    {
        QFETCH(int, type);
        QFETCH(bool, filled);
        auto barrier = sampleBarrier();
        barrier->typ = type;
        // 0x0000FF00 is read back from the preview as Qt::green; an outline size of 1 keeps the
        // frame off the sampled points, which sit 3 pixels or more inside the bar.
        barrier->backColor = 0x0000FF00;
        barrier->frameColor = 0x000000FF;
        barrier->lineSize = 1;
        queue([&](EditBarriarFonster& editor) {
            // grab renders the preview widget into an image whose pixel coordinates are the canvas
            // coordinates given above the data function.
            const QImage picture = editor.exempelBild->grab().toImage();
            for (const QPoint inside : {QPoint(46, 13), QPoint(52, 16), QPoint(49, 45)})
                QCOMPARE(QColor(picture.pixel(inside)) == QColor(Qt::green), filled);
            // Nothing of the bar reaches beyond its rectangle.
            for (const QPoint outside : {QPoint(41, 20), QPoint(58, 20), QPoint(49, 8)})
                QCOMPARE(QColor(picture.pixel(outside)), QColor(Qt::white));
        }, Closing::CancelButton);
        // Its result is not checked; the checks all run inside the queued lambda before Cancel
        // closes the dialog.
        EditBarriarFonster::DoDialog(barrier.get());
    }

    void okWithoutChangeRewritesTheListedFields_data()
    {
        test::addFieldColumns();
        // Each row names a field and the text it must hold after OK with nothing touched; a line
        // break in the title becomes one blank.
        QTest::newRow("title line break -> blank") << "namn" << "A B";
        QTest::newRow("description CR -> LF") << "beskrivning" << "first\nsecond";
        QTest::newRow("type") << "typ" << "2";
        // Only the text colour gains a top byte of 01 on OK; the frame and fill colours keep the
        // 02 and 00 they were given.
        QTest::newRow("text colour gets top byte 1") << "textColor" << "01123456";
        QTest::newRow("frame colour as it was") << "frameColor" << "02abcdef";
        QTest::newRow("fill colour as it was") << "backColor" << "00f0e0d0";
        QTest::newRow("fixed width") << "fastVidd" << "0";
        QTest::newRow("outline size") << "lineSize" << "3";
        QTest::newRow("text size") << "fontSize" << "11";
        QTest::newRow("missing font kept") << "rutFont" << "Calibri";
        QTest::newRow("auto height untouched") << "autoHojd" << "0";
        QTest::newRow("automatic position untouched") << "automatiskPlacering" << "0";
        QTest::newRow("corner untouched") << "hornRundning" << "9";
        QTest::newRow("position untouched") << "geometry" << "44,70 12x40";
        QTest::newRow("display flags untouched") << "flags" << "11001";
    }
    void okWithoutChangeRewritesTheListedFields()
    {
        auto barrier = sampleBarrier();
        // A line break is put into the title only for this test, to exercise the first row.
        barrier->namn = QStringLiteral("A\nB");
        checkOkWithoutChange(*barrier);
    }

    void closingWithoutOkChangesNothing_data() { test::addClosingWithoutOkRows(); }
    void closingWithoutOkChangesNothing()
    {
        auto barrier = sampleBarrier();
        // A second, untouched sample gives the values every listed field must still hold after the
        // dialog closes without OK.
        const auto before = sampleBarrier();
        checkClosingChangesNothing(*barrier, *before,
                                   {"namn", "beskrivning", "typ", "textColor", "frameColor",
                                    "backColor", "fastVidd", "autoHojd", "automatiskPlacering",
                                    "lineSize", "fontSize", "rutFont"});
    }
};

QTEST_MAIN(BarrierEditorTest)
#include "tst_barriereditor.moc"
