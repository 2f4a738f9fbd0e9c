// The Text box editor on its own: its window, what OK writes, what passes
// through its hidden controls, what it never writes, and its preview.
#include "editors/EditTextFonster.h"
#include "editors/EditorPreview.h"
#include "editors/FargValjarRuta.h"
#include "model/Fritext.h"

#include "EditorTestCase.h"

#include <QtTest>

#include <memory>

using namespace orlev;
using test::Closing;

namespace {

// The second text box of event 3, every field away from its default.
std::unique_ptr<Fritext> sampleTextBox()
{
    // The carriage return in the text and the line feed in the hidden title let the rows below
    // tell conversion from pass-through. The negative frame size and position show whether hidden
    // values come back unchanged, as -3 and -40,-90 130x44 do.
    auto textBox = std::make_unique<Fritext>(QStringLiteral("Pump room\rnote"), nullptr);
    textBox->IDNRStr = QStringLiteral("H3-T2");
    textBox->namn = QStringLiteral("A\nB");
    test::giveSampleAppearance(*textBox);
    textBox->lineSize = -3;
    textBox->Xpos = -40;
    textBox->Ypos = -90;
    textBox->w = 130;
    textBox->h = 44;
    return textBox;
}

// The number of preview pixels that are not white.
int inkIn(EditTextFonster& editor)
{
    // grab() renders the preview as it stands now, so the count follows every edit made before the
    // call.
    const QImage picture = editor.exempelBild->grab().toImage();
    int ink = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ink += QColor(picture.pixel(x, y)) != QColor(Qt::white);
    return ink;
}

} // namespace

// Each test builds its own sample text box. queue() registers a callback that acts on the shown
// editor, and DoDialog is called after it.
class TextBoxEditorTest : public test::EditorTestCase<EditTextFonster> {
    Q_OBJECT

private slots:
    void windowControls_data()
    {
        test::addControlColumns();
        const auto row = &test::controlRow;
        // Rows marked false are the hidden controls. All of them sit at x 400 or beyond, outside
        // the 370-pixel-wide window checked in windowControls.
        row("beskrivningField", {130, 20, 220, 174}, "", true, 0);
        row("fontMenu", {130, 239, 220, 22}, "", true, 1);
        row("textsizeField", {130, 273, 60, 22}, "", true, 2);
        row("OKButton", {270, 490, 80, 22}, "OK", true, 3);
        row("PushButton2", {178, 490, 80, 22}, "Cancel", true, 4);
        row("autoSizeCheck", {130, 206, 208, 20}, "Fixed Width", true, 5);
        row("fargValjare(2)", {130, 307, 60, 25}, "", true, -1);
        row("exempelBild", {130, 344, 220, 100}, "", true, -1);
        row("Label18", {20, 21, 98, 20}, "Text:", true, -1);
        row("Label15", {20, 240, 98, 20}, "Font:", true, -1);
        row("Label16", {20, 274, 98, 20}, "Size:", true, -1);
        row("Label17", {20, 312, 98, 20}, "Color:", true, -1);
        row("namnField", {400, 20, 220, 22}, "", false, -1);
        row("linesizeField", {400, 70, 60, 22}, "", false, -1);
        row("fargValjare(0)", {400, 120, 50, 25}, "", false, -1);
        row("fargValjare(1)", {400, 170, 50, 25}, "", false, -1);
        row("autoHeightCheck", {400, 200, 208, 20}, "Auto Height", false, -1);
        row("xField", {400, 230, 60, 22}, "", false, -1);
        row("hField", {500, 260, 60, 22}, "", false, -1);
    }
    void windowControls()
    {
        auto textBox = sampleTextBox();
        checkWindowRow(textBox.get(), QSize(370, 532), "beskrivningField");
    }

    void titleAndLoadedControls()
    {
        auto textBox = sampleTextBox();
        const QString title = QStringLiteral("Edit Text Box: E3-T2");
        checkTitleAndLoadedControls(textBox.get(), title, [](EditTextFonster& editor) {
            // The stored carriage return shows as a line feed. The hidden title keeps its line
            // feed, which OK later turns into a blank.
            QCOMPARE(editor.beskrivningField->toPlainText(), QStringLiteral("Pump room\nnote"));
            QCOMPARE(editor.namnField->text(), QStringLiteral("A\nB"));
            QCOMPARE(editor.linesizeField->text(), QStringLiteral("-3"));
            QCOMPARE(editor.findChild<QLineEdit*>("yField")->text(), QStringLiteral("-90"));
            QVERIFY(!editor.autoHeightCheck->isChecked());
            QVERIFY(!editor.autoSizeCheck->isChecked());
        });
    }

    void okWithoutChangeRewritesTheListedFields_data()
    {
        test::addFieldColumns();
        // Each row names a field and the text it reads as after OK with nothing changed. Colours
        // are eight hex digits with the top byte first, so the text colour gains top byte 01 while
        // the hidden colours keep their own.
        QTest::newRow("text CR -> LF") << "beskrivning" << "Pump room\nnote";
        QTest::newRow("hidden title's line break -> blank") << "namn" << "A B";
        QTest::newRow("text colour gets top byte 1") << "textColor" << "01123456";
        QTest::newRow("hidden frame colour passes") << "frameColor" << "02abcdef";
        QTest::newRow("hidden fill colour passes") << "backColor" << "00f0e0d0";
        QTest::newRow("hidden frame size passes") << "lineSize" << "-3";
        QTest::newRow("fixed width") << "fastVidd" << "0";
        QTest::newRow("text size") << "fontSize" << "11";
        QTest::newRow("missing font kept") << "rutFont" << "Calibri";
        QTest::newRow("auto height not written") << "autoHojd" << "0";
        QTest::newRow("position and size not written") << "geometry" << "-40,-90 130x44";
    }
    void okWithoutChangeRewritesTheListedFields()
    {
        auto textBox = sampleTextBox();
        checkOkWithoutChange(*textBox);
    }

    // What the user changes reaches the text box; what the hidden automatic
    // height and position fields hold never does.
    void okStoresTheVisibleControlsOnly()
    {
        auto textBox = sampleTextBox();
        queue([&](EditTextFonster& editor) {
            test::changeEveryControl(editor, *platform);
        });
        QVERIFY(EditTextFonster::DoDialog(textBox.get()));
        QCOMPARE(textBox->beskrivning, QStringLiteral("Changed\ntext"));
        QCOMPARE(textBox->fontSize, 117);
        QVERIFY(textBox->fastVidd);
        // 0x01123456: the stored text colour carries top byte 01, as it does after an unchanged
        // OK.
        QCOMPARE(textBox->textColor, 0x01123456u);
        QCOMPARE(textBox->rutFont, QStringLiteral("DejaVu Sans"));
        // autoHojd false and geometry -40,-90 130x44 are the sample's own values, so nothing from
        // the hidden height and position controls was stored.
        QVERIFY(!textBox->autoHojd);
        QCOMPARE(test::fieldText(*textBox, "geometry"), QStringLiteral("-40,-90 130x44"));
    }

    void closingWithoutOkChangesNothing_data() { test::addClosingWithoutOkRows(); }
    void closingWithoutOkChangesNothing()
    {
        auto textBox = sampleTextBox();
        // A second, untouched sample is the reference that each listed field of the edited box is
        // compared with after the editor closes without OK.
        const auto before = sampleTextBox();
        checkClosingChangesNothing(*textBox, *before,
                                   {"namn", "beskrivning", "textColor", "frameColor", "backColor",
                                    "fastVidd", "autoHojd", "lineSize", "fontSize", "rutFont",
                                    "geometry"});
    }

    // The preview shows the text the picture draws, as it is typed; an empty
    // text leaves it white.
    void previewShowsTheText()
    {
        auto textBox = sampleTextBox();
        // Black text, so anything drawn leaves non-white pixels in the preview.
        textBox->textColor = 0x00000000;
        queue([&](EditTextFonster& editor) {
            QVERIFY(inkIn(editor) > 0);
            editor.beskrivningField->clear();
            QCOMPARE(inkIn(editor), 0);
            // keyClicks types one character at a time, so the preview must redraw from edits to
            // the field, not only when the editor opens.
            QTest::keyClicks(editor.beskrivningField, "Wet floor");
            QVERIFY(inkIn(editor) > 0);
        }, Closing::CancelButton);
        // Closing::CancelButton closes the editor with Cancel once the checks have run, so the
        // text box is left as it was built.
        EditTextFonster::DoDialog(textBox.get());
    }
};

QTEST_MAIN(TextBoxEditorTest)
#include "tst_textboxeditor.moc"
