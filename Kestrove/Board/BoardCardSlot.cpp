#include "Kestrove/Board/BoardCardSlot.h"

#include "Kestrove/Board/BoardColumn.h"
#include "Kestrove/Board/HoldCallout.h"
#include "Kestrove/Board/Shake.h"
#include "Kestrove/Board/TaskCard.h"
#include "Kestrove/Controls/DrawnLift.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SteadyGeometry.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Platform/ReduceMotion.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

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
    if (callout_ && !callout) {
        // The keyboard in a notice that goes stays where its card is, in the list that holds the
        // card: Qt would throw it on as the notice hides, out to what follows in the window.
        QWidget* holder = parentWidget();
        while (holder && !takesFocus(*holder)) holder = holder->parentWidget();
        handOnFocus(*callout_, {holder});
    }
    // On screen a notice comes from a little above, under its card, and goes back there.
    const bool fades = isVisible();
    const ShiftFade shift{QSizeF(0, -6), QSizeF(0, -6)};
    if (callout_ && !callout && fades) {
        // Going, its picture fades where it stood while its room closes on the curve: the slot
        // takes its new height at once and the cards below glide up with the picture's edge.
        settleWidth();
        const int width = std::max(this->width(), 1);
        const int top = calloutTop(width);
        const int from = callout_->height();
        // Pictured as it is drawn, a change of its words still on its way included.
        QWidget* picture = fadeOutWhereItStood(*callout_, shift.to, Animation::standard(), this);
        endCalloutRoom(false);
        callout_->hide();
        callout_->deleteLater();
        callout_ = nullptr;
        if (auto* label = qobject_cast<QLabel*>(picture)) {
            // Cut off at its foot as its room closes, not squeezed.
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            playCalloutRoom(*label, top, from, std::max(0, cardHeight(width) - top));
        }
        fitHeight();
        place();
        return;
    }
    endCalloutRoom(true);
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
    if (!callout_ || !isVisible()) {
        endCalloutRoom(true);
        change();
        if (!callout_) return;
        QCoreApplication::sendPostedEvents(callout_, QEvent::LayoutRequest);
        if (QLayout* layout = callout_->layout()) layout->activate();
        fitHeight();
        place();
        return;
    }
    settleWidth();
    // From the height it is drawn at, a change still on its way included.
    const int from = callout_->height();
    // What it showed fades where it stood, inside it, as what it shows now fades in.
    const std::vector<QWidget*> showing = callout_->fadeOutWhatItShows(Animation::standard());
    endCalloutRoom(false);
    change();
    if (!callout_) return;
    // Laid out once, at the size it takes; its frame follows the curve there without laying it out again.
    QCoreApplication::sendPostedEvents(callout_, QEvent::LayoutRequest);
    const int width = std::max(this->width(), 1);
    const int top = calloutTop(width);
    const int to = callout_->hasHeightForWidth() ? callout_->heightForWidth(cardWidth(width)) : callout_->sizeHint().height();
    setGeometryIfChanged(*callout_, QRect(sideRoom, top, cardWidth(width), to));
    if (QLayout* layout = callout_->layout()) {
        layout->activate();
        layout->setEnabled(false);
    }
    callout_->fadeInWhatItShowsNow(showing, Animation::standard());
    playCalloutRoom(*callout_, top, from, to);
    fitHeight();
    place();
}

void BoardCardSlot::playCalloutRoom(QWidget& shown, int top, int from, int to)
{
    const bool reduce = reducesMotion();
    const bool stands = standsStill(Animation::standard(), reduce);
    auto* running = new QObject(this);
    calloutRoom_ = CalloutRoom{&shown, top, from, to, static_cast<double>(stands ? std::max(from, to) : from), stands, running};
    QPointer<BoardCardSlot> self(this);
    QPointer<QObject> owner(running);
    const auto follow = [self, owner](double height) {
        if (!self || !self->calloutRoom_ || self->calloutRoom_->motion != owner) return;
        self->calloutRoom_->height = height;
        self->place();
    };
    const auto end = [self, owner] {
        if (self && self->calloutRoom_ && self->calloutRoom_->motion == owner) self->endCalloutRoom(true);
    };
    if (stands) {
        // The room stands while the notice fades, and closes once it has.
        animate(running, Animation::reducedMotion(), 0, 0, 1, [](double) {}, end);
        return;
    }
    animate(running, Animation::standard(), 0, from, to, follow, end);
}

void BoardCardSlot::endCalloutRoom(bool atEnd)
{
    if (!calloutRoom_) return;
    const CalloutRoom room = *calloutRoom_;
    calloutRoom_.reset();
    stopAnimations(*room.motion);
    room.motion->deleteLater();
    if (room.shown && room.shown == callout_) {
        if (QLayout* layout = callout_->layout()) {
            layout->setEnabled(true);
            layout->invalidate();
        }
    } else if (room.shown && atEnd) {
        // A picture of a notice that went, at its end, is cut off to nothing.
        room.shown->hide();
    }
    fitHeight();
    place();
    if (callout_)
        if (QLayout* layout = callout_->layout()) layout->activate();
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
    int least = roomStands_ ? std::max(wanted, reach_) : wanted;
    int most = std::max(wanted, reach_);
    if (calloutRoom_) {
        const int drawn = calloutRoom_->top + std::max(calloutRoom_->from, calloutRoom_->to);
        most = std::max(most, drawn);
        if (calloutRoom_->stands) least = std::max(least, drawn);
    }
    if (minimumHeight() != least || maximumHeight() != most) {
        setMinimumHeight(least);
        setMaximumHeight(most);
    }
    if ((reach_ > 0 || calloutRoom_) && height() != most) resize(this->width(), most);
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
    const int roomHeight = calloutRoom_ ? static_cast<int>(std::ceil(calloutRoom_->height - 1e-6)) : 0;
    if (callout_)
        setGeometryIfChanged(*callout_, QRect(sideRoom, calloutTop(width), cardWidth(width),
                                              calloutRoom_ && calloutRoom_->shown == callout_ ? roomHeight
                                                                                              : height() - calloutTop(width)));
    if (calloutRoom_ && calloutRoom_->shown && calloutRoom_->shown != callout_) {
        QWidget& picture = *calloutRoom_->shown;
        setGeometryIfChanged(picture, QRect(picture.x(), picture.y(), picture.width(), roomHeight));
    }
}

double BoardCardSlot::drawnHeight() const
{
    const auto* card = dynamic_cast<const TaskCard*>(card_);
    return card && card->shownHeight() ? *card->shownHeight() : card_->height();
}

void BoardCardSlot::cardChanging()
{
    if (!drawnBefore_) drawnBefore_ = drawnHeight();
}

void BoardCardSlot::cardChanged(const Animation& animation, bool animated)
{
    endCalloutRoom(true);
    settleWidth();
    auto* card = dynamic_cast<TaskCard*>(card_);
    // A change that takes over from one still running starts from the height drawn now.
    const double from = drawnBefore_ ? *std::exchange(drawnBefore_, std::nullopt) : drawnHeight();
    delete heightMotion_;
    heightMotion_ = nullptr;
    const int width = std::max(this->width(), 1);
    const int to = cardHeight(width);
    const bool onScreen = card && animated && isVisible();
    const bool moves = onScreen && !reducesMotion() && std::lround(from) != to;
    // Under Reduce Motion a part that went fades where it stood: the room stands until the fade
    // has ended, and is then given back at once.
    const bool stands = onScreen && reducesMotion() && std::lround(from) > to &&
                        card->findChild<QWidget*>(QStringLiteral("leavingPicture"));
    roomStands_ = stands;
    reach_ = moves || stands ? static_cast<int>(std::ceil(std::max<double>(from, to))) : 0;
    if (card) card->setShownHeight(moves || stands ? std::optional<double>(from) : std::nullopt);
    fitHeight();
    place();
    if (!moves && !stands) return;
    QPointer<TaskCard> shown(card);
    QPointer<BoardCardSlot> self(this);
    heightMotion_ = new QObject(this);
    const auto follow = [shown](double height) {
        if (shown) shown->setShownHeight(height);
    };
    const auto end = [self, shown] {
        if (shown) shown->setShownHeight(std::nullopt);
        if (!self) return;
        self->heightMotion_->deleteLater();
        self->heightMotion_ = nullptr;
        self->reach_ = 0;
        self->roomStands_ = false;
        self->fitHeight();
        self->place();
    };
    if (stands)
        animate(heightMotion_, motion(animation, true), 0, 0, 1, [](double) {}, end);
    else
        animate(heightMotion_, animation, 0, from, to, follow, end);
}

void BoardCardSlot::followWidth(int width, const Animation* animation)
{
    if (animation && widthChange_ && widthChange_->width == width) return;
    settleWidth();
    QWidget* focused = QApplication::focusWidget();
    QLayout* layout = card_->layout();
    const bool glides = animation && isVisible() && !reducesMotion() && width > 0 && width != this->width() &&
                        !callout_ && !roomChanges() && !heightMotion_ && !(focused && isAncestorOf(focused)) && layout &&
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
    change.edges = contentMargins(*card_);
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
    // Each pixel goes from the old picture to the new one (a source drawn at an opacity mixes the
    // two): the card's frame stays as opaque as at rest all the way, and words that stand where
    // they stood are drawn as they are, not once over the other.
    const qreal ratio = devicePixelRatioF();
    QImage blend((QSizeF(card_->size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    blend.setDevicePixelRatio(ratio);
    blend.fill(Qt::transparent);
    {
        QPainter mixing(&blend);
        drawAtCardSize(mixing, change.from, change.edges, card_->size());
        mixing.setCompositionMode(QPainter::CompositionMode_Source);
        mixing.setOpacity(change.progress);
        drawAtCardSize(mixing, change.to, change.edges, card_->size());
    }
    return QPixmap::fromImage(std::move(blend));
}

void BoardCardSlot::drawAtCardSize(QPainter& painter, const QPixmap& picture, const QMargins& edges, QSize size)
{
    // Along one side: what the card holds, kept from the start; the edge's first line drawn again
    // over the room the card has beyond the picture's; then the edge, at the card's end.
    struct Span {
        int from = 0;
        int length = 0;
        int to = 0;
        int drawn = 0;
        // One line of device pixels, drawn again.
        bool repeats = false;
    };
    const auto spans = [](int own, int edge, int shown) {
        edge = std::clamp(edge, 0, std::min(own, shown));
        const int held = std::min(own, shown) - edge;
        std::vector<Span> along{{0, held, 0, held, false}};
        if (shown > own && edge > 0) along.push_back({own - edge, 1, held, shown - own, true});
        along.push_back({own - edge, edge, shown - edge, edge, false});
        return along;
    };
    const qreal ratio = picture.devicePixelRatio();
    const QSize own = (QSizeF(picture.size()) / ratio).toSize();
    const auto across = spans(own.width(), edges.right(), size.width());
    const auto down = spans(own.height(), edges.bottom(), size.height());
    for (const Span& x : across)
        for (const Span& y : down) {
            if (x.drawn <= 0 || y.drawn <= 0 || x.length <= 0 || y.length <= 0) continue;
            // Whole device pixels: a line drawn again takes no colour from its neighbours.
            const QRectF source(x.from * ratio, y.from * ratio, x.repeats ? 1 : x.length * ratio,
                                y.repeats ? 1 : y.length * ratio);
            painter.drawPixmap(QRectF(x.to, y.to, x.drawn, y.drawn), picture, source);
        }
}

QMargins BoardCardSlot::contentMargins(const QWidget& card)
{
    // The room around what the card holds, in its innermost layout of more than one part.
    QMargins margins;
    QPoint offset;
    for (const QWidget* at = &card; at && at->layout();) {
        const QLayout& layout = *at->layout();
        const QRect inside = layout.contentsRect().translated(offset);
        margins = QMargins(inside.left(), inside.top(), card.width() - inside.right() - 1,
                           card.height() - inside.bottom() - 1);
        QWidget* only = layout.count() == 1 ? layout.itemAt(0)->widget() : nullptr;
        if (only) offset += only->pos();
        at = only;
    }
    return margins;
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
    if (event->type() == QEvent::LayoutRequest && !drawnBefore_) {
        fitHeight();
        place();
    }
    return QWidget::event(event);
}

} // namespace kestrove::app
