#pragma once

// The page-shaped tile at the start of a row naming a knowledge source or a file waiting to become
// one: a few capital letters of its format near the tile's bottom edge. It draws the label it is
// given, unchanged; the row around it names the file or source, so the tile carries no name.

#include <QFont>
#include <QWidget>

#include <string>

namespace kestrove::app {

// The label's face: the monospaced system face at 9 points, semibold, tracked 0.4.
QFont sourceBadgeFont();

class SourceBadge final : public QWidget {
public:
    explicit SourceBadge(std::string label, QWidget* parent = nullptr);

    const std::string& label() const noexcept { return label_; }
    QSize sizeHint() const override { return {width, height}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

    static constexpr int width = 34;
    static constexpr int height = 40;
    // The letters' frame is the tile less this much at its bottom.
    static constexpr int bottomPadding = 6;
    static constexpr double radius = 5;
    static constexpr double outlineWidth = 0.5;
    static constexpr double outlineOpacity = 0.6;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::string label_;
};

} // namespace kestrove::app
