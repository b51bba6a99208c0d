#pragma once

// A horizontal line a point high across the width it is given, in the hairline colour.

#include <QWidget>

namespace kestrove::app {

class Hairline final : public QWidget {
public:
    explicit Hairline(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kestrove::app
