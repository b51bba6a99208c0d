/*
 * Draws and feeds the form pieces of the share sheet. The row and the steps editor are thin
 * layouts over shared controls, while the thumbnail does the real work: its keyed task runs
 * loadShareThumbnail for the current picture's id, which answers through loaded, and loaded starts
 * the fade that paintEvent draws. Two opacities meet in the painting, one for dimming and one for
 * the picture's fade, and each runs on its own animation. All three widgets leave the decisions
 * about what is shown to their owner.
 */
#include "Kestrove/Requests/ShareRows.h"

#include "Kestrove/Controls/FieldFrame.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Requests/SheetTextEditor.h"
#include "Kestrove/Views/KeyedTask.h"
#include "KestroveKit/Copy/CopyConcourseShare.h"
#include "KestroveKit/Design/Tokens.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Text.h"

#include <QHBoxLayout>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVariantAnimation>
#include <QVBoxLayout>

namespace kestrove::app {

namespace {

namespace SP = Tokens::Palette;

// What the thumbnail is heard as: the picture by its caption, or its file's name without one (a
// caption of blanks is none).
QString shareThumbnailSpokenName(const TimelinePicture& picture)
{
    return qt(platform::trimmedOrNone(picture.caption).value_or(picture.filename));
}

// Everything comes in by value because the coroutine may outlast the call that started it. A
// picture already in the cache is handed over without waiting for the store.
Task<void> loadShareThumbnail(QPointer<ShareThumbnail> view, std::weak_ptr<WorkspaceStore> store, std::string scope,
                              std::int64_t taskId, std::int64_t pictureId)
{
    TaskImageCache::Picture picture = TaskImageCache::cached(scope, pictureId, ShareThumbnail::size);
    if (!picture)
        picture = co_await TaskImageCache::load(std::move(store), std::move(scope), taskId, pictureId,
                                                ShareThumbnail::size);
    // The thumbnail may be gone by the time a load ends, hence the guarded pointer. The id goes
    // back with the picture so that loaded can tell a late answer from the current one.
    if (view) view->loaded(pictureId, std::move(picture));
}

} // namespace

ShareRow::ShareRow(const std::string& label, bool divided, QWidget* parent) : QWidget(parent), divided_(divided)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 12, 0, 12);
    row->setSpacing(12);
    label_ = sheetLabel(label, "shareRowLabel", systemFont(13), SP::text3, this);
    label_->setElided(true);
    label_->setFixedSize(120, 28);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(label_, 0, Qt::AlignTop);
    content_ = new QVBoxLayout;
    content_->setSpacing(6);
    content_->setAlignment(Qt::AlignTop);
    row->addLayout(content_, 1);
}

void ShareRow::paintEvent(QPaintEvent*)
{
    if (!divided_) return;
    QPainter painter(this);
    // The line takes up the last of the row's own points, inside the 12 points of bottom margin,
    // so it adds nothing to the height.
    painter.fillRect(QRectF(0, height() - 1, width(), 1), resolve(SP::line, *this));
}

StepsEditor::StepsEditor(QWidget* parent) : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    editor_ = new SheetTextEditor(std::string(Copy::Concourse::Share::stepsToTryDetail), SP::text1,
                                  QMargins(10, 8, 10, 8));
    editor_->setObjectName(QStringLiteral("shareSteps"));
    editor_->setFixedHeight(92);
    editor_->setAccessibleName(qt(Copy::Concourse::Share::stepsToTry));
    frame_ = new FieldFrame(editor_, SP::canvas, 6, this);
    column->addWidget(frame_);
}

QString StepsEditor::text() const { return editor_->toPlainText(); }

void StepsEditor::setText(const QString& text)
{
    // Setting a plain text edit's text resets its cursor and undo history, so equal text is left
    // alone.
    if (editor_->toPlainText() != text) editor_->setPlainText(text);
}

ShareThumbnail::ShareThumbnail(AppModel& model, std::int64_t taskId, TimelinePicture picture, QWidget* parent)
    : QWidget(parent), picture_(std::move(picture))
{
    setFixedSize(44, 28);
    // Heard as the picture it shows, not as a text: its caption would read as a stray line.
    AccessibleActions::on(*this).oneElement(QAccessible::Graphic);
    setAccessibleName(shareThumbnailSpokenName(picture_));
    const std::weak_ptr<WorkspaceStore> store = model.store();
    const std::string scope = model.store() ? TaskImageCache::scopeOf(*model.store()) : std::string();
    load_ = new KeyedTask<std::int64_t>(
        *this, model.executor(), picture_.id,
        [view = QPointer<ShareThumbnail>(this), store, scope, taskId](std::int64_t pictureId) {
            return loadShareThumbnail(view, store, scope, taskId, pictureId);
        });
}

ShareThumbnail::~ShareThumbnail() = default;

void ShareThumbnail::setPicture(TimelinePicture picture)
{
    // The id alone decides whether this is another picture; the same id neither reloads nor fades
    // again.
    if (picture.id == picture_.id) return;
    picture_ = std::move(picture);
    setAccessibleName(shareThumbnailSpokenName(picture_));
    // Only the current image is cleared. What is drawn stays until the new load ends, so the old
    // picture does not blink away while the next one is fetched.
    image_.reset();
    load_->setKey(picture_.id);
}

void ShareThumbnail::setDimmed(bool dimmed)
{
    if (dimmed == dimmed_) return;
    dimmed_ = dimmed;
    stopAnimations(*this);
    // A hidden thumbnail has nobody to animate for, so it takes its final opacity at once and is
    // right when it appears.
    if (!isVisible()) {
        drawnOpacity_ = shownOpacity();
        update();
        return;
    }
    // Starting from the opacity drawn now lets a change turned round halfway, say at 0.7, go back
    // from there without a jump.
    animate(this, motion(Animation::quick(), reducesMotion()), 0, drawnOpacity_, shownOpacity(), [this](double opacity) {
        drawnOpacity_ = opacity;
        update();
    });
}

void ShareThumbnail::loaded(std::int64_t pictureId, TaskImageCache::Picture image)
{
    // A load started for an earlier picture can end after setPicture has moved on; its result must
    // not replace the newer one.
    if (pictureId != picture_.id) return;
    image_ = std::move(image);
    // A picture that goes back to none fades out as a new one fades in.
    if (!image_ && !drawn_) return;
    if (image_) drawn_ = image_;
    if (!fadeIn_) {
        fadeIn_ = new QVariantAnimation(this);
        connect(fadeIn_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            fade_ = value.toDouble();
            update();
        });
        // The outgoing picture is let go only at the natural end of a fade. Stopping the animation
        // does not emit finished, so a restart does not drop it early.
        connect(fadeIn_, &QVariantAnimation::finished, this, [this] {
            if (!image_) drawn_.reset();
        });
    }
    const Animation& animation = motion(Animation::quick(), reducesMotion());
    fadeIn_->stop();
    fadeIn_->setDuration(durationMs(animation));
    fadeIn_->setEasingCurve(easingCurve(animation));
    // A new picture starts from nothing, while a fade-out starts from wherever the last fade had
    // got to.
    fadeIn_->setStartValue(image_ ? 0.0 : fade_);
    fadeIn_->setEndValue(image_ ? 1.0 : 0.0);
    fadeIn_->start();
}

void ShareThumbnail::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(drawnOpacity_);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 4, 4);
    painter.fillPath(shape, resolve(SP::sunken, *this));
    if (!drawn_ || drawn_->isNull()) return;
    painter.setClipPath(shape);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF natural = drawn_->size();
    // The larger ratio makes the picture cover the box. An image of 400 by 200 gives 0.11 and
    // 0.14, so it is drawn 56 by 28 and loses 6 points on each side; one of 100 by 200 gives 0.44,
    // is drawn 44 by 88 and shows its top 28 points.
    const double scale = std::max(width() / natural.width(), height() / natural.height());
    const QSizeF drawn = natural * scale;
    // The two opacities multiply: a dimmed picture halfway through its fade is drawn at 0.4 times
    // 0.5, which is 0.2.
    painter.setOpacity(drawnOpacity_ * fade_);
    painter.drawImage(QRectF(QPointF((width() - drawn.width()) / 2, 0), drawn), *drawn_);
}

} // namespace kestrove::app
