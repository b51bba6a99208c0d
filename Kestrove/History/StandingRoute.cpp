/*
 * Paints a Task's route as a row of stops joined by a line, and keeps a count of the days in the
 * stage up to date. The route separates the stop the Task is at from the fractional stop where the
 * line is drawn; a change of stage animates the second towards the first, and painting and the
 * placing of the detail widget both follow it. New inputs settle the target, the detail's width
 * and the spoken value before the repaint. The day count renews itself through a chain of single
 * delayed calls, one per minute, which runs only while the widget is visible.
 */
#include "Kestrove/History/StandingRoute.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Controls/KestroveClock.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/NamedInFull.h"
#include "Kestrove/Views/AccessibleElement.h"
#include "KestroveKit/Copy/CopyStanding.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/Calendar.h"

#include <QEasingCurve>
#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

constexpr int nameGap = 10;

QFont stopNameFont(bool current, double scale = 1)
{
    // The current stop's name is heavier and so wider than the others, which means the same name
    // can fit as one and not as the other.
    return systemFont(13 * scale, current ? QFont::DemiBold : QFont::Medium);
}

QColor signInk(const QWidget& widget, double opacity)
{
    return withOpacity(resolve(P::signText, widget), opacity);
}

QColor stopNameColour(StopState state, StandingSurface surface, const QWidget& widget)
{
    if (surface == StandingSurface::board) {
        switch (state) {
        case StopState::passed: return signInk(widget, 0.72);
        case StopState::current: return signInk(widget, 1);
        case StopState::ahead: return signInk(widget, 0.48);
        }
    }
    switch (state) {
    case StopState::passed: return resolve(P::text2, widget);
    case StopState::current: return resolve(P::text1, widget);
    case StopState::ahead: return resolve(P::text3, widget);
    }
    // Reached only by a value outside the three states, on either surface.
    return resolve(P::text1, widget);
}

// A disc `diameter` wide centred in `box`, with a border drawn inside it.
void drawDisc(QPainter& painter, const QRectF& box, double diameter, const QColor& fill, const QColor& border,
              double borderWidth)
{
    // The border is a full disc with a smaller fill disc on top. With diameter 12 and border 2,
    // the fill is 8 wide.
    const QRectF disc(box.center() - QPointF(diameter / 2, diameter / 2), QSizeF(diameter, diameter));
    painter.setPen(Qt::NoPen);
    painter.setBrush(border);
    painter.drawEllipse(disc);
    // When the borders meet in the middle there is no room for a fill. Diameter 12 with border 6
    // is one solid disc in the border colour.
    if (borderWidth * 2 >= diameter) return;
    painter.setBrush(fill);
    painter.drawEllipse(disc.adjusted(borderWidth, borderWidth, -borderWidth, -borderWidth));
}

void drawCapsule(QPainter& painter, const QRectF& box, const QColor& colour)
{
    // A stretch of no length draws nothing, such as the track when the Task is at the last stop.
    if (box.width() <= 0) return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    const double radius = box.height() / 2;
    painter.drawRoundedRect(box, radius, radius);
}

} // namespace

StandingRoute::StandingRoute(AppModel& model, StandingRouteInputs inputs, QWidget* detail, QWidget* parent)
    : QWidget(parent), model_(model), inputs_(std::move(inputs)), detail_(detail)
{
    setObjectName(QStringLiteral("standingRoute"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAccessibleName(qt(Copy::Standing::deliveryStage));
    // Its name and value say where the Task stands; the days under the stop are not read again.
    namedInFull(*this);
    if (detail_) detail_->setParent(this);
    // Both positions start at the current stop, so the route first appears at rest and without a
    // slide.
    shownCurrent_ = static_cast<double>(currentStopIndex(inputs_.stages, inputs_.current));
    movedFrom_ = shownCurrent_;
    move_ = new QVariantAnimation(this);
    const auto& animation = Animation::gentle();
    move_->setEasingCurve(easingCurve(animation));
    move_->setDuration(durationMs(animation));
    connect(move_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        shownCurrent_ = value.toDouble();
        // The detail under the current stop rides with the line: a move, never a layout; one
        // that takes another width there is given the width for this frame and places its parts.
        if (detail_) {
            if (detailWidths_) {
                detail_->setGeometry(detailGeometry());
                if (detailFollows_) detailFollows_(detailWidths_->from, detailWidths_->to, moveProgress());
            } else {
                detail_->move(detailGeometry().topLeft());
            }
        }
        update();
    });
    // Only a move that runs to its end gets here. It drops the interim width and leaves the detail
    // at its final one.
    connect(move_, &QVariantAnimation::finished, this, [this] { endDetailWidths(); });
    refreshValue();
}

void StandingRoute::setInputs(StandingRouteInputs inputs)
{
    if (inputs == inputs_) {
        // Equal inputs still need this, because the spoken value counts days up to now and can
        // have changed since.
        refreshValue();
        return;
    }
    // Compared before take replaces the stored inputs. A hidden route jumps to its new stop, as
    // nobody would see the slide.
    const bool moved = inputs.current.id != inputs_.current.id && isVisible();
    // Stopped, a move does not end: a width still on its way goes on from where it is drawn.
    move_->stop();
    // The line slides on its curve whatever Reduce Motion says: the move follows the Task's stage.
    take(std::move(inputs), moved);
}

void StandingRoute::take(StandingRouteInputs inputs, bool slides)
{
    // Read before place gives the detail its new geometry. 0 means there is no drawn width to
    // start from, so the width is not animated.
    const int drawnWidth = detail_ && detail_->isVisible() ? detail_->width() : 0;
    inputs_ = std::move(inputs);
    const auto target = static_cast<double>(currentStopIndex(inputs_.stages, inputs_.current));
    // The line slides to the new stop.
    movedFrom_ = slides ? shownCurrent_ : target;
    if (slides) {
        // The start is the drawn position, not the old stop: a move interrupted at 1.4 goes on
        // from 1.4 without a jump.
        move_->setStartValue(shownCurrent_);
        move_->setEndValue(target);
        move_->start();
    } else {
        shownCurrent_ = target;
    }
    // The target is measured with the new inputs, so they must already be stored.
    const int targetWidth = slides && drawnWidth > 0 ? detailSize(width()).width() : 0;
    if (targetWidth > 0 && targetWidth != drawnWidth) {
        detailWidths_ = DetailWidths{drawnWidth, targetWidth};
        if (detailFollows_) detailFollows_(drawnWidth, targetWidth, 0);
    } else {
        // With no change of width to animate, one left over from an earlier move is closed here,
        // so that it cannot stretch the detail during this move.
        endDetailWidths();
    }
    refreshValue();
    // The detail's width can change its height and with it the route's, so the parent layout is
    // told as well.
    updateGeometry();
    place();
    update();
}

void StandingRoute::refreshValue()
{
    const auto value = standingRouteValue(inputs_.stages, inputs_.current, inputs_.since, model_.wallClock()->now(),
                                          model_.calendar());
    readAsOneElement(*this, qt(value));
}

double StandingRoute::moveProgress() const
{
    // The share of the way covered, in either direction: from 1 to 3, drawn at 1.5, gives 0.25,
    // and so does from 3 to 1, drawn at 2.5.
    const double span = static_cast<double>(currentStopIndex(inputs_.stages, inputs_.current)) - movedFrom_;
    // No distance means no move, which counts as finished; it also avoids dividing by zero.
    if (std::abs(span) < 1e-9) return 1;
    return std::clamp((shownCurrent_ - movedFrom_) / span, 0.0, 1.0);
}

void StandingRoute::endDetailWidths()
{
    if (!detailWidths_) return;
    const DetailWidths widths = *detailWidths_;
    // Cleared before place, so that the detail gets its final width and not an interim one. The
    // copy above keeps both widths for the closing callback.
    detailWidths_.reset();
    place();
    if (detailFollows_) detailFollows_(widths.from, widths.to, 1);
}

StandingRouteLine StandingRoute::line() const
{
    // Uses the stop the Task is at, not the drawn position, so during a slide this is already the
    // line's final geometry.
    return standingRouteLine(inputs_.stages.size(), currentStopIndex(inputs_.stages, inputs_.current), width(),
                             inputs_.kestroveSize);
}

int StandingRoute::nameHeight() const
{
    // Measured in the current stop's font at full size, so the row keeps its height when the
    // current stop changes or a name is shrunk.
    return QFontMetrics(stopNameFont(true)).height();
}

QSize StandingRoute::detailSize(int width) const
{
    if (!detail_ || detail_->isHidden()) return {};
    const std::size_t count = std::max<std::size_t>(inputs_.stages.size(), 1);
    const double cell = width / static_cast<double>(count);
    const double x = static_cast<double>(currentStopIndex(inputs_.stages, inputs_.current)) * cell;
    // The room runs from the current stop to the right edge. In a route 500 wide with 5 stops,
    // stop 3 starts at 300 and leaves 200.
    const int room = std::max(0, width - static_cast<int>(std::floor(x)));
    const QSize natural = detail_->sizeHint();
    // A hanging detail asks for its natural width, any other for one cell.
    int shownWidth = inputs_.detailHangs ? natural.width() : static_cast<int>(std::floor(cell));
    // The detail's minimum can widen it beyond its cell, but the room has the last word. With 200
    // left, a natural width of 260 becomes 200.
    shownWidth = std::min(std::max(shownWidth, detail_->minimumSizeHint().width()), room);
    // A detail that wraps gets its height from the width just chosen, not from its size hint.
    const int height = detail_->hasHeightForWidth() ? detail_->heightForWidth(shownWidth) : natural.height();
    return {shownWidth, height};
}

int StandingRoute::heightForWidth(int width) const
{
    int height = static_cast<int>(std::ceil(inputs_.kestroveSize)) + nameGap + nameHeight();
    // A missing, hidden or empty detail adds neither its height nor the gap above it.
    if (const QSize detail = detailSize(width); detail.isValid() && !detail.isEmpty())
        height += nameGap + detail.height();
    return height;
}

QSize StandingRoute::sizeHint() const
{
    // 110 points per stop, but at least 320: 2 stops ask for 320 and 5 stops for 550.
    const int width = std::max(320, static_cast<int>(inputs_.stages.size()) * 110);
    return {width, heightForWidth(width)};
}

QSize StandingRoute::minimumSizeHint() const
{
    // The height is taken at the present width, since a wrapping detail grows taller as the route
    // narrows.
    return {static_cast<int>(inputs_.stages.size()) * 40, heightForWidth(width())};
}

QRect StandingRoute::detailGeometry() const
{
    if (!detail_ || detail_->isHidden()) return {};
    const std::size_t count = std::max<std::size_t>(inputs_.stages.size(), 1);
    const double cell = width() / static_cast<double>(count);
    // Sized for the stop it goes to (on the way there while a move changes its width), placed
    // where the line is drawn, within the route.
    QSize size = detailSize(width());
    if (detailWidths_) {
        const double progress = moveProgress();
        // From 100 to 200 at a quarter of the way, the width is 125. The height stays that of the
        // final width throughout.
        size.setWidth(static_cast<int>(std::lround(detailWidths_->from + (detailWidths_->to - detailWidths_->from) * progress)));
    }
    // Pushed left where it would cross the right edge. In a route 500 wide with cells of 100, a
    // detail 200 wide drawn at stop 3.5 starts at 300 instead of 350.
    const int x = std::min(static_cast<int>(std::floor(shownCurrent_ * cell)), std::max(0, width() - size.width()));
    const int y = static_cast<int>(std::ceil(inputs_.kestroveSize)) + nameGap + nameHeight() + nameGap;
    return QRect(QPoint(x, y), size);
}

void StandingRoute::place()
{
    if (!detail_) return;
    detail_->setGeometry(detailGeometry());
}

bool StandingRoute::event(QEvent* event)
{
    // The detail sits in no layout, so a change of its size hint reaches the route as this event.
    // Without handling it, the detail would keep its old geometry.
    if (event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        place();
    }
    return QWidget::event(event);
}

void StandingRoute::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void StandingRoute::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool board = inputs_.surface == StandingSurface::board;
    const double side = inputs_.kestroveSize;
    const std::size_t count = inputs_.stages.size();
    const double cell = width() / std::max(static_cast<double>(count), 1.0);
    const double half = side / 2;
    const QColor route = toQColor(Tokens::Route::color(inputs_.route));

    // The line: travelled to the current stop as drawn, the track from there to the last.
    const double lastX = (count == 0 ? 0.0 : static_cast<double>(count) - 1) * cell + half;
    // The drawn position makes both parts of the line meet at the moving point during a slide.
    const double currentX = shownCurrent_ * cell + half;
    const QColor track = board ? signInk(*this, 0.14) : resolve(P::line, *this);
    // The track is 2 high and the travelled part 4, both centred on the middle of the markers.
    // They are painted first, so the discs cover their ends.
    drawCapsule(painter, QRectF(currentX, half - 1, std::max(lastX - currentX, 0.0), 2), track);
    drawCapsule(painter, QRectF(half, half - 2, std::max(currentX - half, 0.0), 4), route);

    const std::size_t current = currentStopIndex(inputs_.stages, inputs_.current);
    const QColor light = resolve(P::signText, *this);
    struct Marker {
        double diameter;
        QColor fill;
        QColor border;
        double borderWidth;
    };
    const auto markerOf = [&](StopState state) -> Marker {
        switch (state) {
        case StopState::passed: return {12, route, route, 6};
        case StopState::current: return {side, light, route, 5};
        // Leaves the switch because the look of a stop ahead depends on the surface: its fill
        // matches the ground behind it, so it reads as a hollow ring.
        case StopState::ahead: break;
        }
        if (board) return {12, resolve(P::signBoard, *this), signInk(*this, 0.25), 2};
        return {12, resolve(P::canvas, *this), resolve(P::lineStrong, *this), 2};
    };
    // Each marker and name goes from its look before the move to its new one as the line slides.
    const double travelled = moveProgress();
    // After an interrupted move the start can lie between two stops, so the nearest one counts as
    // the old current stop: 1.4 gives stop 1.
    const auto was = static_cast<std::size_t>(std::max(std::lround(movedFrom_), 0L));
    // Six points stay free at the end of each cell, so neighbouring names do not touch.
    const double room = std::max(cell - 6, 0.0);
    const double top = side + nameGap;
    for (std::size_t index = 0; index < count; ++index) {
        const double x = static_cast<double>(index) * cell;
        const QRectF box(x, 0, side, side);
        // In a move from stop 1 to stop 2, stop 1 goes from current to passed and stop 2 from
        // ahead to current. Stops whose state stays the same are drawn without a blend.
        const StopState before = stopState(index, was);
        const StopState after = stopState(index, current);
        const Marker from = markerOf(before);
        const Marker to = markerOf(after);
        const auto between = [travelled](double a, double b) { return a + (b - a) * travelled; };
        drawDisc(painter, box, between(from.diameter, to.diameter), mixedColour(from.fill, to.fill, travelled),
                 mixedColour(from.border, to.border, travelled), between(from.borderWidth, to.borderWidth));

        // The name, shrinking to 0.85 of its size before it is cut short; its old weight and colour
        // fade into the new ones.
        const QString text = qt(inputs_.stages[index].name);
        const auto drawName = [&](StopState named, double opacity) {
            // After a finished move the two states can still differ while the old look has opacity
            // 0, so it is skipped here.
            if (opacity <= 0) return;
            const bool isCurrent = named == StopState::current;
            QFont font = stopNameFont(isCurrent);
            if (textAdvance(font, text) > room) {
                // Tries 0.95, 0.90 and 0.85. The bound lies just under 0.85 because repeated
                // subtraction is inexact and could otherwise lose the last step.
                for (double scale = 0.95; scale >= 0.849; scale -= 0.05) {
                    font = stopNameFont(isCurrent, scale);
                    if (textAdvance(font, text) <= room) break;
                }
            }
            const QFontMetricsF metrics(font);
            painter.setOpacity(opacity);
            painter.setFont(font);
            painter.setPen(stopNameColour(named, inputs_.surface, *this));
            // Centres the text in the full-size row and then steps down to the baseline, so a
            // shrunk name stays level with its neighbours.
            painter.drawText(QPointF(x, top + (nameHeight() - metrics.height()) / 2 + metrics.ascent()),
                             metrics.elidedText(text, Qt::ElideRight, room));
            // Restored so that the next stop's marker is not painted faded.
            painter.setOpacity(1);
        };
        if (before == after) {
            drawName(after, 1);
        } else {
            drawName(before, 1 - travelled);
            drawName(after, travelled);
        }
    }
}

// ---- Days in the stage ----------------------------------------------------------------------------

DaysInStage::DaysInStage(AppModel& model, platform::Instant since, QWidget* parent)
    : QWidget(parent), model_(model), since_(since)
{
    setObjectName(QStringLiteral("daysInStage"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    FlapDisplayContent flaps;
    flaps.size = FlapSize::small;
    flaps.label = std::string(Copy::Standing::daysInThisStage);
    flaps_ = new FlapDisplay(flaps, this);
    flaps_->setObjectName(QStringLiteral("daysInStageFlaps"));
    row->addWidget(flaps_, 0, Qt::AlignVCenter);
    label_ = new ThemedLabel(QString(), ThemedColor("#FFFFFF", 0.55),
                             this);
    label_->setObjectName(QStringLiteral("daysInStageText"));
    label_->setFont(systemFont(11.5));
    label_->setWordWrap(true);
    row->addWidget(label_, 1, Qt::AlignVCenter);
    // Fills the parts at once. The widget is not visible yet, so no call is scheduled until it is
    // shown.
    tick();
}

DaysInStage::~DaysInStage()
{
    tick_.cancel();
}

void DaysInStage::setSince(platform::Instant since)
{
    if (since == since_) return;
    since_ = since;
    tick();
}

void DaysInStage::tick()
{
    content_ = daysInStage(since_, model_.wallClock()->now(), model_.calendar());
    flaps_->setVisible(content_.flaps);
    if (content_.flaps) {
        // Starts from a copy of the present content, so the size and label set in the constructor
        // are kept.
        FlapDisplayContent flaps = flaps_->content();
        flaps.value = std::to_string(content_.days);
        // One flap per character of the number: 7 takes one and 12 takes two.
        flaps.length = flaps.value.size();
        flaps_->setContent(std::move(flaps));
    }
    label_->setText(qt(content_.text));
    // Only a shown view keeps itself current; showing it again catches up.
    if (isVisible()) schedule();
    else tick_.cancel();
}

void DaysInStage::schedule()
{
    // Setting a new start or showing the widget can tick while a call is pending. Cancelling first
    // keeps it to one chain.
    tick_.cancel();
    // The delay is worked out anew from the clock each time, so a late call does not shift the
    // later ones.
    tick_ = model_.executor()->postAfter(untilNextMinute(model_.wallClock()->now()),
                                         [self = QPointer<DaysInStage>(this)] {
                                             // The guarded pointer becomes null when the widget is
                                             // destroyed, so a late call does nothing.
                                             if (self) self->tick();
                                         });
}

void DaysInStage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The widget already counts as visible here, so this tick both corrects a stale count and
    // restarts the chain.
    tick();
}

void DaysInStage::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Ends the chain while hidden; the next show event starts it again.
    tick_.cancel();
}

} // namespace kestrove::app
