#include "Kestrove/ClientPortal/SeeInConcourseLink.h"

#include "Kestrove/ClientPortal/AfreshMotion.h"
#include "Kestrove/Controls/Appearance.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Controls/ControlText.h"
#include "Kestrove/Controls/Motion.h"
#include "KestroveKit/Async/Sleep.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyConcourseSeeIt.h"

#include <QPainter>
#include <QPointer>

#include <chrono>

namespace kestrove::app {

namespace {

Task<void> runLink(QPointer<SeeInConcourseLink> link, SeeInConcourseLink::Action action)
{
    try {
        if (action) co_await action();
        co_await sleepFor(std::chrono::seconds(1));
    } catch (...) {
        // A cancelled wait still ends the running state.
    }
    if (link) link->finishRunning();
}

} // namespace

SeeInConcourseLink::SeeInConcourseLink(double size, QFont::Weight weight, ThemedColor ink, ThemedColor hoverInk,
                                       QWidget* parent)
    : QAbstractButton(parent), ink_(ink), hoverInk_(hoverInk)
{
    setText(qt(Copy::Concourse::SeeIt::seeInConcourseLink));
    setAccessibleName(text());
    setFont(systemFont(size, weight));
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] { press(); });
}

void SeeInConcourseLink::press()
{
    if (running_) return;
    running_ = true;
    setEnabled(false);
    if (!executor_) return finishRunning();
    spawn<void>(executor_, runLink(QPointer<SeeInConcourseLink>(this), action_));
}

void SeeInConcourseLink::finishRunning()
{
    running_ = false;
    setEnabled(true);
}

QSize SeeInConcourseLink::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 2, metrics.height()};
}

void SeeInConcourseLink::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (!isEnabled()) painter.setOpacity(0.45);
    painter.setFont(font());
    painter.setPen(resolve(mix(ink_, hoverInk_, hoverLevel_), *this));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
}

void SeeInConcourseLink::setHovering(bool hovering)
{
    if (hovering_ == hovering) return;
    hovering_ = hovering;
    QPointer<SeeInConcourseLink> guarded(this);
    animateAfresh(hoverMotion_, *this, Animation::quick(), hoverLevel_, hovering ? 1 : 0, [guarded](double level) {
        if (!guarded) return;
        guarded->hoverLevel_ = level;
        guarded->update();
    });
}

void SeeInConcourseLink::enterEvent(QEnterEvent* event)
{
    setHovering(true);
    QAbstractButton::enterEvent(event);
}

void SeeInConcourseLink::leaveEvent(QEvent* event)
{
    setHovering(false);
    QAbstractButton::leaveEvent(event);
}

} // namespace kestrove::app
