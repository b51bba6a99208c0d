#pragma once

// A circle stroked in short dashes, centred in the frame it is given: a quiet mark beside words
// that say what it means, so a screen reader does not come upon it.

#include "KestroveKit/Design/RGBA.h"

#include <QWidget>

namespace kestrove::app {

class DashedCircle final : public QWidget {
public:
    struct Look {
        double side = 0;
        double line = 1;
        // Dash and gap lengths, in points.
        double dash = 2;
        double gap = 2;
        ThemedColor colour;
    };

    DashedCircle(const Look& look, QSize frame, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Look look_;
};

} // namespace kestrove::app
