// Work shared among threads in ranges: every index is handled exactly once,
// whatever the count and the smallest range, and a failure in any range
// reaches the caller after all ranges have ended.
#include "core/ParallelRanges.h"

#include <QTest>

#include <atomic>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

using namespace orlev;

class TestParallelRanges : public QObject {
    Q_OBJECT
private slots:
    void everyIndexOnce_data();
    void everyIndexOnce();
    void failureReachesTheCaller_data();
    void failureReachesTheCaller();
    void aFailingRangeStartIsThrownOnTheCaller();
    void hookSetWhileRangesRun();
};

namespace {

int partsOfEightThousand()
{
    return std::max(1, std::min(8, static_cast<int>(std::thread::hardware_concurrency())));
}

void throwKind(const QString& kind)
{
    if (kind == QLatin1String("out of memory"))
        throw std::bad_alloc();
    if (kind == QLatin1String("runtime error"))
        throw std::runtime_error("last range failed");
    throw 7; // not a standard exception
}

// True when `run` throws an exception of `kind`.
template <typename Run>
bool throwsKind(const QString& kind, Run run)
{
    try {
        run();
    } catch (const std::bad_alloc&) {
        return kind == QLatin1String("out of memory");
    } catch (const std::runtime_error&) {
        return kind == QLatin1String("runtime error");
    } catch (int) {
        return kind == QLatin1String("something else");
    }
    return false;
}

} // namespace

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

void TestParallelRanges::failureReachesTheCaller_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("runtime error") << "runtime error";
    QTest::newRow("out of memory") << "out of memory";
    QTest::newRow("not a standard exception") << "something else";
}

void TestParallelRanges::failureReachesTheCaller()
{
    QFETCH(QString, kind);
    std::atomic<int> ended{0};
    std::atomic<int> inside{0};
    const bool thrown = throwsKind(kind, [&] {
        forEachRangeInParallel(8000, 10, [&](size_t begin, size_t end) {
            ++inside;
            if (begin <= 7999 && 7999 < end) {
                --inside;
                throwKind(kind);
            }
            ++ended;
            --inside;
        });
    });
    QVERIFY(thrown);
    // Every other range ran to its end before the failure came out.
    QCOMPARE(ended.load(), partsOfEightThousand() - 1);
    QCOMPARE(inside.load(), 0);
}

// A range handed to the workers fails as it starts, as memory running out
// there does: the caller gets that failure after the other ranges ended.
void TestParallelRanges::aFailingRangeStartIsThrownOnTheCaller()
{
    const int parts = partsOfEightThousand();
    if (parts < 2)
        QSKIP("one core: no range is handed over");
    std::atomic<int> ended{0};
    setRangeStartHookForTesting([](size_t range) {
        if (range == 1)
            throw std::bad_alloc();
    });
    const bool thrown = throwsKind(QStringLiteral("out of memory"), [&] {
        forEachRangeInParallel(8000, 10, [&](size_t, size_t) { ++ended; });
    });
    setRangeStartHookForTesting({});
    QVERIFY(thrown);
    QCOMPARE(ended.load(), parts - 1);

    // The next call runs every range again.
    ended = 0;
    forEachRangeInParallel(8000, 10, [&](size_t, size_t) { ++ended; });
    QCOMPARE(ended.load(), parts);
}

// The hook is set and cleared again and again on one thread while another
// thread's calls share their ranges among the workers: every call still
// handles every index once, and each range calls a whole hook or none:
// every range but a call's first at most once, with its own number.
void TestParallelRanges::hookSetWhileRangesRun()
{
    const int parts = partsOfEightThousand();
    if (parts < 2)
        QSKIP("one core: no range is handed over");
    constexpr int kCalls = 300;
    // Calls go on past kCalls until a range has met a hook (so the race was
    // run), up to this many.
    constexpr int kMostCalls = 3000;
    std::atomic<int> callsDone{0};
    std::atomic<bool> allOnce{true};
    std::atomic<int> hookCalls{0};
    std::atomic<int> wrongHookCalls{0};
    std::atomic<bool> callerEnded{false};
    std::thread caller([&] {
        while (callsDone < kCalls || (hookCalls == 0 && callsDone < kMostCalls)) {
            std::vector<std::atomic<int>> seen(8000);
            forEachRangeInParallel(seen.size(), 10, [&](size_t begin, size_t end) {
                for (size_t i = begin; i < end; ++i)
                    ++seen[i];
            });
            for (const std::atomic<int>& times : seen) {
                if (times != 1)
                    allOnce = false;
            }
            ++callsDone;
        }
        callerEnded = true;
    });
    const std::vector<int> ballast(64, 7); // a hook that owns memory to free
    while (!callerEnded) {
        setRangeStartHookForTesting([&hookCalls, &wrongHookCalls, parts, ballast](size_t range) {
            if (ballast.size() == 64 && ballast.back() == 7 && range >= 1 && range < size_t(parts))
                ++hookCalls;
            else
                ++wrongHookCalls;
        });
        setRangeStartHookForTesting({});
    }
    caller.join();
    QVERIFY(allOnce);
    QVERIFY(callsDone >= kCalls);
    QCOMPARE(wrongHookCalls.load(), 0);
    QVERIFY(hookCalls > 0);
    QVERIFY(hookCalls <= callsDone * (parts - 1));
}

QTEST_GUILESS_MAIN(TestParallelRanges)
#include "tst_parallelranges.moc"
