#pragma once

#include "strings/DynStrings.h"

#include <QString>

#include <exception>
#include <new>

namespace orlev {

// Runs `work` so that no exception leaves it: a failure's text goes to
// `failed` and the result is false. Every guard of the program (a command, an
// event handler, a background write's result) turns failures into texts here.
// Memory running out (here or on a thread the work handed ranges to) is told
// in the program's own words, not as the library's "std::bad_alloc".
template <typename Work, typename Failed>
bool runCatching(Work&& work, Failed&& failed)
{
    try {
        work();
        return true;
    } catch (const std::bad_alloc&) {
        failed(DynStrings::strErrorMemory());
    } catch (const std::exception& failure) {
        failed(QString::fromUtf8(failure.what()));
    } catch (...) {
        failed(QStringLiteral("Unexpected failure."));
    }
    return false;
}

} // namespace orlev
