#include "Kestrove/Controls/DisclosureChevron.h"

#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/ReduceMotion.h"

#include <QPainter>

#include <cmath>

namespace kestrove::app {

DisclosureChevron::DisclosureChevron(double side, ThemedColor colour, double weight, QWidget* parent)
    : QWidget(parent), side_(side), colour_(colour), weight_(weight)
{
    setObjectName(QStringLiteral("disclosureChevron"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The click is the fold's.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    AccessibleActions::on(*this).hidden();
}

void DisclosureChevron::setUnfolded(bool unfolded)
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
    animate(this, motion(Animation::gentle(), reducesMotion()), 0, turn_, to, [this](double turn) {
        turn_ = turn;
        update();
    });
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
    const QRectF box(rect());
    painter.translate(box.center());
    painter.rotate(90 * turn_);
    drawSymbol(painter, "chevron.right", box.translated(-box.center()), resolve(colour_, *this), weight_);
}

} // namespace kestrove::app
