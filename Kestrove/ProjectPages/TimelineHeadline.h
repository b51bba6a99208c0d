#pragma once

// The large headline of a credited timeline entry: it opens the Task when clicked, and is
// underlined in the tertiary ink while the pointer is over it. It wraps over as many lines as it
// needs, as any wrapping label does.

#include "Kestrove/Look/ControlText.h"

#include <QFont>

#include <functional>
#include <string>

namespace kestrove::app {

// The headline's face: the brand's bold face at 30 points, drawn tighter.
QFont timelineHeadlineFont();

class TimelineHeadline final : public ThemedLabel {
public:
    TimelineHeadline(std::string text, std::function<void()> action, QWidget* parent = nullptr);

    void setHeadline(std::string text);
    const std::string& headline() const noexcept { return text_; }
    bool hovering() const noexcept { return hovering_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void setHovering(bool hovering);

    std::string text_;
    std::function<void()> action_;
    bool hovering_ = false;
    bool pressed_ = false;
};

} // namespace kestrove::app
