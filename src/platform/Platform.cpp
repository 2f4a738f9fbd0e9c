#include "platform/Platform.h"

#include "platform/QtPlatform.h"

#include <memory>

namespace orlev {

namespace {
Platform* installedPlatform = nullptr;

Platform& defaultPlatform()
{
    static QtPlatform platform;
    return platform;
}
} // namespace

Platform::~Platform() = default;

Platform& Platform::instance()
{
    return installedPlatform ? *installedPlatform : defaultPlatform();
}

void Platform::install(Platform* platform)
{
    installedPlatform = platform;
}

} // namespace orlev
