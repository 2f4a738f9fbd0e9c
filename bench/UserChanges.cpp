/*
 * Each change selects its target, queues any dialog answers on the ScriptedPlatform, starts the
 * clock at the input and ends with shown(). start() clears the two paint flags, and the event
 * filter installed in the constructor sets them as the picture and the table paint. shown() drains
 * the event loop and repaints only a view that has not painted since start(), so a view painted by
 * the change is not painted twice.
 */
#include "UserChanges.h"

#include "CommandWindow.h"
#include "EditorScripts.h"
#include "ScriptedPlatform.h"

#include "commands/MessageDialog.h"
#include "document/AnalysisDocument.h"
#include "editing/DocumentSession.h"
#include "model/Handelse.h"
#include "prefs/wiHPrefs.h"
#include "editors/EditHandelseFonster.h"
#include "editors/SetEventPlaceFonster.h"
#include "window/EventTableDelegate.h"
#include "window/EventTableHandlers.h"
#include "window/HandelseFonster.h"
#include "window/chpListbox.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <cstdio>

namespace orlev {

UserChanges::UserChanges(HandelseFonster& window, ScriptedPlatform& platform)
    : window_(window), platform_(platform)
{
    // The table paints on its viewport, not on itself, so that is where its paints are seen.
    window_.huvudbilden()->installEventFilter(this);
    window_.huvudtabellen()->viewport()->installEventFilter(this);
}

bool UserChanges::eventFilter(QObject* watched, QEvent* event)
{
    // Any watched object other than the picture counts as the table, as only these two are
    // watched.
    if (event->type() == QEvent::Paint) {
        if (watched == window_.huvudbilden())
            picturePainted_ = true;
        else
            tablePainted_ = true;
    }
    // False lets every paint go on to the view.
    return false;
}

Handelse& UserChanges::middleEvent() const
{
    auto& events = window_.document().Handelserna;
    // Index size / 2: with 5 events the third; it expects at least one event.
    return *events[events.size() / 2];
}

void UserChanges::start()
{
    picturePainted_ = false;
    tablePainted_ = false;
    clock_.start();
}

double UserChanges::shown()
{
    // Queued work (a refill held for later, the scroll values) and the
    // paints the change asked for run as the event loop would run them.
    QCoreApplication::processEvents();
    // An editor closed by Return commits its text as it is let go.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Handles what the deferred deletes posted in turn.
    QCoreApplication::processEvents();
    // A view the change left unpainted is painted now: what the user sees
    // after the change is the picture and the table as they are now.
    if (!picturePainted_)
        window_.huvudbilden()->repaint();
    if (!tablePainted_)
        window_.huvudtabellen()->viewport()->repaint();
    return clock_.nsecsElapsed() / 1e6;
}

double UserChanges::timedCommand(const char* name)
{
    // Refreshing the commands before start() keeps that refresh out of the measured time.
    window_.commands().refresh();
    start();
    test::triggerCommand(window_, name);
    return shown();
}

double UserChanges::editTitle(Handelse& event, const QString& title)
{
    window_.session().select(&event);
    // Lets the selection reach the table before its cell editor is opened on the selected row.
    QCoreApplication::processEvents();
    chpListbox& table = *window_.huvudtabellen();
    table.editCell(table.selectedRow(), 1);
    QLineEdit* editor = window_.tableHandlers()->delegate()->openEditor();
    // -1 marks that no editor opened and nothing was timed.
    if (!editor)
        return -1;
    editor->setText(title);
    // The text is set before the clock starts: only the Return and its result are timed.
    start();
    QTest::keyClick(editor, Qt::Key_Return);
    const double ms = shown();
    // A title that did not commit still returns its time, with a note on stderr.
    if (event.namn != title)
        std::fprintf(stderr, "bench: the title edit was not committed\n");
    return ms;
}

double UserChanges::insertEvent(const QString& title)
{
    window_.session().select(&middleEvent());
    // The editor's answer sets the title untimed; the placement dialog's answer starts the clock
    // just before its OK, so only that step and after are measured.
    test::queueEventEditor(platform_, [title](EditHandelseFonster& editor) { editor.namnField->setText(title); });
    platform_.queueDialog([this](QDialog& dialog) {
        auto& placement = dynamic_cast<SetEventPlaceFonster&>(dialog);
        start();
        placement.PushButton1->click();
        return dialog.result();
    });
    test::triggerCommand(window_, "ElementNyHandelse");
    return shown();
}

double UserChanges::deleteMiddleEvent()
{
    window_.session().select(&middleEvent());
    start(); // without the warning the command itself is the input
    // When the warning appears, its answer restarts the clock at the OK.
    platform_.queueDialog([this](QDialog&) {
        start();
        return dialogFonster::kOK;
    });
    test::triggerCommand(window_, "EditClear");
    return shown();
}

double UserChanges::pasteEvent()
{
    // The copy is untimed; only the paste counts.
    window_.session().select(window_.document().Handelserna.front().get());
    test::triggerCommand(window_, "EditCopy");
    window_.session().select(&middleEvent());
    return timedCommand("EditPaste");
}

double UserChanges::togglePreference()
{
    platform_.queueDialog([this](QDialog& dialog) {
        auto& prefs = dynamic_cast<wiHPrefs&>(dialog);
        // The first check box is flipped each call, so two calls leave the preference as it was.
        QCheckBox* field = prefs.OCheckBox[0];
        field->setChecked(!field->isChecked());
        start();
        prefs.OKKnapp->click();
        return dialog.result();
    });
    test::triggerCommand(window_, "Preferences");
    return shown();
}

double UserChanges::zoomStep(bool in)
{
    return timedCommand(in ? "ViewZoomain" : "ViewZoomut");
}

double UserChanges::widenColumn(int pixels)
{
    QHeaderView& header = *window_.huvudtabellen()->horizontalHeader();
    start();
    // Section 1 is the second column; a negative `pixels` narrows it.
    header.resizeSection(1, header.sectionSize(1) + pixels);
    return shown();
}

double UserChanges::undo()
{
    return timedCommand("EditUndo");
}

double UserChanges::redo()
{
    return timedCommand("EditRedo");
}

} // namespace orlev
