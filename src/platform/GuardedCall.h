#pragma once

#include "platform/Platform.h"

#include <QString>

#include <exception>

class QWidget;

namespace orlev {

// Runs an event handler's work so that no exception reaches Qt: a failure is
// told to the user and the handler ends there.
template <typename Work>
void runGuarded(QWidget* parent, Work&& work)
{
    try {
        work();
    } catch (const std::exception& failure) {
        Platform::instance().showMessage(parent, QString::fromUtf8(failure.what()));
    } catch (...) {
        Platform::instance().showMessage(parent, QStringLiteral("Unexpected failure."));
    }
}

} // namespace orlev
