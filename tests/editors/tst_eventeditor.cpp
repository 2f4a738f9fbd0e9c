// The Event editor on its own: its window, how it loads an event, what OK
// writes and that nothing else does.
#include "editors/EditHandelseFonster.h"
#include "strings/AccessKeys.h"
#include "editors/EditorPreview.h"
#include "editors/EventPreview.h"
#include "editors/FargValjarRuta.h"
#include "model/Handelse.h"
#include "strings/DynStrings.h"

#include "EditorTestCase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

using namespace orlev;
using test::Closing;

namespace {

// An event with every field the editor shows set away from its defaults.
std::unique_ptr<Handelse> sampleEvent()
{
    auto event = std::make_unique<Handelse>(QStringLiteral("Pump stops"));
    event->IDNRStr = QStringLiteral("H3");
    // A CR LF pair and a lone CR, so the loaded area shows three lines and OK writes them back
    // with LF.
    event->beskrivning = QStringLiteral("first\r\nsecond\rthird");
    // This column value keeps its CR; the tests check that OK leaves an unedited column exactly
    // so.
    event->Kolumner.setValue(QStringLiteral("What happened?"), QStringLiteral("Stop\rnow"));
    event->Kolumner.setValue(QStringLiteral("Who was involved?"), QStringLiteral("Operator"));
    // typ 2 with rad 1 selects typRButton 4, "None, Event On New Row", per the arrow rows below.
    event->typ = 2;
    event->rad = 1;
    // The tests below expect from this line size 3, text size 11, font Calibri, frame colour
    // 0x02ABCDEF, fill 0x00F0E0D0 and text colour 0x00123456.
    test::giveSampleAppearance(*event);
    // With automatic placement off, the position and size 40,50 130x44 are kept, and OK must leave
    // them untouched.
    event->automatiskPlacering = false;
    event->Xpos = 40;
    event->Ypos = 50;
    event->w = 130;
    event->h = 44;
    return event;
}

} // namespace

// The base class supplies platform, queue and the check helpers; queue holds a callback that runs
// on the editor once DoDialog has opened it, after which the editor closes as the Closing argument
// says, and with no Closing given these tests expect DoDialog to report OK.
class EventEditorTest : public test::EditorTestCase<EditHandelseFonster> {
    Q_OBJECT

private slots:
    // ---- Window --------------------------------------------------------------

    void windowControls_data()
    {
        test::addControlColumns();
        const auto row = &test::controlRow;
        // Each row names a control, with its index for arrays, then gives its rectangle as x, y,
        // width and height, followed by its caption.
        row("namnField", {130, 14, 220, 22}, "", true, 0);
        row("kolumnNamnPopup", {130, 48, 220, 22}, "", true, 1);
        row("kolumnDataField", {130, 82, 220, 96}, "", true, 2);
        // The arrow buttons are stacked Solid, Dotted, Dotted new row, None, None new row, which
        // is index order 0, 1, 3, 2, 4 rather than 0 to 4.
        row("typRButton(0)", {130, 191, 220, 20}, "Solid", true, 3);
        row("typRButton(1)", {130, 223, 220, 20}, "Dotted", true, 4);
        row("typRButton(3)", {130, 255, 220, 20}, "Dotted, Event On New Row", true, 5);
        row("typRButton(2)", {130, 287, 220, 20}, "None", true, 6);
        row("typRButton(4)", {130, 319, 220, 20}, "None, Event On New Row", true, 7);
        row("beskrivningField", {130, 351, 220, 96}, "", true, 8);
        row("linesizeField", {472, 82, 60, 22}, "", true, 9);
        row("fontMenu", {472, 190, 220, 22}, "", true, 10);
        row("textsizeField", {472, 223, 60, 22}, "", true, 11);
        row("OKButton", {612, 439, 80, 22}, "OK", true, 12);
        row("PushButton2", {520, 439, 80, 22}, "Cancel", true, 13);
        row("autoSizeCheck", {472, 16, 208, 20}, "Fixed Width", true, 14);
        row("autoHeightCheck", {472, 49, 208, 20}, "Auto Height", true, 15);
        row("fargValjare(0)", {472, 116, 60, 25}, "", true, -1);
        row("fargValjare(1)", {472, 153, 60, 25}, "", true, -1);
        row("fargValjare(2)", {472, 257, 60, 25}, "", true, -1);
        row("exempelBild", {472, 311, 220, 100}, "", true, -1);
        row("Label1", {20, 16, 98, 20}, "Title:", true, -1);
        row("Label9", {20, 49, 98, 20}, "Columns:", true, -1);
        row("Label8", {20, 191, 98, 20}, "Arrow to Event:", true, -1);
        row("Label2", {20, 351, 98, 19}, "Description:", true, -1);
        row("Label14", {362, 83, 98, 20}, "Frame Size:", true, -1);
        row("Label19", {362, 121, 98, 20}, "Color:", true, -1);
        row("Label16", {362, 158, 98, 20}, "Fill Color:", true, -1);
        row("Label15", {362, 191, 98, 20}, "Font:", true, -1);
        row("Label17", {362, 224, 98, 20}, "Size:", true, -1);
        row("Label18", {362, 262, 98, 20}, "Color:", true, -1);
        // autoPosCheck, wField, hField and their labels start beyond x = 712, and xField, yField
        // and their labels above y = 0, so they lie outside the 712 by 481 window.
        row("autoPosCheck", {741, 16, 208, 20}, "Automatic Position", false, -1);
        row("nastaRadCB", {20, 117, 98, 20}, "Place Event on New Row", false, -1);
        row("xField", {620, -92, 60, 22}, "", false, -1);
        row("yField", {620, -65, 60, 22}, "", false, -1);
        row("wField", {814, 49, 60, 22}, "", false, -1);
        row("hField", {814, 83, 60, 22}, "", false, -1);
        row("Label12", {596, -91, 20, 20}, "X:", false, -1);
        row("Label10", {596, -64, 20, 20}, "Y:", false, -1);
        row("Label13", {704, 50, 98, 20}, "Width:", false, -1);
        row("Label11", {704, 84, 98, 20}, "Height:", false, -1);
    }
    void windowControls()
    {
        auto event = sampleEvent();
        checkWindowRow(event.get(), QSize(712, 481), "namnField");
    }

    // Every button answers Alt and a letter of its caption, no two the same.
    void buttonsHaveTheirOwnAccessKeys()
    {
        auto event = sampleEvent();
        QStringList buttons;
        queue([&](EditHandelseFonster& editor) {
            QSet<QChar> keys;
            for (QPushButton* button : editor.findChildren<QPushButton*>()) {
                // Buttons inside other child widgets are skipped; only the window's own buttons
                // must have distinct keys.
                if (button->parentWidget() != &editor)
                    continue;
                const QChar key = AccessKeys::keyOf(button->text());
                QVERIFY2(!key.isNull() && !keys.contains(key), qPrintable(button->text()));
                // A button's shortcut must be Alt plus exactly the key taken from its caption, so
                // caption and shortcut cannot drift apart.
                QCOMPARE(button->shortcut(), QKeySequence(Qt::ALT | key.unicode()));
                keys.insert(key);
                buttons << button->objectName();
            }
        }, Closing::CancelButton);
        QVERIFY(!EditHandelseFonster::DoDialog(event.get()));
        // At least two buttons must have been checked, so a loop that found none cannot pass.
        QVERIFY(buttons.size() >= 2);
    }

    void titleAndLoadedControls()
    {
        auto event = sampleEvent();
        const QString title = QStringLiteral("Edit Event: E3");
        checkTitleAndLoadedControls(event.get(), title, [](EditHandelseFonster& editor) {
            QCOMPARE(editor.namnField->text(), QStringLiteral("Pump stops"));
            // The whole title is selected on opening, so typing replaces it.
            QCOMPARE(editor.namnField->selectedText(), QStringLiteral("Pump stops"));
            // The CR LF and the lone CR of the sample each show as one line break.
            QCOMPARE(editor.beskrivningField->toPlainText(), QStringLiteral("first\nsecond\nthird"));
            QCOMPARE(editor.kolumnNamnPopup->count(), 2);
            QCOMPARE(editor.kolumnNamnPopup->currentIndex(), 0);
            // The first column is chosen on opening, and its CR value shows as a line break.
            QCOMPARE(editor.kolumnDataField->toPlainText(), QStringLiteral("Stop\nnow"));
            // Choosing the other column loads that column's value into the same area.
            editor.kolumnNamnPopup->setCurrentIndex(1);
            QCOMPARE(editor.kolumnDataField->toPlainText(), QStringLiteral("Operator"));
            QCOMPARE(editor.linesizeField->text(), QStringLiteral("3"));
            QCOMPARE(editor.textsizeField->text(), QStringLiteral("11"));
            QCOMPARE(editor.fontMenu->currentText(), QStringLiteral("Calibri"));
            // The chooser holds the frame colour whole, its 0x02 top byte included.
            QCOMPARE(editor.fargValjare[0]->GetFarg(), 0x02ABCDEFu);
            QCOMPARE(editor.fargValjare[2]->GetFarg(), 0x00123456u);
            QVERIFY(!editor.autoSizeCheck->isChecked());
            QVERIFY(!editor.autoPosCheck->isChecked());
            QCOMPARE(editor.findChild<QLineEdit*>("xField")->text(), QStringLiteral("40"));
            QCOMPARE(editor.findChild<QLineEdit*>("hField")->text(), QStringLiteral("44"));
        });
    }

    // ---- Arrow style -----------------------------------------------------------

    void arrowButtons_data()
    {
        QTest::addColumn<int>("typ");
        QTest::addColumn<int>("rad");
        QTest::addColumn<int>("button");   // selected when the editor opens; -1 none
        QTest::addColumn<int>("choose");   // button clicked before OK; -1 none
        QTest::addColumn<int>("storedTyp");
        QTest::addColumn<int>("storedRad");
        // Without a click the loaded pair picks the button: typ 0 gives button 0 whatever rad is,
        // typ 1 gives 1 or 3 and typ 2 gives 2 or 4 as rad is 0 or not, and OK then stores typ and
        // rad unchanged.
        QTest::newRow("solid") << 0 << 0 << 0 << -1 << 0 << 0;
        QTest::newRow("dotted") << 1 << 0 << 1 << -1 << 1 << 0;
        QTest::newRow("none") << 2 << 0 << 2 << -1 << 2 << 0;
        QTest::newRow("dotted, new row") << 1 << 1 << 3 << -1 << 1 << 1;
        QTest::newRow("none, new row") << 2 << 1 << 4 << -1 << 2 << 1;
        QTest::newRow("solid with a new row keeps it") << 0 << 1 << 0 << -1 << 0 << 1;
        // Any nonzero rad counts as a new row, and 5 is stored back as 5, not 1.
        QTest::newRow("a new-row value of 5 is kept") << 1 << 5 << 3 << -1 << 1 << 5;
        // A typ with no button leaves every button clear and is stored as loaded.
        QTest::newRow("unknown arrow: no button, kept") << 7 << 0 << -1 << -1 << 7 << 0;
        // A click sets both fields: button 3 stores typ 1 with rad 1, button 4 typ 2 with rad 1,
        // and buttons 0, 1 and 2 their own typ with rad 0.
        QTest::newRow("choose dotted, new row") << 0 << 0 << 0 << 3 << 1 << 1;
        QTest::newRow("choose none, new row") << 1 << 0 << 1 << 4 << 2 << 1;
        QTest::newRow("choose solid drops the new row") << 2 << 1 << 4 << 0 << 0 << 0;
        // Clicking Dotted clears the loaded rad 1, whereas the unclicked Solid row above keeps it.
        QTest::newRow("choose dotted from solid with new row") << 0 << 1 << 0 << 1 << 1 << 0;
        QTest::newRow("choose from unknown") << 7 << 1 << -1 << 2 << 2 << 0;
    }
    void arrowButtons()
    {
        QFETCH(int, typ);
        QFETCH(int, rad);
        QFETCH(int, button);
        QFETCH(int, choose);
        QFETCH(int, storedTyp);
        QFETCH(int, storedRad);

        auto event = sampleEvent();
        event->typ = typ;
        event->rad = rad;
        queue([&](EditHandelseFonster& editor) {
            for (int i = 0; i < EditHandelseFonster::kArrowButtons; ++i)
                QCOMPARE(editor.typRButton[i]->isChecked(), i == button);
            if (choose >= 0)
                QTest::mouseClick(editor.typRButton[choose], Qt::LeftButton, {}, QPoint(5, 10));
        });
        QVERIFY(EditHandelseFonster::DoDialog(event.get()));
        QCOMPARE(event->typ, storedTyp);
        QCOMPARE(event->rad, storedRad);
    }

    // ---- OK and Cancel -----------------------------------------------------------

    void okWithoutChangeRewritesTheListedFields_data()
    {
        test::addFieldColumns();
        // The title set below as "A\nB" is stored as "A B" even though nothing was edited.
        QTest::newRow("title") << "namn" << "A B";
        // The text area shows a CR LF as one line break, and stores what it shows.
        QTest::newRow("description, line ends become LF") << "beskrivning" << "first\nsecond\nthird";
        // The text colour 0x00123456 comes back as 0x01123456, while frame and fill keep their own
        // top bytes.
        QTest::newRow("text colour gets top byte 1") << "textColor" << "01123456";
        QTest::newRow("frame colour as it was") << "frameColor" << "02abcdef";
        QTest::newRow("fill colour as it was") << "backColor" << "00f0e0d0";
        QTest::newRow("arrow") << "typ" << "2";
        QTest::newRow("new row") << "rad" << "1";
        QTest::newRow("fixed width") << "fastVidd" << "0";
        QTest::newRow("auto height") << "autoHojd" << "0";
        QTest::newRow("automatic position") << "automatiskPlacering" << "0";
        QTest::newRow("line size") << "lineSize" << "3";
        QTest::newRow("text size") << "fontSize" << "11";
        QTest::newRow("missing font kept") << "rutFont" << "Calibri";
        // An unedited column is not rewritten from its area, so its CR stays.
        QTest::newRow("column values untouched")
            << "Kolumner" << "What happened?|Who was involved?=Stop\rnow|Operator";
        QTest::newRow("position and size untouched") << "geometry" << "40,50 130x44";
    }
    void okWithoutChangeRewritesTheListedFields()
    {
        auto event = sampleEvent();
        event->namn = QStringLiteral("A\nB");
        checkOkWithoutChange(*event);
    }

    void okStoresEveryChangedControl()
    {
        auto event = sampleEvent();
        // The answers are used in the order the choosers are clicked below, and the stored values
        // show that order is frame, fill, text colour.
        platform->queueColour(QColor(0x10, 0x20, 0x30));
        platform->queueColour(QColor(0x40, 0x50, 0x60));
        platform->queueColour(QColor(0, 0, 0));
        queue([&](EditHandelseFonster& editor) {
            editor.namnField->setText("New title");
            editor.beskrivningField->setPlainText("desc");
            editor.kolumnNamnPopup->setCurrentIndex(1);
            // OK writes the edited column with its CR turned into LF and leaves the other column's
            // raw "Stop\rnow" alone.
            editor.kolumnDataField->setPlainText("Two\roperators");
            for (FargValjarRuta* chooser : editor.fargValjare)
                QTest::mouseClick(chooser, Qt::LeftButton, {}, QPoint(10, 10));
            editor.autoSizeCheck->setChecked(true);
            editor.autoHeightCheck->setChecked(true);
            // "4.8" is stored as 4 and "abc" as 0, the fraction cut and the non-number zeroed.
            editor.linesizeField->setText("4.8");
            editor.textsizeField->setText("abc");
            editor.fontMenu->setCurrentIndex(editor.fontMenu->findText("DejaVu Sans"));
        });
        QVERIFY(EditHandelseFonster::DoDialog(event.get()));
        QCOMPARE(event->namn, QStringLiteral("New title"));
        QCOMPARE(event->beskrivning, QStringLiteral("desc"));
        QCOMPARE(event->Kolumner.value("Who was involved?"), QStringLiteral("Two\noperators"));
        QCOMPARE(event->Kolumner.value("What happened?"), QStringLiteral("Stop\rnow"));
        QCOMPARE(event->frameColor, 0x00102030u);
        QCOMPARE(event->backColor, 0x00405060u);
        // Black from the text chooser still gets the 0x01 top byte.
        QCOMPARE(event->textColor, 0x01000000u);
        QVERIFY(event->fastVidd);
        QVERIFY(event->autoHojd);
        QCOMPARE(event->lineSize, 4);
        QCOMPARE(event->fontSize, 0);
        QCOMPARE(event->rutFont, QStringLiteral("DejaVu Sans"));
    }

    void closingWithoutOkChangesNothing_data() { test::addClosingWithoutOkRows(); }
    void closingWithoutOkChangesNothing()
    {
        auto event = sampleEvent();
        // A second, untouched sample gives the values the named fields must still hold after the
        // editor closes without OK.
        const auto before = sampleEvent();
        checkClosingChangesNothing(*event, *before,
                                   {"namn", "beskrivning", "Kolumner", "typ", "rad", "backColor",
                                    "lineSize", "rutFont"});
    }

    // ---- Preview -----------------------------------------------------------------

    void previewDrawsTheControlsValues_data()
    {
        QTest::addColumn<QString>("lineSize");
        QTest::addColumn<quint32>("onTheFrame"); // colour at the box's left edge
        QTest::newRow("frame drawn") << "2" << 0x00FF0000u;
        // With line size 0 or a non-number no frame is drawn, so the box's left edge shows the
        // green fill instead of the red frame.
        QTest::newRow("no frame at 0") << "0" << 0x0000FF00u;
        QTest::newRow("no frame for text") << "abc" << 0x0000FF00u;
        QTest::newRow("huge frame drawn") << "99999999999" << 0x00FF0000u;
    }
    void previewDrawsTheControlsValues()
    {
        QFETCH(QString, lineSize);
        QFETCH(quint32, onTheFrame);
        QImage image(220, 100, QImage::Format_RGB32);
        QPainter g(&image);
        // The values are passed as control texts: title, text size, line size and font, then
        // colours, of which the second is drawn as the frame (red despite its 0x01 top byte) and
        // the third as the fill (green).
        EventPreview::paint(g, {"Title", "10", lineSize, "Carlito", 0x01FF0000u, 0x0000FF00u,
                                0x00000000u});
        g.end();
        const bool huge = lineSize == "99999999999"; // its wide pen covers the canvas
        // Outside the box the canvas stays white, and (150, 70) lies inside it, in the fill.
        QCOMPARE(image.pixel(2, 2) & 0xFFFFFF, huge ? 0xFF0000u : 0xFFFFFFu);
        QCOMPARE(image.pixel(10, 50) & 0xFFFFFF, onTheFrame);
        QCOMPARE(image.pixel(150, 70) & 0xFFFFFF, huge ? 0xFF0000u : 0x00FF00u);
    }

    // ---- Keys and focus ---------------------------------------------------------

    void returnTypesLineBreaksOnlyInTextAreas()
    {
        auto event = sampleEvent();
        bool defaultInArea = true, openAfterReturnInArea = false, defaultAfterArea = false;
        // The callback receives the open editor and returns the result code that DoDialog reports;
        // it shows and activates the window itself because the key clicks need an active window,
        // and returns -1 if that fails.
        platform->queueDialog([&](QDialog& dialog) {
            auto& editor = dynamic_cast<EditHandelseFonster&>(dialog);
            editor.show();
            editor.activateWindow();
            if (!QTest::qWaitForWindowActive(&editor))
                return -1;
            editor.beskrivningField->setFocus();
            // While the text area has focus OK is not the default button, so Return types a line
            // break there and the dialog stays open.
            defaultInArea = editor.OKButton->isDefault();
            QTest::keyClick(editor.beskrivningField, Qt::Key_Return);
            openAfterReturnInArea = editor.isVisible();
            editor.linesizeField->setFocus();
            // With focus in a line field OK is the default again, so this Return accepts the
            // dialog.
            defaultAfterArea = editor.OKButton->isDefault();
            QTest::keyClick(editor.linesizeField, Qt::Key_Return);
            // After the accepting Return the result is Accepted, which DoDialog reports as true.
            return editor.result();
        });
        QVERIFY(EditHandelseFonster::DoDialog(event.get()));
        QVERIFY(!defaultInArea);
        QVERIFY(openAfterReturnInArea);
        QVERIFY(defaultAfterArea);
        QCOMPARE(event->beskrivning.count('\n'), 3); // two loaded, one typed
    }
};

QTEST_MAIN(EventEditorTest)
#include "tst_eventeditor.moc"
