/*
 * Offers the route colours as a row of round swatches of which one is chosen. The picker owns the
 * selection, and each swatch keeps its own flag and the strength of its ring. A press animates the
 * rings and reports the new colour, while setSelection changes them at once and reports nothing,
 * so an owner can set the colour from its own handler. Swatches stand in the order of
 * routePalette, which the arrow keys rely on.
 */
#include "Kestrove/Setup/RouteColourPicker.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Setup/NewProjectSheetModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/ArrowChoices.h"
#include "KestroveKit/Design/Tokens.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>

namespace kestrove::app {

namespace {

// One colour of the row. ring_ runs from 0, no ring, to 1, full ring, and lags behind selected_
// while an animation plays.
class RouteSwatch final : public QAbstractButton {
public:
    RouteSwatch(RouteColour colour, bool selected, QWidget* parent)
        : QAbstractButton(parent), colour_(colour), selected_(selected), ring_(selected ? 1 : 0)
    {
        new FocusMarkOver(*this, 12);
        // The padding on both sides of the circle leaves room for the selection ring, and the
        // widget keeps this size whether or not the ring shows.
        const int side = RouteColourPicker::swatchSize + 2 * RouteColourPicker::swatchPadding;
        setFixedSize(side, side);
        setCursor(Qt::PointingHandCursor);
        const QString label = qt(routeColourLabel(colour));
        setToolTip(label);
        setAccessibleName(label);
        // Reads the flag when asked, so the answer stays current without being pushed.
        readAsSelectable(*this, [this] { return selected_; });
        setObjectName(QStringLiteral("swatch-") + qt(rawValue(colour)));
    }

    RouteColour colour() const noexcept { return colour_; }
    bool selected() const noexcept { return selected_; }
    double ring() const noexcept { return ring_; }

    // A null animation puts the ring at its end value at once. The flag changes before the
    // accessibility notice goes out, so a reader that asks in response hears the new state.
    void setSelected(bool selected, const Animation* animation)
    {
        if (selected == selected_) return;
        selected_ = selected;
        AccessibleActions::selectionChanged(*this);
        const double target = selected ? 1 : 0;
        if (!animation) {
            ring_ = target;
            update();
            return;
        }
        QPointer<RouteSwatch> self(this);
        // Starts from the ring's present strength, not from 0 or 1: a swatch left at 0.6 fades
        // from 0.6 to 0 without a jump.
        animate(this, *animation, 0, ring_, target, [self](double value) {
            if (!self) return;
            self->ring_ = value;
            self->update();
        });
    }

protected:
    // Only the circle takes the press.
    bool hitButton(const QPoint& pos) const override
    {
        // Compares squared distances from the centre, so the padding and the corners of the square
        // widget do not count as the button.
        const QPointF centre = QRectF(rect()).center();
        const double radius = RouteColourPicker::swatchSize / 2.0;
        const QPointF offset = QPointF(pos) - centre;
        return offset.x() * offset.x() + offset.y() * offset.y() <= radius * radius;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double pad = RouteColourPicker::swatchPadding;
        const QRectF dot = QRectF(rect()).adjusted(pad, pad, -pad, -pad);
        painter.setPen(Qt::NoPen);
        painter.setBrush(toQColor(Tokens::Route::color(colour_)));
        painter.drawEllipse(dot);
        if (ring_ <= 0) return;
        QColor ink = resolve(Tokens::Palette::text1, *this);
        // Scales the ink's own alpha: at ring 0.5, an ink with alpha 0.8 is drawn at 0.4.
        ink.setAlphaF(ink.alphaF() * ring_);
        painter.setPen(QPen(ink, 2));
        painter.setBrush(Qt::NoBrush);
        // The pen is 2 wide, so a path moved in by 1 keeps the whole stroke within the widget,
        // from 0 to 2 off the edge.
        painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }

private:
    RouteColour colour_;
    bool selected_;
    double ring_;
};

} // namespace

RouteColourPicker::RouteColourPicker(RouteColour selection, QWidget* parent) : QWidget(parent), selection_(selection)
{
    setObjectName(QStringLiteral("routeColourPicker"));
    // The swatches are one choice among them: a group, named by the title its screen gives it.
    AccessibleActions::on(*this).group();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (const RouteColour colour : routePalette) {
        auto* swatch = new RouteSwatch(colour, colour == selection, this);
        connect(swatch, &QAbstractButton::clicked, this, [this, colour] { press(colour); });
        row->addWidget(swatch, 0, Qt::AlignVCenter);
        // The index here must match the one in routePalette, as the arrows below are given a
        // palette position to find the chosen swatch.
        swatches_.push_back(swatch);
    }
    row->addStretch(1);
    // One Tab stop, at the chosen colour; the arrows choose the one beside it.
    arrows_ = new ArrowChoices(swatches_, [this] {
        const auto chosen = std::find(routePalette.begin(), routePalette.end(), selection_);
        // -1 stands for a selection outside the palette, in which case no swatch is chosen.
        return chosen == routePalette.end() ? -1 : int(chosen - routePalette.begin());
    }, this);
}

// Returns null for a colour that is not in the palette. The cast holds because the constructor
// puts nothing but RouteSwatch objects in the list.
QAbstractButton* RouteColourPicker::swatch(RouteColour colour) const
{
    for (auto* swatch : swatches_)
        if (static_cast<RouteSwatch*>(swatch)->colour() == colour) return swatch;
    return nullptr;
}

void RouteColourPicker::setSelection(RouteColour colour)
{
    selection_ = colour;
    for (auto* swatch : swatches_) {
        auto* route = static_cast<RouteSwatch*>(swatch);
        route->setSelected(route->colour() == colour, nullptr);
    }
    // The selection changed without a press, so the arrows are told to move the Tab stop to it.
    arrows_->follow();
}

void RouteColourPicker::press(RouteColour colour)
{
    // Pressing the chosen colour again does nothing: there is no way to clear the choice, and
    // onChange_ stays silent.
    if (colour == selection_) return;
    selection_ = colour;
    // Reduce Motion is read at the moment of the press.
    const Animation& animation = motion(Animation::brisk(), reducesMotion());
    for (auto* swatch : swatches_) {
        auto* route = static_cast<RouteSwatch*>(swatch);
        route->setSelected(route->colour() == colour, &animation);
    }
    // Called last, so a handler that asks the picker for its selection already gets the new
    // colour.
    if (onChange_) onChange_(colour);
}

} // namespace kestrove::app
