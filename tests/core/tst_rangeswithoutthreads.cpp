// Work shared among threads when no worker thread can be started (the
// address space is nearly used up): the calling thread does every range
// itself and returns, rather than wait for threads that never come.
#include "core/ParallelRanges.h"

#include "AddressSpaceLimit.h"

#include <QTest>

#include <atomic>
#include <vector>

using namespace orlev;

class TestRangesWithoutThreads : public QObject {
    Q_OBJECT
private slots:
    void everyIndexOnceOnTheCaller_data();
    void everyIndexOnceOnTheCaller();
};

void TestRangesWithoutThreads::everyIndexOnceOnTheCaller_data()
{
    QTest::addColumn<int>("count");
    // The first call is the one that would start the worker threads.
    QTest::newRow("first call") << 8000;
    QTest::newRow("again") << 1001;
}

void TestRangesWithoutThreads::everyIndexOnceOnTheCaller()
{
    QFETCH(int, count);
    std::vector<std::atomic<int>> seen(static_cast<size_t>(count));
    {
        // Room for small allocations, none for a thread's stack.
        test::AddressSpaceLimit limit(2 * 1024 * 1024);
        if (!limit.active())
            QSKIP("no address-space limit can be set here");
        forEachRangeInParallel(static_cast<size_t>(count), 10, [&](size_t begin, size_t end) {
            for (size_t i = begin; i < end; ++i)
                ++seen[i];
        });
    }
    for (int i = 0; i < count; ++i)
        QCOMPARE(seen[static_cast<size_t>(i)].load(), 1);
}

QTEST_GUILESS_MAIN(TestRangesWithoutThreads)
#include "tst_rangeswithoutthreads.moc"
