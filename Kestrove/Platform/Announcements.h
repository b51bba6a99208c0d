#pragma once

// Words for the user's screen reader that no focused control says by itself ("Copied", "Moved to
// Done"). Qt 6.4 has no announcement event (it came with 6.8), and its bridge to AT-SPI passes no
// alert on. The default speaks through a notification of the window that is shown but has no
// size: its accessible name becomes the words and it comes on screen again, which Orca speaks; it
// leaves the window's reading when the focus moves. Tests replace the announcer to observe what
// views say.

#include <QString>

#include <functional>

class QWidget;

namespace kestrove::app {

// Announces `text` in the window of `context` (nothing without one, or with empty text).
void announce(QWidget* context, const QString& text);

using Announcer = std::function<void(QWidget* context, const QString& text)>;

// Replaces the announcer while it lives.
class ScopedAnnouncer {
public:
    explicit ScopedAnnouncer(Announcer announcer);
    ~ScopedAnnouncer();
    ScopedAnnouncer(const ScopedAnnouncer&) = delete;
    ScopedAnnouncer& operator=(const ScopedAnnouncer&) = delete;

private:
    Announcer previous_;
};

} // namespace kestrove::app
