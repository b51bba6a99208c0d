#pragma once

// The capsule chip of on/off toggles: the status chips and "Mine". Off it is a quiet capsule with
// its symbol; on it is signal yellow with a check mark.

#include "Kestrove/Controls/ControlButton.h"
#include "KestroveKit/Design/RGBA.h"

#include <optional>
#include <string>
#include <vector>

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

// One symbol as the chip draws it, about its own centre.
struct ChipSymbolLook {
    std::string symbol;
    double opacity = 1;
    double scale = 1;

    friend bool operator==(const ChipSymbolLook&, const ChipSymbolLook&) = default;
};
// The symbols drawn `progress` of the way from `leaving` to `coming` (none leaving: at rest). The
// one that goes shrinks to half as it fades and the one that comes grows from half as it fades in;
// under Reduce Motion they only cross-fade.
std::vector<ChipSymbolLook> chipSymbolLooks(const std::string& leaving, const std::string& coming, double progress,
                                            bool reduceMotion);

class ChipButton final : public ControlButton<QAbstractButton> {
    Q_OBJECT

public:
    // A checkable button: clicking flips it. `count`, when given, follows the label.
    ChipButton(ChipToggleStyle style, QString label, std::optional<std::int64_t> count = std::nullopt,
               QWidget* parent = nullptr);

    void setCount(std::optional<std::int64_t> count);
    QSize sizeHint() const override;
    // What it draws of its symbol now: two while a change of its value swaps them.
    std::vector<ChipSymbolLook> symbolLooks() const;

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
    std::string symbol_;
    // The symbol a swap takes away and how far it has got (1: at rest).
    std::string leavingSymbol_;
    double swap_ = 1;
    bool swapReduced_ = false;
    QObject* swapMotion_ = nullptr;
};

} // namespace kestrove::app
