#pragma once

#include <QAbstractAnimation>
#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QLabel>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QSequentialAnimationGroup>
#include <QWidget>

#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/ScreenSnapshot.h"

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace kestrove::test {

// Puts every running animation under `root` at `fraction` of its length; 1 ends it. Those under
// `sparing` play on.
inline void stepMotions(QObject& root, double fraction, const QObject* sparing = nullptr)
{
    const auto spared = [sparing](const QObject* animation) {
        for (const QObject* at = animation; sparing && at; at = at->parent())
            if (at == sparing) return true;
        return false;
    };
    std::vector<QPointer<QAbstractAnimation>> running;
    for (auto* animation : root.findChildren<QAbstractAnimation*>())
        if (!animation->group() && animation->state() == QAbstractAnimation::Running && !spared(animation))
            running.emplace_back(animation);
    for (const auto& animation : running)
        if (animation) animation->setCurrentTime(static_cast<int>(animation->totalDuration() * fraction));
}

// The lengths in milliseconds of the animations running under `root`, outermost ones only.
inline std::vector<int> runningDurations(QObject& root)
{
    std::vector<int> lengths;
    for (auto* animation : root.findChildren<QAbstractAnimation*>())
        if (!animation->group() && animation->state() == QAbstractAnimation::Running)
            lengths.push_back(animation->totalDuration());
    return lengths;
}

// The lengths in milliseconds of the look changes running on `view` itself, not on its children
// (a spinner's turning, a hover fade).
inline std::vector<int> lookChangeDurations(QWidget& view)
{
    std::vector<int> lengths;
    for (auto* group : view.findChildren<QSequentialAnimationGroup*>(QString(), Qt::FindDirectChildrenOnly))
        if (group->state() == QAbstractAnimation::Running) lengths.push_back(group->totalDuration());
    return lengths;
}

// Puts the look changes running on `view` itself at `fraction` of their length; 1 ends them.
inline void stepLookChanges(QWidget& view, double fraction)
{
    std::vector<QPointer<QSequentialAnimationGroup>> running;
    for (auto* group : view.findChildren<QSequentialAnimationGroup*>(QString(), Qt::FindDirectChildrenOnly))
        if (group->state() == QAbstractAnimation::Running) running.emplace_back(group);
    for (const auto& group : running)
        if (group) group->setCurrentTime(static_cast<int>(group->totalDuration() * fraction));
}

// How opaque `view` is drawn: its motion look's opacity and its holders' up to its window, so a
// view that comes inside a box fading in is seen fading with it.
inline double drawnOpacity(const QWidget& view)
{
    double opacity = 1;
    for (const QWidget* at = &view; at; at = at->isWindow() ? nullptr : at->parentWidget())
        opacity *= app::motionLookOf(*at).opacity;
    return opacity;
}

// The picture a view that went leaves fading where it stood, under `root`; none without one.
inline QWidget* leavingPicture(QObject& root) { return root.findChild<QWidget*>(QStringLiteral("leavingPicture")); }
// The leaving picture that is seen: one left in a box hidden meanwhile is not.
inline QWidget* seenLeavingPicture(QObject& root)
{
    for (QWidget* picture : root.findChildren<QWidget*>(QStringLiteral("leavingPicture")))
        if (picture->isVisible()) return picture;
    return nullptr;
}

// Whether each leaving picture seen under `root` now holds anything drawn (more than one colour),
// by picture: one taken with nothing in it shows what went vanishing, not fading. Each picture is
// told once, as `told` first sees it.
inline void noteLeavingPicturesInk(QObject& root, std::map<const QWidget*, bool>& told)
{
    for (QLabel* picture : root.findChildren<QLabel*>(QStringLiteral("leavingPicture"))) {
        if (!picture->isVisible() || told.contains(picture)) continue;
        const QImage image = picture->pixmap().toImage();
        bool inked = false;
        for (int y = 0; y < image.height() && !inked; ++y)
            for (int x = 0; x < image.width() && !inked; ++x) inked = image.pixel(x, y) != image.pixel(0, 0);
        told[picture] = inked;
    }
}

// How opaque each picture of old words still fading out of a cross-fade under `root` is drawn.
inline std::vector<double> fadingWordsOpacities(const QWidget& root)
{
    std::vector<double> opacities;
    for (const auto* words : root.findChildren<app::ScreenSnapshot*>(QStringLiteral("fadingText")))
        if (words->isVisible()) opacities.push_back(words->opacity());
    return opacities;
}

// Where `view` is drawn in its window (its motion offset included) and the part of that the widgets
// holding it leave visible: a box that shrank cuts off what is drawn in it.
struct DrawnPart {
    QRect drawn;
    QRect visible;
};
inline DrawnPart drawnPart(const QWidget& view)
{
    const QRect drawn(view.mapTo(view.window(), app::motionLookOf(view).offset.toPoint()), view.size());
    QRect visible = drawn;
    for (const QWidget* at = view.parentWidget(); at; at = at->isWindow() ? nullptr : at->parentWidget())
        visible &= QRect(at->mapTo(at->window(), QPoint(0, 0)), at->size());
    return {drawn, visible};
}

// What of `view` is drawn, in its window: where its look shifts it, within its parents and its mask.
inline QRegion drawnRegion(const QWidget& view)
{
    QRegion region(drawnPart(view).visible);
    if (!view.mask().isEmpty()) region &= view.mask().translated(view.mapTo(view.window(), QPoint(0, 0)));
    return region;
}

// How much of `view`'s drawn rectangle is seen, 0 to 1: what the widgets holding it and its mask
// leave of it, less what `over` (neighbours, pictures) draw across it.
inline double seenShare(const QWidget& view, const std::vector<const QWidget*>& over = {})
{
    const QRect drawn = drawnPart(view).drawn;
    if (drawn.isEmpty()) return 0;
    QRegion seen = drawnRegion(view);
    for (const QWidget* other : over)
        if (other && other->isVisible()) seen -= drawnRegion(*other);
    double area = 0;
    for (const QRect& part : seen) area += double(part.width()) * part.height();
    return area / (double(drawn.width()) * drawn.height());
}

// Runs the motions under `root` to their end; true when `view` went with them.
template <class View> bool goneAfterMotions(QObject& root, const QPointer<View>& view)
{
    stepMotions(root, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return view.isNull();
}

// The parts of `row` seen (it drawn at all) beyond where `box` is drawn this frame: a row that
// comes cut in strips at a growing box's edge.
inline std::vector<std::string> partsCutAtEdge(const QWidget& row, const QWidget& box)
{
    std::vector<std::string> cut;
    if (!row.isVisible() || drawnOpacity(row) <= 0) return cut;
    const auto drawnAt = [](const QWidget& widget) {
        return QRect(app::LayoutMotion::drawnAt(widget).toPoint(), widget.size());
    };
    for (const QWidget* part : row.findChildren<QWidget*>())
        if (part->isVisible() && !drawnAt(box).contains(drawnAt(*part))) cut.push_back(part->objectName().toStdString());
    return cut;
}

// Whether `path`, a place or size seen frame by frame, goes from its first value to its last one
// without going back and without more than half of the way in one frame.
inline bool glidesAlong(const std::vector<double>& path)
{
    if (path.size() < 2) return false;
    const double way = path.back() - path.front();
    if (std::abs(way) < 1) return false;
    for (std::size_t at = 1; at < path.size(); ++at) {
        const double step = path[at] - path[at - 1];
        if (step * way < 0 && std::abs(step) > 0.5) return false;
        if (std::abs(step) > std::abs(way) / 2 + 0.5) return false;
    }
    return true;
}

} // namespace kestrove::test
