#include "Kestrove/ClientPortal/SeeInConcourseLink.h"

#include "Kestrove/Controls/Appearance.h"
#include "Kestrove/Controls/ControlText.h"
#include "KestroveKit/Async/Sleep.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyConcourseSeeIt.h"

#include <QPainter>
#include <QPointer>

#include <chrono>

namespace kestrove::app {

namespace {

Task<void> runLink(std::shared_ptr<bool> running, SeeInConcourseLink::Action action, QPointer<QWidget> link)
{
    try {
        co_await action();
        co_await sleepFor(std::chrono::seconds(1));
    } catch (...) {
    }
    *running = false;
    if (link) {
        link->setEnabled(true);
        link->update();
    }
}

} // namespace

SeeInConcourseLink::SeeInConcourseLink(std::shared_ptr<Executor> executor, double size, QWidget* parent)
    : QAbstractButton(parent), executor_(std::move(executor))
{
    setObjectName(QStringLiteral("seeInConcourse"));
    setText(qt(Copy::Concourse::SeeIt::seeInConcourseLink));
    setFont(systemFont(size, QFont::DemiBold));
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [this] { run(); });
}

void SeeInConcourseLink::setInk(ThemedColor ink)
{
    ink_ = ink;
    update();
}

void SeeInConcourseLink::setAction(Action action)
{
    action_ = std::move(action);
}

void SeeInConcourseLink::run()
{
    if (*running_ || !action_ || !executor_) return;
    *running_ = true;
    setEnabled(false);
    spawn(executor_, runLink(running_, action_, QPointer<QWidget>(this)));
}

QSize SeeInConcourseLink::sizeHint() const
{
    const QFontMetrics metrics(font());
    return {metrics.horizontalAdvance(text()) + 1, metrics.height()};
}

void SeeInConcourseLink::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    QColor ink = resolve(ink_, *this);
    if (!isEnabled()) ink = withOpacity(ink, 0.55);
    painter.setPen(ink);
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace kestrove::app
