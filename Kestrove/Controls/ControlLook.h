#pragma once

// What a shared control shows in one state (colours, opacity, the switch's knob) and how it fades
// from one state to the next.

// moc cannot read the design headers and needs nothing from them.
#ifndef Q_MOC_RUN
#include "KestroveKit/Design/RGBA.h"
#include "KestroveKit/Design/Tokens.h"
#endif

#include <QObject>

#include <functional>
#include <optional>

class QEasingCurve;
class QPainter;
class QPainterPath;
class QRectF;
class QVariantAnimation;
class QWidget;

namespace kestrove::app {

// The palette under the names the controls use for it.
namespace ControlPalette {
inline constexpr const ThemedColor& hoverWash = Tokens::Palette::hover;
inline constexpr const ThemedColor& pressWash = Tokens::Palette::pressed;
inline constexpr const ThemedColor& border = Tokens::Palette::line;
inline constexpr const ThemedColor& errorWash = Tokens::Palette::errorFill;
inline constexpr const ThemedColor& selection = Tokens::Palette::accentTint;
inline constexpr const ThemedColor& selectionEdge = Tokens::Palette::accentLine;
inline constexpr const ThemedColor& focusRing = Tokens::Palette::focus;
inline constexpr const ThemedColor& muted = Tokens::Palette::lineStrong;
inline constexpr ThemedColor clear{RGBA{0, 0, 0, 0}, RGBA{0, 0, 0, 0}};
} // namespace ControlPalette

// The colour with its own alpha scaled by `factor` in both appearances.
ThemedColor withOpacity(const ThemedColor& colour, double factor);
// Part way from `from` (t = 0) to `to` (t = 1), on premultiplied channels so a fade from clear
// keeps the hue.
RGBA mix(const RGBA& from, const RGBA& to, double t);
ThemedColor mix(const ThemedColor& from, const ThemedColor& to, double t);

// One animated change: a duration on a timing curve.
struct ControlTransition {
    double duration = 0;
    Tokens::Motion::Curve curve;

    friend bool operator==(const ControlTransition&, const ControlTransition&) = default;
};

namespace ControlTransitions {
// The app's standard animation of state changes.
inline constexpr ControlTransition standard{Tokens::Motion::ms180, Tokens::Motion::easeOutStrong};
// Hover, press release and focus changes, whatever the Reduce Motion setting.
inline constexpr ControlTransition hover{Tokens::Motion::ms120, Tokens::Motion::easeOutGentle};
inline constexpr ControlTransition quick{Tokens::Motion::ms160, Tokens::Motion::easeOutStrong};
// The ease-in-out that stands in for the quick one under Reduce Motion.
inline constexpr ControlTransition reduced{Tokens::Motion::ms120, Tokens::Motion::easeInOutSystem};
} // namespace ControlTransitions

// What changed on a control.
enum class ControlChange { hover, press, release, enabled, focus };
// None: the change shows at once.
std::optional<ControlTransition> transitionFor(ControlChange change);

// Everything a control draws that fades.
struct ControlLook {
    ThemedColor fill = ControlPalette::clear;
    ThemedColor ink = ControlPalette::clear;
    ThemedColor border = ControlPalette::clear;
    double borderWidth = 1;
    double opacity = 1;
    // The switch's knob: 0 at the leading end, 1 at the trailing end.
    double travel = 0;

    friend bool operator==(const ControlLook&, const ControlLook&) = default;
};

ControlLook mix(const ControlLook& from, const ControlLook& to, double t);


// The look a control shows, fading to each new target on its transition; tells `changed` at
// every step.
class ControlFade final : public QObject {
public:
    ControlFade(ControlLook initial, std::function<void()> changed, QObject* parent);

    const ControlLook& current() const noexcept { return current_; }
    const ControlLook& target() const noexcept { return to_; }
    // The running fade's transition; none when the look stands still.
    std::optional<ControlTransition> running() const;
    // From the look shown now; without a transition at once.
    void moveTo(const ControlLook& target, std::optional<ControlTransition> transition);
    // Ends a running fade on its target.
    void finish();

private:
    void step(double progress);

    ControlLook from_;
    ControlLook to_;
    ControlLook current_;
    std::optional<ControlTransition> transition_;
    QVariantAnimation* animation_ = nullptr;
    std::function<void()> changed_;
};

// A rounded rectangle filled with `fill` and stroked inside its bounds with `border` (nothing for
// a clear colour), as every shared control draws its body.
void paintRoundedBody(QPainter& painter, const QRectF& rect, double radius, const QWidget& widget,
                      const ThemedColor& fill, const ThemedColor& border, double borderWidth);

// A rectangle with fully rounded ends, as pills and chips are drawn.
QPainterPath capsulePath(const QRectF& frame);

} // namespace kestrove::app
