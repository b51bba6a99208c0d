#pragma once

// The label dots of the filter menu's label: overlapping, each ringed in the canvas colour.

#include "KestroveKit/Records/SharedEnums.h"

#include <QIcon>
#include <QWidget>

#include <vector>

namespace kestrove::app {

class FilterDots final : public QWidget {
public:
    FilterDots(std::vector<RouteColour> colours, QWidget* parent = nullptr);
    QSize sizeHint() const override;

    static constexpr double dotSize = 8;
    static constexpr double overlap = 2;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<RouteColour> colours_;
};

// The small dot image beside a label in a menu.
QIcon filterDotIcon(RouteColour colour);

} // namespace kestrove::app
