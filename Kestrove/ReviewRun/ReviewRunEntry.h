#pragma once

// The row on the Decisions view's Review tab that starts a Review run over its items, and the
// small route drawing at its start.

#include <QAbstractButton>
#include <QWidget>

#include <cstdint>
#include <functional>

class QShortcut;

namespace kestrove::app {

class RollingLabel;

// A line with three stops, the first in the primary ink.
class RouteGlyph final : public QWidget {
public:
    explicit RouteGlyph(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {34, 14}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

class ReviewRunEntry final : public QAbstractButton {
public:
    ReviewRunEntry(std::int64_t count, std::function<void()> start, QWidget* parent = nullptr);

    std::int64_t count() const noexcept { return count_; }
    void setCount(std::int64_t count);
    // 0 at rest, 1 fully hovered.
    double hover() const noexcept { return hover_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void hoverTo(double target);

    std::int64_t count_;
    std::function<void()> start_;
    RollingLabel* title_;
    double hover_ = 0;
};

} // namespace kestrove::app
