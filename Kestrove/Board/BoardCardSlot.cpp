#include "Kestrove/Board/BoardCardSlot.h"

#include "Kestrove/Board/BoardColumn.h"
#include "Kestrove/Board/HoldCallout.h"
#include "Kestrove/Board/Shake.h"
#include "Kestrove/Board/TaskCard.h"
#include "Kestrove/Controls/DrawnLift.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SteadyGeometry.h"
#include "Kestrove/Platform/ReduceMotion.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <optional>

namespace kestrove::app {

namespace {

// A card's frame lines up with its column's, and stays within the column's list at a shake's reach.
static_assert(BoardCardSlot::sideRoom + TaskCard::marginX == BoardColumn::cardOutset);
static_assert(BoardCardSlot::sideRoom + TaskCard::marginX >= Shake::reach);

} // namespace

// The card's drawing while its slot glides to a new width: the glide's picture instead of the card
// and what is inside it, which stand laid out at the new width meanwhile, lifted as the card is.
// The pictures show the card as it draws itself at rest, on nothing: the column's ground shows
// around its frame, and a hover's lift is drawn over them as it goes on.
class BoardCardSlot::GlideLook final : public LiftingEffect {
public:
    GlideLook(const BoardCardSlot& slot, QWidget& card) : LiftingEffect(&card), slot_(&slot) {}

protected:
    void draw(QPainter* painter) override
    {
        if (slot_) drawLifted(*painter, QPointF(0, 0), slot_->glidePicture());
    }

private:
    QPointer<const BoardCardSlot> slot_;
};

BoardCardSlot::BoardCardSlot(std::int64_t taskId, QWidget* card, int frameBottomInset, QWidget* parent, int width)
    : QWidget(parent), taskId_(taskId), card_(card), frameBottomInset_(frameBottomInset)
{
    if (width > 0) resize(width, height());
    card_->setParent(this);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    fitHeight();
    // Shown once it has its size: its layout runs once, at that size.
    place();
    card_->show();
}

void BoardCardSlot::setCallout(HoldCallout* callout)
{
    if (callout == callout_) return;
    // On screen a notice comes from a little above, under its card, and goes back there.
    const bool fades = isVisible();
    const ShiftFade shift{QSizeF(0, -6), QSizeF(0, -6)};
    if (callout_ && !callout && fades) {
        // Going, it fades where it stood while its room closes on the curve, the cards below
        // gliding up with the slot's edge.
        settleWidth();
        if (!room_) room_ = new LayoutMotion(*this, {2});
        HoldCallout* leaving = callout_;
        LayoutMotion::setTransition(*leaving, shift);
        room_->play(Animation::standard(), [this, leaving] {
            callout_ = nullptr;
            leaving->hide();
            leaving->deleteLater();
            fitHeight();
            place();
        });
        return;
    }
    if (room_) room_->finish();
    if (callout_) {
        QPointer<QWidget> leaving(callout_);
        QWidget* column = parentWidget();
        if (fades && column) {
            const QRect stood(callout_->mapTo(column, QPoint(0, 0)), callout_->size());
            callout_->setParent(column);
            callout_->setGeometry(stood);
            callout_->setAttribute(Qt::WA_TransparentForMouseEvents);
            callout_->show();
            callout_->raise();
            shift.remove(*callout_, Animation::standard(), [leaving] {
                if (leaving) leaving->deleteLater();
            });
        } else {
            callout_->hide();
            callout_->deleteLater();
        }
    }
    settleWidth();
    callout_ = callout;
    if (callout_) {
        callout_->setParent(this);
        callout_->show();
        callout_->raise();
        // Measured as it will stand, at the slot's width, so that the cards below glide once to
        // their new places rather than again when it has been laid out.
        callout_->resize(cardWidth(width()), callout_->height());
        QCoreApplication::sendPostedEvents(callout_, QEvent::LayoutRequest);
        if (QLayout* layout = callout_->layout()) layout->activate();
    }
    fitHeight();
    place();
    if (callout_ && fades) shift.insert(*callout_, Animation::standard());
}

void BoardCardSlot::changeCallout(const std::function<void()>& change)
{
    const auto apply = [this, &change] {
        change();
        if (!callout_) return;
        QCoreApplication::sendPostedEvents(callout_, QEvent::LayoutRequest);
        if (QLayout* layout = callout_->layout()) layout->activate();
        fitHeight();
        place();
    };
    if (!callout_ || !isVisible()) {
        apply();
        return;
    }
    settleWidth();
    if (!room_) room_ = new LayoutMotion(*this, {2});
    room_->play(Animation::standard(), apply);
}

int BoardCardSlot::cardWidth(int width) { return std::max(width - 2 * sideRoom, 1); }

int BoardCardSlot::cardHeight(int width) const
{
    return card_->hasHeightForWidth() ? card_->heightForWidth(cardWidth(width)) : card_->sizeHint().height();
}

int BoardCardSlot::calloutTop(int width) const
{
    return cardHeight(width) - frameBottomInset_ + calloutGap - callout_->pointerReserve();
}

int BoardCardSlot::neededHeight(int width) const
{
    if (!callout_) return cardHeight(width);
    const int callout =
        callout_->hasHeightForWidth() ? callout_->heightForWidth(cardWidth(width)) : callout_->sizeHint().height();
    // The card keeps room for its shadow below its frame; the callout stands in it.
    return std::max(cardHeight(width), calloutTop(width) + callout);
}

void BoardCardSlot::fitHeight()
{
    // The room a leaving notice gave back follows its curve.
    if (room_ && room_->playing()) return;
    if (widthChange_) {
        const auto& change = *widthChange_;
        const int shown = static_cast<int>(
            std::lround(change.fromHeight + (change.toHeight - change.fromHeight) * change.progress));
        if (minimumHeight() != shown || maximumHeight() != shown) setFixedHeight(shown);
        return;
    }
    const int width = std::max(this->width(), 1);
    const int wanted = neededHeight(width);
    // The list lays the slot out at its minimum (its height policy is fixed); a shrinking card's
    // room beyond it is drawn over the cards below, which glide up as the frame's edge does.
    const int most = std::max(wanted, reach_);
    if (minimumHeight() != wanted || maximumHeight() != most) {
        setMinimumHeight(wanted);
        setMaximumHeight(most);
    }
    if (reach_ > 0 && height() != most) resize(this->width(), most);
}

void BoardCardSlot::place()
{
    // The card stands laid out at its new width meanwhile, over the room the slot has now.
    if (widthChange_) {
        setGeometryIfChanged(*card_, rect().adjusted(sideRoom, 0, -sideRoom, 0));
        return;
    }
    const int width = this->width();
    setGeometryIfChanged(*card_, QRect(sideRoom, 0, cardWidth(width), std::max(cardHeight(width), reach_)));
    if (callout_)
        setGeometryIfChanged(*callout_, QRect(sideRoom, calloutTop(width), cardWidth(width), height() - calloutTop(width)));
}

void BoardCardSlot::cardChanged(const Animation& animation, bool animated)
{
    if (room_) room_->finish();
    settleWidth();
    auto* card = dynamic_cast<TaskCard*>(card_);
    // A change that takes over from one still running starts from the height drawn now.
    delete heightMotion_;
    heightMotion_ = nullptr;
    const int width = std::max(this->width(), 1);
    const double from = card && card->shownHeight() ? *card->shownHeight() : card_->height();
    const int to = cardHeight(width);
    const bool moves = card && animated && isVisible() && !reducesMotion() && std::lround(from) != to;
    reach_ = moves ? static_cast<int>(std::ceil(std::max<double>(from, to))) : 0;
    if (card) card->setShownHeight(moves ? std::optional<double>(from) : std::nullopt);
    fitHeight();
    place();
    if (!moves) return;
    QPointer<TaskCard> shown(card);
    QPointer<BoardCardSlot> self(this);
    heightMotion_ = new QObject(this);
    animate(
        heightMotion_, animation, 0, from, to,
        [shown](double height) {
            if (shown) shown->setShownHeight(height);
        },
        [self, shown] {
            if (shown) shown->setShownHeight(std::nullopt);
            if (!self) return;
            self->heightMotion_->deleteLater();
            self->heightMotion_ = nullptr;
            self->reach_ = 0;
            self->fitHeight();
            self->place();
        });
}

void BoardCardSlot::followWidth(int width, const Animation* animation)
{
    if (animation && widthChange_ && widthChange_->width == width) return;
    settleWidth();
    QWidget* focused = QApplication::focusWidget();
    QLayout* layout = card_->layout();
    const bool glides = animation && isVisible() && !reducesMotion() && width > 0 && width != this->width() &&
                        !callout_ && !(room_ && room_->playing()) && !heightMotion_ && !(focused && isAncestorOf(focused)) && layout &&
                        drawnPlain(*card_);
    if (!glides) return;
    WidthChange change;
    change.width = width;
    change.fromHeight = height();
    change.from = restingPicture(*card_);
    change.toHeight = cardHeight(width);
    // Its one layout at the new width: the card keeps it until the column gets there, following
    // the slot's room without laying out again.
    card_->setGeometry(sideRoom, 0, cardWidth(width), change.toHeight);
    layout->activate();
    change.to = restingPicture(*card_);
    layout->setEnabled(false);
    // Laid out where the card is on its way to, and drawn in the pictures only.
    for (QWidget* part : card_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (part->isHidden()) continue;
        change.inside.emplace_back(part);
        part->hide();
    }
    card_->setGeometry(rect().adjusted(sideRoom, 0, -sideRoom, 0));
    change.look = new GlideLook(*this, *card_);
    card_->setGraphicsEffect(change.look);
    change.motion = new QObject(this);
    QPointer<BoardCardSlot> self(this);
    QPointer<QObject> motion(change.motion);
    widthChange_ = std::move(change);
    card_->update();
    animate(
        motion, *animation, 0, 0, 1,
        [self, motion](double progress) {
            if (!self || !self->widthChange_ || self->widthChange_->motion != motion) return;
            self->widthChange_->progress = progress;
            self->fitHeight();
            self->card_->update();
        },
        [self, motion] {
            if (self && self->widthChange_ && self->widthChange_->motion == motion) self->settleWidth();
        });
}

void BoardCardSlot::settleWidth()
{
    if (!widthChange_) return;
    QObject* motion = widthChange_->motion;
    const QPointer<QGraphicsEffect> look = widthChange_->look;
    const auto inside = std::move(widthChange_->inside);
    widthChange_.reset();
    stopAnimations(*motion);
    motion->deleteLater();
    if (look && card_->graphicsEffect() == look) dropEffect(*card_);
    for (const auto& part : inside)
        if (part) part->show();
    QLayout* layout = card_->layout();
    layout->setEnabled(true);
    fitHeight();
    place();
    // What it holds comes back where it was laid out, at the width the glide ends at.
    layout->activate();
    if (layout->geometry() != card_->contentsRect()) layout->setGeometry(card_->contentsRect());
    card_->update();
}

QPixmap BoardCardSlot::glidePicture() const
{
    if (!widthChange_) return {};
    const auto& change = *widthChange_;
    // The two pictures dissolve into each other at the card's size: a plain blend of the two
    // keeps the card's frame opaque all the way.
    const qreal ratio = devicePixelRatioF();
    QImage blend((QSizeF(card_->size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    blend.setDevicePixelRatio(ratio);
    blend.fill(Qt::transparent);
    {
        QPainter mixing(&blend);
        mixing.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF drawn(QPointF(0, 0), QSizeF(card_->size()));
        mixing.setOpacity(1 - change.progress);
        mixing.drawPixmap(drawn, change.from, QRectF(change.from.rect()));
        mixing.setCompositionMode(QPainter::CompositionMode_Plus);
        mixing.setOpacity(change.progress);
        mixing.drawPixmap(drawn, change.to, QRectF(change.to.rect()));
    }
    return QPixmap::fromImage(std::move(blend));
}

void BoardCardSlot::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitHeight();
    place();
}

bool BoardCardSlot::event(QEvent* event)
{
    // A card or callout that grew or shrank (a wrapped line, a new notice) asks for new room.
    if (event->type() == QEvent::LayoutRequest) {
        fitHeight();
        place();
    }
    return QWidget::event(event);
}

} // namespace kestrove::app
