// A command whose work on the worker threads runs out of memory fails as any
// other command does: the user hears that memory ran out, the document is as
// it was before the command, and every other window lives on.
#include "app/App.h"
#include "core/ParallelRanges.h"
#include "document/AnalysisDocument.h"
#include "editing/DocumentSession.h"
#include "prefs/wiHPrefs.h"
#include "ScriptedPlatform.h"
#include "window/HandelseFonster.h"
#include "AppTestCase.h"
#include "CommandWindow.h"
#include "TestSupport.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <new>

using namespace orlev;

namespace {

constexpr int kEvents = 400; // enough for every pass to share its work among threads

// The next preferences window switches the identifier on in every box (so
// every box is measured again) and is closed with OK.
void queueIdentifiersShown(ScriptedPlatform& platform)
{
    platform.queueDialog([](QDialog& dialog) {
        auto& prefs = dynamic_cast<wiHPrefs&>(dialog);
        prefs.OCheckBox[0]->setChecked(!prefs.OCheckBox[0]->isChecked());
        prefs.OKKnapp->click();
        return dialog.result();
    });
}

// While it lives, the second range of the next run shared among threads
// fails as it starts, as memory running out there does; later runs go on.
class WorkerRunsOutOfMemoryOnce {
public:
    WorkerRunsOutOfMemoryOnce()
    {
        setRangeStartHookForTesting([this](std::size_t range) {
            if (range == 1 && !failed_.exchange(true))
                throw std::bad_alloc();
        });
    }
    ~WorkerRunsOutOfMemoryOnce() { setRangeStartHookForTesting({}); }
    WorkerRunsOutOfMemoryOnce(const WorkerRunsOutOfMemoryOnce&) = delete;
    WorkerRunsOutOfMemoryOnce& operator=(const WorkerRunsOutOfMemoryOnce&) = delete;

    bool failed() const { return failed_; }

private:
    std::atomic<bool> failed_{false};
};

} // namespace

class TestWorkerFailures : public test::AppTestCase {
    Q_OBJECT
private slots:
    void init() { startApp(); }
    void cleanup() { stopApp(); }

    void outOfMemoryOnAWorkerFailsTheCommand_data();
    void outOfMemoryOnAWorkerFailsTheCommand();
};

void TestWorkerFailures::outOfMemoryOnAWorkerFailsTheCommand_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("Import…") << "import";
    QTest::newRow("Preferences…") << "preferences";
}

void TestWorkerFailures::outOfMemoryOnAWorkerFailsTheCommand()
{
    QFETCH(QString, command);
    if (QThread::idealThreadCount() < 2)
        QSKIP("one core: no work is handed to other threads");
    HandelseFonster* other = app_->Event_NewDocument();
    test::showAnalysis(*other, [](AnalysisDocument& doc) { test::addNumberedEvents(doc, 3); });
    HandelseFonster* analysis = app_->Event_NewDocument();
    test::showAnalysis(*analysis, [](AnalysisDocument& doc) { test::addNumberedEvents(doc, kEvents); });
    const QString otherBefore = test::documentText(*other);
    const QString analysisBefore = test::documentText(*analysis);
    const int statesBefore = analysis->document().undoStateCount();

    {
        const WorkerRunsOutOfMemoryOnce outOfMemory;
        if (command == QLatin1String("import")) {
            QString rows;
            for (int i = 1; i <= kEvents; ++i)
                rows += QStringLiteral("Imported %1;What happened;;;;Why\n").arg(i);
            const QString path = folder_->filePath(QStringLiteral("many rows.txt"));
            QVERIFY(test::writeFileBytes(path, rows.toUtf8()));
            platform_->queueOpenFile(path);
            QVERIFY(test::triggerCommand(*other, "FileImport"));
        } else {
            queueIdentifiersShown(*platform_);
            QVERIFY(test::triggerCommand(*analysis, "Preferences"));
        }
        QVERIFY(outOfMemory.failed());
    }

    QVERIFY(!platform_->messages.isEmpty());
    QCOMPARE(platform_->messages.last(), QStringLiteral("I have lost my memory!"));
    // The import's window went with its failed import; the others stayed,
    // each document as it was.
    QCOMPARE(app_->documentWindows(), (QList<HandelseFonster*>{other, analysis}));
    QCOMPARE(test::documentText(*analysis), analysisBefore);
    QCOMPARE(analysis->document().undoStateCount(), statesBefore);
    QVERIFY(!analysis->document().isChanged());
    QCOMPARE(test::documentText(*other), otherBefore);
    QVERIFY(!other->document().isChanged());

    // Both windows still work: the same change goes through now.
    platform_->messages.clear();
    queueIdentifiersShown(*platform_);
    QVERIFY(test::triggerCommand(*analysis, "Preferences"));
    queueIdentifiersShown(*platform_);
    QVERIFY(test::triggerCommand(*other, "Preferences"));
    QVERIFY2(platform_->messages.isEmpty(), qPrintable(platform_->messages.join("|")));
    QVERIFY(analysis->document().isChanged() && other->document().isChanged());
    QVERIFY(test::documentText(*analysis) != analysisBefore);
}

QTEST_MAIN(TestWorkerFailures)
#include "tst_workerfailures.moc"
