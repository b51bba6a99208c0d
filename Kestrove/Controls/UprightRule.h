#pragma once

// The thin upright rule between groups of header controls: 1 wide, 18 high, in the soft line
// colour of the appearance it is shown in. A screen reader does not come upon it.

#include <QWidget>

namespace kestrove::app {

class UprightRule final : public QWidget {
public:
    explicit UprightRule(QWidget* parent = nullptr);
    // Measured by its hint: without one it would count as -1 wide.
    QSize sizeHint() const override { return {1, 18}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kestrove::app
