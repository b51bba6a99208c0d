#pragma once

// A row of the menu-bar panel: a plain button whose whole rectangle is the hit area, with the
// hover wash behind its label.

#include <QAbstractButton>

#include <functional>

class QHBoxLayout;

namespace kestrove::app {

class MenuBarRow final : public QAbstractButton {
public:
    // A label row `height` points high, padded 6 points left and right, its parts 8 apart.
    MenuBarRow(int height, std::function<void()> action, QWidget* parent = nullptr);

    // Where the label's parts go; they take no clicks of their own.
    QHBoxLayout& label() const noexcept { return *label_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* body_ = nullptr;
    QHBoxLayout* label_ = nullptr;
};

} // namespace kestrove::app
