#pragma once

// A line a point thick in the hairline colour (or the one it is given): across the width it is
// given, or down the height. It only separates: a screen reader does not come upon it.

#include "KestroveKit/Design/RGBA.h"

#include <QWidget>

namespace kestrove::app {

class Hairline final : public QWidget {
public:
    explicit Hairline(QWidget* parent = nullptr);
    Hairline(Qt::Orientation orientation, QWidget* parent);
    Hairline(ThemedColor colour, QWidget* parent, Qt::Orientation orientation = Qt::Horizontal);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ThemedColor colour_;
};

} // namespace kestrove::app
