#pragma once

#include "platform/Platform.h"

#include <QString>

#include <exception>

class QWidget;

namespace orlev {

// What the user is told of a failure: the words of the exception thrown, or
// these for anything thrown that has none.
inline QString failureText(const std::exception& failure)
{
    return QString::fromUtf8(failure.what());
}
inline QString unexpectedFailureText()
{
    return QStringLiteral("Unexpected failure.");
}

// Runs an event handler's work so that no exception reaches Qt: a failure is
// told to the user and the handler ends there.
template <typename Work>
void runGuarded(QWidget* parent, Work&& work)
{
    try {
        work();
    } catch (const std::exception& failure) {
        Platform::instance().showMessage(parent, failureText(failure));
    } catch (...) {
        Platform::instance().showMessage(parent, unexpectedFailureText());
    }
}

} // namespace orlev
