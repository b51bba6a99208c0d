#pragma once

// A line a point thick in the hairline colour: across the width it is given, or down the height.

#include <QWidget>

namespace kestrove::app {

class Hairline final : public QWidget {
public:
    explicit Hairline(QWidget* parent = nullptr);
    Hairline(Qt::Orientation orientation, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kestrove::app
