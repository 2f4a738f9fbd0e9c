#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace orlev {

// Runs work(begin, end) over [0, count) in contiguous ranges, several at once
// on their own threads when there is enough to share (each range at least
// `smallestRange` long), and returns when all are done. The ranges never
// overlap, so work that writes only the slots of its own range needs no
// locks. The first exception thrown in any range is thrown again here, after
// every range has ended.
template <typename Work>
void forEachRangeInParallel(std::size_t count, std::size_t smallestRange, Work work)
{
    const std::size_t cores = std::max<std::size_t>(1, std::min<std::size_t>(8, std::thread::hardware_concurrency()));
    const std::size_t parts = std::min(cores, count / std::max<std::size_t>(1, smallestRange));
    if (parts <= 1) {
        work(std::size_t(0), count);
        return;
    }
    std::vector<std::exception_ptr> failures(parts);
    const auto runPart = [&](std::size_t part) {
        try {
            work(count * part / parts, count * (part + 1) / parts);
        } catch (...) {
            failures[part] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(parts - 1);
    try {
        for (std::size_t part = 1; part < parts; ++part)
            threads.emplace_back(runPart, part);
    } catch (...) {
        // No thread to be had: what was not started runs here.
        for (std::size_t part = threads.size() + 1; part < parts; ++part)
            runPart(part);
    }
    runPart(0);
    for (std::thread& thread : threads)
        thread.join();
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

} // namespace orlev
