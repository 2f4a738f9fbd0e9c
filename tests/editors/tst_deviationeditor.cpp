// The Deviation editor on its own: its two columns (right: box 1, real
// outcome; left: box 2, expected outcome), Reset, what OK writes and that
// nothing else does.
#include "document/AnalysisDocument.h"
#include "editors/EditAvvikelseFonster.h"
#include "editors/EditorPreview.h"
#include "editors/FargValjarRuta.h"
#include "model/Avvikelse.h"
#include "model/Handelse.h"
#include "storage/DocumentXml.h"

#include "EditorTestCase.h"

#include <QtTest>

#include <memory>

using namespace orlev;
using test::Closing;

namespace {

// Box 1 uses namn, verkligtUtfall, beskrivning and the top-level appearance; box 2 uses namn2,
// forvantatUtfall, beskrivning2 and boxAppearance(2).
void setUpDeviation(Avvikelse& d)
{
    d.namn = QStringLiteral("Pump stopped");
    d.namn2 = QStringLiteral("Pump runs");
    d.verkligtUtfall = QStringLiteral("no flow");
    d.forvantatUtfall = QStringLiteral("flow");
    d.beskrivning = QStringLiteral("real\rdescription");
    d.beskrivning2 = QStringLiteral("expected\rdescription");
    test::giveSampleAppearance(d);
    // This replaces the sample font for box 1 only; box 2 gets its own font further down.
    d.rutFont = QStringLiteral("DejaVu Sans");
    d.automatiskPlacering = false;
    // The 03 top byte of box 2's frame colour must survive OK, and the text colour's 00 top byte
    // becomes 01 (rows frameColor2 and textColor2).
    d.boxAppearance(2).frameColor = 0x03112233;
    d.boxAppearance(2).backColor = 0x00445566;
    d.boxAppearance(2).textColor = 0x00778899;
    d.boxAppearance(2).lineSize = 4;
    d.boxAppearance(2).fontSize = 13;
    // A font name the menu does not offer, used to check that a missing font is shown and kept.
    d.boxAppearance(2).rutFont = QStringLiteral("Missing Font");
    // Two positions are set, one per box; the 100x30 in both expected geometries is each box's own
    // size.
    d.Xpos = 10;
    d.Ypos = 80;
    d.Xpos2 = 120;
    d.Ypos2 = 81;
}

// A document whose third event holds the sample deviation, so the saved
// record can be read back.
struct DeviationDocument {
    // The document owns the events, which own the deviation; the deviation pointer only looks into
    // them and is valid while the fixture lives.
    AnalysisDocument doc;
    Avvikelse* deviation = nullptr;

    DeviationDocument()
    {
        for (int i = 0; i < 3; ++i)
            doc.AddHandelse(std::make_unique<Handelse>(QStringLiteral("Event")), -1);
        Handelse& third = *doc.Handelserna[2];
        // The event is passed as the owner when the deviation is built and then takes it over, so
        // the raw pointer is read back from Avvikelsen afterwards.
        third.SetAvvikelse(std::make_unique<Avvikelse>(QString(), &third));
        deviation = third.Avvikelsen.get();
        setUpDeviation(*deviation);
        // Numbering runs after the deviation is attached, so the whole document is numbered with
        // it in place.
        doc.RenumberAll();
    }

    // The text of a child of the deviation's saved record.
    QString saved(const QString& tag) const
    {
        // The document is written afresh on every call, so the result reflects the deviation as it
        // is now; the loop returns the child of the first avvikelse record, and "<no record>" when
        // there is none.
        const QDomElement root = DokToXML(doc).documentElement();
        for (QDomElement e = root.firstChildElement(QStringLiteral("avvikelse")); !e.isNull();
             e = e.nextSiblingElement(QStringLiteral("avvikelse")))
            return e.firstChildElement(tag).text();
        return QStringLiteral("<no record>");
    }
    // The whole document as XML bytes, compared before and after a dialog to prove that nothing at
    // all changed.
    QByteArray text() const { return documentXmlText(doc); }
};

} // namespace

class DeviationEditorTest : public test::EditorTestCase<EditAvvikelseFonster> {
    Q_OBJECT

private slots:
    void windowControls_data()
    {
        test::addControlColumns();
        const auto row = &test::controlRow;
        // The count in the last column runs down the left column first (title, expected outcome,
        // description), then the right one, then both appearance columns, then the buttons and the
        // two check boxes.
        row("namnField1", {170, 14, 220, 22}, "", true, 0);
        row("fUtfallField", {170, 50, 220, 22}, "", true, 1);
        row("beskrivningField1", {170, 84, 220, 66}, "", true, 2);
        row("namnField", {552, 14, 220, 22}, "", true, 3);
        row("vUtfallField", {552, 50, 220, 22}, "", true, 4);
        row("beskrivningField", {552, 84, 220, 66}, "", true, 5);
        row("linesizeField1", {170, 230, 60, 22}, "", true, 6);
        row("fontMenu1", {170, 338, 143, 22}, "", true, 7);
        row("textsizeField1", {170, 372, 60, 22}, "", true, 8);
        row("linesizeField", {552, 196, 60, 22}, "", true, 9);
        row("fontMenu", {552, 304, 143, 22}, "", true, 10);
        row("textsizeField", {552, 338, 60, 22}, "", true, 11);
        row("OKButton", {692, 555, 80, 22}, "OK", true, 12);
        row("CancelButton", {508, 555, 80, 22}, "Cancel", true, 13);
        row("ResetButton", {600, 555, 80, 22}, "Reset", true, 14);
        row("autoSizeCheck", {170, 164, 208, 20}, "Fixed Width", true, 15);
        row("autoHeightCheck", {170, 198, 208, 20}, "Auto Height", true, 16);
        row("autoPosCheck", {269, 262, 208, 20}, "Automatic Position", false, -1);
        // Pickers 0..2 sit in the right column at x 552 and 3..5 in the left at x 170; in each
        // trio the first is the frame, the second the fill and the third the text colour.
        row("fargValjare(0)", {552, 230, 60, 25}, "", true, -1);
        row("fargValjare(1)", {552, 267, 60, 25}, "", true, -1);
        row("fargValjare(2)", {552, 372, 60, 25}, "", true, -1);
        row("fargValjare(3)", {170, 264, 60, 25}, "", true, -1);
        row("fargValjare(4)", {170, 301, 60, 25}, "", true, -1);
        row("fargValjare(5)", {170, 406, 60, 25}, "", true, -1);
        row("exempelBild", {552, 409, 220, 100}, "", true, -1);
        row("exempelBild1", {170, 443, 220, 100}, "", true, -1);
        row("Label1", {20, 16, 138, 20}, "Title:", true, -1);
        row("Label3", {20, 48, 138, 20}, "Expected outcome:", true, -1);
        row("Label20", {20, 85, 138, 20}, "Description:", true, -1);
        row("Label23", {20, 230, 138, 20}, "Frame Size:", true, -1);
        row("Label28", {20, 269, 138, 20}, "Color:", true, -1);
        row("Label25", {20, 306, 138, 20}, "Fill Color:", true, -1);
        row("Label24", {20, 340, 138, 20}, "Font:", true, -1);
        row("Label26", {20, 374, 138, 20}, "Size:", true, -1);
        row("Label27", {20, 411, 138, 20}, "Color:", true, -1);
        row("Label2", {402, 16, 138, 20}, "Title:", true, -1);
        row("Label7", {402, 49, 138, 20}, "Real outcome:", true, -1);
        row("Label29", {402, 85, 138, 20}, "Description:", true, -1);
        row("Label14", {402, 196, 138, 20}, "Frame Size:", true, -1);
        row("Label19", {406, 235, 132, 20}, "Color:", true, -1);
        row("Label16", {402, 272, 138, 20}, "Fill Color:", true, -1);
        row("Label15", {475, 304, 65, 20}, "Font:", true, -1);
        row("Label17", {402, 340, 138, 20}, "Size:", true, -1);
        row("Label18", {402, 377, 138, 20}, "Color:", true, -1);
        row("xField", {829, 0, 60, 20}, "", false, -1);
        row("yField", {829, 27, 60, 20}, "", false, -1);
        row("wField", {934, 162, 60, 22}, "", false, -1);
        row("hField", {934, 196, 60, 22}, "", false, -1);
        // The box-2 size fields and their labels lie at negative x, left of the window, and are
        // not shown.
        row("wField1", {-92, 196, 60, 22}, "", false, -1);
        row("hField1", {-92, 230, 60, 22}, "", false, -1);
        row("Label11", {805, 1, 20, 20}, "X:", false, -1);
        row("Label9", {805, 28, 20, 20}, "Y:", false, -1);
        row("Label13", {784, 164, 138, 20}, "Width:", false, -1);
        row("Label12", {784, 198, 138, 20}, "Height:", false, -1);
        row("Label22", {-242, 198, 138, 20}, "Width:", false, -1);
        row("Label21", {-242, 232, 138, 20}, "Height:", false, -1);
    }
    void windowControls()
    {
        DeviationDocument fixture;
        // The dialog starts in namnField1, the left column's title.
        checkWindowRow(fixture.deviation, QSize(792, 597), "namnField1");
    }

    void titleAndLoadedControls()
    {
        DeviationDocument fixture;
        // The left column shows box 2's appearance: line size 4, text size 13 and text colour
        // 0x00778899, the picker holding the stored value without an added top byte.
        checkTitleAndLoadedControls(fixture.deviation, "Edit Deviation: E3-D", [](auto& editor) {
            QCOMPARE(editor.namnField->selectedText(), QStringLiteral("Pump stopped"));
            QCOMPARE(editor.namnField1->text(), QStringLiteral("Pump runs"));
            QCOMPARE(editor.vUtfallField->text(), QStringLiteral("no flow"));
            QCOMPARE(editor.fUtfallField->text(), QStringLiteral("flow"));
            QCOMPARE(editor.linesizeField1->text(), QStringLiteral("4"));
            QCOMPARE(editor.textsizeField1->text(), QStringLiteral("13"));
            QCOMPARE(editor.fargValjare2[2]->GetFarg(), 0x00778899u);
        });
    }

    // Each control writes its own field of the saved record and leaves its
    // twin in the other column as it was.
    void columnsReachTheirFields_data()
    {
        QTest::addColumn<QString>("control");
        // Colours are written as #rrggbb and read back in the saved record as "&h" and eight hex
        // digits, top byte first.
        QTest::addColumn<QString>("value");  // typed text, chosen font, or colour as #rrggbb
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("twinTag");
        QTest::addColumn<QString>("twinStored");
        QTest::newRow("right title") << "namnField" << "Dry pump" << "namn" << "Dry pump"
                                     << "namn2" << "Pump runs";
        QTest::newRow("left title") << "namnField1" << "Wet pump" << "namn2" << "Wet pump"
                                    << "namn" << "Pump stopped";
        QTest::newRow("real outcome") << "vUtfallField" << "Some Flow" << "verkligtutfall"
                                      << "Some Flow" << "forvantatutfall" << "flow";
        QTest::newRow("expected outcome") << "fUtfallField" << "Full Flow" << "forvantatutfall"
                                          << "Full Flow" << "verkligtutfall" << "no flow";
        QTest::newRow("right description") << "beskrivningField" << "R" << "beskrivning" << "R"
                                           << "beskrivning2" << "expected\ndescription";
        QTest::newRow("left description") << "beskrivningField1" << "L" << "beskrivning2" << "L"
                                          << "beskrivning" << "real\ndescription";
        QTest::newRow("right frame size") << "linesizeField" << "6" << "linesize" << "6"
                                          << "linesize2" << "4";
        QTest::newRow("left frame size") << "linesizeField1" << "7" << "linesize2" << "7"
                                         << "linesize" << "3";
        QTest::newRow("right text size") << "textsizeField" << "21" << "fontsize" << "21"
                                         << "fontsize2" << "13";
        QTest::newRow("left text size") << "textsizeField1" << "22" << "fontsize2" << "22"
                                        << "fontsize" << "11";
        QTest::newRow("right font") << "fontMenu" << "Arial" << "rutfont" << "Arial"
                                    << "rutfont2" << "Missing Font";
        QTest::newRow("left font") << "fontMenu1" << "Carlito" << "rutfont2" << "Carlito"
                                   << "rutfont" << "DejaVu Sans";
        // A colour picked through the dialog is stored with top byte 00 for frame and fill and 01
        // for text, while the twin keeps its old top byte (03 for box 2's frame) or gains 01 for
        // text.
        QTest::newRow("right frame colour") << "fargValjare(0)" << "#102030" << "framecolor"
                                            << "&h00102030" << "framecolor2" << "&h03112233";
        QTest::newRow("right fill colour") << "fargValjare(1)" << "#405060" << "backcolor"
                                           << "&h00405060" << "backcolor2" << "&h00445566";
        QTest::newRow("right text colour") << "fargValjare(2)" << "#708090" << "textcolor"
                                           << "&h01708090" << "textcolor2" << "&h01778899";
        QTest::newRow("left frame colour") << "fargValjare(3)" << "#a0b0c0" << "framecolor2"
                                           << "&h00A0B0C0" << "framecolor" << "&h02ABCDEF";
        QTest::newRow("left fill colour") << "fargValjare(4)" << "#d0e0f0" << "backcolor2"
                                          << "&h00D0E0F0" << "backcolor" << "&h00F0E0D0";
        QTest::newRow("left text colour") << "fargValjare(5)" << "#010203" << "textcolor2"
                                          << "&h01010203" << "textcolor" << "&h01123456";
    }
    void columnsReachTheirFields()
    {
        QFETCH(QString, control);
        QFETCH(QString, value);
        QFETCH(QString, tag);
        QFETCH(QString, stored);
        QFETCH(QString, twinTag);
        QFETCH(QString, twinStored);
        DeviationDocument fixture;
        queue([&](EditAvvikelseFonster& editor) {
            // The control is found by its object name and filled according to its widget type;
            // anything else is taken to be a colour picker.
            QWidget* widget = editor.findChild<QWidget*>(control);
            QVERIFY(widget);
            if (auto* field = qobject_cast<QLineEdit*>(widget)) {
                field->setText(value);
            } else if (auto* area = qobject_cast<QPlainTextEdit*>(widget)) {
                area->setPlainText(value);
            } else if (auto* menu = qobject_cast<QComboBox*>(widget)) {
                menu->setCurrentIndex(menu->findText(value));
            } else {
                // The colour is queued first so that the picker, once clicked, receives it when it
                // asks for a colour.
                platform->queueColour(QColor(value));
                QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(10, 10));
            }
        });
        QVERIFY(EditAvvikelseFonster::DoDialog(fixture.deviation));
        QCOMPARE(fixture.saved(tag), stored);
        // Each row checks its twin in the other box as well, so a control that also wrote the
        // other box's field would fail here.
        QCOMPARE(fixture.saved(twinTag), twinStored);
    }

    // The two font menus are matched separately: box 1's installed font is
    // chosen, box 2's missing font is shown as stored and kept by OK.
    void fontMenusMatchedSeparately()
    {
        DeviationDocument fixture;
        // Lower case on purpose: the menu still picks the installed "Carlito", so the match
        // ignores case, and OK then stores the menu's spelling.
        fixture.deviation->rutFont = QStringLiteral("carlito");
        queue([&](EditAvvikelseFonster& editor) {
            QCOMPARE(editor.fontMenu->currentText(), QStringLiteral("Carlito"));
            QCOMPARE(editor.fontMenu1->currentText(), QStringLiteral("Missing Font"));
            // Box 2's missing font is shown only in its own menu and is not added to box 1's list.
            QCOMPARE(editor.fontMenu->findText("Missing Font"), -1);
        });
        QVERIFY(EditAvvikelseFonster::DoDialog(fixture.deviation));
        QCOMPARE(fixture.deviation->rutFont, QStringLiteral("Carlito"));
        QCOMPARE(fixture.deviation->boxAppearance(2).rutFont, QStringLiteral("Missing Font"));
    }

    void okWithoutChangeRewritesTheListedFields_data()
    {
        test::addFieldColumns();
        QTest::newRow("title line break -> blank") << "namn" << "A B";
        // Its title gets CR LF in the test, and the pair becomes a single blank, "C D".
        QTest::newRow("second title line break -> blank") << "namn2" << "C D";
        QTest::newRow("description CR -> LF") << "beskrivning" << "real\ndescription";
        QTest::newRow("second description CR -> LF") << "beskrivning2" << "expected\ndescription";
        QTest::newRow("outcomes as typed") << "verkligtUtfall" << "no flow";
        QTest::newRow("text colour top byte 1") << "textColor" << "01123456";
        QTest::newRow("second text colour top byte 1") << "textColor2" << "01778899";
        QTest::newRow("frame colour as it was") << "frameColor2" << "03112233";
        QTest::newRow("automatic position passes") << "automatiskPlacering" << "0";
        QTest::newRow("auto height") << "autoHojd" << "0";
        QTest::newRow("line size") << "lineSize2" << "4";
        QTest::newRow("missing font kept") << "rutFont2" << "Missing Font";
        QTest::newRow("box 1 place untouched") << "geometry" << "10,80 100x30";
        QTest::newRow("box 2 place untouched") << "geometry2" << "120,81 100x30";
    }
    void okWithoutChangeRewritesTheListedFields()
    {
        DeviationDocument fixture;
        fixture.deviation->namn = QStringLiteral("A\nB");
        fixture.deviation->namn2 = QStringLiteral("C\r\nD");
        checkOkWithoutChange(*fixture.deviation);
    }

    void closingWithoutOkChangesNothing_data() { test::addClosingWithoutOkRows(); }
    void closingWithoutOkChangesNothing()
    {
        // Here the whole document text is compared rather than a list of fields, after every
        // control has been changed and the dialog closed by each non-OK way.
        QFETCH(Closing, closing);
        DeviationDocument fixture;
        const QByteArray before = fixture.text();
        queue([&](EditAvvikelseFonster& editor) {
            test::changeEveryControl(editor, *platform);
        }, closing);
        // DoDialog must report false for every closing without OK.
        QVERIFY(!EditAvvikelseFonster::DoDialog(fixture.deviation));
        QCOMPARE(fixture.text(), before);
    }

    // Reset shows the default appearance, "Fixed Width" and the stored
    // texts; only OK stores them, Cancel leaves the deviation as it was.
    void resetThenClose_data()
    {
        QTest::addColumn<Closing>("closing");
        QTest::newRow("OK") << Closing::OK;
        QTest::newRow("Cancel") << Closing::CancelButton;
        QTest::newRow("Escape") << Closing::EscapeKey;
    }
    void resetThenClose()
    {
        QFETCH(Closing, closing);
        DeviationDocument fixture;
        const QByteArray before = fixture.text();
        queue([&](EditAvvikelseFonster& editor) {
            editor.namnField->setText("Typed, then reset");
            editor.linesizeField1->setText("9");
            // Reset works on the controls only: the titles and outcomes are reloaded from the
            // deviation, and the appearance goes to its defaults in both columns.
            editor.ResetButton->click();
            QCOMPARE(editor.namnField->text(), QStringLiteral("Pump stopped"));
            QCOMPARE(editor.linesizeField->text(), QStringLiteral("1"));
            QCOMPARE(editor.linesizeField1->text(), QStringLiteral("1"));
            QCOMPARE(editor.textsizeField1->text(), QStringLiteral("10"));
            QCOMPARE(editor.fontMenu->currentText(), QStringLiteral("Calibri"));
            // The fill picker of the right column shows white after Reset.
            QCOMPARE(editor.fargValjare2[1]->GetFarg(), 0x00FFFFFFu);
            QVERIFY(editor.autoSizeCheck->isChecked());
            QVERIFY(!editor.autoHeightCheck->isChecked());
            // Reset has not touched the deviation yet; the document bytes still match the copy
            // taken before the dialog.
            QCOMPARE(fixture.text(), before); // not yet in the deviation
            // Text typed after Reset must still reach the deviation, showing that Reset does not
            // lock the fields.
            editor.vUtfallField->setText("typed after reset");
        }, closing);
        const bool ok = EditAvvikelseFonster::DoDialog(fixture.deviation);
        QCOMPARE(ok, closing == Closing::OK);
        const Avvikelse& d = *fixture.deviation;
        // Cancel and Escape must leave the whole document byte for byte as it was, the Reset
        // included.
        if (!ok) {
            QCOMPARE(fixture.text(), before);
            return;
        }
        QCOMPARE(d.lineSize, 1);
        QCOMPARE(d.boxAppearance(2).lineSize, 1);
        QCOMPARE(d.boxAppearance(2).fontSize, 10);
        QCOMPARE(d.rutFont, QStringLiteral("Calibri"));
        QCOMPARE(d.boxAppearance(2).rutFont, QStringLiteral("Calibri"));
        // The default frame colour is 0 and the default text colour gains the 01 top byte on OK,
        // giving 0x01000000.
        QCOMPARE(d.frameColor, 0x00000000u);
        QCOMPARE(d.boxAppearance(2).backColor, 0x00FFFFFFu);
        QCOMPARE(d.boxAppearance(2).textColor, 0x01000000u);
        QVERIFY(d.fastVidd);
        QVERIFY(!d.autoHojd);
        QCOMPARE(d.namn, QStringLiteral("Pump stopped"));
        QCOMPARE(d.verkligtUtfall, QStringLiteral("typed after reset"));
        QCOMPARE(d.forvantatUtfall, QStringLiteral("flow"));
    }

    // While a description has the focus, Return types a line break there,
    // and while Cancel or Reset has it Return must not store the changes, so
    // OK is not the default button then; from any other control Return
    // presses OK.
    void okIsDefaultOutsideTheDescriptions_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("okIsDefault");
        QTest::newRow("left description") << "beskrivningField1" << false;
        QTest::newRow("right description") << "beskrivningField" << false;
        QTest::newRow("Cancel") << "CancelButton" << false;
        QTest::newRow("Reset") << "ResetButton" << false;
        QTest::newRow("a title") << "namnField" << true;
    }
    void okIsDefaultOutsideTheDescriptions()
    {
        QFETCH(QString, control);
        QFETCH(bool, okIsDefault);
        DeviationDocument fixture;
        // It starts out as the opposite of the expected answer, so if the window never becomes
        // active or the focus never arrives, the compare fails instead of passing by chance.
        bool isDefault = !okIsDefault;
        // queueDialog is used instead of queue because the lambda must show and activate the
        // window and move the focus before reading OK's default state, and it must return the
        // dialog's result itself.
        platform->queueDialog([&](QDialog& dialog) {
            auto& editor = dynamic_cast<EditAvvikelseFonster&>(dialog);
            editor.show();
            editor.activateWindow();
            // Focus can only be given inside the active window, so the check waits for activation
            // first.
            if (QTest::qWaitForWindowActive(&editor)) {
                QWidget* widget = editor.findChild<QWidget*>(control);
                widget->setFocus();
                // Focus moves through the event loop, so qWaitFor polls until the control really
                // has it.
                if (QTest::qWaitFor([&] { return widget->hasFocus(); }))
                    isDefault = editor.OKButton->isDefault();
            }
            // reject closes the dialog without OK, so the deviation is left as it was whatever was
            // read.
            editor.reject();
            return editor.result();
        });
        // Its result is not checked; the answer is taken from isDefault, which the queued handler
        // fills in.
        EditAvvikelseFonster::DoDialog(fixture.deviation);
        QCOMPARE(isDefault, okIsDefault);
    }
};

QTEST_MAIN(DeviationEditorTest)
#include "tst_deviationeditor.moc"
