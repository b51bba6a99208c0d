#pragma once

// The row of route-colour swatches, one per palette colour; the selected one wears a ring.

#include "KestroveKit/Records/SharedEnums.h"

#include <QWidget>

#include <functional>
#include <vector>

class QAbstractButton;

namespace kestrove::app {

class ArrowChoices;

class RouteColourPicker final : public QWidget {
public:
    explicit RouteColourPicker(RouteColour selection, QWidget* parent = nullptr);

    RouteColour selection() const noexcept { return selection_; }
    // From the owner: the ring moves at once.
    void setSelection(RouteColour colour);
    // Runs when a press changes the selection.
    void setOnChange(std::function<void(RouteColour)> onChange) { onChange_ = std::move(onChange); }
    QAbstractButton* swatch(RouteColour colour) const;

    static constexpr int swatchSize = 20;
    static constexpr int swatchPadding = 3;

private:
    void press(RouteColour colour);

    RouteColour selection_;
    std::function<void(RouteColour)> onChange_;
    std::vector<QAbstractButton*> swatches_;
    ArrowChoices* arrows_ = nullptr;
};

} // namespace kestrove::app
