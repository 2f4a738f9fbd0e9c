// Copy, Paste, Paste Appearance and the table's paste, as the document
// window runs them.
#include "editing/ElementClipboard.h"
#include "commands/HMenuBar.h"
#include "diagram/DiagramPainter.h"
#include "document/AnalysisDocument.h"
#include "editing/ElementCommands.h"
#include "window/EventTableDelegate.h"
#include "window/EventTableHandlers.h"
#include "window/HandelseFonster.h"
#include "window/HandelseFonsterCommands.h"
#include "window/HandelseToolbar.h"
#include "window/chpListbox.h"

#include "EditorScripts.h"
#include "CommandWindow.h"
#include "ElementTrees.h"
#include "ModelBuilders.h"
#include "ScriptedPlatform.h"

#include <QPointer>
#include <QtTest>

using namespace orlev;

namespace {

// H1: a cause and a text box; H2: a deviation "Old deviation" and a text box;
// H3: a cause and a barrier.
void buildPasteDocument(AnalysisDocument& doc)
{
    test::addNumberedEvents(doc, 3);
    Handelse& h1 = *doc.Handelserna[0];
    test::addCause(h1, "C1");
    test::addTextBox(h1, "Note 1");
    Handelse& h2 = *doc.Handelserna[1];
    // addDeviation returns the new deviation, so it is titled in place. The title "Old deviation"
    // lets the paste check see whether this deviation was replaced.
    test::addDeviation(h2).namn = "Old deviation";
    test::addTextBox(h2, "Note 2");
    Handelse& h3 = *doc.Handelserna[2];
    test::addCause(h3, "C3");
    test::addBarrier(h3);
    // Renumbering gives the identifiers that the rows select by, such as H1-O1, H1-T1, H2-A, H2-T1
    // and H3-B.
    doc.RenumberAll();
}

// An unattached element of the kind named by its letter, titled "Pasted".
std::unique_ptr<QUORObjekt> pastedElement(const QString& letter)
{
    // A letter picks the kind at the same index in kinds. For example, "O" is at index 3 and gives
    // Cause, and "T" is at index 4 and gives TextBox. The rows use only these five letters.
    const QString letters = QStringLiteral("HABOT");
    const ElementKind kinds[] = {ElementKind::Event, ElementKind::Deviation, ElementKind::Barrier,
                                 ElementKind::Cause, ElementKind::TextBox};
    auto element = test::makeElement(kinds[letters.indexOf(letter)], QString(), nullptr);
    element->namn = QStringLiteral("Pasted");
    // "H9" names no place in the three-event document. Every successful row expects a different
    // pastedId, which shows that a paste renumbers its copy rather than keeping this identifier.
    element->IDNRStr = QStringLiteral("H9");
    return element;
}

// Extent (500, 300) whatever the document holds; drawn as the screen draws.
DiagramPainter fixedExtent(int right, int bottom)
{
    DiagramPainter painter = DiagramPainter::standard();
    // Measuring is replaced: the painter writes the given extent into ytterstaPunkten, so the
    // picture size follows only from these numbers and the zoom.
    painter.fitAndMeasure = [right, bottom](AnalysisDocument& doc) {
        doc.ytterstaPunkten[0] = right;
        doc.ytterstaPunkten[1] = bottom;
    };
    return painter;
}

} // namespace

class CopyPasteTest : public QObject {
    Q_OBJECT

    std::unique_ptr<ScriptedPlatform> platform;
    // QPointer becomes null once its window is destroyed. This lets a test discard a window early
    // and still pass it to the cleanup helpers.
    QPointer<HandelseFonster> window;
    QPointer<HandelseFonster> second;

    AnalysisDocument& doc() { return window->document(); }


    void select(const QString& id)
    {
        // An empty id clears the selection. A non-empty id that names no element fails the check,
        // with the id as the message.
        QUORObjekt* element = id.isEmpty() ? nullptr : test::elementById(doc(), id);
        QVERIFY2(id.isEmpty() || element, qPrintable(id));
        window->session().select(element);
        // The table is refilled after each selection because the tests read
        // huvudtabellen()->selectedRow() to see what the table marks.
        window->FyllTabellen();
    }


private slots:

    void init()
    {
        // Each test starts with a fresh platform and window, filled in by reference.
        test::openCommandWindow(platform, window);
    }

    void cleanup()
    {
        // The second window goes first, then the main window and platform. The element clipboard
        // outlives any window (pasteIntoASecondWindowAfterTheFirstClosed pastes from it after its
        // window is gone), so it is emptied here so that no test sees another test's copy.
        test::discardWindow(second);
        test::closeCommandWindow(platform, window);
        releaseCopiedElement();
    }

    // ---- Paste ----------------------------------------------------------------------

    void paste_data()
    {
        QTest::addColumn<QString>("copied");   // kind letter; empty: nothing copied
        QTest::addColumn<QString>("selected"); // identifier; empty: nothing
        QTest::addColumn<QString>("place");    // placement row chosen; empty: as offered
        QTest::addColumn<QString>("message");  // empty: pasted
        QTest::addColumn<QString>("pastedId");
        QTest::addColumn<QString>("ownerId");
        QTest::addColumn<QStringList>("offered");
        // With no event selected, only First and Last are offered. When an event, or an element
        // under one, is selected, the two Selected Event choices are added.
        const QStringList two{"First", "Last"};
        const QStringList four{"First", "Last", "Before Selected Event", "After Selected Event"};
        const QString causeMessage = "First select the Event or Cause this Cause should link to.";
        // Paste with an empty element clipboard is refused whatever is selected.
        QTest::newRow("nothing copied") << "" << "H1" << "" << "There is nothing to paste." << "" << "" << QStringList();
        QTest::newRow("deviation, nothing selected")
            << "A" << "" << "" << "First select the Event this Deviation should link to." << "" << "" << QStringList();
        QTest::newRow("barrier, nothing selected")
            << "B" << "" << "" << "First select the Event this Barrier should link to." << "" << "" << QStringList();
        QTest::newRow("cause, nothing selected") << "O" << "" << "" << causeMessage << "" << "" << QStringList();
        QTest::newRow("text box, nothing selected")
            << "T" << "" << "" << "First select the Event this Text Box should link to." << "" << "" << QStringList();
        // A cause links only to an event or to another cause, so a barrier, deviation or text box
        // as the target is refused with the same message.
        QTest::newRow("cause onto a barrier") << "O" << "H3-B" << "" << causeMessage << "" << "" << QStringList();
        QTest::newRow("cause onto a deviation") << "O" << "H2-A" << "" << causeMessage << "" << "" << QStringList();
        QTest::newRow("cause onto a text box") << "O" << "H1-T1" << "" << causeMessage << "" << "" << QStringList();
        QTest::newRow("deviation via a text box, replacing")
            << "A" << "H2-T1" << "" << "" << "H2-A" << "H2" << QStringList();
        QTest::newRow("barrier via a cause") << "B" << "H1-O1" << "" << "" << "H1-B" << "H1" << QStringList();
        // A cause pasted onto a cause becomes its sub-cause (H1-O1.1, owned by H1-O1). A barrier
        // or text box pasted via a cause goes to that cause's event instead.
        QTest::newRow("cause under a cause") << "O" << "H1-O1" << "" << "" << "H1-O1.1" << "H1-O1" << QStringList();
        QTest::newRow("cause onto an event") << "O" << "H2" << "" << "" << "H2-O1" << "H2" << QStringList();
        QTest::newRow("text box via a cause") << "T" << "H3-O1" << "" << "" << "H3-T1" << "H3" << QStringList();
        // Events are owned by the previous event. So Last after H3 gives H4 owned by H3, and First
        // gives H1 with no owner.
        QTest::newRow("event, nothing selected: Last") << "H" << "" << "" << "" << "H4" << "H3" << two;
        QTest::newRow("event, nothing selected: First") << "H" << "" << "First" << "" << "H1" << "" << two;
        // A selected cause counts its event H3 as the selected event. Before it puts the new event
        // at H3 after H2, and the old H3 moves to H4.
        QTest::newRow("event before the event of a selected cause")
            << "H" << "H3-O1" << "Before Selected Event" << "" << "H3" << "H2" << four;
        // With an event selected and the offered choice accepted, the new event lands right after
        // H2 and becomes H3.
        QTest::newRow("event after the selected event") << "H" << "H2" << "" << "" << "H3" << "H2" << four;
        QTest::newRow("event first, an event selected") << "H" << "H2" << "First" << "" << "H1" << "" << four;
    }
    void paste()
    {
        QFETCH(QString, copied);
        QFETCH(QString, selected);
        QFETCH(QString, place);
        QFETCH(QString, message);
        QFETCH(QString, pastedId);
        QFETCH(QString, ownerId);
        QFETCH(QStringList, offered);

        test::showAnalysis(*window, &buildPasteDocument);
        if (!copied.isEmpty())
            setCopiedElement(*pastedElement(copied));
        select(selected);
        // The selection, the XML text and the undo count are taken before the paste, so that a
        // refused paste can be shown to change none of them.
        QUORObjekt* before = doc().valtElement();
        const QString xml = test::documentText(*window);
        const int states = doc().undoStateCount();
        QStringList shown;
        // Only an event paste asks for a placement. For every other kind, shown stays empty, so
        // comparing it with an empty offered list also proves that no placement was asked.
        if (copied == QLatin1String("H"))
            test::queuePlacement(*platform, place, &shown);

        QVERIFY(test::triggerCommand(*window, "EditPaste"));

        QCOMPARE(shown, offered);
        // Paste refusals are told as messages, never by a beep. Paste Appearance, tested below,
        // beeps instead.
        QCOMPARE(platform->beeps, 0);
        if (!message.isEmpty()) {
            // Refused: told, and nothing changed at all.
            QCOMPARE(platform->messages, QStringList{message});
            QCOMPARE(test::documentText(*window), xml);
            QCOMPARE(doc().undoStateCount(), states);
            QVERIFY(!doc().isChanged());
            QCOMPARE(doc().valtElement(), before);
            return;
        }
        QVERIFY(platform->messages.isEmpty());
        const QList<QUORObjekt*> pasted = test::elementsTitled(doc(), "Pasted");
        QCOMPARE(pasted.size(), 1);
        QCOMPARE(pasted.first()->IDNRStr, pastedId);
        // The owner is compared through its identifier. An element without a parent compares as an
        // empty string, as in the First rows.
        QCOMPARE(pasted.first()->parent ? pasted.first()->parent->IDNRStr : QString(), ownerId);
        // "Old deviation" disappears exactly when the pasted element became H2-A, that is, only in
        // the replacing row.
        QVERIFY(test::elementsTitled(doc(), "Old deviation").isEmpty() == (pastedId == "H2-A"));
        // A successful paste clears the selection, both in the document and in the table.
        QCOMPARE(doc().valtElement(), nullptr);
        QCOMPARE(window->huvudtabellen()->selectedRow(), -1);
        QCOMPARE(doc().undoStateCount(), states + 1);
        QVERIFY(doc().isChanged());
        // The copied element stays as it was, ready for the next paste.
        QCOMPARE(copiedElement()->namn, QStringLiteral("Pasted"));
        // The pasted element is a new object, not the clipboard's own element, which stays titled
        // "Pasted".
        QVERIFY(copiedElement() != pasted.first());
    }

    void threePastesGiveThreeElements()
    {
        test::showAnalysis(*window, &buildPasteDocument);
        select("H1-T1");
        window->KopieraValtElement();
        // H3 is selected again before each paste because every successful paste clears the
        // selection.
        for (int i = 0; i < 3; ++i) {
            select("H3");
            QVERIFY(test::triggerCommand(*window, "EditPaste"));
        }
        const Handelse& h3 = *doc().Handelserna[2];
        QCOMPARE(h3.GetAntalFritexter(), 3);
        QStringList ids;
        for (const auto& text : h3.Fritexter)
            ids << text->IDNRStr;
        // Each pasted text box gets the next number on H3, in the order pasted.
        QCOMPARE(ids, (QStringList{"H3-T1", "H3-T2", "H3-T3"}));
        // Renaming one pasted box leaves the other boxes and the clipboard element untouched, so
        // each paste made its own copy.
        h3.Fritexter[0]->namn = "Changed";
        QVERIFY(h3.Fritexter[1]->namn != QLatin1String("Changed"));
        QVERIFY(copiedElement()->namn != QLatin1String("Changed"));
    }

    void copyDeleteAndPasteBack()
    {
        test::showAnalysis(*window, &buildPasteDocument);
        select("H2");
        window->KopieraValtElement();
        // Deletion asks first; the queued answer OK lets it go ahead.
        test::answerQuestion(*platform, true);
        window->RaderaValtElement();
        QCOMPARE(doc().Handelserna.size(), size_t(2));
        // With no argument, the offered placement is accepted. With nothing selected after the
        // delete, the event goes last.
        test::queuePlacement(*platform);
        QVERIFY(test::triggerCommand(*window, "EditPaste"));
        // The old H3 (cause C3 and a barrier) is renumbered H2. The pasted event comes back as H3
        // with its deviation and text box, keeping its title "Event 2" and its deviation title.
        QCOMPARE(test::allIdentifiers(doc()),
                 (QStringList{"H1", "H1-O1", "H1-T1", "H2", "H2-B", "H2-O1", "H3", "H3-A", "H3-T1"}));
        QCOMPARE(doc().Handelserna[2]->namn, QStringLiteral("Event 2"));
        QCOMPARE(doc().Handelserna[2]->Avvikelsen->namn, QStringLiteral("Old deviation"));
    }

    void pasteIntoASecondWindowAfterTheFirstClosed()
    {
        test::showAnalysis(*window, &buildPasteDocument);
        Orsak& cause = *doc().Handelserna[0]->Orsaker[0];
        // A sub-cause, a barrier and a deviation are added so that the copied event carries every
        // kind of attachment.
        test::addCause(cause, "C1.1");
        test::addBarrier(*doc().Handelserna[0]);
        test::addDeviation(*doc().Handelserna[0]);
        doc().RenumberAll();
        select("H1");
        window->KopieraValtElement();
        // The first window is gone before the second opens, so only the element clipboard carries
        // the copy across.
        test::discardWindow(window);

        second = test::showCommandWindow();
        QStringList shown;
        test::queuePlacement(*platform, QString(), &shown);
        QVERIFY(test::triggerCommand(*second, "EditPaste"));
        // The new window's document has nothing selected, so only First and Last are offered.
        QCOMPARE(shown, (QStringList{"First", "Last"}));
        QCOMPARE(test::allIdentifiers(second->document()),
                 (QStringList{"H1", "H1-A", "H1-B", "H1-O1", "H1-O1.1", "H1-T1"}));
        QCOMPARE(second->document().valtElement(), nullptr);
        QVERIFY(second->document().isChanged());
    }

    void secondBoxOfADeviation()
    {
        test::showAnalysis(*window, &buildPasteDocument);
        auto& deviation = *doc().Handelserna[1]->Avvikelsen;
        deviation.namn = "Real outcome";
        deviation.namn2 = "Expected outcome";
        deviation.beskrivning2 = "Line one\nline two";
        deviation.dennaKolumnRitas = doc().AKolumnRitas; // both boxes show title and description
        select("H2-A");
        // The second box is marked after select() and before the copy, which reads which box is
        // marked.
        deviation.andraRutanMarkerad = true;
        window->KopieraValtElement();
        // The text clipboard gets the marked second box's title and description, not the first
        // box's title.
        QVERIFY(platform->clipboard.contains("Expected outcome"));
        QVERIFY(platform->clipboard.contains("Line one\nline two"));
        QVERIFY(!platform->clipboard.contains("Real outcome"));
        // The literal text "Chr(29)" must not appear in the copied text.
        QVERIFY(!platform->clipboard.contains("Chr(29)"));

        select("H3");
        QVERIFY(test::triggerCommand(*window, "EditPaste"));
        const Avvikelse* pasted = doc().Handelserna[2]->Avvikelsen.get();
        QVERIFY(pasted);
        // Pasting still brings the whole deviation across, both titles included, owned by H3
        // (which had no deviation).
        QCOMPARE(pasted->namn, QStringLiteral("Real outcome"));
        QCOMPARE(pasted->namn2, QStringLiteral("Expected outcome"));
        QCOMPARE(pasted->parent, doc().Handelserna[2].get());
    }

    // ---- Copy with nothing selected ------------------------------------------------

    void wholePicture_data()
    {
        QTest::addColumn<double>("zoom");
        QTest::addColumn<int>("right"); // -1: the document's own extent
        QTest::addColumn<int>("bottom");
        QTest::addColumn<QSize>("size"); // invalid: too large, told
        QTest::newRow("zoom 2, extent 500 x 300") << 2.0 << 500 << 300 << QSize(1024, 624);
        QTest::newRow("empty document at actual size") << 1.25 << -1 << -1 << QSize(90, 40);
        QTest::newRow("halves rounded up") << 1.25 << 1 << 1 << QSize(16, 16);
        // At zoom 5.96, an extent of 2e9 gives about 1.19e10 per side, beyond the range of an int.
        // 3e7 gives about 1.8e8 per side, which is within range but too large to allocate. Both
        // are refused with the same message.
        QTest::newRow("beyond any picture") << 5.96 << 2000000000 << 2000000000 << QSize();
        QTest::newRow("too large for memory") << 5.96 << 30000000 << 30000000 << QSize();
    }
    void wholePicture()
    {
        QFETCH(double, zoom);
        QFETCH(int, right);
        QFETCH(int, bottom);
        QFETCH(QSize, size);
        doc().DokumentParametrar.setReal("bildSkala", zoom);
        setCopiedElement(*pastedElement("B"));
        const QUORObjekt* copied = copiedElement();
        const int states = doc().undoStateCount();
        // Copy is called directly with a context, rather than through the menu, so that a painter
        // with a fixed extent can be passed in. No analysis is shown here, so the -1 row measures
        // an empty document.
        CommandContext context{doc(), window->session(), window, {}};
        if (right < 0)
            KopieraValtElement(context);
        else
            KopieraValtElement(context, fixedExtent(right, bottom));
        if (size.isValid()) {
            QCOMPARE(platform->clipboardPicture.size(), size);
            QVERIFY(platform->messages.isEmpty());
        } else {
            QVERIFY(platform->clipboardPicture.isNull());
            QCOMPARE(platform->messages.size(), 1);
            // The refusal is a single message whose fixed start and " MB" end frame the memory
            // figure.
            QVERIFY(platform->messages.first().startsWith("I have lost my memory!\n\n"));
            QVERIFY(platform->messages.first().endsWith(" MB"));
        }
        QCOMPARE(copiedElement(), copied);
        QCOMPARE(doc().undoStateCount(), states);
        QVERIFY(!doc().isChanged());
    }

    // ---- Paste Appearance ------------------------------------------------------------

    void pasteAppearance_data()
    {
        QTest::addColumn<bool>("fromSecondBox");
        QTest::newRow("from a barrier") << false;
        QTest::newRow("from a deviation's second box") << true;
    }
    void pasteAppearance()
    {
        QFETCH(bool, fromSecondBox);
        test::showAnalysis(*window, &buildPasteDocument);
        const BoxAppearance look{0x00112233, 30, 0x00445566, 5, "DejaVu Sans", 0x01778899};
        if (fromSecondBox) {
            // An unattached deviation whose second box is marked. The appearance is set on, and
            // later read from, the marked box.
            auto source = std::make_unique<Avvikelse>(QString(), nullptr);
            source->andraRutanMarkerad = true;
            source->SetMarkedAppearance(look);
            setCopiedElement(*source);
        } else {
            // Both rows expect the same result on the event, whichever element the look came from.
            auto source = std::make_unique<Barriar>("Guard", nullptr);
            source->SetMarkedAppearance(look);
            setCopiedElement(*source);
        }
        select("H1");
        Handelse& event = *doc().Handelserna[0];
        // The position and height are recorded so that the event can be shown to keep its place
        // while growing to fit the new font.
        const QPoint place(event.Xpos, event.Ypos);
        const int height = event.h;
        const int states = doc().undoStateCount();
        // Paste Appearance goes through the window's menu bar rather than triggerCommand.
        QVERIFY(windowMenus(*window)->dispatch("EditPasteUtseende"));

        QCOMPARE(event.backColor, look.backColor);
        QCOMPARE(event.textColor, look.textColor);
        QCOMPARE(event.frameColor, look.frameColor);
        QCOMPARE(event.lineSize, look.lineSize);
        QCOMPARE(event.rutFont, look.rutFont);
        QCOMPARE(event.fontSize, look.fontSize);
        QVERIFY(event.h > height); // refitted to the larger text
        QCOMPARE(QPoint(event.Xpos, event.Ypos), place);
        // Unlike Paste, Paste Appearance keeps the target selected. It adds one undo state.
        QCOMPARE(doc().valtElement(), &event);
        QCOMPARE(doc().undoStateCount(), states + 1);
        QCOMPARE(platform->beeps, 0);
    }

    void pasteAppearanceNeedsBoth_data()
    {
        QTest::addColumn<bool>("copied");
        QTest::addColumn<bool>("selected");
        QTest::newRow("nothing copied") << false << true;
        QTest::newRow("nothing selected") << true << false;
    }
    void pasteAppearanceNeedsBoth()
    {
        QFETCH(bool, copied);
        QFETCH(bool, selected);
        test::showAnalysis(*window, &buildPasteDocument);
        if (copied)
            setCopiedElement(*pastedElement("B"));
        select(selected ? "H1" : "");
        const QString xml = test::documentText(*window);
        const int states = doc().undoStateCount();
        QVERIFY(windowMenus(*window)->dispatch("EditPasteUtseende"));
        // A missing source or a missing target gives one beep and no message, and changes neither
        // the document nor the undo history.
        QCOMPARE(platform->beeps, 1);
        QVERIFY(platform->messages.isEmpty());
        QCOMPARE(test::documentText(*window), xml);
        QCOMPARE(doc().undoStateCount(), states);
    }

    // ---- Paste into an open cell --------------------------------------------------

    void toolbarPasteIntoAnOpenCell()
    {
        test::showAnalysis(*window, &buildPasteDocument);
        // The view switches to the table. processEvents lets it be shown before a cell is opened.
        window->ViewHelSkarm_Action(); // the table
        QCoreApplication::processEvents();
        setCopiedElement(*pastedElement("T"));
        select("H1");
        const int row = window->huvudtabellen()->selectedRow();
        // This opens column 1 of the selected event's row for editing. The delegate then holds the
        // open line editor.
        window->tableHandlers()->RedigeraDennaCell(row, 1);
        QLineEdit* editor = window->tableHandlers()->delegate()->openEditor();
        QVERIFY(editor);
        editor->setText("Typed");
        platform->clipboard = "From the clipboard";
        auto* toolbar = window->findChild<HandelseToolbar*>();
        QVERIFY(toolbar->PasteItem->isEnabled());
        // With a cell open, the toolbar's Paste replaces the typed text with the platform
        // clipboard's text. It pastes no element and opens no dialog.
        toolbar->PasteItem->trigger();

        QCOMPARE(editor->text(), QStringLiteral("From the clipboard"));
        QVERIFY(test::elementsTitled(doc(), "Pasted").isEmpty());
        QVERIFY(platform->dialogsRun.isEmpty());
        // Return commits the cell to the event's title. QTRY_COMPARE waits for the commit to
        // arrive through the event loop.
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(doc().Handelserna[0]->namn, QStringLiteral("From the clipboard"));

        // Without an open cell the same button pastes the element.
        select("H1");
        toolbar->PasteItem->trigger();
        QCOMPARE(test::elementsTitled(doc(), "Pasted").size(), 1);
    }

    void tablePasteWithoutAnOpenCellDoesNothing()
    {
        test::showAnalysis(*window, &buildPasteDocument);
        platform->clipboard = "Text";
        const QString xml = test::documentText(*window);
        // Without an open cell, the table's paste ignores the text on the clipboard and leaves the
        // document unchanged.
        window->PasteITabellen();
        QCOMPARE(test::documentText(*window), xml);
        QVERIFY(!doc().isChanged());
    }
};

QTEST_MAIN(CopyPasteTest)
#include "tst_copypaste.moc"
