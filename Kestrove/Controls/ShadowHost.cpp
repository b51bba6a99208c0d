/*
 * Keeps one record per casting view and paints them all from an event filter on the host widget. A
 * cast stores the shape in the view's coordinates and asks for a repaint of the old and new areas;
 * the host's next Paint maps each shape into the host and draws it.
 */
#include "Kestrove/Controls/ShadowHost.h"

#include "Kestrove/Controls/DrawnLift.h"
#include "Kestrove/Controls/UpdateThroughLooks.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QRegion>
#include <QWidget>

namespace kestrove::app {

ShadowHost::ShadowHost(QWidget& host) : QObject(&host), host_(host)
{
    // on() and around() find the host by this name.
    setObjectName(QStringLiteral("shadowHost"));
    host.installEventFilter(this);
}

ShadowHost& ShadowHost::on(QWidget& host)
{
    if (auto* found = host.findChild<ShadowHost*>(QStringLiteral("shadowHost"), Qt::FindDirectChildrenOnly))
        return *found;
    return *new ShadowHost(host);
}

ShadowHost* ShadowHost::around(const QWidget& view)
{
    // Starts at the parent, so a host on `view` itself is not found, and the window is the last
    // widget searched.
    for (QWidget* at = view.parentWidget(); at; at = at->isWindow() ? nullptr : at->parentWidget())
        if (auto* found = at->findChild<ShadowHost*>(QStringLiteral("shadowHost"), Qt::FindDirectChildrenOnly))
            return found;
    return nullptr;
}

QRectF ShadowHost::inHost(const Cast& cast) const
{
    // A destroyed view leaves a null pointer and gives an empty rectangle. mapTo needs the host to
    // be an ancestor of the view.
    return cast.view ? cast.frame.translated(cast.view->mapTo(&host_, QPoint())) : QRectF();
}

void ShadowHost::cast(const QWidget& view, const QRectF& frame, double corner, const SoftShadow& shadow)
{
    castLifted(view, frame, corner, shadow, 0, {});
}

void ShadowHost::castLifted(const QWidget& view, const QRectF& frame, double corner, const SoftShadow& shadow,
                            double lift, std::function<void(QPainter&)> paint)
{
    Cast& entry = casts_[&view];
    const QRect before = entry.painted;
    entry.view = &view;
    entry.frame = frame;
    entry.corner = corner;
    entry.shadow = shadow;
    // Without a paint function nothing can be drawn raised, so the lift counts as 0.
    entry.lift = paint ? lift : 0;
    entry.paintLifted = std::move(paint);
    QRectF reach = inHost(entry).marginsAdded(softShadowReach(shadow));
    if (entry.lift != 0)
        reach |= QRectF(QPointF(view.mapTo(&host_, QPoint())), QSizeF(view.size())).translated(0, -entry.lift);
    // With radius 8 and offset (0, 2), a frame at (20, 30) sized 100 by 40 reaches x 8 to 132 and
    // y 20 to 84; a pixel more each way covers soft edges.
    entry.painted = reach.toAlignedRect().adjusted(-1, -1, 1, 1);
    // Inside a fading view only this area of its picture is drawn again, not the whole view.
    updateThroughLooks(host_, before.united(entry.painted));
    // Erased last, as `entry` refers into the map and the old area must be repainted first.
    if (shadow.opacity <= 0 && entry.lift == 0) casts_.erase(&view);
}

void ShadowHost::drawBeyondHolder(QPainter& painter, const Cast& cast) const
{
    const QWidget* holder = cast.view->parentWidget();
    if (cast.lift == 0 || !cast.paintLifted || !holder) return;
    const qreal ratio = host_.devicePixelRatioF();
    QPixmap picture((QSizeF(cast.view->size()) * ratio).toSize());
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    {
        // The inner painter has to end before the picture is drawn.
        QPainter drawing(&picture);
        cast.paintLifted(drawing);
    }
    // Within its holder the view draws itself.
    painter.save();
    // Cutting the holder's rectangle out of the clip keeps the view from showing twice.
    painter.setClipRegion(QRegion(host_.rect()).subtracted(QRect(holder->mapTo(&host_, QPoint()), holder->size())));
    drawBetweenPixels(painter, QPointF(cast.view->mapTo(&host_, QPoint())) - QPointF(0, cast.lift), picture);
    painter.restore();
}

std::optional<std::pair<QRectF, SoftShadow>> ShadowHost::castBy(const QWidget& view) const
{
    const auto found = casts_.find(&view);
    if (found == casts_.end() || !found->second.view) return std::nullopt;
    return std::pair(inHost(found->second), found->second.shadow);
}

bool ShadowHost::eventFilter(QObject* watched, QEvent* event)
{
    // Drawn before the host paints and its children over it.
    if (watched == &host_ && event->type() == QEvent::Paint && !casts_.empty()) {
        QPainter painter(&host_);
        for (auto& [view, cast] : casts_)
            if (cast.view && cast.view->isVisible()) drawSoftShadow(painter, inHost(cast), cast.corner, cast.shadow);
        // A second pass, so that no view's shadow falls over another's raised part.
        for (auto& [view, cast] : casts_)
            if (cast.view && cast.view->isVisible()) drawBeyondHolder(painter, cast);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kestrove::app
