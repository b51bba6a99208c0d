#pragma once

// The pill button of the timeline's controls: its words in 12-point medium, soft ink at rest and
// primary ink while the pointer is over it, in a capsule outlined in the control colour and
// filled while hovered or pressed.

#include <QAbstractButton>

#include <string>

namespace kestrove::app {

class HoverFade;

class TimelinePill final : public QAbstractButton {
    Q_OBJECT

public:
    explicit TimelinePill(std::string label, QWidget* parent = nullptr);

    bool hovering() const noexcept;
    // The ink drawn now, eased between the soft and the primary ink.
    QColor inkNow() const;
    // The capsule's fill now: pressed, else hovered, else clear.
    QColor fillNow() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr double height = 26;
    static constexpr double padding = 12;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool hitButton(const QPoint& position) const override;

private:
    std::string label_;
    HoverFade* fade_ = nullptr;
};

} // namespace kestrove::app
