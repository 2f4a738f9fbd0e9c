#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

namespace orlev::test {

// Runs `steps` in the next turn of the event loop `context` lives in, and
// then `finish` behind every event the steps left for that loop, and behind
// what those leave in turn: what the steps asked for there (a deletion, the
// program's end) is handled first, not overtaken by `finish` in the same turn
// of the loop. Nothing runs once `context` has gone.
inline void runThenFinishBehindWhatItLeaves(QObject& context, std::function<void()> steps,
                                            std::function<void()> finish)
{
    QTimer::singleShot(0, &context, [&context, steps = std::move(steps), finish = std::move(finish)] {
        steps();
        QMetaObject::invokeMethod(
            &context, [&context, finish] { QMetaObject::invokeMethod(&context, finish, Qt::QueuedConnection); },
            Qt::QueuedConnection);
    });
}

} // namespace orlev::test
