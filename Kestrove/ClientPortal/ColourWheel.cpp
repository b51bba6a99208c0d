/*
 * Lends one colour dialog to one owner at a time. open() ends another owner's turn, sets the
 * dialog's colour and stores the callbacks; the dialog's changes then reach onPick as hex text.
 * Colours set from code are muted, so only the user's changes count as picks. Calls from anyone
 * but the current owner are ignored by update() and close().
 */
#include "Kestrove/ClientPortal/ColourWheel.h"

#include "Kestrove/Look/Appearance.h"
#include "KestroveKit/Design/RGBA.h"

#include <QColorDialog>

#include <algorithm>

namespace kestrove::app {

ColourWheel& ColourWheel::shared()
{
    static ColourWheel* wheel = new ColourWheel;
    return *wheel;
}

QColorDialog& ColourWheel::ensurePanel()
{
    if (panel_) return *panel_;
    panel_ = new QColorDialog;
    panel_->setObjectName(QStringLiteral("colourWheel"));
    panel_->setOptions(QColorDialog::NoButtons | QColorDialog::DontUseNativeDialog);
    panel_->setModal(false);
    panel_->setWindowModality(Qt::NonModal);
    connect(panel_, &QColorDialog::currentColorChanged, this, [this](const QColor& colour) { changed(colour); });
    // The user closing the panel ends the owner's turn.
    connect(panel_, &QDialog::finished, this, [this] { detach(); });
    return *panel_;
}

void ColourWheel::setPanelColour(const std::optional<std::string>& colour)
{
    // setCurrentColor emits currentColorChanged before it returns, so without the flag this colour
    // would come back to the owner as a pick.
    muted_ = true;
    ensurePanel().setCurrentColor(toQColor(RGBA(colour.value_or("#3D76B9"), 1)));
    muted_ = false;
}

void ColourWheel::open(const std::string& owner, const std::optional<std::string>& colour,
                       std::function<void(std::string)> onPick, std::function<void()> onDone)
{
    // The same owner opening again keeps its turn: its callbacks are replaced and the old onDone
    // does not run.
    if (owner_ != owner) detach();
    setPanelColour(colour);
    owner_ = owner;
    onPick_ = std::move(onPick);
    onDone_ = std::move(onDone);
    QColorDialog& panel = ensurePanel();
    panel.show();
    panel.raise();
    panel.activateWindow();
}

void ColourWheel::update(const std::string& colour, const std::string& owner)
{
    if (owner_ != owner) return;
    setPanelColour(colour);
}

void ColourWheel::close(const std::string& owner)
{
    if (owner_ != owner) return;
    detach();
    if (panel_) {
        muted_ = true;
        panel_->hide();
        muted_ = false;
    }
}

void ColourWheel::detach()
{
    // Moved out and called last, so a callback that opens the wheel again does not have its new
    // turn wiped.
    auto done = std::move(onDone_);
    owner_.reset();
    onPick_ = nullptr;
    onDone_ = nullptr;
    if (done) done();
}

void ColourWheel::changed(const QColor& colour)
{
    if (muted_ || !onPick_) return;
    const QColor srgb = colour.toRgb();
    if (!srgb.isValid()) return;
    const auto clamp = [](double value) { return std::clamp(value, 0.0, 1.0); };
    onPick_(RGBA(clamp(srgb.redF()), clamp(srgb.greenF()), clamp(srgb.blueF()), 1).hex());
}

} // namespace kestrove::app
