#pragma once

// A label whose number rolls: on a change, the old text slides out and fades while the new one
// slides in from the other side (from below when the number grows), as a counter turns. Under
// Reduce Motion the two only cross-fade.

#include "Kestrove/Look/ControlText.h"

#include <QPointer>

class QVariantAnimation;

namespace kestrove::app {

struct Animation;

// What two texts of a roll share: the first `same` and the last `tail` characters. Only what lies
// between rolls; a word it cuts into rolls whole (digits roll one by one, as a counter's wheels).
struct RollingTextParts {
    qsizetype same = 0;
    qsizetype tail = 0;
};
RollingTextParts rollingTextParts(const QString& now, const QString& was);

class RollingLabel final : public ThemedLabel {
public:
    RollingLabel(const QString& text, ThemedColor colour, QWidget* parent = nullptr);

    // Rolls to `text` on `animation` (Reduce Motion is the caller's choice); nothing rolls while
    // the label is not shown or the text is unchanged.
    void rollTo(const QString& text, const Animation& animation);
    // How far a roll has gone (0 to 1); 1 at rest.
    double progress() const noexcept { return progress_; }
    // The text rolling out; empty at rest.
    const QString& leavingText() const noexcept { return leaving_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString leaving_;
    // The new text comes from below (it grew) or from above.
    bool fromBelow_ = true;
    // The roll under way moves nothing (Reduce Motion was on when it started).
    bool still_ = false;
    double progress_ = 1;
    QPointer<QVariantAnimation> rolling_;
};

} // namespace kestrove::app
