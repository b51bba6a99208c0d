#pragma once

// Words for the user's screen reader that no focused control says by itself ("Copied", "Moved to
// Done"). Qt 6.4 has no announcement event (it came with 6.8), and its bridge to AT-SPI passes no
// alert on. The default speaks through a notification of the window that is shown but has no
// size: its accessible name becomes the words and it comes on screen again, which Orca speaks; it
// leaves the window's reading when the focus moves. Tests replace the announcer to observe what
// views say.

#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace kestrove::app {

// Announces `text` in the window of `context` (nothing without one, or with empty text).
void announce(QWidget* context, const QString& text);

// Takes back `text`, announced in the window of `context`, once it no longer holds (a refusal
// mended while the keyboard stayed in its field): the words leave the window's reading at once,
// where they would stay until the focus moves. The words of a later announcement stay.
void withdrawAnnouncement(QWidget* context, const QString& text);

// Takes back the words `line` told (what `words` gives then) whenever it leaves the screen, by
// itself or with the page or sheet around it: the window would go on telling a refusal no longer
// shown, and a sheet shown again would bring it back.
void withdrawnOnLeaving(QWidget& line, std::function<QString()> words);

using Announcer = std::function<void(QWidget* context, const QString& text)>;

// What a field that keeps the focus finds as the user types (a search, a filter): new results
// appear under it and the ear hears nothing unless they are told. `shown` stands for what is on
// screen; each new one is told in `words` (none when empty), except the first, which the field's
// own reading covers.
class ResultsTelling {
public:
    // Whether `shown` is new.
    bool show(QWidget* context, const QString& shown, const std::function<QString()>& words);

private:
    std::optional<QString> shown_;
};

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
