#pragma once

#include "KestroveKit/Design/RGBA.h"

#include <QToolButton>

#include <optional>

namespace kestrove::app {

// A row's "ellipsis" menu button: 22 by 22, its menu at once and without an indicator. Its style
// sheet pins its palette, so no change of palette reaches it: the ink of its ellipsis is checked
// against the appearance it is drawn in as it paints.
class AppearanceMenuButton final : public QToolButton {
public:
    AppearanceMenuButton(const QString& toolTip, const QString& accessibleName, QWidget* parent);

    // Draws the button this much faded, in its own paint: an effect of its own would not be drawn
    // inside a row that moves or fades through the app's effect.
    void setInkOpacity(double opacity);
    double inkOpacity() const noexcept { return inkOpacity_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void followAppearance();

    std::optional<Appearance> inkDrawnIn_;
    double inkOpacity_ = 1;
};

} // namespace kestrove::app
