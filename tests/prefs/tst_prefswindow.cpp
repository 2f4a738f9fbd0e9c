// The preferences window on its own: its controls, how it shows a document's
// preferences, what OK writes back and that Cancel writes nothing.
#include "document/AnalysisDocument.h"
#include "editors/FargValjarRuta.h"
#include "ScriptedPlatform.h"
#include "prefs/EventColumnList.h"
#include "prefs/wiHPrefs.h"
#include "storage/DocumentXml.h"
#include "strings/DynStrings.h"
#include "strings/Translations.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QtTest>

#include <functional>
#include <memory>

using namespace orlev;

namespace {

// How runPrefs ends the dialog: OK clicks OKKnapp, CancelButton clicks AvbrytKnapp, EscapeKey
// sends an Escape key press to the dialog. The tests expect DoPrefs to return true only after OK.
enum class Closing { OK, CancelButton, EscapeKey };

using Change = std::function<void(wiHPrefs&)>;

// Writes one letter per flag, T for true and F for false, so flag arrays compare as short strings.
// For example {true, false, true} gives "TFT", and an empty list gives an empty string.
QString flagsText(const QList<bool>& flags)
{
    QString text;
    for (bool flag : flags)
        text += flag ? QLatin1Char('T') : QLatin1Char('F');
    return text;
}

// The reverse of flagsText: 'T' gives true and any other character gives false, so "TFx" gives
// {true, false, false}. Its length is the text's length, which lets the data tables build arrays
// of unequal length.
QList<bool> flagsFrom(const QString& text)
{
    QList<bool> flags;
    for (QChar c : text)
        flags << (c == QLatin1Char('T'));
    return flags;
}

// Gives "on" or "off" from the tick, with ",grey" added when the box is disabled. A ticked box in
// a greyed group reads "on,grey".
QString checkText(const QCheckBox* box)
{
    return QString(box->isChecked() ? "on" : "off") + (box->isEnabled() ? "" : ",grey");
}

// The state of every control that shows a setting, by control name.
QStringList controlStates(const wiHPrefs& w)
{
    QStringList states;
    // Colours print in hex without padding, so white reads "ffffff" and black reads "0", as the
    // expected lists in openingStates show.
    states << "fargValjare=" + QString::number(w.fargValjare->GetFarg(), 16)
           << "fargValjareL=" + QString::number(w.fargValjareL->GetFarg(), 16)
           << "linesizeField=" + w.linesizeField->text();
    // Takes every check box under the dialog by object name, so a new check box in the window adds
    // an entry that each full expected list must then hold.
    for (QCheckBox* box : w.findChildren<QCheckBox*>())
        states << box->objectName() + "=" + checkText(box);
    // One entry per list row: the name, the active box ("-" when cell 0 has no check state, as in
    // the always-active rows), and whether EventColumnList counts the row as drawn.
    for (int row = 0; row < w.hKolumnLista->rowCount(); ++row) {
        const QTableWidgetItem* active = w.hKolumnLista->item(row, 0);
        states << QString("row%1=%2|%3|%4")
                      .arg(row)
                      .arg(active->text())
                      .arg(active->data(Qt::CheckStateRole).isValid()
                               ? (active->checkState() == Qt::Checked ? "on" : "off")
                               : "-")
                      .arg(EventColumnList::isDrawn(*w.hKolumnLista, row) ? "on" : "off");
    }
    // Sorted so the comparison does not depend on the order in which findChildren returns the
    // boxes. The expected lists are sorted the same way.
    states.sort();
    return states;
}

} // namespace

// For every test, init makes a fresh ScriptedPlatform and a new AnalysisDocument, and cleanup
// drops them. runPrefs queues a script on the platform for the dialog that DoPrefs opens, so beeps
// and messages are counted per test.
class PrefsWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedPlatform> platform;
    // The document handed to the window. Tests read its arrays and settings after DoPrefs returns
    // to see what OK wrote.
    std::unique_ptr<AnalysisDocument> doc;

    // Runs the window on `document`: `change` works on the real dialog, which
    // is then closed as `closing` says. Returns DoPrefs' answer.
    bool runPrefs(AnalysisDocument& document, Change change, Closing closing = Closing::OK)
    {
        // Queued before DoPrefs is called. The lambda copies change and closing, and its returned
        // value is the dialog's result after the closing step.
        platform->queueDialog([change, closing](QDialog& dialog) {
            // A reference dynamic_cast throws std::bad_cast if the dialog is not a wiHPrefs, so a
            // different dialog cannot pass unnoticed.
            auto& w = dynamic_cast<wiHPrefs&>(dialog);
            // Shown first so that the focus, visibility, tab-chain and grab checks act on a
            // laid-out window.
            dialog.show();
            // An empty change only opens and closes the window, as cleanups of state checks do.
            if (change)
                change(w);
            switch (closing) {
            case Closing::OK:
                w.OKKnapp->click();
                break;
            case Closing::CancelButton:
                w.AvbrytKnapp->click();
                break;
            case Closing::EscapeKey:
                QTest::keyClick(&dialog, Qt::Key_Escape);
                break;
            }
            return dialog.result();
        });
        // DoPrefs' answer is returned. Tests verify it is true after OK and false after Cancel or
        // Escape.
        return wiHPrefs::DoPrefs(document);
    }

    // Adds a column through the window's own field and button: the name
    // typed over what the field held, then the button clicked.
    static void addColumn(wiHPrefs& w, const QString& name)
    {
        // Selecting all first makes the typed name replace whatever is in the field, including
        // text left there after a refused add.
        w.kolumnNamn->selectAll();
        // keyClicks with an empty string types nothing, so for an empty name the selection is
        // deleted to leave the field empty before the button is pressed.
        if (name.isEmpty())
            QTest::keyClick(w.kolumnNamn, Qt::Key_Delete);
        QTest::keyClicks(w.kolumnNamn, name);
        QTest::mouseClick(w.addButton, Qt::LeftButton);
    }

    // Sets the three parallel column arrays straight. For example names of size 3, active "TTF"
    // and drawn "TT" give arrays of 3, 3 and 2. Unequal lengths are allowed on purpose.
    static void setColumns(AnalysisDocument& d, const QStringList& names, const QString& active,
                           const QString& drawn)
    {
        d.HKolumnNamn = names;
        d.HKolumnAktiv = flagsFrom(active);
        d.HKolumnRitas = flagsFrom(drawn);
    }

private slots:
    void init()
    {
        // Installed as current before any window exists, so each test's beeps and messages start
        // at zero.
        platform = std::make_unique<ScriptedPlatform>();
        platform->installAsCurrent();
        doc = std::make_unique<AnalysisDocument>();
    }
    void cleanup()
    {
        // The document goes before the platform it was used with.
        doc.reset();
        platform.reset();
    }

    // ---- Window ------------------------------------------------------------

    void windowControls_data()
    {
        // One data row per control: object name, rectangle in dialog coordinates, caption, whether
        // it is shown, and its place in the Tab cycle.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("tabPlace"); // place in the Tab cycle; -1: not in it
        // The name serves both as the row tag and as the data fetched by windowControls.
        auto row = [](const char* name, QRect rect, const QString& caption, bool shown, int tab) {
            QTest::newRow(name) << QString(name) << rect << caption << shown << tab;
        };
        row("Label4", {20, 14, 664, 20},
            "This information is displayed in the boxes of the Picture for each Part:", true, -1);
        row("hKolumnLista", {20, 46, 280, 281}, "", true, 0);
        row("kolumnNamn", {20, 339, 142, 22}, "", true, 1);
        row("addButton", {174, 339, 126, 22}, "Add Column", true, 2);
        row("extraKSistCheckBox", {20, 370, 280, 20}, "Added Columns Shown Last in Table", true, 3);
        row("toppJustHCheckBox", {20, 397, 271, 20}, "Events Are Top Adjusted", true, 4);
        row("fargValjare", {20, 429, 50, 25}, "", true, -1);
        row("Label1", {82, 432, 218, 20}, "Background Color of Picture", true, -1);
        row("fargValjareL", {20, 466, 50, 25}, "", true, -1);
        row("Label6", {82, 469, 218, 20}, "Color of Main Lines", true, -1);
        row("linesizeField", {20, 501, 50, 25}, "", true, 5);
        row("Label5", {82, 504, 228, 20}, "Size of Main Lines", true, -1);
        row("saveAsJPGCheck", {20, 538, 280, 20}, "Export Picture as JPG", true, 6);
        row("AMasterCheckBox", {319, 46, 151, 20}, "Deviation", true, 7);
        row("GroupA", {312, 70, 180, 239}, "", true, -1);
        row("ACheckBox(0)", {325, 83, 165, 20}, "IDNR", true, 8);
        row("ACheckBox(1)", {325, 115, 165, 20}, "Title (Expected…)", true, 9);
        row("ACheckBox(2)", {325, 147, 165, 20}, "Description (Expected…)", true, 10);
        row("ACheckBox(3)", {325, 179, 165, 20}, "Expected outcome", true, 11);
        row("ACheckBox(4)", {325, 211, 165, 20}, "Title (Real…)", true, 12);
        row("ACheckBox(5)", {325, 243, 165, 20}, "Description (Real…)", true, 13);
        row("ACheckBox(6)", {325, 275, 165, 20}, "Real outcome", true, 14);
        row("OMasterCheckBox", {511, 46, 109, 20}, "Cause", true, 15);
        row("GroupO", {504, 70, 180, 142}, "", true, -1);
        row("OCheckBox(0)", {517, 83, 109, 20}, "IDNR", true, 16);
        row("OCheckBox(1)", {517, 115, 109, 20}, "Title", true, 17);
        row("OCheckBox(2)", {517, 147, 109, 20}, "Description", true, 18);
        row("OCheckBox(3)", {517, 179, 109, 20}, "Faktor", true, 19);
        row("BMasterCheckBox", {511, 224, 109, 20}, "Barrier", true, 20);
        row("GroupB", {504, 248, 180, 110}, "", true, -1);
        row("BCheckBox(0)", {517, 261, 151, 20}, "IDNR", true, 21);
        row("BCheckBox(1)", {517, 293, 151, 20}, "Title", true, 22);
        row("BCheckBox(2)", {517, 325, 151, 20}, "Description", true, 23);
        row("TMasterCheckBox", {511, 373, 109, 20}, "Text Box", true, 24);
        row("GroupT", {504, 397, 180, 77}, "", true, -1);
        row("TCheckBox(0)", {517, 410, 109, 20}, "IDNR", true, 25);
        // TCheckBox(2) takes the second place in the text box group, below IDNR.
        row("TCheckBox(2)", {517, 442, 109, 20}, "Description", true, 26);
        // TCheckBox(1) sits at x 740, beyond the 704-pixel-wide window. It is hidden and out of
        // the Tab cycle, which is why untouchedFlagsPassThrough sees its flag pass through.
        row("TCheckBox(1)", {740, 410, 109, 20}, "Title", false, -1);
        // OK stands right of Cancel yet comes earlier in the Tab cycle (27 before 28).
        row("OKKnapp", {603, 537, 80, 22}, "OK", true, 27);
        row("AvbrytKnapp", {511, 537, 80, 22}, "Cancel", true, 28);
    }
    void windowControls()
    {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        QFETCH(QString, caption);
        QFETCH(bool, shown);
        QFETCH(int, tabPlace);

        // Each data row opens the window once. The whole-window checks on title, size and flags
        // repeat for every row.
        runPrefs(*doc, [&](wiHPrefs& w) {
            QCOMPARE(w.windowTitle(), QString("Preferences"));
            QCOMPARE(w.size(), QSize(704, 578));
            // A minimum size equal to the maximum size means the window cannot be resized.
            QCOMPARE(w.minimumSize(), w.maximumSize());
            QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
            QWidget* control = w.findChild<QWidget*>(name);
            QVERIFY(control);
            // Mapped to the dialog so that controls inside group boxes compare in dialog
            // coordinates, not relative to their group.
            QCOMPARE(QRect(control->mapTo(&w, QPoint(0, 0)), control->size()), rect);
            // isHidden reads the control's own hidden state, so the check does not depend on
            // whether its parents are visible.
            QCOMPARE(!control->isHidden(), shown);

            QString text;
            if (auto* label = qobject_cast<QLabel*>(control))
                text = label->text();
            else if (auto* button = qobject_cast<QAbstractButton*>(control))
                text = button->text().remove('&');
            QCOMPARE(text, caption);
            // Every caption fits its rectangle in the dialog's font.
            if (qobject_cast<QLabel*>(control))
                QVERIFY2(control->fontMetrics().horizontalAdvance(caption) <= rect.width(),
                         qPrintable(caption));
            else if (qobject_cast<QAbstractButton*>(control) && shown)
                QVERIFY2(control->sizeHint().width() <= rect.width(),
                         qPrintable(caption + " " + QString::number(control->sizeHint().width())));
            // Only the masters are bold.
            QCOMPARE(control->font().bold(), name.contains("Master"));

            // The Tab cycle from the column list over the controls that take focus.
            QStringList cycle;
            // Walks the focus chain once round from the list. Only controls that are visible in
            // the dialog and take Tab focus are kept, so labels and group boxes drop out.
            QWidget* current = w.hKolumnLista;
            do {
                if (current->isVisibleTo(&w) && (current->focusPolicy() & Qt::TabFocus))
                    cycle << current->objectName();
                current = current->nextInFocusChain();
            } while (current != w.hKolumnLista);
            // 29 places, numbered 0 to 28 in the data table.
            QCOMPARE(cycle.size(), 29);
            // indexOf gives -1 for a control outside the cycle, which matches the rows marked -1.
            QCOMPARE(cycle.indexOf(name), tabPlace);
        });
    }

    // The cause's factor box reads "Faktor" whatever the language; the other
    // captions follow the string table.
    void factorCaptionInEveryLanguage_data()
    {
        QTest::addColumn<bool>("swedish");
        QTest::newRow("English") << false;
        QTest::newRow("Swedish") << true;
    }
    void factorCaptionInEveryLanguage()
    {
        QFETCH(bool, swedish);
        // The Swedish table must load from the test directory. The English row runs without
        // loading, on the untranslated strings.
        if (swedish)
            QVERIFY(loadTranslations(*QCoreApplication::instance(),
                                     QStringLiteral(ORLEV_TEST_TRANSLATIONS_DIR),
                                     QLocale(QLocale::Swedish, QLocale::Sweden)));
        // Built directly, without DoPrefs, since only captions are read and no document is
        // involved.
        wiHPrefs w;
        // The factor box compares to a fixed literal, while the master and the title compare to
        // the string table in force.
        QCOMPARE(w.OCheckBox[3]->text(), QString("Faktor"));
        QCOMPARE(w.OMasterCheckBox->text(), DynStrings::strO());
        QCOMPARE(w.windowTitle(), DynStrings::strPrefs());
    }

    // ---- Showing a document --------------------------------------------------

    void openingStates_data()
    {
        QTest::addColumn<bool>("readFromFile");
        QTest::newRow("new document") << false;
        QTest::newRow("read from its file") << true;
    }
    void openingStates()
    {
        QFETCH(bool, readFromFile);
        // Points either to the new document or to a copy that went through the XML writer and
        // reader. Both must open the window in the same state.
        AnalysisDocument* shown = doc.get();
        AnalysisDocument reread;
        if (readFromFile) {
            // Round trip: the new document is written as XML text and read back, and the read must
            // report Read.
            QCOMPARE(DokFromXML(reread, QString::fromUtf8(documentXmlText(*doc))), ReadOutcome::Read);
            shown = &reread;
        }
        QStringList states;
        // Closed with Cancel, so only the opening states are looked at.
        runPrefs(*shown, [&](wiHPrefs& w) { states = controlStates(w); }, Closing::CancelButton);

        // A new document: white background, black main lines of size 2, all masters on, every IDNR
        // box and the text title box off. Rows 0 to 2 have no active box and the other five have
        // one ticked; all eight rows are drawn.
        QStringList expected{"fargValjare=ffffff", "fargValjareL=0", "linesizeField=2",
                             "extraKSistCheckBox=on", "toppJustHCheckBox=on", "saveAsJPGCheck=on",
                             "AMasterCheckBox=on", "OMasterCheckBox=on", "BMasterCheckBox=on",
                             "TMasterCheckBox=on", "ACheckBox(0)=off", "OCheckBox(0)=off",
                             "BCheckBox(0)=off", "TCheckBox(0)=off", "TCheckBox(1)=off",
                             "ACheckBox(1)=on", "ACheckBox(2)=on", "ACheckBox(3)=on",
                             "ACheckBox(4)=on", "ACheckBox(5)=on", "ACheckBox(6)=on",
                             "OCheckBox(1)=on", "OCheckBox(2)=on", "OCheckBox(3)=on",
                             "BCheckBox(1)=on", "BCheckBox(2)=on", "TCheckBox(2)=on",
                             "row0=IDNR|-|on", "row1=Title|-|on", "row2=Description|-|on",
                             "row3=What happened?|on|on", "row4=Who was involved?|on|on",
                             "row5=When did it happen?|on|on", "row6=Where did it happen?|on|on",
                             "row7=Reference|on|on"};
        // Sorted like controlStates' result so the two lists compare element by element.
        expected.sort();
        QCOMPARE(states, expected);
    }

    // Settings that came from a file as other spellings of the same values
    // show as those values, and OK stores them in the standard form.
    void okStoresStandardForms()
    {
        // A reference into the document, so the reads after OK see what the window stored.
        DocumentSettings& s = doc->DokumentParametrar;
        // A decimal spelling of white: the picker shows ffffff and OK stores "&h00FFFFFF".
        s.setText(SettingKey::bakgrundsColor, "16777215");
        s.setText(SettingKey::visaOrsaker, "1");
        s.setText(SettingKey::toppJusteradeH, "false");
        s.setText(SettingKey::huvudLinjeStorlek, "2.0");
        // Not kept after OK: the stored other size becomes "1.5", the main size 2 minus 0.5.
        s.setText(SettingKey::annanLinjeStorlek, "4");
        QStringList states;
        QVERIFY(runPrefs(*doc, [&](wiHPrefs& w) { states = controlStates(w); }));
        QVERIFY(states.contains("fargValjare=ffffff"));
        QVERIFY(states.contains("OMasterCheckBox=on"));
        QVERIFY(states.contains("toppJustHCheckBox=off"));
        QVERIFY(states.contains("linesizeField=2"));
        QCOMPARE(s.text(SettingKey::bakgrundsColor), QString("&h00FFFFFF"));
        QCOMPARE(s.text(SettingKey::visaOrsaker), QString("True"));
        QCOMPARE(s.text(SettingKey::toppJusteradeH), QString("False"));
        QCOMPARE(s.text(SettingKey::huvudLinjeStorlek), QString("2"));
        QCOMPARE(s.text(SettingKey::annanLinjeStorlek), QString("1.5"));
    }

    // The other line size is always the main size minus 0.5. For example "3" gives "2.5" and
    // "1.25" gives "0.75". An empty field and letters both store "0" and "-0.5".
    void lineSizeTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("mainSize");
        QTest::addColumn<QString>("otherSize");
        QTest::addColumn<double>("drawnMain");
        QTest::newRow("unchanged") << "2" << "2" << "1.5" << 2.0;
        QTest::newRow("three") << "3" << "3" << "2.5" << 3.0;
        QTest::newRow("fraction") << "1.25" << "1.25" << "0.75" << 1.25;
        QTest::newRow("empty") << "" << "0" << "-0.5" << 0.0;
        QTest::newRow("letters") << "abc" << "0" << "-0.5" << 0.0;
    }
    void lineSizeTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, mainSize);
        QFETCH(QString, otherSize);
        QFETCH(double, drawnMain);
        // Only the line size field is changed, then OK. The document's settings are read after
        // DoPrefs returns.
        QVERIFY(runPrefs(*doc, [&](wiHPrefs& w) { w.linesizeField->setText(typed); }));
        const DocumentSettings& s = doc->DokumentParametrar;
        QCOMPARE(s.text(SettingKey::huvudLinjeStorlek), mainSize);
        QCOMPARE(s.text(SettingKey::annanLinjeStorlek), otherSize);
        // What the drawing reads: a width of 0 or less draws no line.
        QCOMPARE(s.huvudLinjeStorlek(), drawnMain);
        // For example, a typed 1.25 gives an other width of 0.75, and an empty field gives -0.5,
        // which draws no line.
        QCOMPARE(s.annanLinjeStorlek(), drawnMain - 0.5);
    }

    // Every control changed, then the window left without OK: the document's
    // text is byte for byte what it was.
    void closingWithoutOkChangesNothing_data()
    {
        QTest::addColumn<Closing>("closing");
        QTest::newRow("Cancel") << Closing::CancelButton;
        QTest::newRow("Escape") << Closing::EscapeKey;
    }
    void closingWithoutOkChangesNothing()
    {
        QFETCH(Closing, closing);
        // The whole document as XML bytes. Comparing bytes after closing shows that neither
        // settings nor column arrays were written.
        const QByteArray before = documentXmlText(*doc);
        const bool ok = runPrefs(*doc, [](wiHPrefs& w) {
            // Both colours, the line size and every check box change, a column is added, and every
            // check cell in the list is cleared.
            w.fargValjare->SetFarg(0x00112233);
            w.fargValjareL->SetFarg(0x00445566);
            w.linesizeField->setText("7");
            for (QCheckBox* box : w.findChildren<QCheckBox*>())
                box->toggle();
            addColumn(w, "Extra");
            for (int row = 0; row < w.hKolumnLista->rowCount(); ++row) {
                for (int column = 0; column < 2; ++column) {
                    // Only cells with a check state are cleared. Cell 0 of rows 0 to 2 has none.
                    if (QTableWidgetItem* cell = w.hKolumnLista->item(row, column);
                        cell && cell->data(Qt::CheckStateRole).isValid())
                        cell->setCheckState(Qt::Unchecked);
                }
            }
        }, closing);
        // Leaving by Cancel or Escape makes DoPrefs return false.
        QVERIFY(!ok);
        QCOMPARE(documentXmlText(*doc), before);
        // Still the eight names of a new document: "Extra" did not reach it.
        QCOMPARE(doc->HKolumnNamn.size(), 8);
    }

    // ---- Event columns ---------------------------------------------------------

    // Scripts of steps in the window: "add:NAME", "active:ROW" and "drawn:ROW"
    // (clear that box of the row).
    void columnTakeOver_data()
    {
        QTest::addColumn<QStringList>("startNames");
        QTest::addColumn<QString>("startActive");
        QTest::addColumn<QString>("startDrawn");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("active");
        QTest::addColumn<QString>("drawn");
        QTest::addColumn<int>("rowsAfter");
        // The eight names of a new document's list, in the order openingStates shows them.
        const QStringList std8{"IDNR", "Title", "Description", "What happened?", "Who was involved?",
                               "When did it happen?", "Where did it happen?", "Reference"};
        // Cost and Risk become rows 8 and 9, then row 8's active box is cleared. OK drops Cost and
        // keeps Risk, with nine T flags, and the list holds 9 rows when OK is clicked.
        QTest::newRow("eight, two added, the first cleared")
            << std8 << "TTTTTTTT" << "TTTTTTTT" << QStringList{"add:Cost", "add:Risk", "active:8"}
            << (std8 + QStringList{"Risk"}) << "TTTTTTTTT" << "TTTTTTTTT" << 9;
        // An added row whose display box was cleared is kept, with its drawn flag F.
        QTest::newRow("added with its display box cleared")
            << std8 << "TTTTTTTT" << "TTTTTTTT" << QStringList{"add:Cost", "drawn:8"}
            << (std8 + QStringList{"Cost"}) << "TTTTTTTTT" << "TTTTTTTTF" << 9;
        // With no additions, the stored flags follow the rows' boxes. Start drawn "TTTTTTTTFT",
        // clear rows 9 and 1, and the result is "TFTTTTTTFF".
        QTest::newRow("ten, none added, flags from rows")
            << (std8 + QStringList{"U1", "U2"}) << "TTTTTTTTTF" << "TTTTTTTTFT"
            << QStringList{"active:3", "drawn:9", "drawn:1"}
            << (std8 + QStringList{"U1", "U2"}) << "TTTFTTTTTF" << "TFTTTTTTFF" << 10;
        // Active boxes of rows 3 to 7 are cleared, while rows 0 to 2 have no box and stay T. Row
        // 0's display box is cleared, giving F first.
        QTest::newRow("first three stay active")
            << std8 << "TTTTTTTT" << "TTTTTTTT"
            << QStringList{"active:3", "active:4", "active:5", "active:6", "active:7", "drawn:0"}
            << std8 << "TTTFFFFF" << "FTTTTTTT" << 8;
        // With five starting names, the added Cost is kept as the sixth.
        QTest::newRow("fewer than eight keep an added column")
            << std8.mid(0, 5) << "TTTTT" << "TTTTT" << QStringList{"add:Cost"}
            << (std8.mid(0, 5) + QStringList{"Cost"}) << "TTTTTT" << "TTTTTT" << 6;
        // Names and active have 8 entries but drawn has 6, so the list shows 6 rows plus Cost,
        // which is 7. OK fills drawn up to the names with F and ends with Cost's T, giving
        // "TTTTTTFFT".
        QTest::newRow("active lengths differ")
            << std8 << "TTTTTTTT" << "TTTTTT" << QStringList{"add:Cost"}
            << (std8 + QStringList{"Cost"}) << "TTTTTTTTT" << "TTTTTTFFT" << 7;
    }
    void columnTakeOver()
    {
        QFETCH(QStringList, startNames);
        QFETCH(QString, startActive);
        QFETCH(QString, startDrawn);
        QFETCH(QStringList, steps);
        QFETCH(QStringList, names);
        QFETCH(QString, active);
        QFETCH(QString, drawn);
        QFETCH(int, rowsAfter);
        setColumns(*doc, startNames, startActive, startDrawn);
        int rows = -1;
        QVERIFY(runPrefs(*doc, [&](wiHPrefs& w) {
            for (const QString& step : steps) {
                // section splits "add:Cost" into "add" and "Cost". section(':', 1) keeps any
                // further colons in the name.
                const QString what = step.section(':', 0, 0);
                const QString arg = step.section(':', 1);
                if (what == "add")
                    addColumn(w, arg);
                else
                    w.hKolumnLista->item(arg.toInt(), what == "active" ? 0 : 1)
                        ->setCheckState(Qt::Unchecked);
            }
            // Connected after the steps and before runPrefs clicks OK. rows takes the list's
            // length at that click, and stays -1 if OK is never clicked.
            QObject::connect(w.OKKnapp, &QPushButton::clicked, &w,
                             [&w, &rows] { rows = w.hKolumnLista->rowCount(); });
        }));
        QCOMPARE(doc->HKolumnNamn, names);
        QCOMPARE(flagsText(doc->HKolumnAktiv), active);
        QCOMPARE(flagsText(doc->HKolumnRitas), drawn);
        QCOMPARE(rows, rowsAfter);
    }

    // Arrays of unequal length: the message once, the list as long as the
    // shortest, and the window still works.
    void columnArraysOfUnequalLength_data()
    {
        // Lengths to which a new document's three column arrays are cut.
        QTest::addColumn<int>("names");
        QTest::addColumn<int>("active");
        QTest::addColumn<int>("drawn");
        QTest::addColumn<int>("messages");
        // The message appears once when the active or drawn array is shorter than the names. Fewer
        // names alone gives none.
        QTest::newRow("fewer drawn") << 8 << 8 << 6 << 1;
        QTest::newRow("fewer active") << 8 << 5 << 8 << 1;
        QTest::newRow("fewer names") << 4 << 8 << 8 << 0;
        QTest::newRow("all alike") << 8 << 8 << 8 << 0;
    }
    void columnArraysOfUnequalLength()
    {
        QFETCH(int, names);
        QFETCH(int, active);
        QFETCH(int, drawn);
        QFETCH(int, messages);
        // mid(0, n) keeps the first n of the eight entries.
        doc->HKolumnNamn = doc->HKolumnNamn.mid(0, names);
        doc->HKolumnAktiv = doc->HKolumnAktiv.mid(0, active);
        doc->HKolumnRitas = doc->HKolumnRitas.mid(0, drawn);
        int rows = -1;
        QVERIFY(runPrefs(*doc, [&](wiHPrefs& w) {
            rows = w.hKolumnLista->rowCount();
            // Row 3 exists in every data row, since the shortest array has at least 4 entries.
            w.hKolumnLista->item(3, 1)->setCheckState(Qt::Unchecked);
        }));
        // Counts the platform's messages with exactly that text. Counting shows it appeared only
        // once.
        QCOMPARE(platform->messages.count("Kolumnmystik!"), messages);
        // The list is as long as the shortest of the three arrays.
        QCOMPARE(rows, std::min({names, active, drawn}));
        // Lengths are unchanged after OK, whichever array was shorter.
        QCOMPARE(doc->HKolumnNamn.size(), names);
        QCOMPARE(doc->HKolumnAktiv.size(), active);
        QCOMPARE(doc->HKolumnRitas.size(), drawn);
        // The cleared display box of row 3 still reaches the document.
        QVERIFY(!doc->HKolumnRitas.at(3));
    }

    // Names typed into the field one after another and "Add Column" pressed
    // after each: the beeps, the rows added and what stays in the field.
    void addColumn_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<int>("beeps");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QString>("fieldAfter");
        QTest::newRow("a name") << QStringList{"Cost"} << 0 << QStringList{"Cost"} << "";
        // An empty name is refused with one beep and adds no row.
        QTest::newRow("empty") << QStringList{""} << 1 << QStringList{} << "";
        // A name of blanks only is no name: refused as an empty one is, and
        // left in the field.
        QTest::newRow("one blank") << QStringList{" "} << 1 << QStringList{} << " ";
        QTest::newRow("blanks") << QStringList{"   "} << 1 << QStringList{} << "   ";
        QTest::newRow("non-breaking spaces") << QStringList{"\u00A0\u00A0"} << 1 << QStringList{}
                                             << "\u00A0\u00A0";
        QTest::newRow("blanks, then a name") << QStringList{"  ", "Cost"} << 1
                                             << QStringList{"Cost"} << "";
        QTest::newRow("blanks around a name are kept") << QStringList{" Cost "} << 0
                                                       << QStringList{" Cost "} << "";
        // A name already in the list is refused with a beep and left in the field.
        QTest::newRow("a column the document has") << QStringList{"Title"} << 1 << QStringList{}
                                                   << "Title";
        // The second Cost is refused and stays in the field. Only one row is added.
        QTest::newRow("the same name twice") << QStringList{"Cost", "Cost"} << 1
                                             << QStringList{"Cost"} << "Cost";
        // Names are compared with case, so Cost and cost are both added.
        QTest::newRow("differs in case") << QStringList{"Cost", "cost"} << 0
                                         << QStringList{"Cost", "cost"} << "";
    }
    void addColumn()
    {
        QFETCH(QStringList, typed);
        QFETCH(int, beeps);
        QFETCH(QStringList, added);
        QFETCH(QString, fieldAfter);
        QStringList rows;
        QString field;
        runPrefs(*doc, [&](wiHPrefs& w) {
            for (const QString& name : typed)
                addColumn(w, name);
            // Starts at row 8: the rows after the eight of a new document are the added ones.
            for (int row = 8; row < w.hKolumnLista->rowCount(); ++row) {
                rows << EventColumnList::name(*w.hKolumnLista, row);
                // Each added row starts active and drawn.
                QVERIFY(EventColumnList::isActive(*w.hKolumnLista, row));
                QVERIFY(EventColumnList::isDrawn(*w.hKolumnLista, row));
            }
            field = w.kolumnNamn->text();
        }, Closing::CancelButton);
        // Beeps are counted by the platform installed in init.
        QCOMPARE(platform->beeps, beeps);
        QCOMPARE(rows, added);
        QCOMPARE(field, fieldAfter);
    }

    // Return presses OK from every control; a name typed but not added is dropped.
    void returnPressesOk_data()
    {
        QTest::addColumn<QString>("control");
        for (const char* name : {"hKolumnLista", "kolumnNamn", "addButton", "extraKSistCheckBox",
                                 "linesizeField", "AMasterCheckBox", "ACheckBox(2)", "AvbrytKnapp",
                                 "OKKnapp"})
            QTest::newRow(name) << QString(name);
    }
    void returnPressesOk()
    {
        QFETCH(QString, control);
        bool ok = false;
        // Its own script rather than runPrefs, since the window is closed by Return and not by a
        // Closing value.
        platform->queueDialog([&](QDialog& dialog) {
            auto& w = dynamic_cast<wiHPrefs&>(dialog);
            dialog.show();
            // The name field holds text and the line size changes. After Return, the size reaches
            // the document and the name does not.
            w.kolumnNamn->setText("Typed");
            w.linesizeField->setText("4");
            QWidget* target = w.findChild<QWidget*>(control);
            // Focus goes to the control first so the key press goes from there, even when that
            // control is Cancel.
            target->setFocus();
            QTest::keyClick(target, Qt::Key_Return);
            return dialog.result();
        });
        ok = wiHPrefs::DoPrefs(*doc);
        QVERIFY(ok);
        // "4" stored proves the OK path ran.
        QCOMPARE(doc->DokumentParametrar.text(SettingKey::huvudLinjeStorlek), QString("4"));
        // Still eight names: "Typed" was never added.
        QCOMPARE(doc->HKolumnNamn.size(), 8);
    }

    // ---- Field groups ------------------------------------------------------

    // Unticking a master greys its group and keeps the ticks; OK stores the
    // kind as hidden and its boxes as they stand.
    void masterGreysItsGroup()
    {
        QVERIFY(runPrefs(*doc, [](wiHPrefs& w) {
            // IDNR is ticked before the master is unticked, so the test can see ticks survive
            // greying.
            w.OCheckBox[0]->setChecked(true);
            // Each click toggles the master. Off greys GroupO and its boxes but keeps their ticks,
            // and leaves GroupA enabled.
            w.OMasterCheckBox->click();
            QVERIFY(!w.GroupO->isEnabled());
            QVERIFY(!w.OCheckBox[0]->isEnabled());
            QVERIFY(w.OCheckBox[0]->isChecked());
            QVERIFY(w.GroupA->isEnabled());
            w.OMasterCheckBox->click();
            QVERIFY(w.OCheckBox[0]->isEnabled());
            QVERIFY(w.OCheckBox[0]->isChecked());
            // A third click leaves the master off when OK is clicked.
            w.OMasterCheckBox->click();
        }));
        // The master's state is stored as the visaOrsaker setting.
        QVERIFY(!doc->DokumentParametrar.visaOrsaker());
        // The four cause boxes are all ticked now, giving the four T's. The fifth flag has no box
        // and keeps the new document's F.
        QCOMPARE(flagsText(doc->OKolumnRitas), QString("TTTTF"));
    }

    void hiddenKindOpensGreyed_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("group");
        QTest::newRow("barriers") << SettingKey::visaBarriarer << "GroupB";
        QTest::newRow("causes") << SettingKey::visaOrsaker << "GroupO";
        QTest::newRow("deviations") << SettingKey::visaAvvikelser << "GroupA";
        QTest::newRow("text boxes") << SettingKey::visaTextrutor << "GroupT";
    }
    void hiddenKindOpensGreyed()
    {
        QFETCH(QString, key);
        QFETCH(QString, group);
        // Only the one kind is hidden before the window opens.
        doc->DokumentParametrar.setBool(key, false);
        runPrefs(*doc, [&](wiHPrefs& w) {
            // Exactly the group of the hidden kind opens disabled, and every other group is
            // enabled.
            for (QGroupBox* box : w.findChildren<QGroupBox*>())
                QCOMPARE(box->isEnabled(), box->objectName() != group);
        }, Closing::CancelButton);
    }

    // The text boxes' title flag passes through unseen and unchanged, and the
    // flags beyond the boxes are left alone.
    void untouchedFlagsPassThrough()
    {
        // Five flags each, starting with F, so ticking box 0 shows as the first letter changing.
        doc->TKolumnRitas = flagsFrom("FTTTT");
        doc->OKolumnRitas = flagsFrom("FTTTT");
        doc->BKolumnRitas = flagsFrom("FTTTT");
        QVERIFY(runPrefs(*doc, [](wiHPrefs& w) {
            // Box 0 of every kind is ticked, including the deviations, whose new-document IDNR
            // flag is off.
            for (QCheckBox* box : {w.TCheckBox[0], w.OCheckBox[0], w.BCheckBox[0], w.ACheckBox[0]})
                box->setChecked(true);
        }));
        // Text boxes: index 0 comes from its box, index 1 is the hidden title and passes through,
        // index 2 comes from its box, and 3 and 4 are left alone.
        QCOMPARE(flagsText(doc->TKolumnRitas), QString("TTTTT"));
        // Causes have four boxes, so only index 4 is left alone. Barriers have three, so 3 and 4
        // are.
        QCOMPARE(flagsText(doc->OKolumnRitas), QString("TTTTT"));
        QCOMPARE(flagsText(doc->BKolumnRitas), QString("TTTTT"));
        // Seven deviation boxes and seven flags, all T once IDNR is ticked.
        QCOMPARE(flagsText(doc->AKolumnRitas), QString("TTTTTTT"));
    }

    // ---- Look of the column list ------------------------------------------

    // Even rows carry the stripe colour, odd rows the list's own background;
    // a row added in the window takes the stripe of its place.
    void stripes()
    {
        // Stored as a colour value; 0x00C08040 is compared below as red C0, green 80, blue 40.
        doc->DokumentParametrar.setColour(SettingKey::tabellRandLight, 0x00C08040);
        runPrefs(*doc, [](wiHPrefs& w) {
            addColumn(w, "Cost");
            QTableWidget& list = *w.hKolumnLista;
            // The viewport is grabbed after Cost is added, so row 8 is painted too if it is in
            // sight.
            const QImage image = list.viewport()->grab().toImage();
            const QColor base = list.palette().color(QPalette::Base);
            for (int row = 0; row < list.rowCount(); ++row) {
                // Sampled in the display column.
                const QRect cell = list.visualItemRect(list.item(row, 1));
                // Rows below the grabbed area end the loop, so a scrolled list checks only the
                // rows in sight.
                if (cell.bottom() >= image.height())
                    break; // scrolled out of sight
                // Two pixels left of the cell's right edge, clamped inside the image.
                const int x = std::min(cell.right(), image.width() - 1) - 2;
                const QColor pixel = image.pixelColor(x, cell.center().y());
                // Even rows show the stripe colour and odd rows the palette's Base colour. Row 8,
                // the added one, takes the stripe.
                QCOMPARE(pixel, row % 2 == 0 ? QColor(0xC0, 0x80, 0x40) : base);
            }
        }, Closing::CancelButton);
    }

    // The names of the three always-active rows line up with the names
    // beside check boxes.
    void alwaysActiveNamesLineUp()
    {
        runPrefs(*doc, [](wiHPrefs& w) {
            QTableWidget& list = *w.hKolumnLista;
            QCOMPARE(list.columnWidth(0), 200);
            QCOMPARE(list.horizontalHeaderItem(0)->text(), QString("Active Event Columns"));
            QCOMPARE(list.horizontalHeaderItem(1)->text(), QString("Display"));
            // The eight standard columns show without scrolling, and both
            // headings fit.
            QVERIFY(!list.verticalScrollBar()->isVisible());
            const QHeaderView& header = *list.horizontalHeader();
            // For each heading, its text width plus the header margin on both sides must fit its
            // section.
            for (int column = 0; column < 2; ++column)
                QVERIFY(header.fontMetrics().horizontalAdvance(list.horizontalHeaderItem(column)->text())
                            + 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin)
                        <= header.sectionSize(column));
            // Row 0 has no check state, so its active cell shows no box.
            QCOMPARE(list.item(0, 0)->data(Qt::CheckStateRole).isValid(), false);
            // The icon width equals the style's check-box indicator width, so the icon on rows
            // without a box takes the box's place and the names line up.
            const int gap = list.iconSize().width();
            QCOMPARE(gap, list.style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, &list));
            // An always-active row has an icon, and a row with a box (row 3) has none.
            QVERIFY(!list.item(0, 0)->icon().isNull());
            QVERIFY(list.item(3, 0)->icon().isNull());
        }, Closing::CancelButton);
    }
};

// Builds the application and runs each private slot, calling init before and cleanup after each
// one, with each *_data slot giving the rows of its test.
QTEST_MAIN(PrefsWindowTest)
#include "tst_prefswindow.moc"
