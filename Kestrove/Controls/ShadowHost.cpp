#include "Kestrove/Controls/ShadowHost.h"

#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace kestrove::app {

ShadowHost::ShadowHost(QWidget& host) : QObject(&host), host_(host)
{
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
    for (QWidget* at = view.parentWidget(); at; at = at->isWindow() ? nullptr : at->parentWidget())
        if (auto* found = at->findChild<ShadowHost*>(QStringLiteral("shadowHost"), Qt::FindDirectChildrenOnly))
            return found;
    return nullptr;
}

QRectF ShadowHost::inHost(const Cast& cast) const
{
    return cast.view ? cast.frame.translated(cast.view->mapTo(&host_, QPoint())) : QRectF();
}

void ShadowHost::cast(const QWidget& view, const QRectF& frame, double corner, const SoftShadow& shadow)
{
    Cast& entry = casts_[&view];
    const QRect before = entry.painted;
    entry.view = &view;
    entry.frame = frame;
    entry.corner = corner;
    entry.shadow = shadow;
    entry.painted = inHost(entry).marginsAdded(softShadowReach(shadow)).toAlignedRect().adjusted(-1, -1, 1, 1);
    host_.update(before.united(entry.painted));
    if (shadow.opacity <= 0) casts_.erase(&view);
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
    }
    return QObject::eventFilter(watched, event);
}

} // namespace kestrove::app
