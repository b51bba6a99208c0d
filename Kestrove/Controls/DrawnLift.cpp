#include "Kestrove/Controls/DrawnLift.h"

#include <QEvent>
#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPointF>
#include <QRectF>
#include <QRegion>
#include <QWidget>

#include <cmath>
#include <utility>
#include <vector>

namespace kestrove::app {
namespace {

// The lift of every view that was ever given one, until the view goes. It is asked of every view
// drawn through a look whenever its bounds are: a property looked up by name would walk the names
// of all of the view's properties each time.
QHash<const QWidget*, double>& givenLifts()
{
    static QHash<const QWidget*, double> lifts;
    return lifts;
}

// The lift `view` is given, drawn or not.
double givenLift(const QWidget& view) { return givenLifts().value(&view, 0.0); }

void giveLift(QWidget& view, double lift)
{
    QHash<const QWidget*, double>& lifts = givenLifts();
    const auto found = lifts.find(&view);
    if (found != lifts.end()) {
        *found = lift;
        return;
    }
    if (lift == 0) return;
    lifts.insert(&view, lift);
    const QWidget* gone = &view;
    QObject::connect(&view, &QObject::destroyed, [gone] { givenLifts().remove(gone); });
}

// The lift alone.
class LiftEffect final : public LiftingEffect {
public:
    using LiftingEffect::LiftingEffect;

protected:
    void draw(QPainter* painter) override
    {
        QPoint origin;
        const QPixmap picture = sourcePixmap(Qt::LogicalCoordinates, &origin, NoPad);
        drawLifted(*painter, QPointF(origin), picture);
    }
};

} // namespace

LiftFace::LiftFace(QWidget& view, std::function<void(QPainter&)> paint) : QWidget(&view), paint_(std::move(paint))
{
    setObjectName(QStringLiteral("liftFace"));
    setGeometry(view.rect());
    view.installEventFilter(this);
}

LiftFace* LiftFace::of(const QWidget& view)
{
    return view.findChild<LiftFace*>(QStringLiteral("liftFace"), Qt::FindDirectChildrenOnly);
}

bool LiftFace::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    return false;
}

void LiftFace::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (paint_) paint_(painter);
}

void LiftingEffect::liftChanged()
{
    updateBoundingRect();
    update();
}

double LiftingEffect::lift() const
{
    const auto* view = qobject_cast<const QWidget*>(parent());
    if (!view) return 0;
    // A face is drawn lifted as its view is; a view whose face shows leaves its lift to the face.
    if (dynamic_cast<const LiftFace*>(view) && view->parentWidget()) return givenLift(*view->parentWidget());
    // Asked of every view drawn through a look whenever its bounds are: the face is looked for
    // only where there is a lift to leave to it.
    const double given = givenLift(*view);
    if (given == 0) return 0;
    if (const LiftFace* face = LiftFace::of(*view); face && !face->isHidden()) return 0;
    return given;
}

QRectF LiftingEffect::lifted(const QRectF& bounds) const
{
    return bounds.united(bounds.translated(0, -lift()));
}

void LiftingEffect::drawLifted(QPainter& painter, const QPointF& at, const QPixmap& picture) const
{
    drawBetweenPixels(painter, at - QPointF(0, lift()), picture);
}

void setDrawnLift(QWidget& view, double lift)
{
    const double before = givenLift(view);
    giveLift(view, lift);
    LiftFace* face = LiftFace::of(view);
    if (!face) return;
    auto* own = static_cast<LiftingEffect*>(face->graphicsEffect());
    if (lift == 0 && own) {
        face->setGraphicsEffect(nullptr);
    } else if (lift != 0 && !own) {
        face->setGraphicsEffect(new LiftEffect(face));
    } else if (own && lift != before) {
        own->liftChanged();
    }
    // An effect on the view that draws the lift while the face is hidden (a glide's picture).
    if (auto* lifting = dynamic_cast<LiftingEffect*>(view.graphicsEffect()); lifting && lift != before)
        lifting->liftChanged();
}

double drawnLift(const QWidget& view)
{
    const LiftFace* face = LiftFace::of(view);
    if (face && !face->isHidden()) return face->graphicsEffect() ? givenLift(view) : 0;
    return dynamic_cast<const LiftingEffect*>(view.graphicsEffect()) ? givenLift(view) : 0;
}

bool drawnPlain(const QWidget& view) { return !view.graphicsEffect(); }

void dropEffect(QWidget& view) { view.setGraphicsEffect(nullptr); }

QPixmap restingPicture(QWidget& view)
{
    const qreal ratio = view.devicePixelRatioF();
    QPixmap picture((QSizeF(view.size()) * ratio).toSize());
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    std::vector<QGraphicsEffect*> off;
    for (QWidget* drawn : {&view, static_cast<QWidget*>(LiftFace::of(view))})
        if (QGraphicsEffect* effect = drawn ? drawn->graphicsEffect() : nullptr; effect && effect->isEnabled()) {
            effect->setEnabled(false);
            off.push_back(effect);
        }
    view.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    for (QGraphicsEffect* effect : off) effect->setEnabled(true);
    return picture;
}

void drawBetweenPixels(QPainter& painter, const QPointF& at, const QPixmap& picture)
{
    drawBetweenPixels(painter, QRectF(at, picture.deviceIndependentSize()), picture);
}

void drawBetweenPixels(QPainter& painter, const QRectF& target, const QPixmap& picture)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QPointF device = painter.transform().map(target.topLeft()) * ratio;
    if (device.x() != std::round(device.x()) || device.y() != std::round(device.y())) {
        // A scale too small to change a pixel's size takes the picture off the rounding path.
        const QPointF centre = target.center();
        painter.translate(centre);
        painter.scale(1, 1 + 1e-9);
        painter.translate(-centre);
    }
    painter.drawPixmap(target, picture, QRectF(picture.rect()));
    painter.restore();
}

} // namespace kestrove::app
