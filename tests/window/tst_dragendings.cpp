// How a drag on the picture ends when something else happens while the
// button is held. A key pressed during a drag ends it with no change and
// then does what it does without a drag; the release changes nothing then,
// least of all an element the key selected meanwhile. A press whose release
// never reached the picture (a message took it) leaves no drag behind, and
// no split-handle drag either. So does whatever else happens while the
// button is held: the focus going elsewhere, another window becoming the
// active one, the window minimised, a command changing the document, the
// selection moving. Everything goes through the window's native window, as
// the desktop delivers it, and is read back from the saved file.
#include "commands/CommandActions.h"
#include "diagram/PictureView.h"
#include "document/AnalysisDocument.h"
#include "model/Avvikelse.h"
#include "model/Barriar.h"
#include "model/Fritext.h"
#include "model/Handelse.h"
#include "window/EventTable.h"
#include "window/HandelseFonster.h"
#include "window/SplitHandle.h"
#include "window/chpListbox.h"

#include "CommandWindow.h"
#include "PictureSpots.h"
#include "ScriptedPlatform.h"
#include "TestSupport.h"

#include <QDialog>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <functional>

using namespace orlev;

namespace {

// What the press takes and where the drag goes.
enum class Gesture {
    Reorder,      // an event dragged onto the last event
    ResizeWidth,  // an event's right-edge grip dragged to the right
    ResizeHeight, // an event's bottom-edge grip dragged down
    MoveTextBox,  // a text box dragged down and to the right
};

// Where on an element a press lands.
enum class Spot { Body, WidthGrip, HeightGrip };

// Four events in a row; the second holds a deviation and a barrier, the
// first a text box.
void buildRow(AnalysisDocument& doc)
{
    for (const char* title : {"Alpha", "Beta", "Gamma", "Delta"})
        doc.AddHandelse(std::make_unique<Handelse>(QString::fromLatin1(title)), -1);
    Handelse& alpha = *doc.Handelserna.at(0);
    const int note = alpha.AddFritext(std::make_unique<Fritext>(QStringLiteral("Note"), &alpha));
    Fritext& box = *alpha.Fritexter.at(note);
    box.namn = QStringLiteral("Note");
    box.Ypos = 120; // below its event, which stays clear to press on (the place is relative to the event)
    Handelse& beta = *doc.Handelserna.at(1);
    auto deviation = std::make_unique<Avvikelse>(QString(), &beta);
    deviation->forvantatUtfall = QStringLiteral("Valve opens");
    beta.SetAvvikelse(std::move(deviation));
    beta.SetBarriar(std::make_unique<Barriar>(QStringLiteral("Inspection"), &beta));
    doc.RenumberAll();
}

// Notes whether the picture still shows a drag at the moment its window is
// told it is no longer the active one. Qt moves the focus out of the window
// only after that, so this is where the deactivation itself is seen to end
// the drag, apart from the focus leaving.
class DragWhenDeactivated : public QObject {
public:
    DragWhenDeactivated(QWidget& window, const PictureView& picture)
        : window_(window), picture_(picture)
    {
        window_.installEventFilter(this);
    }
    ~DragWhenDeactivated() override { window_.removeEventFilter(this); }

    bool told = false;
    bool dragging = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::ActivationChange && !window_.isActiveWindow() && !told) {
            told = true;
            dragging = picture_.dragState().isDragging;
        }
        return false;
    }

private:
    QWidget& window_;
    const PictureView& picture_;
};

} // namespace

Q_DECLARE_METATYPE(Gesture)

class DragEndingsTest;
// Something other than a key that happens while the button is held, and
// whatever brings the window back to the user afterwards.
using Interruption = std::function<void(DragEndingsTest&)>;
Q_DECLARE_METATYPE(Interruption)

class DragEndingsTest : public QObject {
    Q_OBJECT

public:
    std::unique_ptr<ScriptedPlatform> platform;
    QPointer<HandelseFonster> window;
    QTemporaryDir folder;
    int saves = 0;

    PictureView& picture() { return *window->huvudbilden(); }
    QWindow* native() { return window->windowHandle(); }

    // The picture alone, or beside the table.
    void openWindow(bool withTable = false)
    {
        test::openCommandWindow(platform, window);
        window->resize(1200, 800);
        if (withTable)
            QVERIFY(test::triggerCommand(*window, "ViewVSplit"));
        test::showAnalysis(*window, buildRow);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QApplication::setActiveWindow(window);
    }

    void closeWindow() { test::closeCommandWindow(platform, window); }

    // The element drawn with this title (an event or a text box).
    QUORObjekt* element(const QString& title)
    {
        for (const auto& event : window->document().Handelserna) {
            if (event->namn == title)
                return event.get();
            for (const auto& box : event->Fritexter) {
                if (box->namn == title)
                    return box.get();
            }
        }
        return nullptr;
    }

    // A point of the native window over `spot` of `element`, found through
    // the picture's own hit test.
    QPoint pointOn(const QUORObjekt* element, Spot spot)
    {
        const QPoint pixel = test::pictureSpot(*window, [&](const QUORObjekt* hit, QPoint at) {
            if (hit != element)
                return false;
            const bool width = element->PointInsideChangeWidth(at.x(), at.y());
            const bool height = element->PointInsideChangeHeight(at.x(), at.y());
            return (spot == Spot::WidthGrip && width) || (spot == Spot::HeightGrip && height)
                   || (spot == Spot::Body && !width && !height);
        });
        return pixel.x() < 0 ? pixel : picture().mapTo(window, pixel);
    }

    // Where the press of `gesture` lands, and where its drag ends.
    bool pressAndTarget(Gesture gesture, QPoint& press, QPoint& target)
    {
        switch (gesture) {
        case Gesture::Reorder:
            press = pointOn(element("Alpha"), Spot::Body);
            target = pointOn(element("Delta"), Spot::Body);
            break;
        case Gesture::ResizeWidth:
            press = pointOn(element("Gamma"), Spot::WidthGrip);
            target = press + QPoint(60, 0);
            break;
        case Gesture::ResizeHeight:
            press = pointOn(element("Gamma"), Spot::HeightGrip);
            target = press + QPoint(0, 50);
            break;
        case Gesture::MoveTextBox:
            press = pointOn(element("Note"), Spot::Body);
            target = press + QPoint(45, 70);
            break;
        }
        return press.x() >= 0 && target.x() >= 0;
    }

    // The document as saved by Save As, read back from the file.
    QByteArray saved()
    {
        const QString path = folder.filePath(QStringLiteral("saved%1.quoh").arg(++saves));
        platform->queueSaveFile(path);
        if (!test::triggerCommand(*window, "FileSaveAs"))
            return {};
        return test::fileBytes(path);
    }

    // A press well apart in time from any earlier one, so that no two
    // presses of a test pair up as a double click.
    void pressAt(QPoint at, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(native(), button, {}, at, 2000);
    }

    void moveTo(QPoint at) { QTest::mouseMove(native(), at, 20); }

    void pressKey(int key, Qt::KeyboardModifiers modifiers)
    {
        QTest::keyClick(native(), Qt::Key(key), modifiers);
    }

    // A message opens while the button is held: the release goes to it,
    // as the window is held back, and it closes again.
    void releaseElsewhere()
    {
        QDialog message(window);
        message.setWindowModality(Qt::ApplicationModal);
        message.setGeometry(window->geometry().translated(40, 40));
        message.show();
        QVERIFY(QTest::qWaitForWindowExposed(&message));
        QTest::mouseRelease(message.windowHandle(), Qt::LeftButton, {}, QPoint(10, 10), 20);
    }

    // The row of the table that shows `title`.
    int rowOf(const QString& title)
    {
        const EventTable& rows = window->eventTable();
        for (int row = 0; row < window->huvudtabellen()->rowCount(); ++row) {
            if (rows.GetDetta(row) == element(title))
                return row;
        }
        return -1;
    }

private slots:
    // A row that stopped part-way leaves no window open for the next.
    void cleanup() { closeWindow(); }
    void keyDuringADragEndsIt_data();
    void keyDuringADragEndsIt();
    void somethingElseDuringADragEndsIt_data();
    void somethingElseDuringADragEndsIt();
    void modifierKeysKeepTheDrag_data();
    void modifierKeysKeepTheDrag();
    void lostReleaseLeavesNoDrag();
    void lostReleaseLeavesNoSplitDrag();
};

void DragEndingsTest::keyDuringADragEndsIt_data()
{
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<int>("key"); // 0: no key, the drag as it is
    QTest::addColumn<int>("modifiers");
    const QList<std::pair<const char*, Gesture>> gestures{
        {"reorder", Gesture::Reorder},
        {"width", Gesture::ResizeWidth},
        {"height", Gesture::ResizeHeight},
        {"text box", Gesture::MoveTextBox},
    };
    const QList<std::tuple<const char*, int, Qt::KeyboardModifiers>> keys{
        {"no key", 0, Qt::NoModifier},
        {"Tab", Qt::Key_Tab, Qt::NoModifier},
        {"Shift+Tab", Qt::Key_Backtab, Qt::ShiftModifier},
        {"Right", Qt::Key_Right, Qt::NoModifier},
        {"Delete", Qt::Key_Delete, Qt::NoModifier},
        {"Return", Qt::Key_Return, Qt::NoModifier},
        {"Escape", Qt::Key_Escape, Qt::NoModifier},
        {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier},
    };
    for (const auto& [gestureName, gesture] : gestures) {
        for (const auto& [keyName, key, modifiers] : keys)
            QTest::addRow("%s, %s", gestureName, keyName) << gesture << key << int(modifiers);
    }
}

// Each row against a control: the same press released where it went down,
// then the same key. A key during the drag must leave exactly what the key
// alone leaves; without a key the drag itself changes the document.
void DragEndingsTest::keyDuringADragEndsIt()
{
    QFETCH(Gesture, gesture);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    const auto keys = Qt::KeyboardModifiers(modifiers);

    // The control: a click, then the key.
    openWindow();
    QPoint press, target;
    QVERIFY(pressAndTarget(gesture, press, target));
    const QByteArray unchanged = saved();
    pressAt(press);
    QTest::mouseRelease(native(), Qt::LeftButton, {}, press, 20);
    if (key != 0)
        pressKey(key, keys);
    const QByteArray keyAlone = saved();
    const int keyAloneSteps = window->document().undoStateCount();
    closeWindow();

    // The drag, with the key pressed while the button is held.
    openWindow();
    QVERIFY(pressAndTarget(gesture, press, target));
    const int stepsBefore = window->document().undoStateCount();
    pressAt(press);
    moveTo((press + target) / 2);
    moveTo(target);
    QVERIFY(picture().dragState().isDragging);
    if (key != 0) {
        pressKey(key, keys);
        QVERIFY(!picture().dragState().isDragging);
        moveTo(target + QPoint(3, 3));
        QVERIFY(!picture().dragState().isDragging);
    }
    QTest::mouseRelease(native(), Qt::LeftButton, {}, target, 20);
    const QByteArray afterDrag = saved();
    const int dragSteps = window->document().undoStateCount();
    closeWindow();

    if (key == 0) {
        // The gesture is a real drag: it changes the document by one step.
        QVERIFY(afterDrag != unchanged);
        QCOMPARE(dragSteps, stepsBefore + 1);
    } else {
        QCOMPARE(afterDrag, keyAlone);
        QCOMPARE(dragSteps, keyAloneSteps);
    }
}

void DragEndingsTest::somethingElseDuringADragEndsIt_data()
{
    QTest::addColumn<Gesture>("gesture");
    QTest::addColumn<Interruption>("interruption");
    // A drop and a resize: the two ways a release changes the document.
    const QList<std::pair<const char*, Gesture>> gestures{
        {"reorder", Gesture::Reorder},
        {"width", Gesture::ResizeWidth},
    };
    // Focus, activation and sight each end the drag on their own: the focus
    // moves within the window; the minimised window keeps the focus where it
    // was.
    const Interruption focusElsewhere = [](DragEndingsTest& t) {
        t.window->huvudtabellen()->setFocus(Qt::OtherFocusReason);
        QVERIFY(!t.picture().hasFocus());
    };
    const Interruption otherWindowActive = [](DragEndingsTest& t) {
        QWidget other;
        other.setGeometry(t.window->geometry().translated(60, 60));
        other.show();
        const DragWhenDeactivated deactivation(*t.window, t.picture());
        QApplication::setActiveWindow(&other);
        QVERIFY(!t.window->isActiveWindow());
        QVERIFY(deactivation.told);
        QVERIFY(!deactivation.dragging);
        QVERIFY(!t.picture().dragState().isDragging);
        QApplication::setActiveWindow(t.window);
    };
    const Interruption minimised = [](DragEndingsTest& t) {
        t.window->showMinimized();
        QVERIFY(t.window->isMinimized());
        QVERIFY(!t.picture().dragState().isDragging);
        t.window->showNormal();
        QVERIFY(!t.window->isMinimized());
    };
    // A command run from elsewhere than the keyboard changes the document
    // and keeps the dragged element selected.
    const Interruption spreadEvents = [](DragEndingsTest& t) {
        const QUORObjekt* dragged = t.window->document().valtElement();
        const int steps = t.window->document().undoStateCount();
        QVERIFY(test::triggerCommand(*t.window, "AnalysdelGles"));
        QCOMPARE(t.window->document().undoStateCount(), steps + 1);
        QCOMPARE(t.window->document().valtElement(), dragged);
    };
    // The selection leaves the dragged element through the table and comes
    // back to it: the release still belongs to a drag that has ended.
    const Interruption selectionAwayAndBack = [](DragEndingsTest& t) {
        QUORObjekt* dragged = t.window->document().valtElement();
        QVERIFY(dragged);
        const int back = t.window->huvudtabellen()->selectedRow();
        t.window->huvudtabellen()->setSelectedRow(t.rowOf(QStringLiteral("Beta")));
        QVERIFY(t.window->document().valtElement() != dragged);
        QVERIFY(!t.picture().dragState().isDragging);
        t.window->huvudtabellen()->setSelectedRow(back);
        QCOMPARE(t.window->document().valtElement(), dragged);
    };
    const QList<std::pair<const char*, Interruption>> interruptions{
        {"focus to the table", focusElsewhere},
        {"another window active", otherWindowActive},
        {"window minimised", minimised},
        {"events spread from the menu", spreadEvents},
        {"selection away and back", selectionAwayAndBack},
    };
    for (const auto& [gestureName, gesture] : gestures) {
        for (const auto& [what, interruption] : interruptions)
            QTest::addRow("%s, %s", gestureName, what) << gesture << interruption;
    }
}

// Each row against a control: the same press released where it went down,
// then the same interruption. The drag must leave exactly what the
// interruption alone leaves.
void DragEndingsTest::somethingElseDuringADragEndsIt()
{
    QFETCH(Gesture, gesture);
    QFETCH(Interruption, interruption);

    openWindow(true);
    QPoint press, target;
    QVERIFY(pressAndTarget(gesture, press, target));
    pressAt(press);
    QTest::mouseRelease(native(), Qt::LeftButton, {}, press, 20);
    interruption(*this);
    if (QTest::currentTestFailed())
        return;
    QApplication::setActiveWindow(window);
    const QByteArray alone = saved();
    const int aloneSteps = window->document().undoStateCount();
    closeWindow();

    openWindow(true);
    QVERIFY(pressAndTarget(gesture, press, target));
    pressAt(press);
    moveTo((press + target) / 2);
    moveTo(target);
    QVERIFY(picture().dragState().isDragging);
    interruption(*this);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(!picture().dragState().isDragging);
    QApplication::setActiveWindow(window);
    moveTo(target + QPoint(3, 3));
    QVERIFY(!picture().dragState().isDragging);
    QTest::mouseRelease(native(), Qt::LeftButton, {}, target, 20);
    QCOMPARE(saved(), alone);
    QCOMPARE(window->document().undoStateCount(), aloneSteps);
    closeWindow();
}

void DragEndingsTest::modifierKeysKeepTheDrag_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifier");
    QTest::newRow("Shift") << int(Qt::Key_Shift) << int(Qt::ShiftModifier);
    QTest::newRow("Ctrl") << int(Qt::Key_Control) << int(Qt::ControlModifier);
    QTest::newRow("Alt") << int(Qt::Key_Alt) << int(Qt::AltModifier);
}

void DragEndingsTest::modifierKeysKeepTheDrag()
{
    QFETCH(int, key);
    QFETCH(int, modifier);
    openWindow();
    QPoint press, target;
    QVERIFY(pressAndTarget(Gesture::Reorder, press, target));
    pressAt(press);
    moveTo((press + target) / 2);
    moveTo(target);
    // Held down through the release, as a modifier of the drop is.
    QTest::keyPress(native(), Qt::Key(key));
    QVERIFY(picture().dragState().isDragging);
    QTest::mouseRelease(native(), Qt::LeftButton, Qt::KeyboardModifiers(modifier), target, 20);
    QTest::keyRelease(native(), Qt::Key(key));
    QStringList order;
    for (const auto& event : window->document().Handelserna)
        order << event->namn;
    QCOMPARE(order, (QStringList{"Beta", "Gamma", "Delta", "Alpha"}));
    closeWindow();
}

// The press selects the text box; its release goes to a message. The moves
// that follow, with no button held, drag nothing, and a release later
// changes nothing.
void DragEndingsTest::lostReleaseLeavesNoDrag()
{
    openWindow();
    QPoint press, target;
    QVERIFY(pressAndTarget(Gesture::MoveTextBox, press, target));
    const QByteArray unchanged = saved();
    const int steps = window->document().undoStateCount();
    pressAt(press);
    releaseElsewhere();
    QApplication::setActiveWindow(window);
    moveTo(target);
    QVERIFY(!picture().dragState().isDragging);
    QTest::mouseRelease(native(), Qt::LeftButton, {}, target, 20);
    QCOMPARE(saved(), unchanged);
    QCOMPARE(window->document().undoStateCount(), steps);
    closeWindow();
}

// After a press on the split handle whose release went to a message, a
// drag with the right button does not move the split.
void DragEndingsTest::lostReleaseLeavesNoSplitDrag()
{
    openWindow();
    QVERIFY(test::triggerCommand(*window, "ViewVSplit"));
    SplitHandle* handle = window->eastwestAdjuster();
    QVERIFY(handle && handle->isVisible());
    const QRect before = handle->geometry();
    const QPoint on = handle->mapTo(window, handle->rect().center());
    pressAt(on);
    releaseElsewhere();
    QCOMPARE(handle->geometry(), before);
    QApplication::setActiveWindow(window);
    pressAt(on, Qt::RightButton);
    moveTo(on + QPoint(120, 0));
    QTest::mouseRelease(native(), Qt::RightButton, {}, on + QPoint(120, 0), 20);
    QCOMPARE(handle->geometry(), before);
    // A drag with the left button still moves it.
    pressAt(on);
    moveTo(on + QPoint(120, 0));
    QTest::mouseRelease(native(), Qt::LeftButton, {}, on + QPoint(120, 0), 20);
    QVERIFY(handle->geometry() != before);
    closeWindow();
}

QTEST_MAIN(DragEndingsTest)
#include "tst_dragendings.moc"
