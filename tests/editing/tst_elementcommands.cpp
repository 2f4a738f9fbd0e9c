// New Event… and Edit Part… as the document window runs them.
#include "commands/HMenuBar.h"
#include "storage/UndoHistory.h"
#include "editing/DocumentSession.h"
#include "document/AnalysisDocument.h"
#include "model/Barriar.h"
#include "model/Handelse.h"
#include "ScriptedPlatform.h"
#include "storage/DocumentFiles.h"
#include "window/HandelseFonster.h"
#include "window/HandelseFonsterCommands.h"
#include "window/HandelseToolbar.h"
#include "window/chpListbox.h"
#include "editors/FargValjarRuta.h"

#include "CommandWindow.h"
#include "EditorScripts.h"
#include "SampleAnalysis.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

using namespace orlev;
using test::Closing;

namespace {

// Event titles in document order.
QStringList titles(const AnalysisDocument& doc)
{
    QStringList list;
    for (const auto& event : doc.Handelserna)
        list << event->namn;
    return list;
}

// Event identifiers in document order.
QStringList identifiers(const AnalysisDocument& doc)
{
    QStringList list;
    for (const auto& event : doc.Handelserna)
        list << event->IDNRStr;
    return list;
}

// Events titled A, B, C, … laid out and recorded as the document's state.
void fillEvents(HandelseFonster& window, int count)
{
    AnalysisDocument& doc = window.document();
    for (int i = 0; i < count; ++i)
        doc.AddHandelse(std::make_unique<Handelse>(QString(QChar('A' + i))), -1);
    // A restructuring apply numbers the events, lays them out and records the state.
    window.session().apply(ChangeKind::Restructured, [] { return true; });
    // Cleared so that tests can check that their own gesture sets the changed mark.
    doc.setChanged(false);
}

} // namespace

class ElementCommandsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedPlatform> platform;
    // Becomes null if the window is destroyed.
    QPointer<HandelseFonster> window;

    AnalysisDocument& doc() { return window->document(); }

private slots:

    // Every test gets a new window, which cleanup closes again.
    void init() { test::openCommandWindow(platform, window); }
    void cleanup() { test::closeCommandWindow(platform, window); }

    // ---- New Event --------------------------------------------------------------

    void newEvent_data()
    {
        QTest::addColumn<int>("events");
        QTest::addColumn<int>("selected");  // index of the selected event; -1 none
        QTest::addColumn<QString>("place"); // row chosen in the placement dialog; empty: as opened
        // Title the event editor shows; it is captured when the editor opens.
        QTest::addColumn<QString>("editorTitle");
        QTest::addColumn<QStringList>("offered");
        // Event titles expected once the new event has been placed.
        QTest::addColumn<QStringList>("order");
        const QStringList two{"First", "Last"};
        const QStringList four{"First", "Last", "Before Selected Event", "After Selected Event"};
        // An empty document offers only First and Last; the new event is the only event.
        QTest::newRow("empty document") << 0 << -1 << "" << "Edit Event: E1" << two
                                        << QStringList{"New Event"};
        QTest::newRow("three, First") << 3 << -1 << "First" << "Edit Event: E1" << two
                                      << QStringList{"New Event", "A", "B", "C"};
        // With nothing selected, leaving the placement dialog as opened puts the new event last.
        QTest::newRow("three, Last") << 3 << -1 << "" << "Edit Event: E1" << two
                                     << QStringList{"A", "B", "C", "New Event"};
        // With H3 selected, the dialog also offers Before and After. Left as opened, it places the
        // event after the selected one. The editor title is the same in every H3 row because the
        // editor runs before placement is chosen.
        QTest::newRow("H3 of five, After") << 5 << 2 << "" << "Edit Event: E4" << four
                                           << QStringList{"A", "B", "C", "New Event", "D", "E"};
        QTest::newRow("H3 of five, Before")
            << 5 << 2 << "Before Selected Event" << "Edit Event: E4" << four
            << QStringList{"A", "B", "New Event", "C", "D", "E"};
        QTest::newRow("H3 of five, First") << 5 << 2 << "First" << "Edit Event: E4" << four
                                           << QStringList{"New Event", "A", "B", "C", "D", "E"};
        QTest::newRow("H3 of five, Last") << 5 << 2 << "Last" << "Edit Event: E4" << four
                                          << QStringList{"A", "B", "C", "D", "E", "New Event"};
    }
    void newEvent()
    {
        QFETCH(int, events);
        QFETCH(int, selected);
        QFETCH(QString, place);
        QFETCH(QString, editorTitle);
        QFETCH(QStringList, offered);
        QFETCH(QStringList, order);

        fillEvents(*window, events);
        // A row's -1 maps to nullptr, and selecting null clears the selection.
        Handelse* before = selected >= 0 ? doc().Handelserna[size_t(selected)].get() : nullptr;
        window->session().select(before);
        const int states = doc().undoStateCount();

        QString title;
        QStringList shown;
        // The editor is closed with OK; the placement dialog picks `place` and reports the rows it
        // showed.
        test::queueEventEditor(*platform, {}, Closing::OK, &title);
        test::queuePlacement(*platform, place, &shown);
        QVERIFY(test::triggerCommand(*window, "ElementNyHandelse"));

        QCOMPARE(title, editorTitle);
        QCOMPARE(shown, offered);
        QCOMPARE(titles(doc()), order);
        // Identifiers run H1 to Hn in the new order, so an insertion renumbers every event.
        QStringList expectedIds;
        for (int i = 1; i <= order.size(); ++i)
            expectedIds << QStringLiteral("H%1").arg(i);
        QCOMPARE(identifiers(doc()), expectedIds);
        const int added = order.indexOf("New Event");
        Handelse* event = doc().Handelserna[size_t(added)].get();
        // The new event becomes the selection and is marked, and the previous selection loses its
        // mark.
        QCOMPARE(doc().valtElement(), event);
        QVERIFY(event->markeratElement);
        if (before)
            QVERIFY(!before->markeratElement);
        QCOMPARE(doc().undoStateCount(), states + 1);
        QVERIFY(doc().isChanged());
        // The time line runs left to right in the new order.
        for (size_t i = 1; i < doc().Handelserna.size(); ++i)
            QVERIFY(doc().Handelserna[i]->Xpos > doc().Handelserna[i - 1]->Xpos);
        // The new event's parent is the event just before it, or null when it comes first.
        QCOMPARE(event->parent, added > 0 ? doc().Handelserna[size_t(added - 1)].get() : nullptr);
    }

    void cancelledNewEventChangesNothing()
    {
        fillEvents(*window, 3);
        window->session().select(doc().Handelserna[1].get());
        // Records the current state, so the baseline includes the selection made above.
        UndoSaveState(window->document());
        const QString autosave = doc().autosparfil;
        // Autosave name and content are captured, because a cancelled editor must not write either
        // one.
        const QByteArray autosaveBytes = test::autosavedBytes(doc());
        const QString xml = test::documentText(*window);
        const int states = doc().undoStateCount();
        QUORObjekt* selection = doc().valtElement();

        // The editor changes the name and is then cancelled.
        test::queueEventEditor(*platform, [](EditHandelseFonster& editor) {
            editor.namnField->setText("Dropped");
        }, Closing::CancelButton);
        QVERIFY(test::triggerCommand(*window, "ElementNyHandelse"));

        // Only the editor ran; no placement dialog follows a cancel.
        QCOMPARE(platform->dialogsRun.size(), 1); // no placement dialog
        QCOMPARE(test::documentText(*window), xml);
        QCOMPARE(identifiers(doc()), (QStringList{"H1", "H2", "H3"}));
        QCOMPARE(doc().valtElement(), selection);
        QCOMPARE(doc().undoStateCount(), states);
        QCOMPARE(doc().autosparfil, autosave);
        QCOMPARE(test::autosavedBytes(doc()), autosaveBytes);
    }

    void newEventTakesTheWindowsFieldFlags()
    {
        // Adds two columns, keeping the active and drawn flag lists in step with the names, then
        // turns off the drawn flag at index 4.
        doc().HKolumnNamn << "Cost" << "Weather";
        doc().HKolumnAktiv << true << true;
        doc().HKolumnRitas << false << true;
        doc().HKolumnRitas[4] = false;
        doc().DokumentParametrar.setBool("toppJusteradeH", false);
        test::queueEventEditor(*platform, [](EditHandelseFonster& editor) {
            // The editor's column menu already lists the added columns.
            QCOMPARE(editor.kolumnNamnPopup->count(), 7);
        });
        test::queuePlacement(*platform);
        QVERIFY(test::triggerCommand(*window, "ElementNyHandelse"));
        QCOMPARE(doc().Handelserna.size(), size_t(1));
        const Handelse& event = *doc().Handelserna[0];
        // The new event copies the window's drawn flags as they stand, including the flag turned
        // off above.
        QCOMPARE(event.dennaKolumnRitas, doc().HKolumnRitas);
        QCOMPARE(event.dennaKolumnRitas.size(), 10);
        // The event's fields are keyed by the column names from index 3 on.
        QCOMPARE(event.Kolumner.keys(), doc().HKolumnNamn.mid(3));
        // The event takes its top justification from the document setting turned off above.
        QVERIFY(!event.toppjustering);
    }

    void newEventNeedsAnEventOrNothingSelected()
    {
        fillEvents(*window, 1);
        Handelse& event = *doc().Handelserna[0];
        event.SetBarriar(std::make_unique<Barriar>("Guard", &event));
        // Renumbered so the barrier has an identifier before it is selected.
        doc().RenumberAll();
        window->session().select(event.Barriaren.get());
        const QString xml = test::documentText(*window);
        const int states = doc().undoStateCount();
        QVERIFY(test::triggerCommand(*window, "ElementNyHandelse"));
        // A barrier selection gets a message instead of a beep, no dialog runs, and the document
        // and history stay as they were.
        QCOMPARE(platform->messages,
                 QStringList{"Please select an Event or deselect everything to add a new Event."});
        QCOMPARE(platform->beeps, 0);
        QVERIFY(platform->dialogsRun.isEmpty());
        QCOMPARE(test::documentText(*window), xml);
        QCOMPARE(doc().undoStateCount(), states);
    }

    // ---- Edit Part ----------------------------------------------------------------

    void editAfterOkRecordsOneState()
    {
        fillEvents(*window, 2);
        Handelse* second = doc().Handelserna[1].get();
        window->session().select(second);
        const int states = doc().undoStateCount();
        // The editor closes as queueEventEditor does by default, which this test treats as OK.
        test::queueEventEditor(*platform, [](EditHandelseFonster& editor) {
            editor.namnField->setText("A much longer title that needs more lines in its box");
        });
        window->RedigeraElement(second);
        QCOMPARE(second->namn, QStringLiteral("A much longer title that needs more lines in its box"));
        QCOMPARE(doc().undoStateCount(), states + 1);
        QCOMPARE(doc().valtElement(), second);
        // The box was refitted to the longer title.
        QVERIFY(second->h > 30); // fitted to the longer title
    }

    void editClosedWithoutOkLeavesTheSavedDocument_data()
    {
        // One row for each way of closing the editor without OK.
        test::addClosingWithoutOkRows();
    }
    void editClosedWithoutOkLeavesTheSavedDocument()
    {
        QFETCH(Closing, closing);
        fillEvents(*window, 2);
        Handelse* first = doc().Handelserna[0].get();
        // Gives a field a value, so that the edits below replace existing data rather than fill a
        // blank.
        first->Kolumner.setValue(doc().HKolumnNamn.at(4), "Operator");
        window->session().select(first);
        const QString xml = test::documentText(*window);
        const int states = doc().undoStateCount();

        // Colours queued for the colour dialogs that the chooser clicks below may open, so that
        // the colour fields change as well.
        platform->queueColour(QColor(9, 9, 9));
        platform->queueColour(QColor(8, 8, 8));
        platform->queueColour(QColor(7, 7, 7));
        test::queueEventEditor(*platform, [](EditHandelseFonster& editor) {
            editor.namnField->setText("Changed");
            editor.beskrivningField->setPlainText("Changed");
            // Every column in the editor's menu gets new data.
            for (int row = 0; row < editor.kolumnNamnPopup->count(); ++row) {
                editor.kolumnNamnPopup->setCurrentIndex(row);
                editor.kolumnDataField->setPlainText("Changed");
            }
            editor.typRButton[4]->setChecked(true);
            for (FargValjarRuta* chooser : editor.fargValjare)
                QTest::mouseClick(chooser, Qt::LeftButton, {}, QPoint(10, 10));
            editor.autoSizeCheck->setChecked(false);
            editor.autoHeightCheck->setChecked(false);
            editor.linesizeField->setText("7");
            editor.textsizeField->setText("30");
            editor.fontMenu->setCurrentIndex(1);
        }, closing);
        window->RedigeraElement(first);

        // Whichever way the editor closed, the text, the undo count and the changed mark are
        // unchanged.
        QCOMPARE(test::documentText(*window), xml);
        QCOMPARE(doc().undoStateCount(), states);
        QVERIFY(!doc().isChanged());
    }

    void typedSizesStayDrawable_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("stored");
        // Text beyond 32 bits is stored as 1000 for both sizes.
        QTest::newRow("beyond 32 bits, held at the largest") << "99999999999" << 1000;
        // Negative values are stored as typed.
        QTest::newRow("negative") << "-3" << -3;
        // Text that is not a number is stored as 0.
        QTest::newRow("not a number") << "abc" << 0;
    }
    void typedSizesStayDrawable()
    {
        QFETCH(QString, typed);
        QFETCH(int, stored);
        fillEvents(*window, 2);
        Handelse* first = doc().Handelserna[0].get();
        // Captures `typed` by value, because the script runs later, when the editor opens.
        test::queueEventEditor(*platform, [typed](EditHandelseFonster& editor) {
            editor.linesizeField->setText(typed);
            editor.textsizeField->setText(typed);
        });
        window->RedigeraElement(first);
        QCOMPARE(first->lineSize, stored);
        QCOMPARE(first->fontSize, stored);
        // The box, the layout and the picture take the stored values as they are.
        QVERIFY(first->w > 0 && first->h > 0);
        // Layout still places the second event to the right of the first.
        QVERIFY(doc().Handelserna[1]->Xpos > first->Xpos);
        // Drawing the picture with these sizes still yields an image.
        QVERIFY(!window->huvudbilden()->grab().isNull());
    }

    void editWithoutElementDoesNothing()
    {
        // A null element opens no dialog and does not beep.
        window->RedigeraElement(nullptr);
        QVERIFY(platform->dialogsRun.isEmpty());
        QCOMPARE(platform->beeps, 0);
    }

    void returnInTheTableOpensTheEditor()
    {
        fillEvents(*window, 2);
        window->ViewHelSkarm_Action(); // the table
        QCoreApplication::processEvents();
        window->session().select(doc().Handelserna[1].get());
        // Refilled after selecting, so the table's current row is the selected event.
        window->FyllTabellen();
        QString title;
        test::queueEventEditor(*platform, {}, Closing::CancelButton, &title);
        // Return in the table opens the editor for the selected second event; the editor is then
        // cancelled.
        QTest::keyClick(window->huvudtabellen(), Qt::Key_Return);
        QCOMPARE(title, QStringLiteral("Edit Event: E2"));
    }

    // ---- Through the window's menus -------------------------------------------------

    void newEventCommandsAreEnabled()
    {
        HMenuBar* menus = windowMenus(*window);
        // Refreshed before the enabled states are read, with an empty document.
        menus->refresh();
        QVERIFY(menus->item("ElementNyHandelse")->isEnabled());
        QVERIFY(menus->item("ElementRedigeraElement")->isEnabled());
        auto* toolbar = window->findChild<HandelseToolbar*>();
        QVERIFY(toolbar->AddItem->isEnabled());
        // The first action of the toolbar's add menu starts New Event.
        QAction* addEvent = toolbar->addMenu()->actions().at(0);
        QVERIFY(addEvent->isEnabled());
        test::queueEventEditor(*platform, {});
        test::queuePlacement(*platform);
        addEvent->trigger();
        QCOMPARE(doc().Handelserna.size(), size_t(1));
    }

    void twoNewEventsEditedSavedAndReadBack()
    {
        HMenuBar* menus = windowMenus(*window);
        QAction* newEvent = menus->item("ElementNyHandelse");
        // Each new event gets its editor script and the default placement, so the events end up in
        // the order they were created.
        for (const char* name : {"Pump starts", "Valve sticks"}) {
            test::queueEventEditor(*platform, [name](EditHandelseFonster& editor) {
                editor.namnField->setText(name);
            });
            test::queuePlacement(*platform);
            newEvent->trigger();
        }
        QCOMPARE(titles(doc()), (QStringList{"Pump starts", "Valve sticks"}));

        window->session().select(doc().Handelserna[1].get());
        // The column at index 4 is the field that gets edited and read back.
        const QString who = doc().HKolumnNamn.at(4);
        test::queueEventEditor(*platform, [who](EditHandelseFonster& editor) {
            editor.namnField->setText("Valve V2 sticks");
            // Picks that column in the editor's menu before typing its data.
            editor.kolumnNamnPopup->setCurrentIndex(editor.kolumnNamnPopup->findText(who));
            editor.kolumnDataField->setPlainText("Night shift");
        });
        menus->item("ElementRedigeraElement")->trigger();

        // The temporary folder and the saved file are removed when the test returns.
        QTemporaryDir folder;
        const QString path = folder.filePath("two.quoh");
        // Queued path that the Save As dialog returns.
        platform->queueSaveFile(path);
        menus->item("FileSaveAs")->trigger();

        AnalysisDocument read;
        // Read into a separate document, so only what was written to the file is compared.
        QCOMPARE(ReadFile(read, path), OpenOutcome::Opened);
        QCOMPARE(titles(read), (QStringList{"Pump starts", "Valve V2 sticks"}));
        QCOMPARE(read.Handelserna[1]->Kolumner.value(who), QStringLiteral("Night shift"));
        // The first event's field stays empty, so the edit reached only the selected event.
        QCOMPARE(read.Handelserna[0]->Kolumner.value(who), QString());
    }
};

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(ElementCommandsTest)
#include "tst_elementcommands.moc"
