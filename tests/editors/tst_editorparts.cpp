// The pieces every element editor shares: the conversions between controls
// and fields, the font menu, the colour chooser and the Edit menu of the
// text controls.
#include "editors/EditMenuCopy.h"
#include "editors/EditorConversions.h"
#include "editors/FargValjarRuta.h"
#include "editors/FontMenu.h"
#include "ScriptedPlatform.h"

#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QtTest>

using namespace orlev;

// Qt Test runs each private slot as a test function, and for a slot with a matching _data slot it
// runs the function once per row, reading the row's columns with QFETCH. The ScriptedPlatform
// member answers colour prompts and popup menus from queued answers, records each prompt and menu,
// and holds the clipboard text that the tests compare.
class EditorPartsTest : public QObject {
    Q_OBJECT

    ScriptedPlatform platform;

private slots:
    // Runs once before the first test function; the chooser and Edit menu tests queue their
    // answers on this platform and rely on it being current.
    void initTestCase() { platform.installAsCurrent(); }

    // ---- Conversions -------------------------------------------------------

    void titles_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("one line") << "Pump stops" << "Pump stops";
        // A pasted line break becomes a single blank, so "A\nB" is stored as "A B".
        QTest::newRow("two lines pasted") << "A\nB" << "A B";
        // CR LF counts as one line end here and gives one blank, whereas descriptionFromArea turns
        // the same pair into two LF.
        QTest::newRow("CR LF is one line end") << "A\r\nB" << "A B";
        QTest::newRow("lone CR") << "A\rB" << "A B";
        // Each break keeps its own blank, so a title of two line breaks is stored as two blanks
        // and does not collapse to empty.
        QTest::newRow("all line breaks become blanks, not empty") << "\n\n" << "  ";
        QTest::newRow("blanks and tabs kept") << " a\tb " << " a\tb ";
        // The literal is split after \x01 because a hex escape would otherwise take the following
        // "b" as a further hex digit; only U+0001 is dropped.
        QTest::newRow("control characters dropped") << "a\x01" "b" << "ab";
        QTest::newRow("empty stays empty") << "" << "";
    }
    void titles()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(EditorConversions::titleFromField(typed), stored);
    }

    void descriptions_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("line feeds kept") << "x\ny" << "x\ny";
        // Each CR is turned into LF on its own, with no pairing, which is why "x\r\ny" becomes
        // "x\n\ny" in the next row.
        QTest::newRow("CR becomes LF") << "x\ry" << "x\ny";
        QTest::newRow("CR LF becomes two LF") << "x\r\ny" << "x\n\ny";
        // U+00A0 is not a control character, so it passes through while the \x02 two rows down is
        // removed.
        QTest::newRow("non-breaking space kept") << QString("a") + QChar(0xA0) + "b"
                                                 << QString("a") + QChar(0xA0) + "b";
        QTest::newRow("control characters dropped") << "a\x02" "b" << "ab";
    }
    void descriptions()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QCOMPARE(EditorConversions::descriptionFromArea(typed), stored);
    }

    // areaText returns the plain text as set, with the non-breaking space, the empty line and
    // every line feed intact.
    void areaTextIsWhatWasTyped()
    {
        QPlainTextEdit area;
        const QString text = QString("one") + QChar(0xA0) + "\ntwo\n\nthree";
        area.setPlainText(text);
        QCOMPARE(EditorConversions::areaText(area), text);
    }

    // Whole numbers, held within a text size's range (-1000 to 1000).
    void numbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        QTest::newRow("whole") << "12" << 12;
        // A point and a comma are both read as the decimal separator, and the fraction is cut off
        // rather than rounded: 12.9 gives 12.
        QTest::newRow("fraction dropped") << "12.9" << 12;
        QTest::newRow("decimal comma, fraction dropped") << "12,9" << 12;
        QTest::newRow("negative") << "-3" << -3;
        // Truncation goes toward zero, so -3.7 gives -3, not -4.
        QTest::newRow("negative fraction toward zero") << "-3.7" << -3;
        QTest::newRow("negative decimal comma toward zero") << "-3,7" << -3;
        QTest::newRow("not a number") << "abc" << 0;
        // Mixing both separators makes the text no number at all, giving 0 rather than a partial
        // value such as 1.
        QTest::newRow("two separators is no number") << "1,2.5" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("blanks around") << " 7 " << 7;
        QTest::newRow("the largest") << "1000" << 1000;
        // Values outside the range are clamped to its nearest end; the 32-bit rows show this holds
        // even when the digits would overflow an int.
        QTest::newRow("above the range held") << "1001" << 1000;
        QTest::newRow("beyond 32 bits held") << "99999999999" << 1000;
        QTest::newRow("below 32 bits held") << "-99999999999" << -1000;
    }
    void numbers()
    {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        const ValueRanges::Range range = ValueRanges::kFontSize;
        // This check parses what was typed; the one after it sends each expected value through
        // numberToField and back, so 0, 1000 and -1000 must also survive that round trip.
        QCOMPARE(EditorConversions::numberFromField(typed, range), stored);
        // The field shows a stored number as decimal digits.
        QCOMPARE(EditorConversions::numberFromField(EditorConversions::numberToField(stored), range),
                 stored);
    }

    // Real numbers, held within a line width's range (-1000 to 1000).
    void reals_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("stored");
        QTest::newRow("point") << "2.5" << 2.5;
        QTest::newRow("comma") << "2,5" << 2.5;
        QTest::newRow("comma, blanks around") << " 1,25 " << 1.25;
        QTest::newRow("negative comma") << "-0,5" << -0.5;
        QTest::newRow("whole") << "3" << 3.0;
        QTest::newRow("not a number") << "abc" << 0.0;
        // Two commas cannot form a decimal number, so the result is 0.
        QTest::newRow("two commas is no number") << "1,2,5" << 0.0;
        QTest::newRow("above the range held") << "5000,5" << 1000.0;
        // Exponent notation is read, and -1e300 is then clamped to the lower end, -1000.
        QTest::newRow("below the range held") << "-1e300" << -1000.0;
    }
    void reals()
    {
        QFETCH(QString, typed);
        QFETCH(double, stored);
        QCOMPARE(EditorConversions::realFromField(typed, ValueRanges::kLineWidth), stored);
    }

    void textColours_data()
    {
        QTest::addColumn<quint32>("chosen");
        QTest::addColumn<quint32>("stored");
        // textColourFromChooser keeps the low 24 bits and sets the top byte to 0x01 whatever it
        // was: 0xFF00FF00 becomes 0x0100FF00.
        QTest::newRow("black gets the text colour's top byte") << 0x00000000u << 0x01000000u;
        QTest::newRow("top byte 1 stays") << 0x01123456u << 0x01123456u;
        QTest::newRow("any top byte becomes 1") << 0xFF00FF00u << 0x0100FF00u;
    }
    void textColours()
    {
        QFETCH(quint32, chosen);
        QFETCH(quint32, stored);
        QCOMPARE(EditorConversions::textColourFromChooser(chosen), stored);
    }

    // ---- Font menu ---------------------------------------------------------

    void fontMenu_data()
    {
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("chosenRow");
        QTest::addColumn<QString>("okStores");
        const QStringList three{"Arial", "Calibri", "DejaVu Sans"};
        // The stored name matches a family regardless of case, and chosen returns the menu's
        // spelling "Calibri", not the stored "calibri".
        QTest::newRow("letter case ignored") << three << "calibri" << three << 1 << "Calibri";
        QTest::newRow("the first family is offered too") << three << "Arial" << three << 0 << "Arial";
        // "SANS" matches rows 0 and 2; the later one, row 2, is selected.
        QTest::newRow("last match wins") << QStringList{"Sans", "Mono", "sans"} << "SANS"
                                         << QStringList{"Sans", "Mono", "sans"} << 2 << "sans";
        // A stored font not among the families is inserted as row 0 and selected, so OK stores it
        // unchanged.
        QTest::newRow("missing font kept and shown first")
            << QStringList{"Carlito", "DejaVu Sans"} << "Calibri"
            << QStringList{"Calibri", "Carlito", "DejaVu Sans"} << 0 << "Calibri";
        // An empty stored font selects no row, leaving currentIndex at -1, and chosen then gives
        // back the empty string.
        QTest::newRow("empty font chooses no row") << three << "" << three << -1 << "";
        QTest::newRow("no fonts at all") << QStringList{} << "Calibri" << QStringList{"Calibri"}
                                         << 0 << "Calibri";
    }
    void fontMenu()
    {
        QFETCH(QStringList, families);
        QFETCH(QString, stored);
        QFETCH(QStringList, rows);
        QFETCH(int, chosenRow);
        QFETCH(QString, okStores);

        QComboBox menu;
        // This leftover row must be gone after fill, since the shown rows are compared with the
        // expected rows alone.
        menu.addItem("left over from before");
        // The spy is attached before fill so it sees the index change that fill itself causes.
        QSignalSpy changes(&menu, &QComboBox::currentIndexChanged);
        FontMenu::fill(menu, families, stored);

        QStringList shown;
        for (int row = 0; row < menu.count(); ++row)
            shown << menu.itemText(row);
        QCOMPARE(shown, rows);
        QCOMPARE(menu.currentIndex(), chosenRow);
        QCOMPARE(FontMenu::chosen(menu, stored), okStores);
        // Choosing the row reports a change, as a user's choice would.
        QCOMPARE(changes.isEmpty(), chosenRow < 0);
    }

    // ---- Colour chooser ----------------------------------------------------

    void colourChooser_data()
    {
        QTest::addColumn<quint32>("start");
        QTest::addColumn<QColor>("picked"); // invalid: the picker is cancelled
        QTest::addColumn<quint32>("after");
        // An invalid colour stands for a cancelled picker, so the stored value, top byte included,
        // stays.
        QTest::newRow("cancel keeps the colour") << 0x01000000u << QColor() << 0x01000000u;
        QTest::newRow("a new colour replaces it") << 0x00FFFFFFu << QColor(0x12, 0x34, 0x56)
                                                  << 0x00123456u;
        // Picking the RGB the chooser already holds leaves the whole value as it was, so the 0x01
        // top byte is not lost.
        QTest::newRow("confirming the start colour keeps it whole")
            << 0x01FF0000u << QColor(0xFF, 0, 0) << 0x01FF0000u;
    }
    void colourChooser()
    {
        QFETCH(quint32, start);
        QFETCH(QColor, picked);
        QFETCH(quint32, after);

        FargValjarRuta chooser;
        chooser.resize(60, 25);
        chooser.SetFarg(start);
        QCOMPARE(chooser.GetFarg(), start);
        platform.queueColour(picked);
        // Counting prompts before the click lets the next check prove that one click asked exactly
        // once.
        const int asked = platform.colourPrompts.size();
        QTest::mouseClick(&chooser, Qt::LeftButton, {}, QPoint(30, 12));
        QCOMPARE(platform.colourPrompts.size(), asked + 1);
        QCOMPARE(platform.colourPrompts.last(), QStringLiteral("Välj färg!"));
        // The picker opens on the current colour; only the low 24 bits are compared because the
        // top byte is not alpha.
        QCOMPARE(platform.colourStarts.last().rgb() & 0xFFFFFF, start & 0xFFFFFF);
        QCOMPARE(chooser.GetFarg(), after);
    }

    void colourChooserPaintsSwatchInWhiteFramedField()
    {
        FargValjarRuta chooser;
        chooser.resize(60, 25);
        chooser.SetFarg(0x01123456u);
        const QImage image = chooser.grab().toImage();
        QCOMPARE(image.pixel(0, 0) & 0xFFFFFF, 0x000000u);   // frame
        QCOMPARE(image.pixel(2, 2) & 0xFFFFFF, 0xFFFFFFu);   // margin
        QCOMPARE(image.pixel(5, 5) & 0xFFFFFF, 0x123456u);   // swatch, top byte not alpha
        // In the 60 by 25 chooser the swatch spans (5, 5) to (54, 19); (55, 20), checked next, is
        // back in the white margin, since 60 - 5 = 55 and 25 - 5 = 20.
        QCOMPARE(image.pixel(54, 19) & 0xFFFFFF, 0x123456u);
        QCOMPARE(image.pixel(55, 20) & 0xFFFFFF, 0xFFFFFFu);
    }

    void leavingTheChooserIsReported()
    {
        FargValjarRuta chooser;
        QSignalSpy exits(&chooser, &FargValjarRuta::mouseExited);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&chooser, &leave);
        QCOMPARE(exits.size(), 1);
    }

    // ---- Edit menu of the text controls --------------------------------------

    void editMenuActsOnTheTextControl_data()
    {
        QTest::addColumn<bool>("area");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("clipboard");
        // Field rows start from "Hello world" with "world" selected; Copy leaves the text and puts
        // "world" on the clipboard, and Cut also removes it.
        QTest::newRow("copy, field") << false << "Copy" << "Hello world" << "world";
        QTest::newRow("cut, field") << false << "Cut" << "Hello " << "world";
        // Clear deletes the selection without touching the clipboard, which still holds "before";
        // Paste replaces the selection with that text.
        QTest::newRow("clear, area") << true << "Clear" << "Hello " << "before";
        QTest::newRow("paste, area") << true << "Paste" << "Hello before" << "before";
        // Undo reverses the single insert step, leaving "Hello"; an empty choice stands for the
        // menu being dismissed, changing nothing.
        QTest::newRow("undo, field") << false << "Undo" << "Hello" << "before";
        QTest::newRow("dismissed, area") << true << "" << "Hello world" << "before";
    }
    void editMenuActsOnTheTextControl()
    {
        QFETCH(bool, area);
        QFETCH(QString, item);
        QFETCH(QString, text);
        QFETCH(QString, clipboard);

        QLineEdit field;
        QPlainTextEdit textArea;
        // The cast is needed because a conditional between a QPlainTextEdit and a QLineEdit has no
        // common type until one side is a QWidget&.
        QWidget& control = area ? static_cast<QWidget&>(textArea) : field;
        EditMenuCopy::install(control);
        if (area) {
            textArea.setPlainText("Hello world");
            QTextCursor cursor = textArea.textCursor();
            cursor.setPosition(6);
            // Anchor at 6 and position at 11 select "world" in "Hello world".
            cursor.setPosition(11, QTextCursor::KeepAnchor);
            textArea.setTextCursor(cursor);
        } else {
            field.setText("Hello");
            // Unlike setText, insert records an undo step, which the Undo row then reverses.
            field.insert(" world"); // an undo step
            field.setSelection(6, 5);
        }
        // A known clipboard text shows whether a menu item wrote to the clipboard, read from it or
        // left it alone.
        platform.setClipboardText("before");
        platform.queuePopupChoice(item);
        const int menus = platform.popupMenus.size();

        // A QPlainTextEdit receives mouse events on its viewport, so the context menu request is
        // sent there; the field receives it directly.
        QWidget* receiver = area ? textArea.viewport() : &field;
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2),
                                  receiver->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(receiver, &request);

        QCOMPARE(platform.popupMenus.size(), menus + 1); // one menu, no standard one after it
        // Both controls get the same full list in this order, "-" marking a separator.
        QCOMPARE(platform.popupMenus.last(),
                 (QStringList{"Undo", "Redo", "-", "Cut", "Copy", "Copy Window", "Paste",
                              "Paste Appearance", "Clear", "-", "Preferences…"}));
        QCOMPARE(area ? textArea.toPlainText() : field.text(), text);
        QCOMPARE(platform.clipboardText(), clipboard);
    }
};

QTEST_MAIN(EditorPartsTest)
#include "tst_editorparts.moc"
