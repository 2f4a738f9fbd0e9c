// The editing commands' descriptors, run against a document without a
// window: the host's paste into an open cell comes first, Undo and Redo are
// enabled exactly while there is a step to take, and the spacing commands
// leave the table alone.
#include "commands/CommandRegistry.h"
#include "document/AnalysisDocument.h"
#include "editing/EditingCommands.h"
#include "model/Handelse.h"
#include "ScriptedPlatform.h"
#include "storage/UndoHistory.h"

#include <QTest>

#include <memory>

using namespace orlev;

class TestEditingCommands : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pasteGoesToAnOpenCellFirst_data();
    void pasteGoesToAnOpenCellFirst();
    void undoAndRedoAreEnabledWhileThereIsAStep();
    void editPartWithNothingSelectedBeeps();
    void spacingLeavesTheTableAlone();

private:
    // Looks up a command by name and calls its handler; the lookup result is dereferenced without
    // a check, so only names that defineEditingCommands registers can be used.
    bool run(const char* name) { return registry_.find(QString::fromLatin1(name))->handler(); }
    bool enabled(const char* name) { return registry_.find(QString::fromLatin1(name))->enabled(); }

    // Held through unique_ptr so that init can build a fresh set for each test and cleanup can
    // destroy them in a chosen order.
    std::unique_ptr<ScriptedPlatform> platform_;
    std::unique_ptr<AnalysisDocument> document_;
    std::unique_ptr<DocumentSession> session_;
    CommandRegistry registry_;
    // State for the fake host: whether a cell editor is open, and how many pastes it has taken.
    bool cellOpen_ = false;
    int cellPastes_ = 0;
    // Every tail the session emits, in order, for the spacing test to inspect.
    QList<ChangeTail> tails_;
};

void TestEditingCommands::init()
{
    platform_ = std::make_unique<ScriptedPlatform>();
    // Installed before the document and session are built, so that they use this platform.
    platform_->installAsCurrent();
    document_ = std::make_unique<AnalysisDocument>();
    session_ = std::make_unique<DocumentSession>(*document_);
    connect(session_.get(), &DocumentSession::changed, this,
            [this](const ChangeTail& tail) { tails_.append(tail); });
    cellOpen_ = false;
    cellPastes_ = 0;
    tails_.clear();
    // Cleared before defining, so commands from a previous test cannot linger.
    registry_.clear();
    EditingCommandHost host;
    // Builds a new context on every call from the current document and session, with nullptr as
    // its third member and a callback that accepts any string.
    host.context = [this] {
        return CommandContext{*document_, *session_, nullptr, [](const QString&) { return true; }};
    };
    // Reports whether an open cell took the paste, and counts the paste only when it did.
    host.pasteIntoOpenCell = [this] {
        if (cellOpen_)
            ++cellPastes_;
        return cellOpen_;
    };
    defineEditingCommands(registry_, host);
}

void TestEditingCommands::cleanup()
{
    // The registry goes first, because its handlers capture `this` and reach the session and
    // document. The session, built from the document, goes before it, and the platform goes last.
    registry_.clear();
    session_.reset();
    document_.reset();
    platform_.reset();
}

void TestEditingCommands::pasteGoesToAnOpenCellFirst_data()
{
    QTest::addColumn<bool>("cellOpen");
    QTest::newRow("cell editor open") << true;
    QTest::newRow("no cell editor") << false;
}

void TestEditingCommands::pasteGoesToAnOpenCellFirst()
{
    QFETCH(bool, cellOpen);
    cellOpen_ = cellOpen;
    // The handler reports success whether the cell or the element Paste handled it.
    QVERIFY(run("EditPaste"));
    QCOMPARE(cellPastes_, cellOpen ? 1 : 0);
    // Without a cell editor the element Paste runs: nothing is copied, and
    // the user is told so.
    QCOMPARE(platform_->messages.isEmpty(), cellOpen);
    QVERIFY(document_->Handelserna.empty());
}

void TestEditingCommands::undoAndRedoAreEnabledWhileThereIsAStep()
{
    // After a restart the history has one state and no step either way.
    RestartUndoHistory(*document_);
    QVERIFY(!enabled("EditUndo"));
    QVERIFY(!enabled("EditRedo"));

    document_->AddHandelse(std::make_unique<Handelse>(QStringLiteral("Pump")), -1);
    // Saving a second state after the add gives Undo a step to take.
    UndoSaveState(*document_);
    QVERIFY(enabled("EditUndo"));
    QVERIFY(!enabled("EditRedo"));

    QVERIFY(run("EditUndo"));
    QVERIFY(document_->Handelserna.empty());
    QVERIFY(!enabled("EditUndo"));
    QVERIFY(enabled("EditRedo"));

    QVERIFY(run("EditRedo"));
    QCOMPARE(document_->Handelserna.size(), std::size_t(1));
    // No beep, because each gesture had a step available.
    QCOMPARE(platform_->beeps, 0);
}

void TestEditingCommands::editPartWithNothingSelectedBeeps()
{
    // With nothing selected, Edit Part beeps once and opens no dialog.
    QVERIFY(run("ElementRedigeraElement"));
    QCOMPARE(platform_->beeps, 1);
    QVERIFY(platform_->dialogsRun.isEmpty());
}

void TestEditingCommands::spacingLeavesTheTableAlone()
{
    const int before = document_->DokumentParametrar.distans();
    QVERIFY(run("AnalysdelGles"));
    // Gles widens the spacing and Ihop narrows it again.
    QVERIFY(document_->DokumentParametrar.distans() > before);
    const int wider = document_->DokumentParametrar.distans();
    QVERIFY(run("AnalysdelIhop"));
    QVERIFY(document_->DokumentParametrar.distans() < wider);
    // Each spacing command emits `changed` exactly once, and neither tail asks for the table to be
    // refilled.
    QCOMPARE(tails_.size(), 2);
    for (const ChangeTail& tail : tails_)
        QVERIFY(!tail.refillTable);
}

QTEST_MAIN(TestEditingCommands)
#include "tst_editingcommands.moc"
