#pragma once

// Draws, under the views it holds, the shadows they cast beyond their own bounds (a hovered card's,
// wider than the room around its frame), so that each is seen whole where the view's bounds would
// cut it: in the gaps between the views and the margins around them.

#include "Kestrove/Controls/SoftShadow.h"

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <map>
#include <optional>
#include <utility>

class QPainter;
class QWidget;

namespace kestrove::app {

class ShadowHost final : public QObject {
public:
    // Made on `host` on first use; goes with it.
    static ShadowHost& on(QWidget& host);
    // The nearest host above `view`; none without one.
    static ShadowHost* around(const QWidget& view);

    // `view` casts `shadow` from the rounded rectangle `frame` (in its own coordinates, corner
    // radius `corner`); a shadow of no opacity ends it. Repaints where the shadow was and is.
    void cast(const QWidget& view, const QRectF& frame, double corner, const SoftShadow& shadow);
    // The same for a view drawn `lift` points above its place, which its holder's bounds cut: the
    // host draws, as `paint` draws the view at rest, what of it stands beyond them.
    void castLifted(const QWidget& view, const QRectF& frame, double corner, const SoftShadow& shadow, double lift,
                    std::function<void(QPainter&)> paint);
    // The shadow `view` casts now, where it is drawn in the host; none without one.
    std::optional<std::pair<QRectF, SoftShadow>> castBy(const QWidget& view) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ShadowHost(QWidget& host);
    struct Cast {
        QPointer<const QWidget> view;
        QRectF frame;
        double corner = 0;
        SoftShadow shadow;
        double lift = 0;
        std::function<void(QPainter&)> paintLifted;
        // Where it was last drawn in the host, its reach included.
        QRect painted;
    };
    QRectF inHost(const Cast& cast) const;
    void drawBeyondHolder(QPainter& painter, const Cast& cast) const;

    QWidget& host_;
    std::map<const QWidget*, Cast> casts_;
};

} // namespace kestrove::app
