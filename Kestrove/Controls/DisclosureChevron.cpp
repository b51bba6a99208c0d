#include "Kestrove/Controls/DisclosureChevron.h"

#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/ReduceMotion.h"

#include <QPainter>

#include <cmath>

namespace kestrove::app {

DisclosureChevron::DisclosureChevron(double side, ThemedColor colour, double weight, QWidget* parent)
    : DisclosureChevron(side, colour, weight, Sweep{}, parent)
{
}

DisclosureChevron::DisclosureChevron(double side, ThemedColor colour, double weight, Sweep sweep, QWidget* parent)
    : QWidget(parent), side_(side), colour_(colour), weight_(weight), sweep_(sweep)
{
    setObjectName(QStringLiteral("disclosureChevron"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The click is the fold's.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    AccessibleActions::on(*this).hidden();
}

void DisclosureChevron::setUnfolded(bool unfolded, const Animation& animation)
{
    if (unfolded == unfolded_) return;
    unfolded_ = unfolded;
    const double to = unfolded ? 1 : 0;
    stopAnimations(*this);
    if (!isVisible()) {
        turn_ = to;
        update();
        return;
    }
    // From where it stands: a fold pressed again mid-turn turns back from there.
    turnTo(to, animation);
}

void DisclosureChevron::setUnfoldedAtOnce(bool unfolded)
{
    unfolded_ = unfolded;
    stopAnimations(*this);
    turn_ = unfolded ? 1 : 0;
    update();
}

void DisclosureChevron::turnOnFrom(const DisclosureChevron& before, const Animation& animation)
{
    const double to = unfolded_ ? 1 : 0;
    if (before.turn_ == to) return;
    stopAnimations(*this);
    // The new fold is shown with the next frame, so the turn runs even before then.
    turn_ = before.turn_;
    turnTo(to, animation);
}

void DisclosureChevron::turnTo(double to, const Animation& animation)
{
    const bool reduce = reducesMotion();
    // Caught mid-turn, it crosses on from where it is drawn.
    crosses_ = reduce;
    animate(this, motion(animation, reduce), 0, turn_, to, [this](double turn) {
        turn_ = turn;
        update();
    });
}

void DisclosureChevron::setUnfoldedColour(ThemedColor colour)
{
    unfoldedColour_ = colour;
    update();
}

QSize DisclosureChevron::sizeHint() const
{
    const int side = static_cast<int>(std::ceil(side_));
    return {side, side};
}

void DisclosureChevron::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Centred in a frame a fold may make wider, to line it up with what stands around it.
    const QRectF frame(rect());
    const QRectF box(frame.center().x() - side_ / 2, frame.center().y() - side_ / 2, side_, side_);
    painter.translate(box.center());
    const QColor ink = unfoldedColour_ ? mixedColour(resolve(colour_, *this), resolve(*unfoldedColour_, *this), turn_)
                                       : resolve(colour_, *this);
    const QRectF symbol = box.translated(-box.center());
    // Under Reduce Motion nothing turns: the two ends cross-fade where they stand.
    if (crosses_ && turn_ > 0 && turn_ < 1) {
        painter.setOpacity(1 - turn_);
        drawSymbol(painter, sweep_.symbol, symbol, ink, weight_);
        painter.rotate(sweep_.degrees);
        painter.setOpacity(turn_);
        drawSymbol(painter, sweep_.symbol, symbol, ink, weight_);
        return;
    }
    painter.rotate(sweep_.degrees * turn_);
    drawSymbol(painter, sweep_.symbol, symbol, ink, weight_);
}

} // namespace kestrove::app
