/*
 * Draws one picture in a clickable box over its caption and fades between pictures as they change.
 * The view holds the current image and the failed state, while the box reads both from it at each
 * paint and keeps the fades and the hover state itself. A new picture is looked up in the cache at
 * once, then the keyed task runs load, whose result comes back through loaded. Results carry their
 * picture id, and one for a picture since replaced is dropped. Whoever changes image_ must also
 * refresh the outline and repaint, since the box is not told otherwise.
 */
#include "Kestrove/ProjectPages/TimelinePictureView.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Views/KeyedTask.h"
#include "KestroveKit/Copy/CopyTimeline.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace kestrove::app {

namespace P = Tokens::Palette;

namespace {

// A rectangle with its own radius at the top and at the bottom.
QPainterPath pictureShape(const QRectF& frame, double top, double bottom)
{
    // Each corner is a quadratic curve with the frame's own corner as its control point. With a
    // bottom radius of 0 the curve shrinks to a point, which leaves the bottom corners square.
    QPainterPath path;
    path.moveTo(frame.left() + top, frame.top());
    path.lineTo(frame.right() - top, frame.top());
    path.quadTo(frame.topRight(), QPointF(frame.right(), frame.top() + top));
    path.lineTo(frame.right(), frame.bottom() - bottom);
    path.quadTo(frame.bottomRight(), QPointF(frame.right() - bottom, frame.bottom()));
    path.lineTo(frame.left() + bottom, frame.bottom());
    path.quadTo(frame.bottomLeft(), QPointF(frame.left(), frame.bottom() - bottom));
    path.lineTo(frame.left(), frame.top() + top);
    path.quadTo(frame.topLeft(), QPointF(frame.left() + top, frame.top()));
    path.closeSubpath();
    return path;
}

// The box: the picture fitted on the sunken ground, the "photo" mark after a failure, nothing while
// loading; its outline strengthens while the pointer is over a loaded picture.
class TimelinePictureBox final : public QAbstractButton {
public:
    explicit TimelinePictureBox(TimelinePictureView& view) : QAbstractButton(&view), view_(view)
    {
        new FocusMarkOver(*this, 8);
        setFixedHeight(static_cast<int>(TimelinePictureView::boxHeight));
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setToolTip(qt(Copy::Timeline::openPicture));
        // The hover level is read back in paintEvent, so each step of the fade has to ask for a
        // repaint.
        fade_ = new HoverFade(this, [this] { update(); });
    }

    void setOpacity(double opacity)
    {
        opacity_ = opacity;
        update();
    }
    double opacity() const { return opacity_; }
    // What the box showed fades out where it stood on `animation` while what comes takes its place.
    void letGo(TaskImageCache::Picture image, bool failed, const Animation& animation)
    {
        // A fade still running from an earlier change is stopped, and its picture is replaced at
        // once: at most one old picture is drawn under the current one.
        stopAnimations(leaving_);
        leavingImage_ = std::move(image);
        leavingFailed_ = failed;
        // Starts from the opacity reached so far. A picture replaced at 0.4 of its own fade in
        // goes from 0.4 to 0 and does not flash to full first.
        leavingOpacity_ = opacity_;
        QPointer<TimelinePictureBox> self(this);
        animate(&leaving_, animation, 0, leavingOpacity_, 0, [self](double level) {
            if (!self) return;
            self->leavingOpacity_ = level;
            self->update();
        }, [self] {
            if (!self) return;
            // Dropping the image and the failed mark makes leaving() false, so later paints skip
            // the old layer and the box no longer holds the picture.
            self->leavingImage_.reset();
            self->leavingFailed_ = false;
            self->update();
        });
    }
    // Whether a picture that was replaced still fades out.
    bool leaving() const { return leavingImage_ != nullptr || leavingFailed_; }
    // The pointer state is kept apart from the image because a picture can arrive or go while the
    // pointer rests on the box. Without an image the outline stays at its resting colour.
    bool outlined() const { return hovering_ && view_.image(); }
    void refreshOutline() { fade_->setOn(outlined()); }

    QSize sizeHint() const override { return {640, static_cast<int>(TimelinePictureView::boxHeight)}; }

protected:
    void enterEvent(QEnterEvent* event) override
    {
        hovering_ = true;
        refreshOutline();
        QAbstractButton::enterEvent(event);
    }
    void leaveEvent(QEvent* event) override
    {
        hovering_ = false;
        refreshOutline();
        QAbstractButton::leaveEvent(event);
    }

    // Paints from back to front: the ground, the picture that leaves, the current one, then the
    // outline. The outline is drawn after the clip is restored, so that it lies over the picture's
    // edge and is not cut by the rounded shape.
    void paintEvent(QPaintEvent*) override
    {
        constexpr double r = TimelinePictureView::radius;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box(rect());
        QPainterPath shape;
        shape.addRoundedRect(box, r, r);
        painter.save();
        painter.setClipPath(shape);
        painter.fillRect(box, resolve(P::sunken, *this));
        if (leaving()) paintLayer(painter, shape, leavingImage_, leavingFailed_, leavingOpacity_);
        paintLayer(painter, shape, view_.image(), view_.failed(), opacity_);
        painter.restore();
        const QColor edge = mixedColour(resolve(P::line, *this), resolve(P::lineStrong, *this), fade_->level());
        painter.setPen(QPen(edge, 1));
        painter.setBrush(Qt::NoBrush);
        // A pen 1 wide is centred on its path, so the path lies 0.5 in and the whole stroke stays
        // inside the widget. The radius shrinks by the same 0.5, from 10 to 9.5, to keep the
        // curves parallel.
        painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), r - 0.5, r - 0.5);
    }

private:
    // The picture fitted in the box, or the "photo" mark after a failure.
    void paintLayer(QPainter& painter, const QPainterPath& shape, const TaskImageCache::Picture& image, bool failed,
                    double opacity) const
    {
        constexpr double r = TimelinePictureView::radius;
        const QRectF box(rect());
        // Opacity and clip are set within save and restore, so one layer's fade does not carry
        // over to the next layer or to the outline.
        painter.save();
        painter.setOpacity(opacity);
        if (image) {
            // Converts pixels to points: an image 1200 pixels wide with a ratio of 2 counts as 600
            // wide. Ratios below 1 are taken as 1, so they cannot enlarge the picture.
            const QSizeF natural = QSizeF(image->size()) / std::max(1.0, image->devicePixelRatio());
            const auto fit = TimelinePictureView::fit(natural, box.size());
            const QRectF frame((box.width() - fit.width) / 2, fit.topInset, fit.width, fit.height);
            // setClipPath replaces the clip set by paintEvent, so the box's shape is intersected
            // again here. Without it a tall picture would paint over the rounded corners of the
            // box.
            painter.setClipPath(shape.intersected(pictureShape(frame, r, fit.overflows ? 0 : r)));
            painter.drawImage(frame, *image);
        } else if (failed) {
            const QPointF centre = box.center();
            drawSymbol(painter, "photo", QRectF(centre.x() - 10, centre.y() - 10, 20, 20), resolve(P::text4, *this));
        }
        painter.restore();
    }

    TimelinePictureView& view_;
    HoverFade* fade_ = nullptr;
    bool hovering_ = false;
    double opacity_ = 1;
    // Owns the fade of what was replaced, apart from the fade of what comes.
    QObject leaving_;
    TaskImageCache::Picture leavingImage_;
    bool leavingFailed_ = false;
    double leavingOpacity_ = 0;
};

} // namespace

TimelinePictureFit TimelinePictureView::fit(QSizeF natural, QSizeF box)
{
    const double w0 = natural.width();
    const double h0 = natural.height();
    // An image without area gives an all-zero fit, which also avoids dividing by a zero width
    // below.
    if (w0 <= 0 || h0 <= 0) return {};
    TimelinePictureFit fit;
    // Takes the smaller of the natural width and the box less 32 at each side, but at least 1 for
    // a very narrow box. In a box 640 wide, a picture of 1152 by 800 becomes 576 by 400.
    fit.width = std::min(w0, std::max(1.0, box.width() - 64));
    fit.height = h0 * fit.width / w0;
    // In a box 340 high the limit is 308. A height of 400 overflows and starts at 32, cut at the
    // bottom. A height of 100 is centred with 120 above it. A height of 300 would centre at 20, so
    // the inset is raised to 32 and 8 stay free below.
    if (fit.height > box.height() - 32) {
        fit.overflows = true;
        fit.topInset = 32;
    } else {
        fit.topInset = std::max((box.height() - fit.height) / 2, 32.0);
    }
    return fit;
}

TimelinePictureView::TimelinePictureView(AppModel& model, TimelineEntry entry, TimelinePicture picture,
                                         QWidget* parent)
    : QWidget(parent), model_(model), entry_(std::move(entry)), picture_(std::move(picture))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* box = new TimelinePictureBox(*this);
    button_ = box;
    connect(button_, &QAbstractButton::clicked, this, [this] { openViewer(); });
    column->addWidget(button_);
    auto* caption = new ThemedLabel(QString(), P::text3, this);
    caption->setFont(systemFont(13));
    caption->setWordWrap(true);
    caption_ = caption;
    column->addWidget(caption_);
    applyPicture();
    // The button's name says the caption under it.
    nameByTitle(*caption, *button_);
    // The cache is asked before the task is made, so a picture already decoded is there for the
    // first paint and the button starts enabled. Otherwise the button is disabled until there is a
    // picture to open.
    image_ = TaskImageCache::cached(scope(), picture_.id, size);
    failed_ = false;
    button_->setEnabled(image_ != nullptr);
    // The store, the scope and the task id are read when the task runs, not when it is made, so a
    // later key works with the entry_ of that moment.
    load_ = new KeyedTask<std::int64_t>(*this, model_.executor(), picture_.id, [this](std::int64_t imageId) {
        const auto store = model_.store();
        return load(QPointer<TimelinePictureView>(this), store, scope(), entry_.taskId, imageId);
    });
}

TimelinePictureView::~TimelinePictureView() = default;

std::string TimelinePictureView::scope() const
{
    // Worked out anew at each call, so it follows the store the model has now. Without a store the
    // scope is an empty string.
    const auto store = model_.store();
    return store ? TaskImageCache::scopeOf(*store) : std::string();
}

void TimelinePictureView::applyPicture()
{
    // The spoken name falls back to the file name when there is no caption, while the visible
    // label is hidden and takes no room.
    const std::string name = picture_.caption.value_or(picture_.filename);
    button_->setAccessibleName(qt(std::string(Copy::Timeline::openPicture) + ": " + name));
    caption_->setText(picture_.caption ? qt(*picture_.caption) : QString());
    caption_->setVisible(picture_.caption.has_value());
}

void TimelinePictureView::setPicture(TimelineEntry entry, TimelinePicture picture)
{
    const bool other = picture.id != picture_.id;
    entry_ = std::move(entry);
    picture_ = std::move(picture);
    applyPicture();
    // The same picture id means that only words or entry details changed. They are applied above,
    // and the image, its load and any running fade are left alone.
    if (!other) return;
    auto* box = static_cast<TimelinePictureBox*>(button_);
    // The picture replaced fades out as the new one fades in, or as the box waits for it.
    const Animation& fade = motion(Animation::quick(), reducesMotion());
    const bool shown = box->isVisible() && (image_ || failed_);
    // Must come before image_ and failed_ are overwritten, since the box takes over the old
    // values. A hidden or empty box has nothing to fade out.
    if (shown) box->letGo(image_, failed_, fade);
    image_ = TaskImageCache::cached(scope(), picture_.id, size);
    failed_ = false;
    // Under the keyboard it stays there, busy, while the new picture loads.
    setBusy(*button_, image_ == nullptr);
    box->refreshOutline();
    // Only a cached picture fades in here; one still to be loaded does so in loaded. When load
    // finds the same cached picture it passes no fade, so this one is not started again.
    if (shown && image_) {
        stopAnimations(*box);
        box->setOpacity(0);
        QPointer<TimelinePictureBox> target(box);
        animate(box, fade, 0, 0, 1, [target](double level) {
            if (target) target->setOpacity(level);
        });
    }
    button_->update();
    // Comes last, since the task reads entry_, which has to belong to the new picture by then.
    load_->setKey(picture_.id);
}

void TimelinePictureView::loaded(std::int64_t imageId, TaskImageCache::Picture image, bool fade)
{
    // A load can end after setPicture moved on to another picture. Its late result must not
    // replace the current image or mark it as failed.
    if (imageId != picture_.id) return;
    auto* box = static_cast<TimelinePictureBox*>(button_);
    const bool wasFailed = failed_;
    failed_ = image == nullptr;
    // The placeholder of a picture that could not be had fades in as a picture does.
    const bool animated = fade && (image != image_ || failed_ != wasFailed);
    image_ = std::move(image);
    // A picture that could not be had leaves the keyboard that waited for it where it was.
    setBusy(*button_, false, image_ != nullptr);
    box->refreshOutline();
    if (animated && (image_ || failed_)) {
        stopAnimations(*box);
        box->setOpacity(0);
        QPointer<TimelinePictureBox> target(box);
        animate(box, motion(Animation::quick(), reducesMotion()), 0, 0, 1, [target](double level) {
            if (target) target->setOpacity(level);
        });
    }
    box->update();
}

void TimelinePictureView::openViewer()
{
    // The viewer gets a list of just this picture, opened at index 0. Calls without a loaded image
    // do nothing, as this method can be called without a click.
    if (!image_) return;
    TaskImage image;
    image.id = picture_.id;
    image.filename = picture_.filename;
    model_.setImageViewing(ImageViewing{entry_.taskId, entry_.identifier, {std::move(image)}, 0});
}

// Static, with its arguments held by value, because the view can be destroyed while the load is
// awaited. The QPointer is therefore tested again after the wait. A failed load arrives as a null
// picture, which loaded turns into the failed state.
Task<void> TimelinePictureView::load(QPointer<TimelinePictureView> view, std::weak_ptr<WorkspaceStore> store,
                                     std::string scope, std::int64_t taskId, std::int64_t imageId)
{
    // Simply there: no fade.
    if (TaskImageCache::Picture kept = TaskImageCache::cached(scope, imageId, size)) {
        if (view) view->loaded(imageId, std::move(kept), false);
        co_return;
    }
    TaskImageCache::Picture loaded =
        co_await TaskImageCache::load(std::move(store), std::move(scope), taskId, imageId, size);
    if (view) view->loaded(imageId, std::move(loaded), true);
}

} // namespace kestrove::app
