// New Deviation…, New Barrier…, New Cause… and New Text Box… as the document
// window runs them, Edit Part… on the four kinds, and a whole analysis built
// through the menus, saved and read back.
#include "commands/HMenuBar.h"
#include "storage/UndoHistory.h"
#include "editing/DocumentSession.h"
#include "document/AnalysisDocument.h"
#include "editors/EditAvvikelseFonster.h"
#include "editors/EditBarriarFonster.h"
#include "editors/EditOrsakFonster.h"
#include "editors/EditTextFonster.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "model/Orsak.h"
#include "ScriptedPlatform.h"
#include "storage/DocumentFiles.h"
#include "storage/DocumentXml.h"
#include "window/HandelseFonster.h"
#include "window/HandelseFonsterCommands.h"
#include "window/HandelseToolbar.h"

#include "EditorControls.h"
#include "CommandWindow.h"
#include "EditorScripts.h"
#include "TestSupport.h"

#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>
#include <QtTest>

using namespace orlev;
using test::Closing;

namespace {

// The kinds' commands, by the letter of their kind.
const char* commandFor(const QString& kind)
{
    // Only "A", "B" and "O" are matched; every other letter, "T" included, falls through to the
    // text box command.
    if (kind == "A")
        return "ElementNyAvvikelse";
    if (kind == "B")
        return "ElementNyBarriar";
    if (kind == "O")
        return "ElementNyOrsak";
    return "ElementNyText";
}

// Queues the next editor run of any kind: `change` works on the real
// dialog, the editor's title is kept in `title`.
void queueAnyEditor(ScriptedPlatform& platform, Closing closing, QString* title = nullptr,
                    std::function<void(QDialog&)> change = {})
{
    // Queuing with QDialog rather than a concrete editor class lets one helper serve New
    // Deviation, New Barrier, New Cause and New Text Box alike, whichever editor the command turns
    // out to open.
    test::queueEditor<QDialog>(platform, std::move(change), closing, title);
}

// Events A, B and C; B has two causes, C a deviation, a barrier, a cause
// and a text box. Laid out and recorded as the document's state.
void buildAnalysis(HandelseFonster& window)
{
    AnalysisDocument& doc = window.document();
    // The events are added in the order A, B, C, so indices 1 and 2 of Handelserna are B and C;
    // element() and the tests reach into those indices directly.
    for (const char* title : {"A", "B", "C"})
        doc.AddHandelse(std::make_unique<Handelse>(QString::fromLatin1(title)), -1);
    Handelse& b = *doc.Handelserna[1];
    b.AddOrsak(std::make_unique<Orsak>(QStringLiteral("First cause"), &b));
    b.AddOrsak(std::make_unique<Orsak>(QStringLiteral("Second cause"), &b));
    Handelse& c = *doc.Handelserna[2];
    // The deviation is given an empty title while the other attached elements get text.
    c.SetAvvikelse(std::make_unique<Avvikelse>(QString(), &c));
    c.SetBarriar(std::make_unique<Barriar>(QStringLiteral("Guard"), &c));
    c.AddOrsak(std::make_unique<Orsak>(QStringLiteral("Its cause"), &c));
    c.AddFritext(std::make_unique<Fritext>(QStringLiteral("Its note"), &c));
    // Recording the built analysis as a state gives the undo counts and saved-state comparisons in
    // the tests a starting point that already includes every element.
    window.session().apply(ChangeKind::Restructured, [] { return true; });
    // Cleared so that tests asserting !isChanged() after a cancelled edit see only what the edit
    // itself did.
    doc.setChanged(false);
}

// The element of the analysis that a selection name stands for.
QUORObjekt* element(AnalysisDocument& doc, const QString& name)
{
    // "event" and "cause" refer to B and B's first cause, the others to C's attachments; any other
    // name, such as "nothing", gives nullptr, which the nothing-selected rows hand to select().
    Handelse& b = *doc.Handelserna[1];
    Handelse& c = *doc.Handelserna[2];
    if (name == "event") return &b;
    if (name == "cause") return b.Orsaker[0].get();
    if (name == "deviation") return c.Avvikelsen.get();
    if (name == "barrier") return c.Barriaren.get();
    if (name == "text box") return c.Fritexter[0].get();
    return nullptr;
}

} // namespace

// Each test gets a freshly opened window from init() and has it closed by cleanup(), so no state
// carries from one test to the next.
class NewAttachedElementsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedPlatform> platform;
    // A QPointer becomes null when the window object is deleted, so a window destroyed during a
    // test is not left dangling.
    QPointer<HandelseFonster> window;

    // Valid only between init() and cleanup(), while the window is open.
    AnalysisDocument& doc() { return window->document(); }

private slots:

    void init() { test::openCommandWindow(platform, window); }
    void cleanup() { test::closeCommandWindow(platform, window); }

    // ---- Which selection each command takes --------------------------------------

    void selectionDecides_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("selection");
        // The expected refusal text for rows where the command should refuse; an empty string
        // means the editor should open instead.
        QTest::addColumn<QString>("message"); // empty: the editor opens
        const QString a = "First select the Event this Deviation should link to.";
        const QString b = "First select the Event this Barrier should link to.";
        const QString o = "First select the Event or Cause this Cause should link to.";
        const QString t = "First select the Event this Text Box should link to.";
        const QStringList selections{"nothing", "event", "cause", "deviation", "barrier",
                                     "text box"};
        // Each kind is paired with the message its command gives when the selection does not fit.
        const QList<QPair<QString, QString>> kinds{{"A", a}, {"B", b}, {"O", o}, {"T", t}};
        // Only an event, and for a cause also a cause, opens the editor.
        const QStringList opens{"A event", "B event", "O event", "O cause", "T event"};
        // Four kinds times six selections gives 24 rows, named "<kind> <selection>", e.g. "O
        // cause".
        for (const auto& [kind, message] : kinds) {
            for (const QString& selection : selections) {
                const QString row = kind + " " + selection;
                // A row gets an empty message only when its name appears in `opens`; for example,
                // "A cause" is absent, so it expects the deviation message.
                QTest::newRow(qPrintable(row))
                    << kind << selection << (opens.contains(row) ? QString() : message);
            }
        }
    }
    void selectionDecides()
    {
        QFETCH(QString, kind);
        QFETCH(QString, selection);
        QFETCH(QString, message);
        buildAnalysis(*window);
        window->session().select(element(doc(), selection));
        // Snapshot taken after selecting, so the later comparison shows that neither a refusal nor
        // a cancelled editor changes the document.
        const QString xml = test::documentText(*window);
        if (message.isEmpty())
            queueAnyEditor(*platform, Closing::CancelButton);
        // The trigger is expected to succeed in both cases, so a refusal is told apart only by the
        // beep and message checks below.
        QVERIFY(test::triggerCommand(*window, commandFor(kind)));
        if (message.isEmpty()) {
            QCOMPARE(platform->dialogsRun.size(), 1);
            QCOMPARE(platform->beeps, 0);
            QVERIFY(platform->messages.isEmpty());
        } else {
            QVERIFY(platform->dialogsRun.isEmpty());
            // A refusal gives exactly one beep and exactly one message, and no dialog.
            QCOMPARE(platform->beeps, 1);
            QCOMPARE(platform->messages, QStringList{message});
        }
        QCOMPARE(test::documentText(*window), xml);
        // The selection stays on the element chosen before the command, whether the command
        // refused or was cancelled.
        QCOMPARE(doc().valtElement(), element(doc(), selection));
    }

    // ---- What OK makes ----------------------------------------------------------

    void newElement_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("editorTitle");
        QTest::addColumn<QString>("finalId");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        // B is the second event and already has two causes, so the new one is its third: the
        // editor shows "E2.3", while the stored identifier after OK is "H2-O3".
        QTest::newRow("third cause of E2") << "O" << "event" << "Edit Cause: E2.3" << "H2-O3"
                                           << "New Cause" << "";
        // Owned by B's first cause, the new element becomes that cause's first sub-cause, shown as
        // "E2-C1.1" and stored as "H2-O1.1".
        QTest::newRow("sub-cause") << "O" << "cause" << "Edit Cause: E2-C1.1" << "H2-O1.1"
                                   << "New Cause" << "";
        // For a text box, the default words go into the description, not the title, so `title` is
        // empty and `text` carries them.
        QTest::newRow("text box") << "T" << "event" << "Edit Text Box: E2-T" << "H2-T1" << ""
                                  << "New Text Box";
        QTest::newRow("deviation") << "A" << "event" << "Edit Deviation: E2-D" << "H2-A"
                                   << "Real outcome" << "";
        QTest::newRow("barrier") << "B" << "event" << "Edit Barrier: E2-B" << "H2-B"
                                 << "New Barrier" << "";
    }
    void newElement()
    {
        QFETCH(QString, kind);
        QFETCH(QString, owner);
        QFETCH(QString, editorTitle);
        QFETCH(QString, finalId);
        QFETCH(QString, title);
        QFETCH(QString, text);
        buildAnalysis(*window);
        // Each kind gets a different flag pattern (five entries, or seven for deviations), so a
        // new element that took another kind's flags would fail the prefix comparison below.
        doc().OKolumnRitas = {false, true, true, false, true};
        doc().TKolumnRitas = {true, false, false, true, false};
        doc().BKolumnRitas = {false, false, true, true, true};
        doc().AKolumnRitas = {true, true, false, false, true, false, true};
        QUORObjekt* before = element(doc(), owner);
        window->session().select(before);
        // Counted after selecting, so the expected +1 is the state OK records for the new element.
        const int states = doc().undoStateCount();

        QString shown;
        queueAnyEditor(*platform, Closing::OK, &shown);
        QVERIFY(test::triggerCommand(*window, commandFor(kind)));

        QCOMPARE(shown, editorTitle);
        // On OK, the selection moves from the owner to the element just made.
        QUORObjekt* added = doc().valtElement();
        QVERIFY(added && added != before);
        QCOMPARE(added->IDNRStr, finalId);
        QVERIFY(doc().contains(added));
        QCOMPARE(added->parent, before);
        QCOMPARE(added->namn, title);
        if (!text.isEmpty())
            QCOMPARE(added->beskrivning, text);
        // The marking moves together with the selection: the new element is marked and its owner
        // no longer is.
        QVERIFY(added->markeratElement);
        QVERIFY(!before->markeratElement);
        QCOMPARE(doc().undoStateCount(), states + 1);
        QVERIFY(doc().isChanged());
        // Any kind other than A, B or O, that is "T", is checked against the text box flags.
        const QList<bool>& flags = kind == "A"   ? doc().AKolumnRitas
                                   : kind == "B" ? doc().BKolumnRitas
                                   : kind == "O" ? doc().OKolumnRitas
                                                 : doc().TKolumnRitas;
        // Only the first flags.size() entries are compared, so the element's own list may be
        // longer than the document's list.
        QCOMPARE(added->dennaKolumnRitas.mid(0, flags.size()), flags);
        if (kind == "T") {
            // A new text box stands directly above its event.
            QCOMPARE(added->Xpos, 0);
            // These are offsets from the event: an x of 0 and a y of minus the box's own height
            // put the box's bottom edge on the event's top.
            QCOMPARE(added->Ypos, -added->h);
        }
    }

    void cancelledNewElementChangesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char* kind : {"A", "B", "O", "T"})
            QTest::newRow(kind) << QString(kind);
    }
    void cancelledNewElementChangesNothing()
    {
        QFETCH(QString, kind);
        buildAnalysis(*window);
        window->session().select(element(doc(), "event"));
        // Recording a state first means a cancel that wrote one more state would show up in the
        // count comparison.
        UndoSaveState(window->document());
        const QString xml = test::documentText(*window);
        const int states = doc().undoStateCount();
        queueAnyEditor(*platform, Closing::CancelButton, nullptr,
                       [&](QDialog& editor) { test::changeEveryControl(editor, *platform); });
        QVERIFY(test::triggerCommand(*window, commandFor(kind)));
        QCOMPARE(test::documentText(*window), xml);
        QCOMPARE(doc().undoStateCount(), states);
        QCOMPARE(doc().valtElement(), element(doc(), "event"));
        QVERIFY(element(doc(), "event")->markeratElement);
    }

    // An event's own deviation or barrier is opened instead of a second
    // one; it takes the document's display flags only on OK.
    void existingDeviationOrBarrier_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Closing>("closing");
        QTest::addColumn<QString>("editorTitle");
        QTest::newRow("deviation, OK") << "A" << Closing::OK << "Edit Deviation: E3-D";
        QTest::newRow("deviation, Cancel") << "A" << Closing::CancelButton << "Edit Deviation: E3-D";
        QTest::newRow("barrier, OK") << "B" << Closing::OK << "Edit Barrier: E3-B";
        QTest::newRow("barrier, close box") << "B" << Closing::CloseBox << "Edit Barrier: E3-B";
    }
    void existingDeviationOrBarrier()
    {
        QFETCH(QString, kind);
        QFETCH(Closing, closing);
        QFETCH(QString, editorTitle);
        buildAnalysis(*window);
        // The document flags are set all true for deviations and all false for barriers, while the
        // element's own flags alternate, so each outcome can be told apart.
        doc().AKolumnRitas = QList<bool>(7, true);
        doc().BKolumnRitas = QList<bool>(5, false);
        Handelse& c = *doc().Handelserna[2];
        // The cast gives both branches of the conditional the same pointer type.
        QUORObjekt* own = kind == "A" ? static_cast<QUORObjekt*>(c.Avvikelsen.get())
                                      : c.Barriaren.get();
        const QList<bool> ownFlags{false, true, false, true, false, true, false};
        own->dennaKolumnRitas = ownFlags;
        window->session().select(&c);
        UndoSaveState(window->document());
        const QString xml = test::documentText(*window);
        const int states = doc().undoStateCount();

        QString shown;
        queueAnyEditor(*platform, closing, &shown);
        QVERIFY(test::triggerCommand(*window, commandFor(kind)));

        QCOMPARE(shown, editorTitle);
        // The same object is still attached, so the command opened the existing element rather
        // than replacing it.
        QCOMPARE(kind == "A" ? static_cast<QUORObjekt*>(c.Avvikelsen.get()) : c.Barriaren.get(),
                 own);
        // Cancel and the close box are treated alike: the text, the undo count, the event
        // selection and the element's own flags all stay unchanged.
        if (closing != Closing::OK) {
            QCOMPARE(test::documentText(*window), xml);
            QCOMPARE(doc().undoStateCount(), states);
            QCOMPARE(doc().valtElement(), &c);
            // The saved record holds no display flags: they stay as they were too.
            QCOMPARE(own->dennaKolumnRitas, ownFlags);
            return;
        }
        // On OK, the existing element becomes selected, one state is recorded, and its first 7
        // (deviation) or 5 (barrier) flags take the document's values.
        QCOMPARE(doc().valtElement(), own);
        QCOMPARE(doc().undoStateCount(), states + 1);
        QCOMPARE(own->dennaKolumnRitas.mid(0, kind == "A" ? 7 : 5),
                 kind == "A" ? doc().AKolumnRitas : doc().BKolumnRitas);
    }

    // ---- Edit Part on the four kinds -------------------------------------------------

    void editClosedWithoutOkLeavesTheSavedDocument_data()
    {
        QTest::addColumn<QString>("selection");
        QTest::addColumn<Closing>("closing");
        for (const char* selection : {"deviation", "barrier", "cause", "text box"}) {
            // Four kinds times three ways of closing without OK gives 12 rows, named like "cause,
            // Escape".
            for (const auto& [name, closing] :
                 {std::pair{"Cancel", Closing::CancelButton}, std::pair{"Escape", Closing::EscapeKey},
                  std::pair{"close box", Closing::CloseBox}})
                QTest::newRow(qPrintable(QString("%1, %2").arg(selection, name)))
                    << QString(selection) << closing;
        }
    }
    void editClosedWithoutOkLeavesTheSavedDocument()
    {
        QFETCH(QString, selection);
        QFETCH(Closing, closing);
        buildAnalysis(*window);
        QUORObjekt* edited = element(doc(), selection);
        window->session().select(edited);
        const QString xml = test::documentText(*window);
        const int states = doc().undoStateCount();
        queueAnyEditor(*platform, closing, nullptr,
                       [&](QDialog& editor) { test::changeEveryControl(editor, *platform); });
        // Called directly on the window rather than through a menu command, so only the editor
        // path is exercised.
        window->RedigeraElement(edited);
        QCOMPARE(platform->dialogsRun.size(), 1);
        QCOMPARE(test::documentText(*window), xml);
        QCOMPARE(doc().undoStateCount(), states);
        // This holds only because buildAnalysis cleared the changed flag.
        QVERIFY(!doc().isChanged());
    }

    // The corner radius the Cause editor sets survives undo, redo, saving
    // and reading the file again.
    void cornerRadiusIsKept()
    {
        buildAnalysis(*window);
        Orsak* cause = static_cast<Orsak*>(element(doc(), "cause"));
        QCOMPARE(cause->hornRundning, 20);
        window->session().select(cause);
        test::queueEditor<EditOrsakFonster>(*platform, [](EditOrsakFonster& editor) {
            // The value typed is "12.7", while the stored value checked below is 12, so the
            // fractional part does not survive.
            editor.hornrundField->setText("12.7");
        });
        window->RedigeraElement(cause);
        // Each call looks the cause up again through the document rather than through `cause`, so
        // the check does not depend on the same object surviving undo and redo.
        auto corner = [&] { return doc().Handelserna[1]->Orsaker[0]->hornRundning; };
        QCOMPARE(corner(), 12);
        QVERIFY(test::triggerCommand(*window, "EditUndo"));
        QCOMPARE(corner(), 20);
        QVERIFY(test::triggerCommand(*window, "EditRedo"));
        QCOMPARE(corner(), 12);

        // The temporary folder and the file written into it are removed when `folder` goes out of
        // scope.
        QTemporaryDir folder;
        const QString path = folder.filePath("corner.quoh");
        QVERIFY(window->WriteToFile(path));
        // Reading into a separate document shows that the value comes from the file, not from the
        // window's memory.
        AnalysisDocument read;
        QCOMPARE(ReadFile(read, path), OpenOutcome::Opened);
        QCOMPARE(read.Handelserna[1]->Orsaker[0]->hornRundning, 12);
    }

    // ---- Through the window's menus ----------------------------------------------------

    void menuItemsAndAddEntriesAreEnabled()
    {
        HMenuBar* menus = windowMenus(*window);
        // Refreshed before checking, since enablement is read from the menu items as they stand;
        // nothing is selected yet, and the items are still enabled.
        menus->refresh();
        for (const char* name : {"ElementNyAvvikelse", "ElementNyBarriar", "ElementNyOrsak",
                                 "ElementNyText"})
            QVERIFY2(menus->item(name)->isEnabled(), name);
        auto* toolbar = window->findChild<HandelseToolbar*>();
        for (QAction* entry : toolbar->addMenu()->actions())
            QVERIFY2(entry->isEnabled(), qPrintable(entry->text()));

        // The Add… entry runs its command: nothing selected, so it is refused.
        toolbar->addMenu()->actions().at(3)->trigger();
        QCOMPARE(platform->messages,
                 QStringList{"First select the Event or Cause this Cause should link to."});
    }

    void wholeAnalysisBuiltThroughTheMenusSurvivesSaving()
    {
        HMenuBar* menus = windowMenus(*window);
        auto run = [&](const char* command) { menus->item(command)->trigger(); };

        test::queueEventEditor(*platform, [](EditHandelseFonster& editor) {
            editor.namnField->setText("Pump stops");
        });
        // The event editor and its placement are queued before the command that uses them.
        test::queuePlacement(*platform);
        run("ElementNyHandelse");
        // The document starts empty, so the new event is at index 0.
        Handelse* event = doc().Handelserna.at(0).get();

        test::queueEditor<EditAvvikelseFonster>(*platform, [](EditAvvikelseFonster& editor) {
            editor.vUtfallField->setText("no flow");
            editor.fUtfallField->setText("steady flow");
            editor.textsizeField1->setText("14");
        });
        // No select() is needed before New Deviation, because creating the event left it selected.
        run("ElementNyAvvikelse");

        // The new deviation is now selected, so the event must be selected again before each
        // further attachment.
        window->session().select(event);
        test::queueEditor<EditBarriarFonster>(*platform, [](EditBarriarFonster& editor) {
            editor.namnField->setText("Pressure alarm");
            editor.typeRadioB[1]->setChecked(true);
            editor.linesizeField->setText("4");
        });
        run("ElementNyBarriar");

        window->session().select(event);
        test::queueEditor<EditOrsakFonster>(*platform, [](EditOrsakFonster& editor) {
            editor.namnField->setText("Worn seal");
            editor.faktorField->setEditText("Equipment related");
            editor.hornrundField->setText("6");
        });
        run("ElementNyOrsak");
        test::queueEditor<EditOrsakFonster>(*platform, [](EditOrsakFonster& editor) {
            editor.namnField->setText("No maintenance plan");
        });
        run("ElementNyOrsak"); // the new cause is selected: this one goes under it

        window->session().select(event);
        // The colour is queued before the click on fargValjare[2] that asks the platform for it.
        platform->queueColour(QColor(0x20, 0x40, 0x60));
        test::queueEditor<EditTextFonster>(*platform, [](EditTextFonster& editor) {
            editor.beskrivningField->setPlainText("Night shift");
            QTest::mouseClick(editor.fargValjare[2], Qt::LeftButton, {}, QPoint(10, 10));
        });
        run("ElementNyText");
        // Zero means every queued dialog, placement and colour was used by the commands.
        QCOMPARE(platform->unansweredRequests, 0);

        QTemporaryDir folder;
        const QString path = folder.filePath("analysis.quoh");
        platform->queueSaveFile(path);
        run("FileSaveAs");

        AnalysisDocument read;
        QCOMPARE(ReadFile(read, path), OpenOutcome::Opened);
        QCOMPARE(read.Handelserna.size(), size_t(1));
        const Handelse& h = *read.Handelserna[0];
        QCOMPARE(h.namn, QStringLiteral("Pump stops"));
        QVERIFY(h.HarAvvikelse());
        QCOMPARE(h.Avvikelsen->IDNRStr, QStringLiteral("H1-A"));
        QCOMPARE(h.Avvikelsen->verkligtUtfall, QStringLiteral("no flow"));
        QCOMPARE(h.Avvikelsen->forvantatUtfall, QStringLiteral("steady flow"));
        QCOMPARE(h.Avvikelsen->boxAppearance(2).fontSize, 14);
        QCOMPARE(h.Barriaren->namn, QStringLiteral("Pressure alarm"));
        QCOMPARE(h.Barriaren->typ, 1);
        QCOMPARE(h.Barriaren->lineSize, 4);
        QCOMPARE(h.Orsaker.size(), size_t(1));
        const Orsak& cause = *h.Orsaker[0];
        QCOMPARE(cause.IDNRStr, QStringLiteral("H1-O1"));
        QCOMPARE(cause.faktor, QStringLiteral("Equipment related"));
        QCOMPARE(cause.hornRundning, 6);
        QCOMPARE(cause.Orsaker.size(), size_t(1));
        QCOMPARE(cause.Orsaker[0]->IDNRStr, QStringLiteral("H1-O1.1"));
        QCOMPARE(cause.Orsaker[0]->namn, QStringLiteral("No maintenance plan"));
        QCOMPARE(h.Fritexter.size(), size_t(1));
        QCOMPARE(h.Fritexter[0]->IDNRStr, QStringLiteral("H1-T1"));
        QCOMPARE(h.Fritexter[0]->beskrivning, QStringLiteral("Night shift"));
        // The red, green and blue bytes of the queued colour, 0x20, 0x40 and 0x60, appear as the
        // low three bytes of the stored value.
        QCOMPARE(h.Fritexter[0]->textColor, 0x01204060u);
        // Read back, the document writes the same text it was saved from.
        read.RenumberAll();
        // The comparison is against the window's live document, so a field lost in writing or
        // reading would show up as a difference.
        QCOMPARE(documentXmlText(read), documentXmlText(doc()));
    }
};

QTEST_MAIN(NewAttachedElementsTest)
#include "tst_newattachedelements.moc"
