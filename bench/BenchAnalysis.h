#pragma once

#include <QString>

namespace orlev {

class AnalysisDocument;
class BenchText;

// Fills `doc` with `events` events, renumbered, each with a deviation, a
// barrier, two causes (the first with two sub-causes, one of which has one
// more), a text box and values in the standard event columns: the shape of a
// worked analysis, for measuring. With `varied` every text is a sentence of
// ordinary varied text; without, the texts are numbered repeats of a few.
void buildBenchAnalysis(AnalysisDocument& doc, int events, BenchText* varied = nullptr);

// Milliseconds for `runs` calls of `work`, the fastest run.
template <typename Work>
double fastestMs(int runs, Work work);

} // namespace orlev

#include <QElapsedTimer>

#include <algorithm>
#include <limits>

template <typename Work>
double orlev::fastestMs(int runs, Work work)
{
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e6);
    }
    return best;
}
