#pragma once

// The capsule chip of on/off toggles: the status chips and "Mine". Off it is a quiet capsule with
// its symbol; on it is signal yellow with a check mark.

#include "Kestrove/Controls/ControlButton.h"
#include "KestroveKit/Design/RGBA.h"

#include <optional>
#include <string>

namespace kestrove::app {

// The look of a toggle in the chip style: the symbol shown while off.
struct ChipToggleStyle {
    std::string symbol;
};

// The capsule's fill: pressed wins over hovered.
ThemedColor chipFill(bool on, bool pressed, bool hovered);
// Ink on yellow while on, the secondary text while off.
ThemedColor chipInk(bool on);
// The symbol shown: the style's while off, a check mark while on.
std::string chipSymbol(const ChipToggleStyle& style, bool on);

class ChipButton final : public ControlButton<QAbstractButton> {
    Q_OBJECT

public:
    // A checkable button: clicking flips it. `count`, when given, follows the label.
    ChipButton(ChipToggleStyle style, QString label, std::optional<std::int64_t> count = std::nullopt,
               QWidget* parent = nullptr);

    void setCount(std::optional<std::int64_t> count);
    QSize sizeHint() const override;

    static constexpr double height = 26;
    static constexpr double padding = 10;
    static constexpr double spacing = 5;

protected:
    ControlLook lookNow() const override;
    double cornerRadius() const override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void checkStateSet() override;
    void nextCheckState() override;

private:
    ChipToggleStyle style_;
    std::optional<std::int64_t> count_;
};

} // namespace kestrove::app
