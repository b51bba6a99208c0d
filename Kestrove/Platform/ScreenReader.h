#pragma once

// Whether the user listens through a screen reader. Qt's bridge to AT-SPI tells it only once it
// has reached the accessibility bus, a turn of the event loop after the first window shows; the
// desktop's own setting, which the bridge reads first, tells it at once.

#include <functional>
#include <optional>

namespace kestrove::app {

// The desktop's "ScreenReaderEnabled" of the AT-SPI status on the session bus; none without a
// session bus or an answer.
std::optional<bool> desktopScreenReaderEnabled();

// On when Qt's bridge is active or the desktop says a screen reader runs (`desktop` stands in for
// the session bus's answer).
bool screenReaderIsOn(const std::function<std::optional<bool>()>& desktop = desktopScreenReaderEnabled);

} // namespace kestrove::app
