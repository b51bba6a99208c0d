#include "Kestrove/Board/BoardCardSlot.h"

#include "Kestrove/Board/HoldCallout.h"
#include "Kestrove/Controls/Motion.h"

#include <QPointer>

#include <QEvent>

#include <algorithm>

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
    if (wanted != height() || minimumHeight() != wanted) setFixedHeight(wanted);
}

void BoardCardSlot::place()
{
    const int width = this->width();
    card_->setGeometry(0, 0, width, cardHeight(width));
    if (callout_) callout_->setGeometry(0, calloutTop(width), width, height() - calloutTop(width));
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
