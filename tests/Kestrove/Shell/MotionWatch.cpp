#include "tests/Kestrove/Shell/MotionWatch.h"

#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/ScreenSnapshot.h"

#include <QAbstractAnimation>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QGraphicsEffect>
#include <QGraphicsOpacityEffect>
#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPixmapCache>
#include <QScreen>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <cxxabi.h>
#include <typeinfo>
#include <cmath>
#include <iterator>
#include <set>

namespace kestrove::test {
namespace {

constexpr double watchedFadeLow = 0.02;
constexpr double watchedFadeHigh = 0.98;
// A picture of what went drawn at least this opaque stands out, and is seen only where most of it shows.
constexpr double watchedPictureSeenOpacity = 0.4;
constexpr double watchedPictureSeenShare = 0.25;
// The opacity from which a picture standing at it is seen.
constexpr double watchedSeenOpacity = 0.1;
// Below this whole path a widget's steps are rounding, not motion.
constexpr double shortestWatchedPath = 8;
// How far into a change the screen is first compared with a fresh drawing of its fading views, and
// how many frames apart it is compared again to the change's end.
constexpr std::size_t frozenCheckFrame = 5;
constexpr std::size_t frozenCheckEvery = 6;
// The tallest row or card a cut is judged in; a page's, a sheet's or a panel's state shown in its
// place is another screen.
constexpr double tallestRowPart = 160;

double ownOpacity(const QWidget& widget)
{
    if (auto* effect = qobject_cast<QGraphicsOpacityEffect*>(widget.graphicsEffect()))
        return effect->isEnabled() ? effect->opacity() : 1;
    return app::motionLookOf(widget).opacity;
}

// The widget's own type, many of the app's widgets having no meta-object of their own.
const std::string& typeName(const std::type_info& type)
{
    static std::map<const std::type_info*, std::string> names;
    auto [at, made] = names.try_emplace(&type);
    if (made) {
        int status = 0;
        char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
        at->second = status == 0 && readable ? readable : type.name();
        std::free(readable);
    }
    return at->second;
}

bool isAppWidget(const QWidget& widget) { return typeName(typeid(widget)).starts_with("kestrove::"); }

// Nothing of it is drawn: a plain widget without a fill, a style sheet's background, an effect or
// widgets of its own.
bool drawsNothing(const QWidget& widget)
{
    if (typeid(widget) != typeid(QWidget) || widget.autoFillBackground() || widget.testAttribute(Qt::WA_StyledBackground) ||
        widget.graphicsEffect())
        return false;
    for (const QObject* child : widget.children())
        if (child->isWidgetType()) return false;
    return true;
}

// Its own paint draws nothing, whatever it holds: a plain widget without a fill or a style sheet's
// background, or (`drawn`) one of the app's whose paint, drawn alone, leaves its box empty.
bool ownPaintEmpty(QWidget& widget, bool drawn)
{
    if (widget.autoFillBackground() || widget.testAttribute(Qt::WA_StyledBackground)) return false;
    if (typeid(widget) == typeid(QWidget)) return true;
    // One drawn through an effect is left out: drawn alone, the effect would keep the picture
    // without what it holds for the screen.
    if (!drawn || !isAppWidget(widget) || widget.size().isEmpty() || widget.graphicsEffect()) return false;
    QImage own(widget.size(), QImage::Format_ARGB32_Premultiplied);
    own.fill(Qt::transparent);
    widget.render(&own, QPoint(), QRegion(), QWidget::RenderFlags());
    for (int y = 0; y < own.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(own.constScanLine(y));
        for (int x = 0; x < own.width(); ++x)
            if (qAlpha(line[x]) != 0) return false;
    }
    return true;
}

// The words a widget shows or is named by, apart from its children's.
std::vector<QString> shownWords(const QWidget& widget)
{
    std::vector<QString> words;
    const auto keep = [&words](const QString& text) {
        if (!text.isEmpty()) words.push_back(text);
    };
    if (const auto* label = qobject_cast<const QLabel*>(&widget))
        keep(label->text());
    else if (const auto* button = qobject_cast<const QAbstractButton*>(&widget))
        keep(button->text());
    else if (const auto* field = qobject_cast<const QLineEdit*>(&widget))
        keep(field->text());
    keep(widget.accessibleName());
    return words;
}

bool isLeavingPicture(const QWidget& widget) { return widget.objectName() == QStringLiteral("leavingPicture"); }

// A leaving picture that holds not one drawn pixel: whatever its opacity, it shows nothing.
bool pictureHoldsNothing(const QWidget& widget)
{
    const auto* label = qobject_cast<const QLabel*>(&widget);
    if (!label) return false;
    const QPixmap pixmap = label->pixmap();
    if (pixmap.isNull() || !pixmap.hasAlphaChannel()) return false;
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(line[x]) != 0) return false;
    }
    return true;
}

double area(const QRectF& rect) { return rect.isEmpty() ? 0 : rect.width() * rect.height(); }

double stepLength(const QRectF& from, const QRectF& to)
{
    return std::abs(to.x() - from.x()) + std::abs(to.y() - from.y()) + std::abs(to.width() - from.width()) +
           std::abs(to.height() - from.height());
}

std::string rectText(const QRectF& rect)
{
    return std::to_string(std::lround(rect.x())) + "," + std::to_string(std::lround(rect.y())) + " " +
           std::to_string(std::lround(rect.width())) + "x" + std::to_string(std::lround(rect.height()));
}

// Where a widget sits in its parent as drawn: its place, its own motion offset and its size.
QRectF localDrawn(const QWidget& widget)
{
    return QRectF(QPointF(widget.pos()) + app::motionLookOf(widget).offset, QSizeF(widget.size()));
}

// Two pictures of one area, equal but for a little rounding. A part drawn at a fraction of a pixel
// (a glide's offset) lands on one device pixel or the next, or is cut off by its clip a pixel
// early, depending on how it is drawn: where a pixel is found in the other picture one device
// pixel away, or the pixels that differ make a line one device pixel thick, that is rounding,
// however long the edge. Contents from an earlier frame differ in an area further than that, which
// must not hide in a share of a picture's pixels.
bool samePixels(const QImage& shown, const QImage& now)
{
    const QImage a = shown.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = now.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (a.size() != b.size()) return true;
    const int width = a.width();
    const int height = a.height();
    const auto pixelOf = [](const QImage& image, int x, int y) {
        return reinterpret_cast<const QRgb*>(image.constScanLine(y))[x];
    };
    const auto close = [](QRgb one, QRgb other) {
        return std::max({std::abs(qRed(one) - qRed(other)), std::abs(qGreen(one) - qGreen(other)),
                         std::abs(qBlue(one) - qBlue(other))}) <= 24;
    };
    // Whether `image` holds the colour `pixel` at (x, y) or one device pixel from it.
    const auto foundNear = [&](const QImage& image, QRgb pixel, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (x + dx >= 0 && y + dy >= 0 && x + dx < width && y + dy < height &&
                    close(pixel, pixelOf(image, x + dx, y + dy)))
                    return true;
        return false;
    };
    std::vector<char> differs(static_cast<std::size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const QRgb one = pixelOf(a, x, y);
            const QRgb other = pixelOf(b, x, y);
            if (close(one, other)) continue;
            const bool shifted = foundNear(b, one, x, y) && foundNear(a, other, x, y);
            differs[static_cast<std::size_t>(y) * width + x] = shifted ? 0 : 1;
        }
    const auto differsAt = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height && differs[static_cast<std::size_t>(y) * width + x] != 0;
    };
    long differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!differsAt(x, y)) continue;
            const bool thinAcross = !differsAt(x, y - 1) && !differsAt(x, y + 1);
            const bool thinDown = !differsAt(x - 1, y) && !differsAt(x + 1, y);
            if (!thinAcross && !thinDown) ++differing;
        }
    // A few more for where such edges meet.
    return differing <= 20;
}

// Whether the screen shows in `area` of `window` what its widgets draw now: a fade's picture
// that is kept from an earlier frame shows contents as they were.
bool screenShowsNow(QWidget& window, const QRect& area)
{
    QScreen* screen = window.screen();
    if (!screen || area.isEmpty()) return true;
    const QImage shown = screen->grabWindow(window.winId(), area.x(), area.y(), area.width(), area.height()).toImage();
    // A fade draws the picture it kept only in the paint that follows a change of its look, which
    // it hears of afterwards: once it has, a grab draws its contents as they are.
    for (QGraphicsEffect* effect : window.findChildren<QGraphicsEffect*>())
        QCoreApplication::sendPostedEvents(effect, QEvent::MetaCall);
    // A fade keeps the picture of its view while Qt's cache holds it, and so would the grab: with
    // the cache emptied, every fading view is drawn anew from its contents as they are, and a
    // picture kept past a change Qt never heard of is told apart.
    QPixmapCache::clear();
    const QImage now = window.grab(area).toImage();
    if (shown.isNull() || now.isNull()) return true;
    return samePixels(shown, now);
}

} // namespace

std::string describe(const MotionFinding& finding)
{
    return finding.rule + " in " + finding.scene + ": " + finding.widget + " (" + finding.detail + ")";
}

std::string widgetPath(const QWidget& widget)
{
    std::vector<std::string> names;
    for (const QWidget* at = &widget; at; at = at->isWindow() ? nullptr : at->parentWidget()) {
        std::string name = typeName(typeid(*at));
        if (!at->objectName().isEmpty()) name += "#" + at->objectName().toStdString();
        names.push_back(std::move(name));
    }
    std::string path;
    for (auto name = names.rbegin(); name != names.rend(); ++name) {
        // The plain containers between the app's own widgets say little.
        if (*name == "QWidget" && name != names.rbegin() && std::next(name) != names.rend()) continue;
        if (!path.empty()) path += " > ";
        path += *name;
    }
    return path;
}

MotionWatch::MotionWatch(std::vector<QWidget*> windows, Excused excused, bool reduceMotion)
    : cursorFlashTime_(QApplication::cursorFlashTime()), excused_(std::move(excused)), reduceMotion_(reduceMotion)
{
    for (QWidget* window : windows) windows_.emplace_back(window);
    QApplication::setCursorFlashTime(0);
}

MotionWatch::~MotionWatch() { QApplication::setCursorFlashTime(cursorFlashTime_); }

std::vector<QWidget*> MotionWatch::watched() const
{
    std::vector<QWidget*> shown;
    if (windows_.empty()) {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible()) shown.push_back(window);
    } else {
        for (const auto& window : windows_)
            if (window && window->isVisible()) shown.push_back(window.data());
    }
    return shown;
}

bool MotionWatch::motionRuns() const
{
    for (QWidget* window : watched()) {
        for (const auto* animation : window->findChildren<QAbstractAnimation*>())
            if (!animation->group() && animation->state() == QAbstractAnimation::Running &&
                animation->totalDuration() >= 0)
                return true;
    }
    return false;
}

MotionWatch::Frame MotionWatch::record() const
{
    Frame frame;
    struct At {
        QWidget* widget;
        QPointF origin;
        double opacity;
        QRectF scrollClip;
        QRectF boxClip;
    };
    std::vector<At> pending;
    for (QWidget* window : watched()) {
        const QRectF whole(QPointF(0, 0), QSizeF(window->size()));
        pending.push_back({window, QPointF(0, 0), 1, whole, whole});
    }
    while (!pending.empty()) {
        const At at = pending.back();
        pending.pop_back();
        QWidget& widget = *at.widget;
        const double opacity = at.opacity * ownOpacity(widget);
        const QRectF drawn = widget.isWindow() ? QRectF(QPointF(0, 0), QSizeF(widget.size()))
                                               : localDrawn(widget).translated(at.origin);
        Seen seen;
        seen.widget = &widget;
        seen.type = &typeid(widget);
        seen.parent = widget.isWindow() ? nullptr : widget.parentWidget();
        seen.parentGuard = widget.isWindow() ? nullptr : widget.parentWidget();
        seen.local = widget.isWindow() ? drawn : localDrawn(widget);
        seen.drawn = drawn;
        seen.opacity = opacity;
        seen.leaving = isLeavingPicture(widget);
        if (seen.leaving) {
            const auto* label = qobject_cast<const QLabel*>(&widget);
            const qint64 key = label ? label->pixmap().cacheKey() : 0;
            auto known = emptyPictures_.find(key);
            if (known == emptyPictures_.end()) known = emptyPictures_.emplace(key, pictureHoldsNothing(widget)).first;
            seen.holdsNothing = known->second;
        }
        // Out of the scrolled view is not unseen; cut off by a box that shrank is.
        const bool scrolledAway = (drawn & at.scrollClip).isEmpty();
        seen.visible = scrolledAway ? QRectF() : (drawn & at.scrollClip & at.boxClip);
        seen.boxed = drawn & at.boxClip;
        // A mask cuts what is drawn as a box around it would, its children's too.
        QRectF maskClip = at.boxClip;
        if (!widget.mask().isEmpty()) {
            const QRectF masked = QRectF(widget.mask().boundingRect()).translated(drawn.topLeft());
            maskClip &= masked;
            seen.visible &= masked;
            seen.boxed &= masked;
            seen.unmasked = area(drawn) > 0 ? area(drawn & masked) / area(drawn) : 1;
        }
        const double own = ownOpacity(widget);
        seen.own = own;
        if (const auto* picture = dynamic_cast<const app::ScreenSnapshot*>(&widget)) seen.pictureOpacity = picture->opacity();
        seen.offset = app::motionLookOf(widget).offset;
        seen.fading = !scrolledAway && ((own > watchedFadeLow && own < watchedFadeHigh) || seen.leaving);
        if (seen.fading) seen.fadingPath = widgetPath(widget);
        seen.app = isAppWidget(widget);
        seen.looked = !(app::motionLookOf(widget) == app::MotionLook{});
        seen.blank = drawsNothing(widget);
        seen.bare = ownPaintEmpty(widget, false);
        seen.shows = shownWords(widget);
        frame.emplace(&widget, seen);
        // A scroll area's viewport clips what scrolls; every other widget clips as a box.
        const bool viewport = qobject_cast<QAbstractScrollArea*>(widget.parentWidget()) &&
                              static_cast<QAbstractScrollArea*>(widget.parentWidget())->viewport() == &widget;
        const QRectF scrollClip = viewport ? (at.scrollClip & drawn) : at.scrollClip;
        const QRectF boxClip = viewport ? maskClip : (maskClip & drawn);
        for (QObject* child : widget.children()) {
            auto* childWidget = qobject_cast<QWidget*>(child);
            if (!childWidget || childWidget->isWindow() || !childWidget->isVisible()) continue;
            pending.push_back({childWidget, drawn.topLeft(), opacity, scrollClip, boxClip});
        }
    }
    return frame;
}

void MotionWatch::markBare(const Frame& before, Frame& now)
{
    for (auto& [address, seen] : now) {
        if (!seen.app || seen.bare || !seen.widget) continue;
        const auto was = before.find(address);
        if (was == before.end() || was->second.widget != seen.widget || was->second.local.size() == seen.local.size())
            continue;
        seen.bare = ownPaintEmpty(*seen.widget, true);
    }
}

void MotionWatch::frame(const std::string& scene, bool painted)
{
    // A first look as a window that was just shown is about to paint may find views not yet laid
    // out: a motion running then is judged from the next frame painted.
    const bool unlaid = before_.empty() && !painted;
    Frame now = record();
    markBare(before_, now);
    if (!before_.empty()) {
        judgeReplaced(before_, now, scene);
        judgeLost(before_, now, scene);
        judgeCuts(before_, now, scene);
    }
    const bool runs = motionRuns() && !unlaid;
    if (runs) {
        if (run_.empty()) {
            scene_ = scene;
            // A motion already running as the watch first looks is judged from this frame on.
            if (!before_.empty() && !beforeUnlaid_) run_.push_back(before_);
        }
        run_.push_back(now);
        // Hidden, a picture of what went is seen no more, however opaque its fade still draws it.
        for (QWidget* window : watched())
            for (QWidget* picture : window->findChildren<QWidget*>(QStringLiteral("leavingPicture")))
                if (picture->isHidden() && ownOpacity(*picture) >= watchedPictureSeenOpacity)
                    hiddenFading_.try_emplace(widgetPath(*picture), ownOpacity(*picture));
        if (run_.size() >= frozenCheckFrame && (run_.size() - frozenCheckFrame) % frozenCheckEvery == 0)
            frozenDue_ = true;
        // Before its paint the screen still shows the frame before, whatever the views hold.
        if (frozenDue_ && painted) {
            frozenDue_ = false;
            judgeFrozen(run_.back());
        }
    } else if (!run_.empty()) {
        frozenDue_ = false;
        run_.push_back(now);
        judge();
    }
    beforeUnlaid_ = unlaid;
    before_ = std::move(now);
}

void MotionWatch::finish()
{
    if (!run_.empty()) judge();
    for (auto& candidate : replacing_)
        if (candidate.left && !candidate.alike && !candidate.faded && !candidate.old && candidate.parent && !candidate.container) {
            candidate.finding.detail += ", where the one before was deleted";
            add(std::move(candidate.finding));
        }
    replacing_.clear();
    for (auto* pending : {&lost_, &cuts_}) {
        for (auto& gone : *pending)
            if (!gone.widget) add(std::move(gone.finding));
        pending->clear();
    }
}

void MotionWatch::judge()
{
    ++changes_;
    judgeJumps();
    judgeUnseen();
    judgeDetours();
    if (reduceMotion_) judgeTravels();
    for (const auto& [path, opacity] : hiddenFading_)
        add({"unseen", scene_, path, "hidden while drawn at opacity " + std::to_string(opacity).substr(0, 4)});
    hiddenFading_.clear();
    run_.clear();
}

void MotionWatch::add(MotionFinding finding)
{
    if (excused_ && excused_(finding)) return;
    if (std::find(findings_.begin(), findings_.end(), finding) == findings_.end()) findings_.push_back(std::move(finding));
}

void MotionWatch::judgeJumps()
{
    if (run_.size() < 4) return;
    struct Jump {
        const Seen* seen;
        std::size_t at;
        QRectF from;
        QRectF to;
        bool unseen;
        // Where it was drawn in its window in the frames before and at the jump, and how opaque before.
        QRectF drawnFrom;
        QRectF drawnTo;
        double opacityFrom;
    };
    std::map<const QWidget*, Jump> jumps;
    const std::set<std::size_t> fadesTurn = reduceMotion_ ? fadeTurns() : std::set<std::size_t>{};
    const Frame& first = run_.front();
    for (const auto& [address, seen] : first) {
        if (!seen.widget || seen.widget->isWindow() || seen.blank) continue;
        std::vector<QRectF> path;
        path.reserve(run_.size());
        bool stays = true;
        for (const Frame& frame : run_) {
            const auto found = frame.find(address);
            if (found == frame.end() || !seen.widget || found->second.parent != seen.parent) {
                stays = false;
                break;
            }
            path.push_back(found->second.local);
        }
        if (!stays) continue;
        double whole = 0;
        double longest = 0;
        std::size_t at = 0;
        for (std::size_t i = 1; i < path.size(); ++i) {
            const double step = stepLength(path[i - 1], path[i]);
            whole += step;
            if (step > longest) {
                longest = step;
                at = i;
            }
        }
        if (whole >= shortestWatchedPath && longest > whole / 2) {
            // A box that draws nothing of its own and only takes another size is not seen to jump,
            // nor is a scroll area that takes another size wholly where the boxes around it cut it
            // off (held at its room in a box that follows the curve, or given its new one there).
            const bool placeKept = path[at - 1].topLeft() == path[at].topLeft();
            const bool cutOff = qobject_cast<const QAbstractScrollArea*>(seen.widget.data()) &&
                                stepLength(run_[at - 1].at(address).boxed, run_[at].at(address).boxed) <= 1;
            // Nor is one wholly clear after its step that was clear before it too, or was left
            // where it stood as a picture of it, or of a box around it, fading there: nothing of
            // it is seen to move.
            const bool clear = run_[at].at(address).opacity < watchedFadeLow &&
                               (run_[at - 1].at(address).opacity < watchedFadeLow ||
                                pictureLeavesAt(run_[at], run_[at - 1].at(address).drawn) ||
                                pictureHolds(run_[at], run_[at - 1].at(address).drawn));
            const bool unseen = (placeKept && (run_[at].at(address).bare || cutOff)) || clear;
            jumps.emplace(address, Jump{&seen, at, path[at - 1], path[at], unseen, run_[at - 1].at(address).drawn,
                                        run_[at].at(address).drawn, run_[at - 1].at(address).opacity});
        }
    }
    // How a jump is seen: a child that jumps with its parent is the parent's jump, told once (and so
    // is what it holds); one that only takes another size with a parent whose jump is unseen is
    // unseen too, but one seen before that such a parent takes to another place in it, and so in the
    // window (kept at its bottom as it grows), jumps itself, unless its own glide keeps its place on
    // screen.
    enum class JumpSeen { told, withParent, unseen };
    std::map<const QWidget*, JumpSeen> seenAs;
    const std::function<JumpSeen(const QWidget*)> seenJump = [&](const QWidget* address) {
        if (const auto known = seenAs.find(address); known != seenAs.end()) return known->second;
        const Jump& jump = jumps.at(address);
        JumpSeen seen = jump.unseen ? JumpSeen::unseen : JumpSeen::told;
        if (const auto parent = jumps.find(jump.seen->parent); seen == JumpSeen::told && parent != jumps.end() &&
                                                               parent->second.at == jump.at) {
            if (seenJump(parent->first) != JumpSeen::unseen)
                seen = JumpSeen::withParent;
            else if (area(jump.drawnFrom) < 1 || jump.opacityFrom < watchedFadeLow ||
                     jump.from.topLeft() == jump.to.topLeft() ||
                     (jump.drawnTo.topLeft() - jump.drawnFrom.topLeft()).manhattanLength() <=
                         (jump.to.topLeft() - jump.from.topLeft()).manhattanLength() / 2)
                seen = JumpSeen::unseen;
        }
        seenAs.emplace(address, seen);
        return seen;
    };
    for (const auto& [address, jump] : jumps) {
        // Standing still under Reduce Motion, what stays takes its new place as the change is made,
        // or as a fade of what comes or goes starts or ends.
        if (reduceMotion_ && (jump.at == 1 || fadesTurn.count(jump.at))) continue;
        if (seenJump(address) != JumpSeen::told) continue;
        add({"jumps", scene_, widgetPath(*jump.seen->widget),
             "from " + rectText(jump.from) + " to " + rectText(jump.to) + " in frame " + std::to_string(jump.at) +
                 " of " + std::to_string(run_.size() - 1)});
    }
}

std::set<std::size_t> MotionWatch::fadeTurns() const
{
    // Fading until it rests fully drawn, or has faded away (a picture of what went may stay a while
    // drawn at nothing). A picture of what went is deleted as its fade ends, which ends a fade too,
    // and so is a row that faded itself out: seen fading then, it is no less a fade for being gone
    // by the time the run is judged.
    const auto fades = [](const Seen& seen) {
        return (seen.type || seen.leaving) && seen.own > 1e-3 && (seen.leaving || seen.own < 1 - 1e-3);
    };
    const auto fadesIn = [&fades](const Frame& frame, const QWidget* address) {
        const auto found = frame.find(address);
        return found != frame.end() && fades(found->second);
    };
    std::set<std::size_t> turns;
    for (std::size_t i = 1; i < run_.size(); ++i) {
        bool turn = false;
        for (const auto& [address, seen] : run_[i - 1])
            turn = turn || (fades(seen) && !fadesIn(run_[i], address));
        for (const auto& [address, seen] : run_[i])
            turn = turn || (fades(seen) && !fadesIn(run_[i - 1], address));
        // What holds the room that closed or opened takes its size in the next frames' layouts.
        if (turn) turns.insert({i, i + 1, i + 2});
    }
    // The run's last frame ends what still moved.
    turns.insert(run_.size() - 1);
    return turns;
}

void MotionWatch::judgeUnseen()
{
    // Each fading widget at the middle of the frames it fades in, whether or not it is gone by now
    // (a leaving picture is deleted at its fade's end); its place tells one at a reused address apart.
    std::map<std::pair<const QWidget*, std::string>, std::vector<std::size_t>> fades;
    for (std::size_t i = 1; i < run_.size(); ++i)
        for (const auto& [address, seen] : run_[i])
            if (seen.fading) fades[{address, seen.fadingPath}].push_back(i);
    for (const auto& [fading, frames] : fades) {
        // What went is seen while it still stands out, not cut down to a sliver by a mask.
        const QWidget* address = fading.first;
        const auto cutDown = std::find_if(frames.begin(), frames.end(), [this, address](std::size_t at) {
            const Seen& seen = run_[at].at(address);
            return seen.leaving && seen.own >= watchedPictureSeenOpacity && seen.unmasked < watchedPictureSeenShare;
        });
        if (cutDown != frames.end()) {
            const Seen& seen = run_[*cutDown].at(fading.first);
            add({"unseen", scene_, fading.second,
                 "masked to " + std::to_string(static_cast<int>(seen.unmasked * 100)) + "% of " + rectText(seen.drawn) +
                     " in frame " + std::to_string(*cutDown) + ", opacity " + std::to_string(seen.own).substr(0, 4)});
            continue;
        }
        const Seen& middle = run_[frames[frames.size() / 2]].at(fading.first);
        // A picture of what went that stands at an opacity the eye sees, but was taken with
        // nothing in it where words showed the frame before, shows the user nothing going. One
        // of a view caught as its own fade in had barely begun stands too faint to show anything
        // either way, and one of a view that drew nothing lost nothing.
        const auto wordsShowedWithin = [](const Frame& frame, const QRectF& place) {
            return std::any_of(frame.begin(), frame.end(), [&place](const auto& entry) {
                const Seen& seen = entry.second;
                return !seen.leaving && !seen.shows.empty() && seen.opacity >= watchedSeenOpacity &&
                       area(seen.visible) >= 1 && place.contains(seen.visible);
            });
        };
        const std::size_t first = frames.front();
        const bool blank = middle.holdsNothing && middle.opacity >= watchedSeenOpacity &&
                           wordsShowedWithin(run_[first - 1], run_[first].at(fading.first).drawn.adjusted(-1, -1, 1, 1));
        if (area(middle.visible) >= 1 && !blank) continue;
        add({"unseen", scene_, fading.second,
             "drawn at " + rectText(middle.drawn) +
                 (blank ? " as a picture with nothing in it" : " with nothing of it visible") + ", opacity " +
                 std::to_string(middle.opacity).substr(0, 4)});
    }
}

const MotionWatch::Seen* MotionWatch::viewPictured(const Frame& before, const Frame& now, const Seen& picture)
{
    // Off its size by less than this is rounding.
    constexpr double sameSize = 1.5;
    // Standing where a view of its size stood, it is that view's, though that view stays (a section
    // drawn clear while a new order fades in): no other view that went is where it comes from.
    for (const auto& [address, seen] : before)
        if (!seen.leaving && !seen.blank && seen.parent && area(seen.visible) >= 1 &&
            (seen.drawn.topLeft() - picture.drawn.topLeft()).manhattanLength() <= sameSize &&
            std::abs(seen.drawn.width() - picture.drawn.width()) <= sameSize &&
            std::abs(seen.drawn.height() - picture.drawn.height()) <= sameSize)
            return &seen;
    const Seen* view = nullptr;
    double nearest = 0;
    for (const auto& [address, seen] : before) {
        if (seen.leaving || seen.blank || !seen.parent || area(seen.visible) < 1 ||
            std::abs(seen.drawn.width() - picture.drawn.width()) > sameSize ||
            std::abs(seen.drawn.height() - picture.drawn.height()) > sameSize)
            continue;
        // Gone from the screen as its picture came: deleted, hidden or taken out of its parent. Deleted
        // since (judged at the run's end), it is known by its address, type and parent.
        if (const auto stays = now.find(address); stays != now.end() && stays->second.widget == seen.widget &&
                                                  stays->second.type == seen.type && stays->second.parent == seen.parent)
            continue;
        const double off = (seen.drawn.topLeft() - picture.drawn.topLeft()).manhattanLength();
        if (!view || off < nearest) {
            view = &seen;
            nearest = off;
        }
    }
    return view;
}

void MotionWatch::judgeTravels()
{
    // A widget that comes or goes fades from or to nothing; one that only dims is not one.
    constexpr double comesOrGoes = 0.25;
    constexpr double farthestStill = 1.5;
    struct Path {
        QPointF first;
        double farthest = 0;
        QPointF at;
        bool comes = false;
        // The view a leaving picture pictures, where the watch found it.
        std::string view;
        // What held that view, and where it was drawn in the picture's first frame: a picture
        // carried by that box as it glides on goes with its line, which is where it is seen; one
        // left standing while the line glides away parts from it.
        const QWidget* holder = nullptr;
        QPointer<QWidget> holderWidget;
        QPointF holderFirst;
        QPointF holderMoved;
        // What held the view itself, which stays to the run's end wherever it goes: a picture
        // riding with it as a change around glides it on its kept curve stays with its line too.
        const QWidget* parent = nullptr;
        QPointer<QWidget> parentWidget;
        QPointF parentFirst;
        QPointF parentMoved;
        double farthestRiding = 0;
    };
    // By address and place, a leaving picture being deleted at its fade's end and its address
    // perhaps reused.
    std::map<std::pair<const QWidget*, std::string>, Path> paths;
    for (std::size_t i = 1; i < run_.size(); ++i)
        for (const auto& [address, seen] : run_[i]) {
            if (!seen.fading) continue;
            const std::pair<const QWidget*, std::string> key{address, seen.fadingPath};
            auto path = paths.find(key);
            if (path == paths.end()) {
                // Where it is drawn in its window: one carried by a box that moves moves too. One
                // that goes fades from where it stood in the run, though it moved in a frame
                // before its fade's first step; one that comes (a kept view drawn anew where it
                // ends) fades in from where it is first drawn fading.
                QPointF from = seen.drawn.topLeft();
                // A picture of what went fades from where its view stood the frame before it came.
                const Seen* view = seen.leaving ? viewPictured(run_[i - 1], run_[i], seen) : nullptr;
                if (view) from = view->drawn.topLeft();
                for (std::size_t j = i; j-- > 0;) {
                    const auto stood = run_[j].find(address);
                    // Deleted by now (a row at its fade's end), it is known by its address and type.
                    // Wholly clear there, it was not seen, nor anywhere before.
                    if (seen.leaving || stood == run_[j].end() || stood->second.widget != seen.widget ||
                        stood->second.type != seen.type || stood->second.parent != seen.parent || stood->second.fading ||
                        stood->second.opacity < watchedFadeLow)
                        break;
                    if (stood->second.own > seen.own) from = stood->second.drawn.topLeft();
                }
                path = paths.emplace(key, Path{from, 0, from, false, view && view->widget ? widgetPath(*view->widget) : std::string(), nullptr, {}, {}, {}, nullptr, {}, {}, {}, 0}).first;
                if (const QWidget* parent = view ? view->parent : nullptr) {
                    const auto was = run_[i - 1].find(parent);
                    const auto held = run_[i].find(parent);
                    const auto last = run_.back().find(parent);
                    if (was != run_[i - 1].end() && held != run_[i].end() && last != run_.back().end() &&
                        was->second.widget && held->second.widget == was->second.widget &&
                        last->second.widget == was->second.widget && !held->second.leaving) {
                        path->second.parent = parent;
                        path->second.parentWidget = held->second.widget;
                        path->second.parentFirst = was->second.drawn.topLeft();
                    }
                }
                // The nearest of what held the view that stays to the run's end where it stood in
                // its own parent: the line that carries it, not a row emptied and hidden with it or
                // one that closes up inside the line.
                for (const QWidget* at = view ? view->parent : nullptr; at;) {
                    const auto was = run_[i - 1].find(at);
                    if (was == run_[i - 1].end()) break;
                    const auto held = run_[i].find(at);
                    const auto last = run_.back().find(at);
                    if (held != run_[i].end() && last != run_.back().end() && was->second.widget &&
                        held->second.widget == was->second.widget && last->second.widget == was->second.widget &&
                        !held->second.leaving &&
                        (last->second.local.topLeft() - held->second.local.topLeft()).manhattanLength() <= farthestStill) {
                        path->second.holder = at;
                        path->second.holderWidget = held->second.widget;
                        path->second.holderFirst = held->second.drawn.topLeft();
                        break;
                    }
                    at = was->second.parent;
                }
            }
            auto& travel = path->second;
            travel.comes = travel.comes || seen.leaving || seen.own < comesOrGoes;
            // Where its holder is seen no more, it was last seen carried as far.
            if (const auto held = travel.holder ? run_[i].find(travel.holder) : run_[i].end();
                held != run_[i].end() && travel.holderWidget && held->second.widget == travel.holderWidget)
                travel.holderMoved = held->second.drawn.topLeft() - travel.holderFirst;
            const QPointF moved = seen.drawn.topLeft() - travel.first - travel.holderMoved;
            const double far = std::abs(moved.x()) + std::abs(moved.y());
            if (far > travel.farthest) {
                travel.farthest = far;
                travel.at = seen.drawn.topLeft();
            }
            if (const auto held = travel.parent ? run_[i].find(travel.parent) : run_[i].end();
                held != run_[i].end() && travel.parentWidget && held->second.widget == travel.parentWidget)
                travel.parentMoved = held->second.drawn.topLeft() - travel.parentFirst;
            const QPointF riding = seen.drawn.topLeft() - travel.first - travel.parentMoved;
            travel.farthestRiding = std::max(travel.farthestRiding, std::abs(riding.x()) + std::abs(riding.y()));
        }
    for (const auto& [key, travel] : paths) {
        if (!travel.comes || travel.farthest <= farthestStill) continue;
        if (travel.parent && travel.farthestRiding <= farthestStill) continue;
        add({"travels", scene_, key.second,
             "moves " + std::to_string(std::lround(travel.farthest)) + " points while it fades, from " +
                 std::to_string(std::lround(travel.first.y())) + " to " + std::to_string(std::lround(travel.at.y())) +
                 (travel.view.empty() ? "" : ", where " + travel.view + " stood")});
    }
}

void MotionWatch::judgeDetours()
{
    // Off its places by less than this is rounding.
    constexpr double offPlace = 1.5;
    if (run_.size() < 3) return;
    const Frame& first = run_.front();
    std::map<const QWidget*, MotionFinding> detours;
    for (const auto& [address, seen] : first) {
        if (!seen.widget || seen.widget->isWindow() || seen.blank || seen.leaving) continue;
        std::vector<const Seen*> path;
        path.reserve(run_.size());
        for (const Frame& frame : run_) {
            const auto found = frame.find(address);
            if (found == frame.end() || !seen.widget || found->second.parent != seen.parent) break;
            path.push_back(&found->second);
        }
        if (path.size() != run_.size()) continue;
        const Seen& stood = *path.front();
        const Seen& ends = *path.back();
        // Gliding, a widget passes between its two places, but one that ends where it stood has no
        // path to take: a place away from it is a detour. Under Reduce Motion, where a glide runs
        // on the short curve or the change stands still, one that stops at a place between them
        // detours too. A place held for one frame only is a layout still settling as the change
        // is made, which the frame after has put right; one held longer is seen. It detours in its
        // parent and in its window both: one that a box drawing nothing carries as it takes its
        // size at once, or that glides on screen while that box gives its room back, does not.
        // The frame it detours in, or none (0).
        const auto detoursIn = [&](QRectF Seen::*rect) -> std::size_t {
            // Its place: a size taken and given back is seen in what follows the box, which moves.
            const auto off = [rect](const Seen& at, const Seen& place) {
                const QPointF moved = (at.*rect).topLeft() - (place.*rect).topLeft();
                return std::abs(moved.x()) + std::abs(moved.y());
            };
            const bool back = off(ends, stood) <= offPlace;
            if (!back && !reduceMotion_) return 0;
            const auto away = [&](std::size_t i) {
                // Seen through a fade of its own, its place is the travels rule's; wholly clear, it
                // is seen nowhere.
                return path[i]->fading || path[i]->opacity < watchedFadeLow
                           ? 0.0
                           : std::min(off(*path[i], stood), off(*path[i], ends));
            };
            // A curve's slow ends creep by less than a point a frame: a stop stands still for three
            // frames, well away from both places.
            constexpr double still = 0.5;
            std::size_t at = 0;
            for (std::size_t i = 2; i + 1 < path.size(); ++i) {
                const bool seen = back ? away(i - 1) > shortestWatchedPath && away(i) > shortestWatchedPath
                                       : i >= 3 && away(i - 2) > shortestWatchedPath && away(i - 1) > shortestWatchedPath &&
                                             away(i) > shortestWatchedPath && off(*path[i], *path[i - 2]) <= still &&
                                             off(*path[i - 1], *path[i - 2]) <= still;
                if (seen && (at == 0 || away(i) > away(at))) at = i;
            }
            return at;
        };
        const std::size_t at = detoursIn(&Seen::local);
        if (at == 0 || detoursIn(&Seen::drawn) == 0) continue;
        detours.emplace(address, MotionFinding{"detours", scene_, widgetPath(*seen.widget),
                                               "drawn at " + rectText(path[at]->local) + " in frame " + std::to_string(at) +
                                                   " of " + std::to_string(run_.size() - 1) + ", between " +
                                                   rectText(stood.local) + " and " + rectText(ends.local)});
    }
    // What a box that detours holds takes its size with it: the box's detour, told once.
    for (auto& [address, finding] : detours) {
        bool withBox = false;
        for (const QWidget* parent = first.at(address).parent; parent && !withBox;) {
            withBox = detours.count(parent) > 0;
            const auto up = first.find(parent);
            parent = up == first.end() ? nullptr : up->second.parent;
        }
        if (!withBox) add(std::move(finding));
    }
}

namespace {

double overlap(const QRectF& one, const QRectF& other)
{
    const double shared = area(one & other);
    const double either = area(one) + area(other) - shared;
    return either <= 0 ? 0 : shared / either;
}

// Whether two widgets show the same: most of all the words either shows (a view that shows another
// record shares its headings and buttons, but little more), or, showing none, the same picture.
// Words that many views of their kind show alike (`chrome`: a button's label, a title each card of
// a column repeats) tell nothing of which thing a view shows, and are left out; showing only those,
// two are the same where their pictures are.
bool showSame(std::vector<QString> one, std::vector<QString> other, const std::set<QString>& chrome, QWidget* oneWidget,
              QWidget* otherWidget)
{
    const auto isChrome = [&chrome](const QString& word) { return chrome.count(word) > 0; };
    std::erase_if(one, isChrome);
    std::erase_if(other, isChrome);
    if (one.empty() && other.empty()) {
        if (!oneWidget || !otherWidget || oneWidget->size() != otherWidget->size()) return false;
        return samePixels(oneWidget->grab().toImage(), otherWidget->grab().toImage());
    }
    std::sort(one.begin(), one.end());
    std::sort(other.begin(), other.end());
    std::vector<QString> shared;
    std::set_intersection(one.begin(), one.end(), other.begin(), other.end(), std::back_inserter(shared));
    return 5 * shared.size() >= 3 * (one.size() + other.size() - shared.size());
}

} // namespace

namespace {

// The widgets each widget of a frame holds in it.
template <class Frame> std::multimap<const QWidget*, const QWidget*> heldIn(const Frame& frame)
{
    std::multimap<const QWidget*, const QWidget*> children;
    for (const auto& [address, seen] : frame)
        if (seen.parent) children.emplace(seen.parent, address);
    return children;
}

template <class Frame>
std::vector<QString> wordsHeld(const Frame& frame, const std::multimap<const QWidget*, const QWidget*>& children,
                               const QWidget* root)
{
    std::vector<QString> words;
    std::vector<const QWidget*> pending{root};
    while (!pending.empty()) {
        const QWidget* at = pending.back();
        pending.pop_back();
        const auto seen = frame.find(at);
        if (seen == frame.end()) continue;
        words.insert(words.end(), seen->second.shows.begin(), seen->second.shows.end());
        const auto [first, last] = children.equal_range(at);
        for (auto child = first; child != last; ++child) pending.push_back(child->second);
    }
    return words;
}

// The views of the app inside `root` in `frame`, each by its chain of types and object names below
// `root`.
template <class Frame>
std::multimap<std::string, const QWidget*> appViewsBelow(const Frame& frame,
                                                         const std::multimap<const QWidget*, const QWidget*>& children,
                                                         const QWidget* root)
{
    std::multimap<std::string, const QWidget*> views;
    std::vector<std::pair<const QWidget*, std::string>> pending{{root, ""}};
    while (!pending.empty()) {
        const auto [at, chain] = pending.back();
        pending.pop_back();
        const auto [first, last] = children.equal_range(at);
        for (auto child = first; child != last; ++child) {
            const auto& seen = frame.at(child->second);
            std::string below = chain + " > " + typeName(*seen.type);
            if (seen.widget && !seen.widget->objectName().isEmpty()) below += "#" + seen.widget->objectName().toStdString();
            if (seen.app) views.emplace(below, child->second);
            pending.emplace_back(child->second, std::move(below));
        }
    }
    return views;
}

} // namespace

std::set<QString> MotionWatch::chromeOf(const Frame& frame, const std::type_info& type)
{
    // Two views that show a word may be the old and the new one; a third is another view.
    constexpr int manyViews = 3;
    const auto children = heldIn(frame);
    std::map<QString, int> views;
    for (const auto& [address, seen] : frame) {
        if (*seen.type != type) continue;
        const std::vector<QString> words = wordsHeld(frame, children, address);
        for (const QString& word : std::set<QString>(words.begin(), words.end())) ++views[word];
    }
    std::set<QString> chrome;
    for (const auto& [word, count] : views)
        if (count >= manyViews) chrome.insert(word);
    return chrome;
}

std::vector<QString> MotionWatch::wordsWithin(const Frame& frame, const QWidget* root)
{
    return wordsHeld(frame, heldIn(frame), root);
}

bool MotionWatch::pictureHolds(const Frame& now, const QRectF& drawn)
{
    if (area(drawn) <= 0) return false;
    return std::any_of(now.begin(), now.end(), [&drawn](const auto& entry) {
        const Seen& seen = entry.second;
        return (seen.leaving || *seen.type == typeid(app::ScreenSnapshot)) &&
               area(seen.drawn & drawn) / area(drawn) >= 0.9;
    });
}

bool MotionWatch::pictureLeavesAt(const Frame& now, const QRectF& drawn)
{
    return std::any_of(now.begin(), now.end(), [&drawn](const auto& entry) {
        const Seen& seen = entry.second;
        return (seen.leaving || *seen.type == typeid(app::ScreenSnapshot)) && overlap(seen.drawn, drawn) >= 0.5;
    });
}

void MotionWatch::followReplacing(const Frame& now)
{
    std::erase_if(replacing_, [&](Replacing& candidate) {
        if (candidate.left) return false;
        // The one made went again before the one it stood over.
        if (!candidate.fresh || !now.count(candidate.fresh.data()) || !candidate.parent) return true;
        const auto old = candidate.old ? now.find(candidate.old.data()) : now.end();
        if (old != now.end() && old->second.parent == candidate.parent.data()) {
            candidate.drawn = old->second.drawn;
            candidate.faded = candidate.faded || old->second.own < watchedFadeHigh;
            return false;
        }
        // Gone, from the place the other stands in.
        const auto fresh = now.find(candidate.fresh.data());
        if (overlap(candidate.drawn, fresh->second.drawn) < 0.5) return true;
        candidate.faded = candidate.faded || pictureLeavesAt(now, candidate.drawn);
        candidate.left = true;
        return false;
    });
}

void MotionWatch::judgeReplaced(const Frame& before, const Frame& now, const std::string& scene)
{
    followReplacing(now);
    const auto heldBefore = heldIn(before);
    const auto heldNow = heldIn(now);
    // The widgets of the app, and the containers of Qt's own that hold some, that left a parent
    // still shown.
    struct Left {
        QPointer<QWidget> widget;
        // Where it was in `before`, deleted or not.
        const QWidget* address;
        const Seen* seen;
    };
    std::vector<Left> left;
    // Counted for a type once a widget of it is found in another's place.
    std::map<const std::type_info*, std::set<QString>> chromeSeen;
    const auto chrome = [&](const std::type_info& type) -> const std::set<QString>& {
        const auto [found, made] = chromeSeen.try_emplace(&type);
        if (made) {
            found->second = chromeOf(now, type);
            found->second.merge(chromeOf(before, type));
        }
        return found->second;
    };
    // Whether `address` holds a view of the app in `frame`.
    const auto holdsAppViews = [](const Frame& frame, const std::multimap<const QWidget*, const QWidget*>& held,
                                  const QWidget* address) { return !appViewsBelow(frame, held, address).empty(); };
    // Whether a container of Qt's own in the place of `old` (in `was`) is made again with the views of
    // the app it holds: some are made anew where the old one held one by the same chain of types
    // and names, and the two show the same (the words those views' kinds repeat aside). One whose
    // views only moved into it, or that shows something else, as a screen that opens or a section
    // that comes does, is not.
    const auto rebuilt = [&](const Frame& was, const std::multimap<const QWidget*, const QWidget*>& heldWas,
                             const Left& old, const QWidget* fresh) {
        const auto oldViews = appViewsBelow(was, heldWas, old.address);
        std::set<QString> repeated;
        bool madeAgain = false;
        for (const auto& [chain, view] : appViewsBelow(now, heldNow, fresh)) {
            if (!oldViews.count(chain)) continue;
            const std::set<QString>& kind = chrome(*now.at(view).type);
            repeated.insert(kind.begin(), kind.end());
            const auto prior = before.find(view);
            madeAgain = madeAgain || prior == before.end() || !prior->second.widget;
        }
        return madeAgain && showSame(wordsHeld(was, heldWas, old.address), wordsHeld(now, heldNow, fresh), repeated,
                                     old.widget, now.at(fresh).widget);
    };
    for (const auto& [address, seen] : before) {
        if (seen.leaving || !seen.parentGuard || !now.count(seen.parent)) continue;
        const auto found = now.find(address);
        if (seen.widget && found != now.end() && found->second.parent == seen.parent) continue;
        if (seen.app || holdsAppViews(before, heldBefore, address)) left.push_back({seen.widget, address, &seen});
    }
    for (const auto& entry : now) {
        const QWidget* address = entry.first;
        const Seen& seen = entry.second;
        if (seen.leaving || !seen.parentGuard || !seen.widget) continue;
        const auto found = before.find(address);
        if (found != before.end() && found->second.widget && found->second.parent == seen.parent) continue;
        // A container of Qt's own (a plain box of rows) counts where it is made anew in a parent
        // that stays.
        const auto parentWas = before.find(seen.parent);
        const bool container = !seen.app && parentWas != before.end() && parentWas->second.widget == seen.parentGuard &&
                               holdsAppViews(now, heldNow, address);
        if (!seen.app && !container) continue;
        const auto replaces = [&](QWidget* old, QRectF drawn, bool alike, bool faded, bool gone) {
            const std::string widget =
                container ? widgetPath(*seen.widget) : widgetPath(*seen.parentGuard) + " > " + typeName(*seen.type);
            const std::string made = container ? "made again with the views of the app in it at " : "made again at ";
            replacing_.push_back({old, seen.widget, seen.parentGuard, alike, faded, gone, container, drawn,
                                  {"replaced", scene, widget, made + rectText(seen.drawn)}});
        };
        // One that left its place in this frame.
        const auto gone = std::find_if(left.begin(), left.end(), [&](const Left& old) {
            return old.seen->type == seen.type && old.seen->parent == seen.parent && overlap(old.seen->drawn, seen.drawn) >= 0.5;
        });
        if (gone != left.end()) {
            const bool alike = container ? rebuilt(before, heldBefore, *gone, address)
                                         : showSame(wordsWithin(before, gone->address), wordsWithin(now, address),
                                                    chrome(*seen.type), gone->widget, seen.widget);
            replaces(gone->widget, gone->seen->drawn, alike,
                     gone->seen->own < watchedFadeHigh || pictureLeavesAt(now, gone->seen->drawn), true);
            left.erase(gone);
            continue;
        }
        // One that still stands there, to go later. A picture of what goes, made while an earlier
        // one still fades there (words changed again mid-fade), replaces nothing: both only fade out.
        if (*seen.type == typeid(app::ScreenSnapshot)) continue;
        for (QObject* child : seen.parentGuard->children()) {
            auto* sibling = qobject_cast<QWidget*>(child);
            const auto standing = sibling && sibling != seen.widget ? now.find(sibling) : now.end();
            if (standing == now.end() || typeid(*sibling) != *seen.type || standing->second.leaving ||
                !before.count(sibling) || overlap(standing->second.drawn, seen.drawn) < 0.5)
                continue;
            const bool alike = container ? rebuilt(now, heldNow, {sibling, sibling, &standing->second}, address)
                                         : showSame(wordsWithin(now, sibling), wordsWithin(now, address), chrome(*seen.type),
                                                    sibling, seen.widget);
            replaces(sibling, standing->second.drawn, alike, standing->second.own < watchedFadeHigh, false);
            break;
        }
    }
    std::erase_if(replacing_, [&](Replacing& candidate) {
        if (!candidate.left) return false;
        // Made again showing the same, however the old one went; or showing something else where the
        // old one was deleted unfaded by the next frame, as a view that builds itself anew does. One
        // only hidden may be a view's own other state, and another record shown in a fresh view
        // is another screen; a container of Qt's own says nothing of the app's views but what they
        // show.
        const bool deleted = !candidate.old && candidate.parent && !candidate.faded && !candidate.container;
        if (candidate.alike || deleted) {
            candidate.finding.detail += candidate.alike ? ", where the one before showed the same" : ", where the one before was deleted";
            add(std::move(candidate.finding));
            return true;
        }
        return candidate.faded || !candidate.parent || candidate.waited++ > 0;
    });
}

namespace {

// Whether a leaving picture (of a part or of a screen) covers most of `drawn` in `now`.
template <class Frame> bool pictureCovers(const Frame& now, const QRectF& drawn)
{
    return std::any_of(now.begin(), now.end(), [&drawn](const auto& entry) {
        const auto& seen = entry.second;
        return (seen.leaving || *seen.type == typeid(app::ScreenSnapshot)) && area(seen.drawn & drawn) >= 0.5 * area(drawn);
    });
}


// A view of the app's own, not a test's frame around it.
bool isAppView(const std::type_info& type)
{
    const std::string& name = typeName(type);
    return name.starts_with("kestrove::") && !name.starts_with("kestrove::test::");
}

} // namespace

const MotionWatch::Seen* MotionWatch::fadingAround(const Frame& frame, const QWidget* address)
{
    const auto at = frame.find(address);
    for (const QWidget* parent = at == frame.end() ? nullptr : at->second.parent; parent;) {
        const auto found = frame.find(parent);
        if (found == frame.end()) return nullptr;
        if (found->second.fading && !found->second.leaving && found->second.opacity > watchedFadeLow) return &found->second;
        parent = found->second.parent;
    }
    return nullptr;
}

void MotionWatch::judgeLost(const Frame& before, const Frame& now, const std::string& scene)
{
    std::erase_if(lost_, [this](Lost& gone) {
        if (!gone.widget) {
            add(std::move(gone.finding));
            return true;
        }
        return gone.waited++ > 0;
    });
    for (const auto& entry : before) {
        const QWidget* address = entry.first;
        const Seen& seen = entry.second;
        // A picture of words that has faded by its own opacity is gone at its fade's end.
        if (seen.leaving || seen.blank || !seen.parent || !seen.parentGuard || area(seen.visible) < 1 ||
            seen.own * seen.pictureOpacity < watchedFadeHigh)
            continue;
        const auto found = now.find(address);
        if (seen.widget && found != now.end() && found->second.parent == seen.parent) continue;
        // The outermost that went: its parent still stands, and so does the view that fades.
        if (!now.count(seen.parent)) continue;
        const Seen* fading = fadingAround(before, address);
        if (!fading || !fading->widget || !now.count(fading->widget.data())) continue;
        if (!seen.app && wordsWithin(before, address).empty()) continue;
        if (pictureCovers(now, seen.drawn)) continue;
        const bool replaced = std::any_of(now.begin(), now.end(), [&](const auto& shown) {
            const Seen& other = shown.second;
            const auto was = before.find(shown.first);
            return other.widget && other.type == seen.type && other.parent == seen.parent &&
                   (was == before.end() || was->second.parent != seen.parent) && overlap(other.drawn, seen.drawn) >= 0.5;
        });
        // One of the app's own made again in its place is the replaced rule's.
        if (replaced && seen.app) continue;
        MotionFinding finding{replaced ? "replaced" : "lost", scene,
                              widgetPath(*seen.parentGuard) + " > " + typeName(*seen.type),
                              std::string(replaced ? "made again" : "deleted") + " at " + rectText(seen.drawn) +
                                  " while " + widgetPath(*fading->widget) + " fades"};
        if (!seen.widget)
            add(std::move(finding));
        else
            lost_.push_back({seen.widget, std::move(finding)});
    }
}

void MotionWatch::judgeCuts(const Frame& before, const Frame& now, const std::string& scene)
{
    std::erase_if(cuts_, [this](Lost& cut) {
        if (!cut.widget) {
            add(std::move(cut.finding));
            return true;
        }
        return cut.waited++ > 0;
    });
    const auto children = heldIn(before);
    for (const auto& [address, coming] : now) {
        if (!coming.widget || coming.leaving || coming.blank || !coming.parent || coming.own < watchedFadeHigh ||
            coming.looked || area(coming.visible) < 1)
            continue;
        const auto was = before.find(address);
        if (was != before.end() && was->second.widget && was->second.parent == coming.parent) continue;
        const auto parent = before.find(coming.parent);
        const auto stands = now.find(coming.parent);
        if (parent == before.end() || stands == now.end() || !isAppView(*parent->second.type) ||
            stands->second.drawn.height() > tallestRowPart)
            continue;
        const auto [first, last] = children.equal_range(coming.parent);
        for (auto child = first; child != last; ++child) {
            const Seen& going = before.at(child->second);
            const auto stays = now.find(child->second);
            if (going.widget && stays != now.end() && stays->second.parent == coming.parent) continue;
            if (going.leaving || going.blank || going.own < watchedFadeHigh || area(going.visible) < 1 ||
                overlap(going.drawn, coming.drawn) < 0.5 || pictureCovers(now, going.drawn))
                continue;
            const std::vector<QString> wentWords = wordsWithin(before, child->second);
            const std::vector<QString> cameWords = wordsWithin(now, address);
            if (!going.app && !coming.app && wentWords.empty() && cameWords.empty()) continue;
            // The same view made again, or deleted as another of its kind comes, is the replaced rule's.
            if (going.type == coming.type &&
                ((!going.widget && going.app) || showSame(wentWords, cameWords, {}, going.widget, coming.widget)))
                continue;
            MotionFinding finding{"cut", scene, widgetPath(*coming.widget),
                                  "came at " + rectText(coming.drawn) + " as " + typeName(*going.type) +
                                      " went from its place at once, neither fading, and was deleted"};
            // One only hidden may be the row's own other state; one deleted was made anew.
            if (!going.widget)
                add(std::move(finding));
            else
                cuts_.push_back({going.widget, std::move(finding)});
            break;
        }
    }
}

void MotionWatch::judgeFrozen(const Frame& now)
{
    // The outermost fading or sliding views; one whose screen shows its contents as they are
    // shows the views inside it so too.
    std::vector<const Seen*> views;
    for (const auto& [address, seen] : now)
        // A leaving picture is by design a still picture of the part as it last stood.
        if (seen.widget && seen.looked && !seen.leaving && area(seen.visible) >= 1) views.push_back(&seen);
    // Qt counts a widget its own ancestor.
    const auto inside = [](const Seen& inner, const Seen& outer) {
        return &inner != &outer && outer.widget->isAncestorOf(inner.widget);
    };
    for (const Seen* view : views) {
        if (std::any_of(views.begin(), views.end(), [&](const Seen* other) { return inside(*view, *other); })) continue;
        QWidget& window = *view->widget->window();
        if (screenShowsNow(window, view->visible.toAlignedRect())) continue;
        // The innermost views whose pictures are kept, else this one.
        std::vector<const Seen*> kept;
        for (const Seen* inner : views)
            if (inside(*inner, *view) && !screenShowsNow(window, inner->visible.toAlignedRect())) kept.push_back(inner);
        std::erase_if(kept, [&](const Seen* outer) {
            return std::any_of(kept.begin(), kept.end(), [&](const Seen* inner) { return inside(*inner, *outer); });
        });
        if (kept.empty()) kept.push_back(view);
        for (const Seen* frozen : kept)
            add({"frozen", scene_, widgetPath(*frozen->widget),
                 "the screen shows a picture of its contents from an earlier frame"});
    }
}

namespace {

bool matchesKnownWidget(const std::string& path, const KnownMotion& known)
{
    const std::string words = known.widget;
    const auto at = path.rfind(words);
    if (at == std::string::npos) return false;
    if (known.subtree) return true;
    const std::string rest = path.substr(at + words.size());
    return rest.empty() || (rest.front() == '#' && rest.find(" > ") == std::string::npos);
}

} // namespace

bool KnownMotions::excuses(const MotionFinding& finding)
{
    for (std::size_t i = 0; i < known_.size(); ++i) {
        const auto& known = known_[i];
        if (finding.rule == known.rule && matchesKnownWidget(finding.widget, known) &&
            finding.scene.find(known.scene) != std::string::npos) {
            ++seen_[i];
            return true;
        }
    }
    return false;
}

std::vector<std::string> KnownMotions::unseen() const
{
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < known_.size(); ++i)
        if (seen_[i] == 0 && !known_[i].unsteady)
            entries.push_back(std::string(known_[i].rule) + " " + known_[i].widget + " (" + known_[i].reason + ")");
    return entries;
}

} // namespace kestrove::test


