/*
 * Builds the images section of a Task: its grid of image and upload tiles, the design's picture,
 * the add menus, the drop highlight and the question before a removal. Whatever changes, be it the
 * Task, an upload or a drag, ends in recompute(), which derives a new face from task_ and the
 * shared state and brings the widgets in line with it. placeGrid() reuses tiles by image or upload
 * id, so only arrivals and departures fade. Picked, pasted and dropped images go through
 * addFiles() or addIncoming() to uploads that hold the state themselves and may outlive the
 * section.
 */
#include "Kestrove/Inspector/TaskImagesSection.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Controls/DrawnLift.h"
#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/MessageSheet.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/ProgressSpinner.h"
#include "Kestrove/Controls/SectionHeader.h"
#include "Kestrove/Controls/ShadowHost.h"
#include "Kestrove/Controls/SoftShadow.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Images/TaskImagePicture.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Views/Presentation.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyLabels.h"
#include "KestroveKit/Design/Tokens.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QImage>
#include <QKeySequence>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>
#include <cmath>
#include <utility>

namespace kestrove::app {

namespace {

namespace P = Tokens::Palette;

constexpr int imagesGridMinColumn = 150;
constexpr int imagesGridMaxColumn = 210;
constexpr int imagesGridColumnGap = 12;
constexpr int imagesGridRowGap = 14;
constexpr int imagesTileNameGap = 6;
constexpr int imagesTileNameHeight = 15;
constexpr double imagesTileRadius = 8;

// The length is passed along because a string_view need not end in a null character.
QString imagesText(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// One local file among the URLs is enough; a drag of web links alone is refused.
bool imagesDragCarriesFiles(const QMimeData* data)
{
    if (!data || !data->hasUrls()) return false;
    const auto urls = data->urls();
    return std::any_of(urls.begin(), urls.end(), [](const QUrl& url) { return url.isLocalFile(); });
}

// Lays its tiles in adaptive columns 150 to 210 points wide, 12 apart, rows 14 apart.
class TaskImagesGrid final : public QWidget {
public:
    explicit TaskImagesGrid(QWidget* parent) : QWidget(parent)
    {
        // Without the height-for-width flag in the policy a layout would not ask heightForWidth(),
        // and the rows would not follow the width.
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
    // The tiles in reading order, images before uploads. A tile that is fading out is still a
    // child of the grid but no longer listed here, so place() leaves it where it is.
    std::vector<QWidget*> cells;

    struct Columns {
        int count = 1;
        int width = imagesGridMinColumn;
    };
    // Fits as many columns of the least width as it can, then shares out the rest. At 640 points
    // that is (640 + 12) / 162 = 4 columns of (640 - 36) / 4 = 151. At 300 points it is one
    // column, held to 210.
    static Columns columnsFor(int width)
    {
        Columns columns;
        // The extra gap makes up for the last column, which has none after it.
        columns.count = std::max(1, (width + imagesGridColumnGap) / (imagesGridMinColumn + imagesGridColumnGap));
        columns.width = std::min(imagesGridMaxColumn,
                                 (width - imagesGridColumnGap * (columns.count - 1)) / columns.count);
        // A width of 0, as before the first layout, would give columns of no width.
        columns.width = std::max(columns.width, 1);
        return columns;
    }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        if (cells.empty()) return 0;
        const auto columns = columnsFor(width);
        // Division rounded up: 5 cells in 4 columns make (5 + 3) / 4 = 2 rows. At 640 points a
        // tile is 134 high, so the grid needs 2 * 134 + 14 = 282.
        const int rows = static_cast<int>((cells.size() + static_cast<std::size_t>(columns.count) - 1) /
                                          static_cast<std::size_t>(columns.count));
        return rows * TaskImageTile::heightFor(columns.width) + (rows - 1) * imagesGridRowGap;
    }
    QSize sizeHint() const override { return {640, heightForWidth(640)}; }
    void place()
    {
        const auto columns = columnsFor(width());
        const int height = TaskImageTile::heightFor(columns.width);
        for (std::size_t index = 0; index < cells.size(); ++index) {
            // Cells fill row by row: with 4 columns, index 5 lands in column 1 of row 1.
            const int column = static_cast<int>(index % static_cast<std::size_t>(columns.count));
            const int row = static_cast<int>(index / static_cast<std::size_t>(columns.count));
            cells[index]->setGeometry(column * (columns.width + imagesGridColumnGap),
                                      row * (height + imagesGridRowGap), columns.width, height);
        }
        // The number of cells may have changed without a change of width, so the layout is told to
        // ask for the height again.
        updateGeometry();
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        place();
    }
};

// The tile's remove button: a white cross on a black disc in 6 points of padding.
class TaskImageRemoveButton final : public QAbstractButton {
public:
    explicit TaskImageRemoveButton(QWidget* parent) : QAbstractButton(parent)
    {
        setFixedSize(32, 32);
        setCursor(Qt::PointingHandCursor);
        // A click on the cross leaves the keyboard focus where it was.
        setFocusPolicy(Qt::NoFocus);
        setToolTip(imagesText(Copy::Images::removeImage));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF disc(6, 6, 20, 20);
        painter.setPen(QPen(QColor(255, 255, 255, 41), 1));
        painter.setBrush(QColor(0x14, 0x14, 0x14));
        // The inset of half a point keeps the outer edge of the 1 point pen within the disc.
        painter.drawEllipse(disc.adjusted(0.5, 0.5, -0.5, -0.5));
        drawSymbol(painter, "xmark", disc.adjusted(6, 6, -6, -6), Qt::white, 1.8);
    }
};

// The dashed highlight of a drop, 10 points beyond the section on every side: a widget of the
// nearest ancestor with room for it, under the section's branch so the content stays on top.
class TaskImagesDropOutline final : public QWidget {
public:
    explicit TaskImagesDropOutline(QWidget* parent) : QWidget(parent)
    {
        // The outline may cover an ancestor's area around the section, so it lets mouse events
        // through to what lies there.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("taskImagesDropOutline"));
        AccessibleActions::on(*this).hidden();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        painter.fillPath(shape, resolve(P::accentWash, *this));
        QPen dashed(resolve(P::accentLine, *this), 1);
        dashed.setDashPattern({5, 4});
        dashed.setCapStyle(Qt::FlatCap);
        dashed.setJoinStyle(Qt::MiterJoin);
        dashed.setMiterLimit(10);
        painter.setPen(dashed);
        painter.drawPath(shape);
    }
};

} // namespace

// ---- Add menu

TaskImagesAddMenu::TaskImagesAddMenu(QString title, std::function<void()> choose, std::function<void()> paste,
                                     QWidget* parent)
    : QAbstractButton(parent), choose_(std::move(choose)), paste_(std::move(paste))
{
    new FocusMarkOver(*this, 8);
    setLiteralText(*this, title);
    setObjectName(QStringLiteral("taskImagesAddMenu"));
    setCursor(Qt::PointingHandCursor);
    setFont(systemFont(12));
    setToolTip(imagesText(Copy::Images::acceptedFormats));
    setAccessibleName(title);
    menu_ = new QMenu(this);
    connect(menu_, &QMenu::aboutToShow, this, [this] {
        // Filled anew at each opening, so that the paste entry is enabled by what the clipboard
        // holds at that moment.
        menu_->clear();
        menu_->addAction(imagesText(Copy::Images::chooseImages), this, [this] {
            if (choose_) choose_();
        });
        auto* paste = menu_->addAction(imagesText(Copy::Images::pasteImage), this, [this] {
            if (paste_) paste_();
        });
        paste->setEnabled(canPasteImages());
    });
    // A press chooses files, from the pointer, the keyboard or a screen reader alike; the menu is
    // offered to a screen reader as its own action, and to the keyboard on Alt+Down or the menu key.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (choose_) choose_();
    });
    AccessibleActions::attach(*this, [this] {
        return std::vector<AccessibleAction>{{QAccessibleActionInterface::showMenuAction(), [this] { openMenu(); }}};
    });
}

QSize TaskImagesAddMenu::sizeHint() const
{
    // The text gets 18 points before it for the symbol and its gap, and 16 after it for the
    // chevron. A title 60 points wide asks for 94 by 22. paintEvent() draws to the same offsets.
    const QFontMetrics metrics(font());
    return {18 + metrics.horizontalAdvance(text()) + 16, 22};
}

QRectF TaskImagesAddMenu::disclosureRect() const
{
    // The last 14 points over the full height, a larger target than the 7 point chevron drawn in
    // it.
    return QRectF(width() - 14, 0, 14, height());
}

void TaskImagesAddMenu::openMenu()
{
    // popup() returns at once, unlike exec(), so no nested event loop runs here. The menu hangs
    // from the button's lower left corner.
    menu_->popup(mapToGlobal(QPoint(0, height())));
}

void TaskImagesAddMenu::mouseReleaseEvent(QMouseEvent* event)
{
    // A release on the chevron opens the menu in place of a click, so the file chooser stays shut.
    // As the base class does not see this release, the pressed look is taken back by hand.
    if (disclosureRect().contains(event->position())) {
        setDown(false);
        openMenu();
        return;
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void TaskImagesAddMenu::keyPressEvent(QKeyEvent* event)
{
    // Alt has to be the only modifier; a plain Down goes on to the base class.
    if (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier) {
        openMenu();
        return event->accept();
    }
    QAbstractButton::keyPressEvent(event);
}

void TaskImagesAddMenu::contextMenuEvent(QContextMenuEvent* event)
{
    // A context menu asked for anywhere on the button, not just on the chevron, brings the same
    // menu.
    openMenu();
    event->accept();
}

void TaskImagesAddMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor colour = resolve(P::text2, *this);
    if (isDown()) colour = withOpacity(colour, 0.7);
    const double middle = height() / 2.0;
    drawSymbol(painter, "photo.badge.plus", QRectF(0, middle - 7, 14, 14), colour);
    painter.setPen(colour);
    painter.setFont(font());
    // The text's box stops 14 points short of the right edge, where disclosureRect() begins.
    painter.drawText(QRectF(18, 0, width() - 18 - 14, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    drawSymbol(painter, "chevron.down", QRectF(width() - 10, middle - 3.5, 7, 7), colour, 1.4);
}

// ---- Image tile

TaskImageTile::TaskImageTile(AppModel& model, std::int64_t taskId, TaskImageTileFace face, std::function<void()> open,
                             std::function<void()> remove, QWidget* parent)
    : QWidget(parent), face_(std::move(face)), open_(std::move(open)), remove_action_(std::move(remove))
{
    new FocusMarkOver(*this, 8);
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    // The lift and the shadow rise and settle on the hover's curve.
    hoverFade_ = new HoverFade(this, [this] { applyHoverLook(); });
    // A button to the keyboard too: Tab reaches it, Space or Return opens the viewer, and the
    // menu key brings its menu, which holds the removal.
    setFocusPolicy(Qt::TabFocus);
    // The ratio of 4 to 3 is the one heightFor() and resizeEvent() use to lay the picture out.
    picture_ = new TaskImagePicture(model, taskId, face_.image, 4.0 / 3.0, imagesTileRadius, TaskImageCache::Size::tile, this);
    // Drawn in a face of its own, which its hover's lift draws higher whatever effect it is given.
    new LiftFace(*picture_, [picture = picture_](QPainter& painter) { picture->paintPicture(painter); });
    // Clicks on the picture reach the tile, whose own handlers decide what they open.
    picture_->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* name = new ThemedLabel(QString(), P::text2, this);
    name->setFont(systemFont(11, QFont::Normal, FontDesign::monospaced));
    name_ = name;
    auto* removeButton = new TaskImageRemoveButton(this);
    remove_ = removeButton;
    // Starts hidden, in step with the hover state; showRemoveButton() brings it in.
    remove_->hide();
    // The tile offers the removal as an action of its own, hovered or not: the cross is not heard
    // as a second one.
    AccessibleActions::on(*remove_).hidden();
    // The right is checked at the click and not when connecting, since setFace() may change it
    // during the tile's life.
    connect(remove_, &QAbstractButton::clicked, this, [this] {
        if (face_.canRemove && remove_action_) remove_action_();
    });
    // Offered whether or not the image may be removed; without the right it does nothing.
    AccessibleActions::attach(*this, [this] {
        return std::vector<AccessibleAction>{{imagesText(Copy::Images::removeImage), [this] {
                                                  if (face_.canRemove && remove_action_) remove_action_();
                                              }}};
    })
        .oneElement(QAccessible::Button)
        .pressable([this] {
            if (open_) open_();
        });
    // Comes last because it fills the picture, the name and the remove button made above. The
    // parameter is taken by value, so handing over the member itself is fine.
    setFace(face_);
}

int TaskImageTile::heightFor(int width)
{
    // The picture at 4 to 3, a gap and the line for the name: a width of 151 gives 113 + 6 + 15 =
    // 134. resizeEvent() has to split the height in the same way.
    return static_cast<int>(std::lround(width * 3.0 / 4.0)) + imagesTileNameGap + imagesTileNameHeight;
}

void TaskImageTile::setFace(TaskImageTileFace face)
{
    face_ = std::move(face);
    // A tile that is reused for the same image keeps its picture; setImage() loads only when the
    // id differs.
    picture_->setImage(face_.image);
    setToolTip(qt(face_.help));
    setAccessibleName(qt(face_.spoken));
    remove_->setAccessibleName(qt(face_.removeSpoken));
    // The right to remove may have come or gone while the pointer rests on the tile.
    showRemoveButton();
    // A new filename needs shortening again although the size is the same, so the layout step is
    // run by hand.
    resizeEvent(nullptr);
}

void TaskImageTile::resizeEvent(QResizeEvent* event)
{
    // Null when called from setFace(), where there is no real event to pass on.
    if (event) QWidget::resizeEvent(event);
    const int pictureHeight = static_cast<int>(std::lround(width() * 3.0 / 4.0));
    picture_->setGeometry(0, 0, width(), pictureHeight);
    name_->setGeometry(0, pictureHeight + imagesTileNameGap, width(), imagesTileNameHeight);
    // Shortened in the middle, so that the start of the name and its extension both stay readable.
    name_->setText(QFontMetrics(name_->font()).elidedText(qt(face_.image.filename), Qt::ElideMiddle, width()));
    remove_->move(width() - remove_->width(), 0);
    // The cross overlaps the picture's upper right corner and has to lie above it.
    remove_->raise();
}

void TaskImageTile::setHovered(bool hovered)
{
    // Without this a repeated enter or leave would start the fade over.
    if (hovered == hovered_) return;
    hovered_ = hovered;
    showRemoveButton();
    hoverFade_->setOn(hovered_);
}

void TaskImageTile::showRemoveButton()
{
    // It takes both the right and the hover, so losing either one hides the button.
    const bool shown = face_.canRemove && hovered_;
    if (shown == removeShown_) return;
    removeShown_ = shown;
    // It follows the hover on the quick curve, whatever Reduce Motion says.
    const Animation fading = Animation::quick().keepingCurve();
    if (shown) {
        ShiftFade{}.insert(*remove_, fading);
        remove_->raise();
    } else {
        // The callback is empty: the button is kept for the next hover, where a leaving tile would
        // be deleted.
        ShiftFade{}.remove(*remove_, fading, {});
    }
}

namespace {

// The hovered picture: black at 16 %, radius 8, 3 points down.
const SoftShadow tileHoverShadow{0.16, 8, QPointF(0, 3)};
constexpr double tileHoverLift = 1;

} // namespace

ShadowHost* TaskImageTile::shadowHost() const
{
    // Null results only when no host surrounds the picture and the tile is itself the window;
    // applyHoverLook() then casts no shadow.
    if (auto* host = ShadowHost::around(*picture_)) return host;
    // A tile shown without a page that hosts its shadow casts it in its window.
    QWidget* shown = window();
    return shown == this ? nullptr : &ShadowHost::on(*shown);
}

double TaskImageTile::liftShown() const { return drawnLift(*picture_); }

SoftShadow TaskImageTile::shadowShown() const
{
    const auto* host = ShadowHost::around(*picture_);
    const auto cast = host ? host->castBy(*picture_) : std::nullopt;
    // Without a host, or with nothing cast yet, the answer is an empty shadow.
    return cast ? cast->second : SoftShadow{};
}

void TaskImageTile::applyHoverLook()
{
    // The fade calls this at each step. At a level of 0.5 the picture is lifted by half a point
    // and the shadow is mixed halfway between none and the full hover shadow.
    const double level = hoverFade_->level();
    // Reduce Motion leaves the lift out; the shadow still eases in and out.
    const double lift = reducesMotion() ? 0 : tileHoverLift * level;
    setDrawnLift(*picture_, lift);
    // Its host draws the shadow whole, and the lifted picture's edge above the tile, which the
    // tile's own bounds would cut.
    if (auto* host = shadowHost())
        host->castLifted(*picture_, QRectF(picture_->rect()).translated(0, -lift), imagesTileRadius,
                         SoftShadow::mixed({}, tileHoverShadow, level), lift,
                         [picture = picture_](QPainter& painter) { picture->paintPicture(painter); });
}

void TaskImageTile::enterEvent(QEnterEvent* event)
{
    setHovered(true);
    QWidget::enterEvent(event);
}

void TaskImageTile::leaveEvent(QEvent* event)
{
    setHovered(false);
    QWidget::leaveEvent(event);
}

void TaskImageTile::mousePressEvent(QMouseEvent* event)
{
    // Accepting the left press makes this tile the receiver of the release that follows. Other
    // buttons are left to the parent.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void TaskImageTile::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton) return;
    // The release has to fall on the picture: dragging off it before letting go cancels the click,
    // and the name below it does not open the viewer.
    if (picture_->geometry().contains(event->position().toPoint()) && open_) open_();
}

void TaskImageTile::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    // A key with a modifier, or a tile that has nothing to open, goes on to the base class.
    if (event->modifiers() == Qt::NoModifier && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter) &&
        open_) {
        open_();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TaskImageTile::contextMenuEvent(QContextMenuEvent* event)
{
    // A new menu for each request, which deletes itself once closed, so nothing of an earlier face
    // is left in it.
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The tile's help text serves as the name of the opening entry too.
    menu->addAction(qt(face_.help), this, [this] {
        if (open_) open_();
    });
    // Unlike the screen reader's action, the entry is missing altogether without the right to
    // remove.
    if (face_.canRemove) {
        menu->addSeparator();
        menu->addAction(imagesText(Copy::Images::removeImage), this, [this] {
            if (remove_action_) remove_action_();
        });
    }
    menu->popup(event->globalPos());
}

// ---- Upload tile

TaskImageUploadTile::TaskImageUploadTile(TaskImageUploadFace face, QWidget* parent)
    : QWidget(parent), face_(std::move(face))
{
    spinner_ = new ProgressSpinner(14, this);
    setAccessibleName(qt(face_.spoken));
    AccessibleActions::on(*this).oneElement(QAccessible::Graphic);
}

void TaskImageUploadTile::setUpload(TaskImageUploadFace face, TaskImageCache::Picture preview)
{
    face_ = std::move(face);
    // Null until the preview is decoded; paintEvent() then shows the plain ground alone.
    preview_ = std::move(preview);
    setAccessibleName(qt(face_.spoken));
    update();
}

void TaskImageUploadTile::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The same share of the height as in TaskImageTile, so both kinds line up in one grid. The
    // spinner is centred in this area, not in the whole tile.
    const int pictureHeight = static_cast<int>(std::lround(width() * 3.0 / 4.0));
    const QSize spin = spinner_->sizeHint();
    spinner_->setGeometry((width() - spin.width()) / 2, (pictureHeight - spin.height()) / 2, spin.width(),
                          spin.height());
}

void TaskImageUploadTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame(0, 0, width(), std::round(width() * 3.0 / 4.0));
    QPainterPath shape;
    shape.addRoundedRect(frame, 8, 8);
    // The clip rounds the corners of the ground and the preview. It ends with restore(), as the
    // edge and the text below are drawn without it.
    painter.save();
    painter.setClipPath(shape);
    painter.fillRect(frame, resolve(P::sunken, *this));
    if (preview_ && !preview_->isNull()) {
        // Fills the frame and lets the clip cut the overhang: a square preview in a frame of 200
        // by 150 is drawn at 200 by 200, losing 25 points above and below.
        const QSizeF filled = QSizeF(preview_->size()).scaled(frame.size(), Qt::KeepAspectRatioByExpanding);
        painter.setOpacity(0.45);
        painter.drawImage(QRectF(frame.center().x() - filled.width() / 2, frame.center().y() - filled.height() / 2,
                                 filled.width(), filled.height()),
                          *preview_);
        painter.setOpacity(1);
    }
    painter.restore();
    QPainterPath edge;
    // Moved in by half a point for the pen, with the radius smaller by the same amount so the
    // curve stays parallel to the clip.
    edge.addRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
    painter.setPen(QPen(resolve(P::lineSoft, *this), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(edge);
    painter.setPen(resolve(P::text3, *this));
    painter.setFont(systemFont(11));
    // The text stands on the line where an image tile has its filename.
    painter.drawText(QRectF(0, frame.bottom() + imagesTileNameGap, width(), imagesTileNameHeight),
                     Qt::AlignLeft | Qt::AlignVCenter, imagesText(Copy::Images::uploading));
}

// ---- Section

TaskImagesSection::TaskImagesSection(AppModel& model, TaskDetail task, QWidget* brief, QWidget* parent)
    : QWidget(parent), model_(model), task_(std::move(task)), state_(std::make_shared<TaskImagesSectionState>()),
      brief_(brief)
{
    setObjectName(QStringLiteral("taskImagesSection"));
    // Qt delivers no drag or drop events to a widget without this.
    setAcceptDrops(true);
    // Command-V is caught while the focus is on a view inside it, which leaves the key to it: the
    // section itself would be a nameless filler to a screen reader that follows the focus there.
    state_->taskId = task_.id;
    // Holds a bare `this` in a state that uploads may keep alive longer than the section. It
    // therefore has to be cleared wherever the section lets go of a state: in the destructor and
    // in setTask().
    state_->changed = [this] { recompute(); };

    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(28);
    auto* top = new QWidget(this);
    auto* topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(0, 0, 0, 0);
    topColumn->setSpacing(10);
    if (brief_) {
        // The Brief moves into this section's column, so that its header can carry the add menu
        // and the drop hint can stand right below it.
        brief_->setParent(top);
        topColumn->addWidget(brief_);
        // SectionHeader carries no meta-object: told apart by its C++ type.
        for (auto* child : brief_->findChildren<QWidget*>())
            if ((briefHeader_ = dynamic_cast<SectionHeader*>(child))) break;
    }
    auto* hint = new ThemedLabel(QString(), P::text2, top);
    hint->setObjectName(QStringLiteral("taskImagesDropHint"));
    hint->setFont(systemFont(12));
    dropHint_ = hint;
    topColumn->addWidget(dropHint_);
    stack->addWidget(top);
    briefMotion_ = new LayoutMotion(*top, {3});

    design_ = new QWidget(this);
    design_->setObjectName(QStringLiteral("taskImagesDesign"));
    auto* designColumn = new QVBoxLayout(design_);
    designColumn->setContentsMargins(0, 0, 0, 0);
    designColumn->setSpacing(12);
    designColumn->addWidget(new SectionHeader(std::string(Copy::Images::fromItsDesign), std::nullopt, nullptr, design_));
    stack->addWidget(design_);

    images_ = new QWidget(this);
    images_->setObjectName(QStringLiteral("taskImagesBlock"));
    auto* imagesColumn = new QVBoxLayout(images_);
    imagesColumn->setContentsMargins(0, 0, 0, 0);
    imagesColumn->setSpacing(12);
    imagesHeader_ = new SectionHeader(std::string(Copy::Images::title), 0, nullptr, images_);
    imagesColumn->addWidget(imagesHeader_);
    grid_ = new TaskImagesGrid(images_);
    imagesColumn->addWidget(grid_);
    gridMotion_ = new LayoutMotion(*grid_);
    stack->addWidget(images_);
    hintMotion_ = new LayoutMotion(*this, {2});

    // Needs every widget made above, so it comes last. As built_ is not yet set, the first look
    // appears without animation.
    recompute();
}

TaskImagesSection::~TaskImagesSection()
{
    // The uploads go on; this section no longer hears of them.
    state_->changed = nullptr;
    // The outline is usually the child of an ancestor and would stay behind when the section goes.
    // As a child of the section it is deleted along with it.
    if (outline_ && outline_->parentWidget() != this) outline_->deleteLater();
    if (confirmation_) confirmation_->deleteLater();
}

void TaskImagesSection::setTask(TaskDetail task)
{
    // An equal Task changes nothing on screen and would only cost a rebuild.
    if (task == task_) return;
    if (task.id != task_.id) {
        // Another Task starts from fresh state; the uploads of the last one go on without showing here.
        state_->changed = nullptr;
        state_ = std::make_shared<TaskImagesSectionState>();
        state_->changed = [this] { recompute(); };
        // The sheet still asks about the last Task. Its handler holds that Task's state and id,
        // not the new ones, so closing it leaves the new state untouched.
        if (confirmation_) confirmation_->close();
        // Another Task's images should be there at once, without gliding in from the tiles of the
        // last one.
        built_ = false;
    }
    task_ = std::move(task);
    state_->taskId = task_.id;
    recompute();
}

std::vector<TaskImageTile*> TaskImagesSection::tiles() const
{
    // The grid mixes image and upload tiles; the cast picks out one kind and keeps the order.
    std::vector<TaskImageTile*> found;
    for (auto* cell : static_cast<TaskImagesGrid*>(grid_)->cells)
        if (auto* tile = qobject_cast<TaskImageTile*>(cell)) found.push_back(tile);
    return found;
}

std::vector<TaskImageUploadTile*> TaskImagesSection::uploadTiles() const
{
    std::vector<TaskImageUploadTile*> found;
    for (auto* cell : static_cast<TaskImagesGrid*>(grid_)->cells)
        if (auto* tile = qobject_cast<TaskImageUploadTile*>(cell)) found.push_back(tile);
    return found;
}

// Compares the new face with the current one, then swaps the menus, shows or hides the hint and
// the blocks, places the tiles and at last the drop outline. It runs for every notify() of the
// state, so each step either finds out whether it has work to do or can be repeated without
// effect.
void TaskImagesSection::recompute()
{
    const auto next = taskImagesSectionFace(task_, state_->uploads, state_->dropping);
    // The Brief's menu is made anew when its title changes, when it has to come or go, or while no
    // header was found to carry it.
    const bool briefMenuChanged = next.briefAccessory != face_.briefAccessory || !briefHeader_ ||
                                  (next.briefAccessory.has_value() != (briefAdd_ != nullptr));
    const bool imagesMenuChanged = next.imagesAccessory.has_value() != (imagesAdd_ != nullptr);
    // Replaced only after the comparisons above, which need the former face.
    face_ = next;
    // The menus keep these callbacks, so they look whether the section still exists before they
    // call it.
    QPointer<TaskImagesSection> self(this);
    const auto choose = [self] {
        if (self) self->chooseFiles();
    };
    const auto paste = [self] {
        if (self) self->pasteFromPasteboard();
    };
    // The Brief's menu is a little taller than its header's title: the header takes its height on
    // the change's curve with the images' room, and what follows it in the Brief glides. Under
    // Reduce Motion it changes at once, keeping an upload's tile from waiting on its fade.
    const auto takeBriefMenu = [this, &choose, &paste] {
        // Refers to the local `choose` and `paste`, so it has to run before recompute() returns.
        // The menu copies both.
        briefAdd_ = face_.briefAccessory ? new TaskImagesAddMenu(qt(*face_.briefAccessory), choose, paste) : nullptr;
        briefHeader_->setAccessory(briefAdd_);
    };
    // A Brief without a SectionHeader has no place for the menu, so none is made.
    const bool briefMenuTaken = briefHeader_ && briefMenuChanged;
    // Here only coming and going counts; a menu that is already there stays as it is.
    if (imagesMenuChanged) {
        imagesAdd_ = face_.imagesAccessory ? new TaskImagesAddMenu(qt(*face_.imagesAccessory), choose, paste) : nullptr;
        imagesHeader_->setAccessory(imagesAdd_);
    }
    // The drop hint fades in and out with the quick curve, and what follows it makes and closes
    // its room on the same curve; both follow the drag, whatever Reduce Motion says.
    const bool hintFades = dropHint_->isVisibleTo(this) != face_.dropHint.has_value();
    // A hint that goes keeps its last text, so it still has its words while it fades.
    if (face_.dropHint) dropHint_->setText(qt(*face_.dropHint));
    const auto showHint = [this] { dropHint_->setVisible(face_.dropHint.has_value()); };
    if (hintFades)
        hintMotion_->play(Animation::quick().keepingCurve(), showHint);
    else
        showHint();
    // A change of the Task's images plays on the grid motion, which Reduce Motion leaves out; one of
    // the uploads alone on the standard animation, which it shortens. As the first tile comes or the
    // last goes, the images' block and the design's trade their room on it, what follows gliding.
    std::vector<std::int64_t> imageIds;
    // The ids are compared in order, so a new order of the same images counts as a change too. A
    // new filename alone does not.
    for (const auto& tile : face_.tiles) imageIds.push_back(tile.image.id);
    const bool imagesChange = imageIds != shownImageIds_;
    shownImageIds_ = std::move(imageIds);
    const Animation& change = imagesChange ? Animation::gentle() : Animation::standard();
    // False for the first build, and for a change of images under Reduce Motion.
    const bool animated = built_ && !(imagesChange && reducesMotion());
    const bool plays = animated && isVisible();
    const auto showBlocks = [&] {
        applyDesign();
        images_->setVisible(face_.showsImages);
        if (briefMenuTaken) briefMotion_->play(change, takeBriefMenu, plays && !reducesMotion());
    };
    // Equality here means a mismatch: a block that is hidden but should show, or shown but should
    // not. isHidden() tells the block's own setting, where isVisible() would also be false
    // whenever the section itself is not on screen.
    if (images_->isHidden() == face_.showsImages || design_->isHidden() == face_.design.has_value())
        hintMotion_->play(change, showBlocks, plays);
    else
        showBlocks();
    imagesHeader_->setCount(face_.count);
    applyGrid(change, animated);
    placeDropOutline();
    // Sent at the end of every pass, whether or not something visible has changed, and after the
    // widgets agree with the new face.
    emit sectionChanged();
}

void TaskImagesSection::applyDesign()
{
    design_->setVisible(face_.design.has_value());
    if (!face_.design) return;
    // The same design keeps its widget and with it the picture already loaded. This also holds
    // when the block was hidden in between.
    if (designPicture_ && designPicture_->image().id == face_.design->id) return;
    if (designPicture_) designPicture_->deleteLater();
    designPicture_ = new TaskImagePicture(model_, task_.id, *face_.design, 4.0 / 3.0, 8, TaskImageCache::Size::tile,
                                          design_);
    // The widest column of the grid at 4 to 3: 210 * 3 / 4 = 157.5, rounded up to 158.
    designPicture_->setFixedSize(210, 158);
    static_cast<QVBoxLayout*>(design_->layout())->addWidget(designPicture_, 0, Qt::AlignLeft);
}

void TaskImagesSection::applyGrid(const Animation& change, bool animated)
{
    // Kept tiles glide to their new cells and the grid's height follows; tiles come and go on
    // their own fades, on the same animation.
    gridMotion_->play(change, [this, &change, animated] { placeGrid(animated ? &change : nullptr); }, animated);
}

// Builds the new list of cells by drawing on the old one: a tile whose id is still in the face is
// updated and kept, a missing one is made, and what is left over fades away. A null `change`
// places everything at once, without fades.
void TaskImagesSection::placeGrid(const Animation* change)
{
    auto* grid = static_cast<TaskImagesGrid*>(grid_);
    std::vector<QWidget*> cells;
    std::vector<QWidget*> previous = grid->cells;
    // Takes the match out of `previous`, so a cell is used once at most and the remainder is
    // exactly the tiles that leave.
    const auto reuse = [&](auto predicate) -> QWidget* {
        const auto found = std::find_if(previous.begin(), previous.end(), predicate);
        if (found == previous.end()) return nullptr;
        QWidget* cell = *found;
        previous.erase(found);
        return cell;
    };
    const Animation& entering = motion(change ? *change : Animation::standard(), reducesMotion());
    QPointer<TaskImagesSection> self(this);
    for (const auto& tileFace : face_.tiles) {
        auto* kept = reuse([&](QWidget* cell) {
            auto* tile = qobject_cast<TaskImageTile*>(cell);
            return tile && tile->face().image.id == tileFace.image.id;
        });
        // The predicate has already established the type, so a static_cast will do; a null stays
        // null.
        if (auto* tile = static_cast<TaskImageTile*>(kept)) {
            tile->setFace(tileFace);
            cells.push_back(tile);
            continue;
        }
        // The callbacks stay with the tile for its whole life, so they hold copies and not
        // references into face_, which the next recompute() replaces.
        const auto image = tileFace.image;
        auto* tile = new TaskImageTile(
            model_, task_.id, tileFace,
            // A kept tile moves when an earlier image goes: its place is looked up as it opens.
            [self, id = image.id] {
                if (!self) return;
                for (const auto& shown : self->face_.tiles)
                    if (shown.image.id == id) self->model_.openImageViewer(self->task_, shown.index);
            },
            [self, image] {
                if (self) self->askToRemove(image);
            },
            grid);
        // A child added to a parent that is already visible stays hidden until it is shown.
        tile->show();
        if (change) ShiftFade{QSizeF(0, 6), QSizeF(0, 0)}.insert(*tile, entering);
        cells.push_back(tile);
    }
    // Face and state are walked by one index, which relies on taskImagesSectionFace() giving one
    // upload face per upload, in the same order.
    for (std::size_t index = 0; index < face_.uploads.size(); ++index) {
        const auto& uploadFace = face_.uploads[index];
        const auto& preview = state_->uploads[index].preview;
        auto* kept = reuse([&](QWidget* cell) {
            auto* tile = qobject_cast<TaskImageUploadTile*>(cell);
            return tile && tile->face().id == uploadFace.id;
        });
        if (auto* tile = static_cast<TaskImageUploadTile*>(kept)) {
            tile->setUpload(uploadFace, preview);
            cells.push_back(tile);
            continue;
        }
        auto* tile = new TaskImageUploadTile(uploadFace, grid);
        // The constructor takes no preview, so one that is already decoded is handed over here.
        tile->setUpload(uploadFace, preview);
        tile->show();
        if (change) ShiftFade{QSizeF(0, 6), QSizeF(0, 0)}.insert(*tile, entering);
        cells.push_back(tile);
    }
    for (QWidget* leaving : previous) {
        // A tile that held the keyboard (its removal asked from its menu or its action) hands it to
        // the image after it, else to the one before: not on with the tile as it fades away.
        if (holdsFocus(*leaving)) {
            const auto& shownBefore = grid->cells;
            const auto at = std::find(shownBefore.begin(), shownBefore.end(), leaving);
            const auto stays = [&cells](QWidget* cell) { return std::find(cells.begin(), cells.end(), cell) != cells.end(); };
            // The candidates in order of preference, limited to tiles that stay. If C leaves A, B,
            // C, D, they are D, then B, then A: forward from the gap first, then backward from it.
            std::vector<QWidget*> heirs;
            if (at != shownBefore.end()) {
                std::copy_if(std::next(at), shownBefore.end(), std::back_inserter(heirs), stays);
                std::copy_if(std::make_reverse_iterator(at), shownBefore.rend(), std::back_inserter(heirs), stays);
            }
            handOnFocus(*leaving, heirs);
        }
        if (!change) {
            leaving->hide();
            leaving->deleteLater();
            continue;
        }
        // It fades where it is drawn: a change before in this turn may have given it another cell,
        // in which it was never seen.
        if (const auto drawn = LayoutMotion::drawnBefore(*leaving))
            leaving->move(grid->mapFrom(grid->window(), drawn->topLeft().toPoint()));
        // The grid may be destroyed, and the tile with it, before the fade ends.
        QPointer<QWidget> guarded(leaving);
        ShiftFade{QSizeF(0, 6), QSizeF(0, 0)}.remove(*leaving, entering, [guarded] {
            if (guarded) guarded->deleteLater();
        });
    }
    // Replaced only now, because the search for a new focus holder above reads the old order
    // through a reference to this list.
    grid->cells = std::move(cells);
    grid->place();
    grid->updateGeometry();
    built_ = true;
}

void TaskImagesSection::addFiles(std::vector<QUrl> urls)
{
    if (urls.empty()) return;
    // The task gets the model by QPointer and shares the state, so it can go on after the section
    // is gone.
    spawn(model_.executor(), addTaskImageFiles(QPointer<AppModel>(&model_), state_, std::move(urls)));
}

void TaskImagesSection::addIncoming(std::vector<IncomingImage> images)
{
    if (images.empty()) return;
    // addIncomingTaskImages() takes the Task's id from the state, not from the section.
    state_->taskId = task_.id;
    addIncomingTaskImages(model_, state_, std::move(images));
}

void TaskImagesSection::pasteFromPasteboard()
{
    auto pasted = readPasteboardImages();
    // Files win over image data: when the clipboard offers both, only the files are added.
    if (!pasted.files.empty()) return addFiles(std::move(pasted.files));
    addIncoming(std::move(pasted.images));
}

void TaskImagesSection::chooseFiles()
{
    // While a chooser is open for this state, a second one is not started.
    if (state_->importing || !face_.mayRevise) return;
    state_->importing = true;
    auto* chooser = new QFileDialog(this);
    chooser->setFileMode(QFileDialog::ExistingFiles);
    chooser->setNameFilter(imageFileNameFilter());
    chooser->setWindowTitle(imagesText(Copy::Images::chooseImages));
    QPointer<TaskImagesSection> self(this);
    // Connected with the section as context, so Qt drops the connection when the section is
    // destroyed.
    connect(chooser, &QFileDialog::urlsSelected, this, [this](const QList<QUrl>& urls) {
        addFiles(std::vector<QUrl>(urls.begin(), urls.end()));
    });
    // Clears the flag on the state the chooser was opened for. If the section has moved to another
    // Task meanwhile, the new state is not touched.
    std::weak_ptr<TaskImagesSectionState> state = state_;
    connect(chooser, &QDialog::finished, this, [state] {
        if (auto held = state.lock()) held->importing = false;
    });
    spawn(model_.executor(), presentSheet(chooser));
}

bool TaskImagesSection::acceptDrop(const QMimeData* data)
{
    // Comes before the checks, so the highlight goes even when the drop is refused. Qt sends no
    // leave event after a drop.
    setDropping(false);
    if (!data || !face_.mayRevise) return false;
    QPointer<TaskImagesSection> self(this);
    // The loader hands over URLs through a callback, which may find the section gone. Each URL is
    // added as a batch of its own.
    return loadDroppedImageURLs(*data, [self](const QUrl& url) {
        if (self) self->addFiles({url});
    });
}

void TaskImagesSection::setDropping(bool dropping)
{
    // Spares a full recompute() when nothing changes.
    if (state_->dropping == dropping) return;
    state_->dropping = dropping;
    recompute();
}

void TaskImagesSection::askToRemove(const TaskImage& image)
{
    if (!face_.mayRevise) return;
    // Kept in the state and not in the sheet: presentRemoval() words its question from it, and the
    // answer takes it from there.
    state_->removing = image;
    presentRemoval();
}

void TaskImagesSection::presentRemoval()
{
    if (!state_->removing || confirmation_) return;
    const auto prompt = taskImageRemovalPrompt(*state_->removing);
    auto* sheet = showConfirmationSheet(this, prompt.title, prompt.message, SheetChoice{prompt.action, true});
    sheet->setObjectName(QStringLiteral("taskImageRemoval"));
    confirmation_ = sheet;
    QPointer<AppModel> model(&model_);
    std::weak_ptr<TaskImagesSectionState> weak = state_;
    // Fixed as the sheet opens, so the removal goes to the Task the question was about.
    const auto taskId = task_.id;
    connect(sheet, &QDialog::finished, this, [model, weak, taskId](int result) {
        auto state = weak.lock();
        if (!state) return;
        // Takes the request out of the state whatever the answer, so a declined removal leaves
        // nothing waiting.
        const auto removing = std::exchange(state->removing, std::nullopt);
        if (result == QDialog::Accepted && removing && model)
            spawn(model->executor(), removeTaskImageFromSection(model, taskId, removing->id));
    });
}

void TaskImagesSection::dragEnterEvent(QDragEnterEvent* event)
{
    // Ignoring the event lets Qt offer the drag to a parent that may want it.
    if (!face_.mayRevise || !imagesDragCarriesFiles(event->mimeData())) return event->ignore();
    event->acceptProposedAction();
    setDropping(true);
}

void TaskImagesSection::dragMoveEvent(QDragMoveEvent* event)
{
    // The same test as on entering, so the answer to the drag stays the same while it moves,
    // unless the right to revise changes.
    if (!face_.mayRevise || !imagesDragCarriesFiles(event->mimeData())) return event->ignore();
    event->acceptProposedAction();
}

void TaskImagesSection::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropping(false);
    QWidget::dragLeaveEvent(event);
}

void TaskImagesSection::dropEvent(QDropEvent* event)
{
    // Accepted only if the loader found something to take, which tells the source whether its data
    // was used.
    if (acceptDrop(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TaskImagesSection::keyPressEvent(QKeyEvent* event)
{
    // Arrives here from a focused child that did not use the key. Without the right to revise it
    // goes on to the parents.
    if (event->matches(QKeySequence::Paste) && face_.mayRevise) {
        pasteFromPasteboard();
        return event->accept();
    }
    QWidget::keyPressEvent(event);
}

void TaskImagesSection::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The hint coming or going changes the height the highlight surrounds.
    if (face_.highlighted) placeDropOutline();
}

void TaskImagesSection::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // The outline usually belongs to an ancestor and does not move along with the section.
    if (face_.highlighted) placeDropOutline();
}

void TaskImagesSection::placeDropOutline()
{
    // The highlight fades in and out with the quick curve, whatever Reduce Motion says.
    const Animation fade = Animation::quick().keepingCurve();
    if (!face_.highlighted) {
        if (outline_ && outline_->isVisible()) {
            // It stays under the content it surrounded as it fades.
            if (auto* picture = fadeOutWhereItStood(*outline_, QSizeF(0, 0), fade)) picture->stackUnder(outline_);
            outline_->hide();
        }
        return;
    }
    // Worked out before the outline is made or shown below; a mere change of place must not fade
    // in again.
    const bool arrives = !outline_ || outline_->isHidden();
    constexpr int reach = 10;
    // The child of `host` through which the section hangs. The outline is put right below it, over
    // the host's ground but under the section's content.
    QWidget* branch = this;
    QWidget* host = parentWidget();
    while (host) {
        // A section of 400 by 300 at (20, 30) in the host wants the 420 by 320 rectangle at (10,
        // 20). A host smaller than 430 by 340 has no room for it, so the search goes one ancestor
        // up.
        const QRect wanted = QRect(mapTo(host, QPoint(0, 0)), size()).adjusted(-reach, -reach, reach, reach);
        // The topmost ancestor is taken even if the rectangle does not fit, as there is nowhere
        // further to go.
        if (host->rect().contains(wanted) || !host->parentWidget()) break;
        branch = host;
        host = host->parentWidget();
    }
    if (!host) host = this;
    // A change of ancestors can call for another host. The outline is then made anew in it and the
    // old one deleted.
    if (!outline_ || outline_->parentWidget() != host) {
        if (outline_) outline_->deleteLater();
        outline_ = new TaskImagesDropOutline(host);
    }
    const QPoint origin = host == this ? QPoint(0, 0) : mapTo(host, QPoint(0, 0));
    // A section without a parent is its own host; nothing can be drawn beyond its edges, so the
    // outline keeps to its size.
    const int grow = host == this ? 0 : reach;
    outline_->setGeometry(QRect(origin, size()).adjusted(-grow, -grow, grow, grow));
    outline_->show();
    // As a child of the section the outline goes below all its siblings, the section's content.
    if (host == this)
        outline_->lower();
    else
        outline_->stackUnder(branch);
    if (arrives) ShiftFade{}.insert(*outline_, fade);
}

} // namespace kestrove::app
