/*
 * Covers the window with one task image at a time, with a header, step arrows and a strip of
 * thumbnails, and can hand the image to the desktop. Clicks and keys do not change the viewer
 * directly: they ask the model, whose change signal leads to refresh(), which derives the face and
 * updates the parts from it. The picture comes from the shared cache, a smaller one standing in
 * while the full one loads. Two pictures and a progress value drive the cross-fades, so the old
 * picture and its place must be saved before the new one is set. Closing starts with dismiss(),
 * after which changes in the model are ignored while the viewer fades out.
 */
#include "Kestrove/Images/TaskImageViewer.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Controls/KeyNames.h"
#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Images/TaskImagePicture.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Views/SafeOpeners.h"
#include "KestroveKit/Async/OffMain.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyLabels.h"
#include "KestroveKit/Store/WorkspaceStore.h"
#include "Platform/Files.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace kestrove::app {

namespace {

namespace fs = std::filesystem;

constexpr int viewerHeaderTop = 18;
constexpr int viewerHeaderHeight = 34;
constexpr int viewerHeaderGap = 6;
constexpr int viewerBottom = 20;
constexpr int viewerStripGap = 4;
constexpr int viewerThumbWidth = 56;
constexpr int viewerThumbHeight = 42;
constexpr int viewerAreaInsetX = 76;
constexpr int viewerAreaInsetY = 12;

// Takes the length from the view, which need not end in a null character.
QString viewerText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// Keyboard focus on the dark backdrop: a white ring inside the button's shape.
void paintViewerFocus(QPainter& painter, const QRectF& shape, double radius)
{
    painter.save();
    // Full opacity, so the ring of a dimmed button is as clear as any other; restore() brings the
    // button's own level back.
    painter.setOpacity(1);
    painter.setPen(QPen(Qt::white, 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(shape.adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
    painter.restore();
}

// A white symbol in a circle of white at 10 %; 30 % as a whole while disabled.
class ViewerCircleButton final : public QAbstractButton {
public:
    // Only the pointer to the symbol's name is kept, so the name must outlive the button; the
    // callers here pass string literals.
    ViewerCircleButton(const char* symbol, int diameter, double glyph, QWidget* parent)
        : QAbstractButton(parent), symbol_(symbol), glyph_(glyph)
    {
        setFixedSize(diameter, diameter);
        setCursor(Qt::PointingHandCursor);
        // Reached by Tab; a click leaves the keys with the viewer.
        setFocusPolicy(Qt::TabFocus);
    }
    // With `animation`, the button dims or lights there on it; without, at once.
    void setDimming(double to, const Animation* animation)
    {
        // An animation still running would go on writing its own values. It stops first, and the
        // new one begins at the opacity reached so far.
        stopAnimations(*this);
        const auto apply = [this](double level) {
            opacity_ = level;
            update();
        };
        if (animation && opacity_ != to)
            animate(this, *animation, 0, opacity_, to, apply);
        else
            apply(to);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(opacity_);
        painter.setPen(Qt::NoPen);
        // 26 of 255 is about 10 %; while pressed it rises to 46, about 18 %.
        painter.setBrush(QColor(255, 255, 255, isDown() ? 46 : 26));
        painter.drawEllipse(QRectF(rect()));
        const QPointF centre = QRectF(rect()).center();
        drawSymbol(painter, symbol_, QRectF(centre.x() - glyph_ / 2, centre.y() - glyph_ / 2, glyph_, glyph_),
                   Qt::white, 1.6);
        if (hasFocus()) paintViewerFocus(painter, QRectF(rect()), width() / 2.0);
    }

private:
    const char* symbol_;
    double glyph_;
    double opacity_ = 1;
};

// "Open in Preview" on a capsule of white at 10 %.
class ViewerCapsuleButton final : public QAbstractButton {
public:
    ViewerCapsuleButton(QString text, QWidget* parent) : QAbstractButton(parent)
    {
        setLiteralText(*this, std::move(text));
        setFont(systemFont(12, QFont::Medium));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        // Comes after the text and the font, since sizeHint() measures both.
        setFixedSize(sizeHint());
    }
    // Margin 10, symbol 13, gap 6, the text, margin 10. The text begins at 29, and 39 is that plus
    // the right margin, as used in paintEvent().
    QSize sizeHint() const override { return {10 + 13 + 6 + QFontMetrics(font()).horizontalAdvance(text()) + 10, 26}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, isDown() ? 46 : 26));
        painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
        const QColor ink(255, 255, 255, 217);
        drawSymbol(painter, "arrow.up.forward.app", QRectF(10, (height() - 13) / 2.0, 13, 13), ink);
        painter.setPen(ink);
        painter.setFont(font());
        painter.drawText(QRectF(29, 0, width() - 39, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
        if (hasFocus()) paintViewerFocus(painter, QRectF(rect()), height() / 2.0);
    }
};

// The yellow ring of the shown thumbnail and the white one of keyboard focus, over its picture.
class ViewerThumbnailRing final : public QWidget {
public:
    explicit ViewerThumbnailRing(QWidget* parent) : QWidget(parent)
    {
        // The ring covers the whole thumbnail, so without this it would take the clicks meant for
        // the button.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // Holds the thumbnail's selection itself, not just its look: selected() reads it, and it
    // changes at once while the level follows.
    bool shown = false;
    bool focused = false;
    // How far the yellow ring has come in: it follows `shown` on the strip's animation.
    double level = 0;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        if (level > 0) {
            QColor ring(0xF2, 0xC4, 0x3A);
            ring.setAlphaF(static_cast<float>(level));
            painter.setPen(QPen(ring, 2));
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
        }
        // Drawn 2.5 further in, so a thumbnail that is both shown and focused has its two rings
        // side by side, not one over the other.
        if (focused) paintViewerFocus(painter, QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5), 3);
    }
};

// One thumbnail of the strip: the picture at strip size, ringed in yellow while shown.
class ViewerThumbnail final : public QAbstractButton {
public:
    ViewerThumbnail(AppModel& model, std::int64_t taskId, const TaskImage& image, QWidget* parent)
        : QAbstractButton(parent)
    {
        setFixedSize(viewerThumbWidth, viewerThumbHeight);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setToolTip(qt(image.filename));
        setAccessibleName(qt(Copy::Images::imageNamed(image.filename)));
        AccessibleActions::on(*this).oneElement(QAccessible::Button).selectable([this] { return selected(); });
        picture_ = new TaskImagePicture(model, taskId, image, 4.0 / 3.0, 5, TaskImageCache::Size::strip, this);
        // The picture fills the button, so clicks have to pass through it.
        picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
        picture_->setGeometry(rect());
        ring_ = new ViewerThumbnailRing(this);
        ring_->setGeometry(rect());
        ring_->hide();
        fade_ = new QGraphicsOpacityEffect(this);
        // The button owns the effect from here on, and deletes it if another is ever set; fade_ is
        // good only while this one stays.
        setGraphicsEffect(fade_);
    }
    // With `animation`, the ring and the dimming go there on it; without, at once.
    void setSelected(bool selected, double opacity, const Animation* animation)
    {
        if (selected != this->selected()) AccessibleActions::selectionChanged(*this);
        ring_->shown = selected;
        stopAnimations(*this);
        // The start values are what is on screen now, read after the old animation has stopped, so
        // a quick second step goes on without a jump. A fade from 0.4 to 1 stands at 0.7 at half
        // progress.
        const double ringFrom = ring_->level;
        const double ringTo = selected ? 1 : 0;
        const double fadeFrom = fade_->opacity();
        const auto apply = [this, ringFrom, ringTo, fadeFrom, opacity](double progress) {
            ring_->level = ringFrom + (ringTo - ringFrom) * progress;
            // At full opacity it is drawn without the effect: drawn through it, what fades in
            // inside (a picture that arrives) would be drawn by a second painter on the window.
            const double level = fadeFrom + (opacity - fadeFrom) * progress;
            fade_->setOpacity(level);
            fade_->setEnabled(level < 1);
            showRing();
        };
        // An animation is started only when the ring or the opacity really has somewhere to go;
        // otherwise the end state is applied directly.
        if (animation && (ringFrom != ringTo || fadeFrom != opacity))
            animate(this, *animation, 0, 0, 1, apply);
        else
            apply(1);
    }
    bool selected() const { return ring_->shown; }

protected:
    // Left empty because the child picture and the ring draw all there is to see; QAbstractButton
    // requires the override.
    void paintEvent(QPaintEvent*) override {}
    void focusInEvent(QFocusEvent* event) override
    {
        QAbstractButton::focusInEvent(event);
        ring_->focused = true;
        showRing();
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QAbstractButton::focusOutEvent(event);
        ring_->focused = false;
        showRing();
    }

private:
    void showRing()
    {
        // Hidden when there is neither a yellow ring nor focus to draw. It is raised each time so
        // that it stays above the picture.
        ring_->setVisible(ring_->level > 0 || ring_->focused);
        ring_->raise();
        ring_->update();
    }

    TaskImagePicture* picture_ = nullptr;
    ViewerThumbnailRing* ring_ = nullptr;
    QGraphicsOpacityEffect* fade_ = nullptr;
};

// The result goes out through the shared string, because the operation passed to perform() returns
// no value. The parameters are shared pointers by value, so the coroutine itself keeps the store
// and the string alive while it waits.
Task<void> fetchViewerImageBytes(std::shared_ptr<WorkspaceStore> store, std::int64_t taskId, std::int64_t imageId,
                                 std::shared_ptr<std::string> bytes)
{
    *bytes = co_await store->taskImage(taskId, imageId);
}

// Blocking, so it runs on a worker. A failure leaves as an exception; the caller shows those
// derived from std::runtime_error as a toast.
fs::path writeViewerImageFile(fs::path folder, std::string name, std::string bytes)
{
    platform::ensurePrivateFolder(folder);
    // A link in place of the folder would send the file elsewhere.
    if (fs::is_symlink(folder))
        throw platform::FileError("Not a folder", folder, std::make_error_code(std::errc::too_many_symbolic_link_levels));
    const auto path = folder / name;
    writeChosenFile(path, bytes);
    return path;
}

} // namespace

// Fetches the bytes, decides from them whether this is an image, writes a file on a worker and
// asks the desktop to open it. The model may go during any wait, so it is held by a guarded
// pointer and tested again before each toast.
Task<void> openTaskImageWithDesktop(QPointer<AppModel> model, std::int64_t taskId, TaskImage image, fs::path root)
{
    if (!model) co_return;
    auto store = model->store();
    if (!store) co_return;
    auto bytes = std::make_shared<std::string>();
    // The shared pointers are captured by value, so the operation can be run without relying on
    // this coroutine's locals.
    AppModel::Operation fetch = [store, taskId, imageId = image.id, bytes] {
        return fetchViewerImageBytes(store, taskId, imageId, bytes);
    };
    // A fetch that did not succeed ends here, and no toast is added at this point.
    if (!co_await model->perform(std::nullopt, fetch)) co_return;
    // The name is derived from both the uploaded name and the format the bytes show. If none can
    // be made, the image is refused with the same message as bytes that are no image.
    const auto name = imagePreviewFileNameFor(image.filename, TaskImageCache::sniffedFormat(*bytes));
    // Only images are opened, whatever the file was called when it was uploaded.
    if (!name || receivedFileKind(*name, "", *bytes) != ReceivedFileKind::image) {
        if (model) model->showToast(std::string(Copy::Images::couldNotLoad), Tone::error, "exclamationmark.octagon");
        co_return;
    }
    fs::path path;
    try {
        path = co_await offMain(&writeViewerImageFile, imagePreviewFolder(root, image.id), *name, *bytes);
    } catch (const std::runtime_error& error) {
        if (model) model->showToast(error.what(), Tone::error, "exclamationmark.octagon");
        co_return;
    }
    // The desktop's failure to open it is not reported.
    desktopActions().openUrl(QUrl::fromLocalFile(QString::fromStdString(path.string())));
}

// The fixed parts are made once here and live as long as the viewer; only the thumbnails are
// replaced later. refresh() uses all of them, so it has to be the last call.
TaskImageViewer::TaskImageViewer(AppModel& model, QWidget* parent)
    : CoveringOverlay(parent), model_(model), previewRoot_(receivedFilesFolder())
{
    setObjectName(QStringLiteral("taskImageViewer"));
    setFocusPolicy(Qt::StrongFocus);
    // Mouse events the viewer does not handle stop here instead of reaching its parent.
    setAttribute(Qt::WA_NoMousePropagation);
    // Dark in both appearances: the pictures' frames and the spinner take the dark colours.
    forceAppearance(*this, Appearance::dark);

    header_ = new QWidget(this);
    auto* row = new QHBoxLayout(header_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    title_ = new QLabel(header_);
    // A filename is shown letter for letter: one such as "<b>a</b>.png" must not be read as
    // markup.
    title_->setTextFormat(Qt::PlainText);
    title_->setObjectName(QStringLiteral("viewerTitle"));
    title_->setFont(systemFont(13, QFont::DemiBold));
    title_->setStyleSheet(QStringLiteral("color: #FFFFFF;"));
    detail_ = new QLabel(header_);
    detail_->setTextFormat(Qt::PlainText);
    detail_->setObjectName(QStringLiteral("viewerDetail"));
    detail_->setFont(systemFont(11, QFont::Normal, FontDesign::monospaced));
    detail_->setStyleSheet(QStringLiteral("color: rgba(255, 255, 255, 153);"));
    titles->addWidget(title_);
    titles->addWidget(detail_);
    // A dialog named by its header, which is not read again.
    AccessibleActions::on(*this).readAs(QAccessible::Dialog);
    AccessibleActions::on(*title_).hidden();
    AccessibleActions::on(*detail_).hidden();
    row->addLayout(titles, 1);
    row->addSpacing(16);
    preview_ = new ViewerCapsuleButton(viewerText(Copy::Images::openInPreview), header_);
    preview_->setObjectName(QStringLiteral("viewerPreview"));
    row->addWidget(preview_, 0, Qt::AlignVCenter);
    close_ = new ViewerCircleButton("xmark", 28, 10, header_);
    close_->setObjectName(QStringLiteral("viewerClose"));
    // Escape closes the viewer: told as the button's shortcut, not heard in its help.
    setKeyedToolTip(*close_, Copy::Images::closeWithKey());
    close_->setAccessibleName(viewerText(Copy::Images::close));
    row->addWidget(close_, 0, Qt::AlignVCenter);

    previous_ = new ViewerCircleButton("chevron.left", 40, 13, this);
    previous_->setObjectName(QStringLiteral("viewerPrevious"));
    next_ = new ViewerCircleButton("chevron.right", 40, 13, this);
    next_->setObjectName(QStringLiteral("viewerNext"));
    // The arrows step as these buttons do: told as their keys, as Escape is the close button's.
    tellKey(*previous_, QKeySequence(Qt::Key_Left));
    tellKey(*next_, QKeySequence(Qt::Key_Right));
    spinner_ = new ProgressSpinner(16, this);
    spinner_->hide();
    spokenPicture_ = paintedText(*this, QString(), QAccessible::Graphic);
    spokenFailure_ = paintedText(*this, viewerText(Copy::Images::couldNotLoad));
    strip_ = new QWidget(this);
    auto* stripRow = new QHBoxLayout(strip_);
    stripRow->setContentsMargins(0, 0, 0, 0);
    stripRow->setSpacing(8);

    QPointer<AppModel> guarded(&model_);
    connect(close_, &QAbstractButton::clicked, this, [guarded] {
        if (guarded) guarded->closeImageViewer();
    });
    connect(previous_, &QAbstractButton::clicked, this, [this] {
        // At an end of the list there may be no target, and then nothing happens. Otherwise the
        // model moves, and the viewer follows through its change signal.
        if (viewing_)
            if (const auto target = imageViewerStep(*viewing_, -1)) model_.goToImage(*target);
    });
    connect(next_, &QAbstractButton::clicked, this, [this] {
        if (viewing_)
            if (const auto target = imageViewerStep(*viewing_, +1)) model_.goToImage(*target);
    });
    connect(preview_, &QAbstractButton::clicked, this, [this] {
        if (!viewing_ || viewing_->images.empty()) return;
        // The job gets copies of the task id, the image and the folder and no pointer to the
        // viewer, so it can finish after the viewer has closed.
        spawn(model_.executor(),
              openTaskImageWithDesktop(QPointer<AppModel>(&model_), viewing_->taskId, face_.shown, previewRoot_));
    });
    connect(&model_, &AppModel::changed, this, [this](AppProperty property) {
        // While it fades out, the viewer keeps the last image, whatever the model shows next.
        if (property == AppProperty::imageViewing && !leaving_) refresh();
    });
    refresh();
}

std::string TaskImageViewer::scope() const
{
    const auto store = model_.store();
    return store ? TaskImageCache::scopeOf(*store) : std::string();
}

void TaskImageViewer::refresh()
{
    viewing_ = model_.imageViewing();
    // With nothing to view, the former face and parts are left as they are.
    if (!viewing_) return;
    face_ = imageViewerFace(*viewing_);
    title_->setText(qt(face_.shown.filename));
    QString detail = qt(face_.identifier);
    if (face_.position) detail += QStringLiteral("  ·  ") + qt(*face_.position);
    detail_->setText(detail);
    // An arrow is hidden only when the face has no step for it. At an end of the list it can still
    // be there, disabled and dimmed, as applyStep sets it below.
    previous_->setVisible(face_.previous.has_value());
    next_->setVisible(face_.next.has_value());
    QString header = qt(face_.shown.filename) + QStringLiteral(", ") + qt(face_.identifier);
    if (face_.position) header += QStringLiteral(", ") + qt(*face_.position);
    setAccessibleName(header);
    spokenPicture_->setAccessibleName(qt(face_.spoken));
    // Another image of the same list: the pictures cross-fade and the strip follows, on the quick curve.
    const bool stepped = shownId_ && *shownId_ != face_.shown.id && isVisible();
    // Null means that changes are applied at once: on the first image, while hidden, or when the
    // shown image is the same.
    const Animation* moving = stepped ? &motion(Animation::quick(), reducesMotion()) : nullptr;
    // An arrow that comes to an end dims on the pictures' curve.
    const auto applyStep = [moving](QAbstractButton* button, const std::optional<ImageViewerStepButton>& step) {
        if (!step) return;
        button->setEnabled(step->enabled);
        // The cast relies on both arrows having been made as ViewerCircleButton in the
        // constructor.
        static_cast<ViewerCircleButton*>(button)->setDimming(step->opacity, moving);
        button->setToolTip(qt(step->help));
        button->setAccessibleName(qt(step->help));
    };
    applyStep(previous_, face_.previous);
    applyStep(next_, face_.next);
    // Comes before the pictures are placed, because pictureBox() leaves room for the strip only
    // when there are thumbnails.
    rebuildStrip(moving);
    // A change in the model that keeps the shown image leaves its load and any running fade alone.
    if (shownId_ != face_.shown.id) {
        shownId_ = face_.shown.id;
        stopAnimations(*pictureFade_);
        // The old picture and its place are saved before startLoad() replaces picture_;
        // pictureTarget() measures picture_, so later it would give the new one's place.
        leavingPicture_ = moving ? picture_ : nullptr;
        leavingTarget_ = pictureTarget();
        startLoad();
        // 1 means fully there, with no fade. It goes back to 0 only when there is an old picture
        // to fade from.
        arriving_ = 1;
        if (moving && leavingPicture_) {
            arriving_ = 0;
            animate(pictureFade_, *moving, 0, 0, 1,
                    [this](double progress) {
                        arriving_ = progress;
                        update();
                    },
                    [this] { leavingPicture_ = nullptr; });
        }
    }
    // Needed after every refresh: the full filename was set above and is shortened here, and the
    // strip may have changed its width.
    layoutParts();
    update();
}

void TaskImageViewer::rebuildStrip(const Animation* moving)
{
    std::vector<std::int64_t> ids;
    for (const auto& thumb : face_.strip) ids.push_back(thumb.image.id);
    // With the same images in the same order the buttons are kept, so a step can animate them and
    // keyboard focus is not lost. With another list, new buttons are made and take their state at
    // once.
    if (ids != stripIds_) {
        moving = nullptr;
        // Deleted later, not now: the click that led here may have come from one of these buttons,
        // whose handler is still running.
        for (auto* old : thumbnails_) old->deleteLater();
        thumbnails_.clear();
        stripIds_ = ids;
        for (const auto& thumb : face_.strip) {
            auto* button = new ViewerThumbnail(model_, viewing_->taskId, thumb.image, strip_);
            // The index is copied into the handler, because face_ is replaced on each refresh.
            const auto index = thumb.index;
            connect(button, &QAbstractButton::clicked, this, [this, index] { model_.goToImage(index); });
            strip_->layout()->addWidget(button);
            thumbnails_.push_back(button);
        }
    }
    // Buttons and strip entries match by position: the ids were either equal or the buttons have
    // just been rebuilt from the same entries.
    for (std::size_t i = 0; i < thumbnails_.size(); ++i) {
        auto* button = static_cast<ViewerThumbnail*>(thumbnails_[i]);
        button->setSelected(face_.strip[i].selected, face_.strip[i].opacity, moving);
        button->setAccessibleName(qt(face_.strip[i].spoken));
    }
    strip_->setVisible(!thumbnails_.empty());
    strip_->adjustSize();
}

void TaskImageViewer::startLoad()
{
    if (!viewing_ || viewing_->images.empty()) return;
    const auto imageId = face_.shown.id;
    const auto here = scope();
    // The full picture is already there, so any failure mark and the spinner go and no job is
    // started.
    if (auto full = TaskImageCache::cached(here, imageId, TaskImageCache::Size::full)) {
        picture_ = std::move(full);
        failed_ = false;
        stopAnimations(*failureFade_);
        failure_ = 0;
        showSpinner(false);
        placeSpokenParts();
        update();
        return;
    }
    // A smaller picture at once while the full one comes.
    picture_ = TaskImageCache::cached(here, imageId, TaskImageCache::Size::tile);
    if (!picture_) picture_ = TaskImageCache::cached(here, imageId, TaskImageCache::Size::card);
    failed_ = false;
    stopAnimations(*failureFade_);
    failure_ = 0;
    // The spinner shows only while there is nothing to look at; over a smaller picture the load
    // runs unseen.
    showSpinner(!picture_);
    placeSpokenParts();
    update();
    // Stops a second job for the image being loaded. Only the latest id is kept, so going from
    // image 1 to 2 and back while both still load starts another job for 1; the cache is asked
    // again there before anything is decoded.
    if (loadingId_ == imageId) return;
    loadingId_ = imageId;
    spawn(model_.executor(),
          load(QPointer<TaskImageViewer>(this), model_.store(), here, viewing_->taskId, imageId));
}

Task<void> TaskImageViewer::load(QPointer<TaskImageViewer> view, std::weak_ptr<WorkspaceStore> weakStore,
                                 std::string scope, std::int64_t taskId, std::int64_t imageId)
{
    // On a failure what is shown stays; a failure mark only where nothing is.
    TaskImageCache::Picture result = co_await TaskImageCache::load(std::move(weakStore), std::move(scope), taskId,
                                                                   imageId, TaskImageCache::Size::full);
    // Null once the viewer has been deleted; a picture that loaded is in the cache all the same.
    if (view) view->applyLoaded(imageId, std::move(result));
}

void TaskImageViewer::applyLoaded(std::int64_t imageId, TaskImageCache::Picture picture)
{
    // A late result for an earlier image must not clear the mark of the load that followed it.
    if (loadingId_ == imageId) loadingId_.reset();
    // A result for an image already left is dropped (the cache keeps it).
    const auto& viewing = model_.imageViewing();
    // Compared with what the model shows now. The empty list is tested first, since there would be
    // no element to index.
    if (!viewing || viewing->images.empty() ||
        viewing->images[static_cast<std::size_t>(shownImageIndex(*viewing))].id != imageId)
        return;
    if (picture) {
        // The full picture fades in over the smaller one on the quick curve; over a step's
        // cross-fade still running it takes the arriving side.
        if (isVisible() && !leavingPicture_) {
            // May be null when only the spinner was showing; the new picture then fades in alone.
            // The place is measured before picture_ changes, because the two sizes can differ.
            leavingPicture_ = picture_;
            leavingTarget_ = pictureTarget();
            arriving_ = 0;
            stopAnimations(*pictureFade_);
            animate(pictureFade_, motion(Animation::quick(), reducesMotion()), 0, 0, 1,
                    [this](double progress) {
                        arriving_ = progress;
                        update();
                    },
                    [this] { leavingPicture_ = nullptr; });
        }
        picture_ = std::move(picture);
        failed_ = false;
    } else if (!picture_) {
        // Reached only when no smaller picture stands in. With one on screen, a failed load
        // changes nothing the user sees.
        failed_ = true;
        // On the quick curve, as a picture would have come.
        stopAnimations(*failureFade_);
        // While hidden there is no fade to watch, so the mark is at full strength from the start.
        failure_ = isVisible() ? 0 : 1;
        if (isVisible())
            animate(failureFade_, motion(Animation::quick(), reducesMotion()), 0, 0, 1, [this](double level) {
                failure_ = level;
                update();
            });
    }
    showSpinner(!picture_ && !failed_);
    placeSpokenParts();
    update();
}

void TaskImageViewer::showSpinner(bool shown)
{
    // Repeated calls with the same state do nothing, so a fade that is running is not started
    // again.
    if (spinner_->isVisible() == shown) return;
    // It comes and goes on the pictures' curve, crossing what takes its place or what it follows.
    const bool seen = isVisible() && !leaving_;
    const Animation& fade = motion(Animation::quick(), reducesMotion());
    if (shown) {
        spinner_->show();
        if (seen) ShiftFade{}.insert(*spinner_, fade);
        return;
    }
    if (seen) fadeOutWhereItStood(*spinner_, QSizeF(0, 0), fade, this);
    spinner_->hide();
}

QRectF TaskImageViewer::pictureBox() const
{
    // In a 1000 × 700 window with a strip: top is 18 + 34 + 6 = 58, bottom is 700 − 20 − 46 = 634,
    // and the box is 848 × 552 at (76, 70). In a very small window the sides stop at 0 instead of
    // going negative.
    const int top = viewerHeaderTop + viewerHeaderHeight + viewerHeaderGap;
    const int stripSpace = thumbnails_.empty() ? 0 : viewerStripGap + viewerThumbHeight;
    const int bottom = height() - viewerBottom - stripSpace;
    return QRectF(viewerAreaInsetX, top + viewerAreaInsetY, std::max(0, width() - 2 * viewerAreaInsetX),
                  std::max(0, bottom - top - 2 * viewerAreaInsetY));
}

void TaskImageViewer::layoutParts()
{
    header_->setGeometry(24, viewerHeaderTop, std::max(0, width() - 48), viewerHeaderHeight);
    // Shortened from the face's full filename and not from the label's text, so letters come back
    // when the window grows. The room is what the buttons and gaps leave, at least 40.
    title_->setText(QFontMetrics(title_->font())
                        .elidedText(qt(face_.shown.filename), Qt::ElideMiddle,
                                    std::max(40, header_->width() - 16 - preview_->width() - close_->width() - 24)));
    const QRectF box = pictureBox();
    // Arrows and spinner are centred on the picture's box, not on the window, so they move up when
    // a strip takes room below.
    const int middle = static_cast<int>(box.center().y());
    previous_->move(20, middle - previous_->height() / 2);
    next_->move(width() - 20 - next_->width(), middle - next_->height() / 2);
    const QSize spin = spinner_->sizeHint();
    spinner_->setGeometry(static_cast<int>(box.center().x()) - spin.width() / 2, middle - spin.height() / 2,
                          spin.width(), spin.height());
    const QSize stripSize = strip_->sizeHint();
    // In the 1000 × 700 example the box ends at 622, so the strip starts at 622 + 12 + 4 = 638 and
    // ends at 680, which is 20 above the lower edge.
    strip_->setGeometry((width() - stripSize.width()) / 2, static_cast<int>(box.bottom()) + viewerAreaInsetY + viewerStripGap,
                        stripSize.width(), viewerThumbHeight);
    placeSpokenParts();
}

void TaskImageViewer::placeSpokenParts()
{
    const QRectF target = pictureTarget();
    // For a screen reader there is either the picture or the failure text, never both; while the
    // spinner runs there is neither.
    spokenPicture_->setVisible(!target.isEmpty());
    spokenPicture_->setGeometry(target.toAlignedRect());
    spokenFailure_->setVisible(target.isEmpty() && failed_);
    const QRectF box = pictureBox();
    spokenFailure_->setGeometry(QRect(0, static_cast<int>(box.center().y()) - 10, width(), 20));
}

void TaskImageViewer::resizeEvent(QResizeEvent* event)
{
    CoveringOverlay::resizeEvent(event);
    layoutParts();
}

void TaskImageViewer::showEvent(QShowEvent* event)
{
    CoveringOverlay::showEvent(event);
    // The viewer itself takes the focus, so arrow keys and Escape work without a click first.
    setFocus(Qt::OtherFocusReason);
}

QRectF TaskImageViewer::pictureTarget() const
{
    const QRectF box = pictureBox();
    // An empty rectangle means that no picture is drawn; painting, the spoken parts and the click
    // test all go by it.
    if (!picture_ || picture_->isNull() || box.isEmpty()) return {};
    // Fits in both directions, so small pictures grow too. In a box of 848 × 552, a 4000 × 2000
    // picture becomes 848 × 424 and a 100 × 100 one becomes 552 × 552.
    const QSizeF fitted = QSizeF(picture_->size()).scaled(box.size(), Qt::KeepAspectRatio);
    return {box.center().x() - fitted.width() / 2, box.center().y() - fitted.height() / 2, fitted.width(),
            fitted.height()};
}

void TaskImageViewer::appear()
{
    auto* fade = new QGraphicsOpacityEffect(this);
    fade->setOpacity(0);
    setGraphicsEffect(fade);
    QPointer<TaskImageViewer> self(this);
    animate(this, motion(Animation::standard(), reducesMotion()), 0, 0, 1, [self, fade](double level) {
        // Tested before fade is touched: dismiss() sets an effect of its own, and Qt deletes the
        // former one at that moment, which would leave this pointer dangling.
        if (!self || self->leaving_) return;
        fade->setOpacity(level);
        // Removing the effect deletes it, so this has to be the last use of fade. From then on the
        // viewer is drawn directly.
        if (level >= 1) self->setGraphicsEffect(nullptr);
    });
}

void TaskImageViewer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), QColor(0, 0, 0, 224));
    const QRectF box = pictureBox();
    const QRectF target = pictureTarget();
    const auto drawPicture = [&painter](const QRectF& at, const QImage& image, double opacity) {
        painter.setOpacity(opacity);
        // A soft shadow 8 points down, spread over 24.
        painter.setPen(Qt::NoPen);
        // Drawn from the outside in: ring 12 reaches 24 out with an alpha that rounds down to 0,
        // ring 1 reaches 2 out with an alpha of 7. The rings overlap, so the shadow adds up
        // towards the picture, and the radius grows with the spread to keep the corners parallel.
        for (int ring = 12; ring >= 1; --ring) {
            const double spread = ring * 2.0;
            painter.setBrush(QColor(0, 0, 0, static_cast<int>(102.0 / 12.0 * (1.0 - ring / 13.0))));
            painter.drawRoundedRect(at.translated(0, 8).adjusted(-spread, -spread, spread, spread), 6 + spread,
                                    6 + spread);
        }
        QPainterPath shape;
        shape.addRoundedRect(at, 6, 6);
        // The clip lasts for this image only; left in place, it would cut off whatever is drawn
        // next.
        painter.save();
        painter.setClipPath(shape);
        painter.drawImage(at, image);
        painter.restore();
        painter.setOpacity(1);
    };
    // The image left fades out where it stood while the next one fades in.
    if (leavingPicture_ && !leavingPicture_->isNull() && arriving_ < 1 && !leavingTarget_.isEmpty())
        drawPicture(leavingTarget_, *leavingPicture_, 1 - arriving_);
    if (!target.isEmpty()) {
        // Stays at 1 outside a fade, so the picture is then drawn solid.
        drawPicture(target, *picture_, arriving_);
    } else if (failed_ && failure_ > 0) {
        painter.setOpacity(failure_);
        const QColor ink(255, 255, 255, 179);
        const QFont font = systemFont(13);
        const QString text = viewerText(Copy::Images::couldNotLoad);
        const int textWidth = QFontMetrics(font).horizontalAdvance(text);
        // Symbol 16, gap 8, then the text: the whole line is centred as one, and the text starts
        // 24 after its left end.
        const double total = 16 + 8 + textWidth;
        const double left = box.center().x() - total / 2;
        drawSymbol(painter, "photo", QRectF(left, box.center().y() - 8, 16, 16), ink);
        painter.setPen(ink);
        painter.setFont(font);
        painter.drawText(QRectF(left + 24, box.center().y() - 10, textWidth + 2, 20), Qt::AlignVCenter | Qt::AlignLeft,
                         text);
    }
}

void TaskImageViewer::keyPressEvent(QKeyEvent* event)
{
    if (!viewing_) return QWidget::keyPressEvent(event);
    // Keys without a meaning here remain "other". What the decision does not consume goes on to
    // the base class.
    ImageViewerKey key = ImageViewerKey::other;
    if (event->key() == Qt::Key_Left) key = ImageViewerKey::left;
    if (event->key() == Qt::Key_Right) key = ImageViewerKey::right;
    if (event->key() == Qt::Key_Escape || event->matches(QKeySequence::Cancel)) key = ImageViewerKey::escape;
    // The decision is a value of its own, so it still holds if the calls to the model below
    // refresh the viewer and replace viewing_.
    const auto action = imageViewerKeyAction(*viewing_, key);
    if (!action.consumed) return QWidget::keyPressEvent(event);
    event->accept();
    if (action.closes) model_.closeImageViewer();
    if (action.goTo) model_.goToImage(*action.goTo);
}

void TaskImageViewer::mousePressEvent(QMouseEvent* event)
{
    // A click on the backdrop (not on the picture) closes.
    event->accept();
    // Before a picture has come the target is empty and contains no point, so a left click on the
    // backdrop closes then too. Other mouse buttons are swallowed without effect.
    if (event->button() != Qt::LeftButton || pictureTarget().contains(event->position())) return;
    model_.closeImageViewer();
}

void TaskImageViewer::dismiss()
{
    // A second call would start the fade over, so only the first one counts.
    if (leaving_) return;
    leaving_ = true;
    stopCovering();
    // Clicks reach what lies beneath from now on, although the viewer can still be seen.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Closed while it still comes in, it goes from the opacity it is drawn at.
    const auto* coming = qobject_cast<const QGraphicsOpacityEffect*>(graphicsEffect());
    // Read before the new effect is set, which deletes the old one. With no effect, appear() has
    // finished or was not called, and the fade starts from 1.
    const double from = coming && coming->isEnabled() ? coming->opacity() : 1;
    // On only while below full opacity: at full, Qt draws the viewer straight onto the window, and
    // cannot draw the strip's dimmed thumbnails inside it that way (they fade through effects too).
    auto* fade = new QGraphicsOpacityEffect(this);
    fade->setOpacity(from);
    fade->setEnabled(from < 1);
    setGraphicsEffect(fade);
    QPointer<TaskImageViewer> self(this);
    animate(this, motion(Animation::standard(), reducesMotion()), 0, from, 0, [self, fade](double level) {
        if (!self) return;
        fade->setOpacity(level);
        // Switched on by the first step below full opacity, when the viewer begins to fade.
        fade->setEnabled(level < 1);
        if (level <= 0) {
            self->hide();
            // Deletes itself, but only from the event loop, because this code still runs inside
            // the viewer's own animation.
            self->deleteLater();
        }
    });
}

} // namespace kestrove::app
