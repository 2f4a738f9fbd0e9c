// Work shared among threads in ranges: every index is handled exactly once,
// whatever the count and the smallest range, and a failure in any range
// reaches the caller after all ranges have ended.
#include "core/ParallelRanges.h"

#include <QTest>

#include <atomic>
#include <stdexcept>
#include <vector>

using namespace orlev;

class TestParallelRanges : public QObject {
    Q_OBJECT
private slots:
    void everyIndexOnce_data();
    void everyIndexOnce();
    void failureReachesTheCaller();
};

void TestParallelRanges::everyIndexOnce_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("smallestRange");
    QTest::newRow("nothing") << 0 << 10;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("fewer than one range") << 9 << 10;
    QTest::newRow("exactly two ranges") << 20 << 10;
    QTest::newRow("uneven") << 1001 << 7;
    QTest::newRow("smallest range zero") << 50 << 0;
    QTest::newRow("many") << 100000 << 64;
}

void TestParallelRanges::everyIndexOnce()
{
    QFETCH(int, count);
    QFETCH(int, smallestRange);
    std::vector<std::atomic<int>> seen(static_cast<size_t>(count));
    std::atomic<int> ranges{0};
    std::atomic<bool> reversed{false}; // test macros belong to the test's own thread
    forEachRangeInParallel(static_cast<size_t>(count), static_cast<size_t>(smallestRange),
                           [&](size_t begin, size_t end) {
                               if (begin > end)
                                   reversed = true;
                               ++ranges;
                               for (size_t i = begin; i < end; ++i)
                                   ++seen[i];
                           });
    QVERIFY(!reversed);
    for (int i = 0; i < count; ++i)
        QCOMPARE(seen[static_cast<size_t>(i)].load(), 1);
    QVERIFY(ranges.load() >= 1);
    if (smallestRange > 0)
        QVERIFY(ranges.load() <= std::max(1, count / smallestRange));
}

void TestParallelRanges::failureReachesTheCaller()
{
    std::atomic<int> ended{0};
    bool thrown = false;
    try {
        forEachRangeInParallel(8000, 10, [&](size_t begin, size_t end) {
            if (begin <= 7999 && 7999 < end)
                throw std::runtime_error("last range failed");
            ++ended;
        });
    } catch (const std::runtime_error&) {
        thrown = true;
    }
    QVERIFY(thrown);
    // Every other range ran to its end before the failure came out.
    const int parts = std::max(1, std::min(8, static_cast<int>(std::thread::hardware_concurrency())));
    QCOMPARE(ended.load(), parts - 1);
}

QTEST_GUILESS_MAIN(TestParallelRanges)
#include "tst_parallelranges.moc"
