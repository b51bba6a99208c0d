#pragma once

// The dashed panel at the top of the knowledge rail that invites new sources: a click asks for
// files. It takes no drop itself; files dropped anywhere on the page are the page's.

#include "Kestrove/Controls/ControlButton.h"

#include <functional>

namespace kestrove::app {

class RailDropZone final : public ControlButton<QAbstractButton> {
public:
    explicit RailDropZone(std::function<void()> add, QWidget* parent = nullptr);

    static constexpr int verticalInset = 22;
    static constexpr int sideInset = 16;
    static constexpr int spacing = 10;
    static constexpr int textSpacing = 2;
    static constexpr double radius = 10;
    static constexpr double borderWidth = 1.5;
    static constexpr double dash = 5;
    static constexpr double gap = 4;

protected:
    // The hover wash and the stronger dashes while the pointer is over it.
    ControlLook lookNow() const override;
    double cornerRadius() const override { return radius; }
    void paintEvent(QPaintEvent* event) override;
};

} // namespace kestrove::app
