#include "Kestrove/Board/BoardCardSlot.h"

#include "Kestrove/Board/HoldCallout.h"
#include "Kestrove/Board/TaskCard.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Platform/ReduceMotion.h"

#include <QPointer>

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>

#include <algorithm>
#include <cmath>
#include <optional>

namespace kestrove::app {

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
    callout_ = callout;
    if (callout_) {
        callout_->setParent(this);
        callout_->show();
        callout_->raise();
        // Measured as it will stand, at the slot's width, so that the cards below glide once to
        // their new places rather than again when it has been laid out.
        callout_->resize(std::max(width(), 1), callout_->height());
        QCoreApplication::sendPostedEvents(callout_, QEvent::LayoutRequest);
        if (QLayout* layout = callout_->layout()) layout->activate();
    }
    fitHeight();
    place();
    if (callout_ && fades) shift.insert(*callout_, Animation::standard());
}

int BoardCardSlot::cardHeight(int width) const
{
    return card_->hasHeightForWidth() ? card_->heightForWidth(width) : card_->sizeHint().height();
}

int BoardCardSlot::calloutTop(int width) const
{
    return cardHeight(width) - frameBottomInset_ + calloutGap - callout_->pointerReserve();
}

int BoardCardSlot::neededHeight(int width) const
{
    if (!callout_) return cardHeight(width);
    const int callout = callout_->hasHeightForWidth() ? callout_->heightForWidth(width) : callout_->sizeHint().height();
    // The card keeps room for its shadow below its frame; the callout stands in it.
    return std::max(cardHeight(width), calloutTop(width) + callout);
}

void BoardCardSlot::fitHeight()
{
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
    const int width = this->width();
    card_->setGeometry(0, 0, width, std::max(cardHeight(width), reach_));
    if (callout_) callout_->setGeometry(0, calloutTop(width), width, height() - calloutTop(width));
}

void BoardCardSlot::cardChanged(const Animation& animation, bool animated)
{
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
