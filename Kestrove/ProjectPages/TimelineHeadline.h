#pragma once

// The large headline of a credited timeline entry: a button that opens the Task, underlined in
// the tertiary ink while the pointer is over it. It wraps over as many lines as it needs.

#include <QAbstractButton>
#include <QFont>

#include <functional>
#include <string>

namespace kestrove::app {

// The headline's face: the brand's bold face at 30 points, drawn tighter.
QFont timelineHeadlineFont();

class TimelineHeadline final : public QAbstractButton {
    Q_OBJECT

public:
    TimelineHeadline(std::string text, std::function<void()> action, QWidget* parent = nullptr);

    void setHeadline(std::string text);
    const std::string& headline() const noexcept { return text_; }
    bool hovering() const noexcept { return hovering_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    std::string text_;
    std::function<void()> action_;
    bool hovering_ = false;
};

} // namespace kestrove::app
