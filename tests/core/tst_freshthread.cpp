// Work run on a thread started for it alone: the caller waits for it, gets
// back what it throws, and still has it done when no thread can be started.
#include "core/FreshThread.h"

#include "AddressSpaceLimit.h"

#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <optional>
#include <stdexcept>

using namespace orlev;

class TestFreshThread : public QObject {
    Q_OBJECT
private slots:
    void workIsDoneOnceBeforeTheCallReturns_data();
    void workIsDoneOnceBeforeTheCallReturns();
};

void TestFreshThread::workIsDoneOnceBeforeTheCallReturns_data()
{
    QTest::addColumn<bool>("threadsRunOut");
    QTest::addColumn<bool>("throws");
    // Threads that ended leave their stacks to the C library for the next
    // one, which then needs no new memory: the rows without room for a
    // thread come before any thread of the test has ended.
    QTest::newRow("no thread can be started") << true << false;
    QTest::newRow("no thread can be started, throwing") << true << true;
    QTest::newRow("on its own thread") << false << false;
    QTest::newRow("on its own thread, throwing") << false << true;
}

void TestFreshThread::workIsDoneOnceBeforeTheCallReturns()
{
    QFETCH(bool, threadsRunOut);
    QFETCH(bool, throws);
    QThread* const caller = QThread::currentThread();
    int runs = 0;
    QThread* ranOn = nullptr;
    const auto work = [&] {
        ++runs;
        ranOn = QThread::currentThread();
        if (throws)
            throw std::runtime_error("work failed");
    };
    bool thrown = false;
    {
        std::optional<test::AddressSpaceLimit> limit;
        if (threadsRunOut) {
            // Room for small allocations, none for a thread's stack.
            limit.emplace(2 * 1024 * 1024);
            if (!limit->active())
                QSKIP("no address-space limit can be set here");
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("^QThread::start: Thread creation error"));
        }
        try {
            runOnFreshThread(work);
        } catch (const std::runtime_error&) {
            thrown = true;
        }
    }
    QCOMPARE(runs, 1);
    QCOMPARE(thrown, throws);
    QCOMPARE(ranOn == caller, threadsRunOut);
}

QTEST_GUILESS_MAIN(TestFreshThread)
#include "tst_freshthread.moc"
