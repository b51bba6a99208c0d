#pragma once

// A look that eases between two states (hovered or not, focused or not) on the hover animation,
// whatever the Reduce Motion setting: 0.12 s on the curve (0.25, 1), (0.5, 1).

#include <QColor>
#include <QObject>

#include <functional>

class QVariantAnimation;
class QWidget;

namespace kestrove::app {

class HoverFade final : public QObject {
public:
    // `changed` runs on every step (to repaint); the fade belongs to `owner`.
    HoverFade(QObject* owner, std::function<void()> changed);

    void setOn(bool on);
    // Takes the state at once, ending a fade: for a look that starts in its on state.
    void jump(bool on);
    bool isOn() const noexcept { return on_; }
    // 0 off ... 1 on, eased.
    double level() const noexcept { return level_; }

private:
    std::function<void()> changed_;
    QVariantAnimation* animation_;
    bool on_ = false;
    double level_ = 0;
};

// Whether the keyboard focus is on `view` or on a view inside it.
bool keyboardIsIn(const QWidget& view);
// Runs `changed` whenever the keyboard focus comes into `view` or leaves it. What shows only
// while the pointer is over a view (a row's remove button) shows as well while the keyboard is in
// it, so that Tab reaches what the pointer finds.
void watchKeyboardIn(QWidget& view, std::function<void()> changed);

// The colour at a fade's level: `from` at 0, `to` at 1, mixed as drawn, so that over any ground it
// lies between the two; a clear end takes the other's colour.
QColor mixedColour(const QColor& from, const QColor& to, double level);

} // namespace kestrove::app
