#pragma once

#include <QString>

namespace orlev {

// The display a launch shows its windows on, one text for each display
// however the launch's environment spells it, so that launches on one
// display find one channel.

// The X display DISPLAY names ([host]:number[.screen]): the host and the
// display's number. The screen names no other display, and an empty host
// and "unix" both name the local socket; any other host stays as it is
// ("localhost:10" goes through the network, often to a forwarded display,
// and is not ":10"). A text of another form stands for itself.
QString xDisplayIdentity(const QString& display);

// The Wayland display WAYLAND_DISPLAY names: the full path of its socket,
// a bare name taken in `runtimeFolder`, links resolved where they are there.
// Empty for no display.
QString waylandDisplayIdentity(const QString& display, const QString& runtimeFolder);

// The displays this process's environment names (DISPLAY and
// WAYLAND_DISPLAY), a bare Wayland name taken in `runtimeFolder`.
QString displayIdentity(const QString& runtimeFolder);

} // namespace orlev
