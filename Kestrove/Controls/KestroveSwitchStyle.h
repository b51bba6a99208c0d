#pragma once

// The app's compact switch: a capsule track with a white knob that slides to the trailing end
// when on.

#include "Kestrove/Controls/ControlLook.h"

#include <QAbstractButton>

namespace kestrove::app {

struct KestroveSwitchStyle {
    static constexpr double trackWidth = 32;
    static constexpr double trackHeight = 18;
    static constexpr double knob = 14;
    static constexpr double inset = 2;

    // Accent track and knob at the trailing end when on; muted and leading when off; 0.45 when
    // disabled.
    static ControlLook look(bool on, bool enabled);
    // How a press moves the knob: the quick curve, or a plain 0.12 s ease under Reduce Motion.
    static ControlTransition transition(bool reduceMotion);
    // The knob's frame in the track for a travel from 0 (leading) to 1 (trailing).
    static QRectF knobFrame(double travel);
};

// A checkable button drawn as the switch; its text is not drawn but names it for accessibility.
class KestroveSwitch final : public QAbstractButton {
    Q_OBJECT

public:
    explicit KestroveSwitch(const QString& label = QString(), QWidget* parent = nullptr);

    ControlFade& fade() const noexcept { return *fade_; }
    QSize sizeHint() const override;
    // A switch that shows a record's value: a press only reports the value asked for (clicked,
    // then the opposite of isChecked()) and the owner sets what it shows, the knob gliding there
    // when the owner answers at once.
    void setShowsOwnerValue(bool showsOwnerValue) { showsOwnerValue_ = showsOwnerValue; }
    // Shows `on` as a press would, the knob gliding: the owner's answer that comes after the press
    // (a save refused, the saved value springing back).
    void glideTo(bool on);

protected:
    void paintEvent(QPaintEvent* event) override;
    void nextCheckState() override;
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void follow(std::optional<ControlTransition> transition);
    // Runs `release` as a press: a flip it makes, the owner's included, glides.
    template <class Release> void asPress(Release release);

    ControlFade* fade_ = nullptr;
    bool pressing_ = false;
    bool showsOwnerValue_ = false;
};

} // namespace kestrove::app
