#include "Kestrove/ProjectScreen/NewTaskImageTile.h"
#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Platform/AccessibleActions.h"

#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Inspector/IncomingImage.h"
#include "Kestrove/ProjectScreen/NewTaskSheetState.h"
#include "KestroveKit/Copy/CopyLabels.h"
#include "KestroveKit/Design/Tokens.h"

#include <QAccessible>
#include <QEnterEvent>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVariantAnimation>

#include <utility>

namespace kestrove::app {

namespace P = Tokens::Palette;

NewTaskImageTileFace newTaskImageTileFace(const NewTaskImage& image, bool reached)
{
    NewTaskImageTileFace face;
    const bool failed = hasFailed(image);
    face.previewOpacity = isUploading(image) ? 0.5 : 1;
    face.mark = isUploading(image) ? NewTaskImageTileFace::Mark::progress
                : failed           ? NewTaskImageTileFace::Mark::failed
                                   : NewTaskImageTileFace::Mark::none;
    face.failedEdge = failed;
    face.showsRemove = reached || failed;
    face.help = failed ? Copy::Images::didNotUpload(image.filename) : image.filename;
    face.name = image.filename;
    face.removeHelp = Copy::Images::removeNamed(image.filename);
    // Tab stops on the button alone, so it tells how the upload stands; the tile's help is the
    // pointer's, not read again as the focus comes into the tile.
    face.removeState = isUploading(image) ? std::string(Copy::Images::uploading) : failed ? face.help : std::string();
    return face;
}

// An 18-point black disc with a white cross, in 4 points of padding.
class NewTaskImageTile::RemoveButton final : public QAbstractButton {
public:
    explicit RemoveButton(QWidget* parent) : QAbstractButton(parent)
    {
        setFixedSize(26, 26);
        setCursor(Qt::PointingHandCursor);
        // A Tab stop also while it does not show, so that any image can be taken off from the
        // keyboard: it shows once Tab brings the keyboard to it. It is read all the while, an
        // element of the tile a screen reader comes upon wherever Tab may land on it.
        setFocusPolicy(Qt::TabFocus);
        // Whole at once, while the button itself still fades in.
        new FocusMarkOver(*this, 8);
    }
    void setOpacity(double opacity)
    {
        opacity_ = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(opacity_);
        const QRectF disc(4, 4, 18, 18);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x14, 0x14, 0x14));
        painter.drawEllipse(disc);
        drawSymbol(painter, "xmark", disc.adjusted(5, 5, -5, -5), Qt::white, 1.5);
    }

private:
    double opacity_ = 0;
};

NewTaskImageTile::NewTaskImageTile(NewTaskImage image, std::function<void()> remove, QWidget* parent)
    : QWidget(parent), image_(std::move(image))
{
    setFixedSize(newTaskTileWidth, newTaskTileHeight);
    setAttribute(Qt::WA_Hover);
    remove_ = new RemoveButton(this);
    remove_->move(width() - remove_->width(), 0);
    connect(remove_, &QAbstractButton::clicked, this, [remove = std::move(remove)] {
        if (remove) remove();
    });
    removeFade_ = new HoverFade(this, [this] { remove_->setOpacity(removeFade_->level()); });
    watchKeyboardIn(*this, [this] { refresh(); });
    spin_ = new QVariantAnimation(this);
    spin_->setStartValue(0.0);
    spin_->setEndValue(360.0);
    spin_->setDuration(900);
    spin_->setLoopCount(-1);
    connect(spin_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        spinAngle_ = value.toDouble();
        update();
    });
    // The ring says the upload goes on: the tile is told busy meanwhile, its name saying what it is.
    AccessibleActions::on(*this).group().helpToldInside().busyWhile([this] { return isUploading(image_); });
    refresh();
    built_ = true;
    // The first look is the settled one: nothing fades in on a tile just built.
    remove_->setOpacity(face().showsRemove ? 1 : 0);
}

NewTaskImageTile::Look NewTaskImageTile::lookOf(const NewTaskImageTileFace& face) const
{
    Look look;
    look.preview = image_.preview && !image_.preview->isNull() ? face.previewOpacity : 0;
    look.ring = face.mark == NewTaskImageTileFace::Mark::progress ? 1 : 0;
    look.failed = face.failedEdge ? 1 : 0;
    return look;
}

NewTaskImageTile::Look NewTaskImageTile::drawnLook() const
{
    const auto between = [this](double from, double to) { return from + (to - from) * level_; };
    return {between(from_.preview, to_.preview), between(from_.ring, to_.ring), between(from_.failed, to_.failed)};
}

NewTaskImageTile::~NewTaskImageTile() = default;

QAbstractButton* NewTaskImageTile::removeButton() const noexcept
{
    return remove_;
}

void NewTaskImageTile::setImage(NewTaskImage image)
{
    if (image == image_) return;
    const bool wasUploading = isUploading(image_);
    image_ = std::move(image);
    refresh();
    if (wasUploading != isUploading(image_)) AccessibleActions::busyChanged(*this);
}

NewTaskImageTileFace NewTaskImageTile::face() const
{
    return newTaskImageTileFace(image_, hovered_ || keyboardIsIn(*this));
}

QSize NewTaskImageTile::sizeHint() const
{
    return {newTaskTileWidth, newTaskTileHeight};
}

void NewTaskImageTile::setHovered(bool hovered)
{
    if (hovered == hovered_) return;
    hovered_ = hovered;
    refresh();
}

void NewTaskImageTile::refresh()
{
    const auto current = face();
    setToolTip(qt(current.help));
    setAccessibleName(qt(current.name));
    remove_->setToolTip(qt(current.removeHelp));
    remove_->setAccessibleName(qt(current.removeHelp));
    remove_->setAccessibleDescription(qt(current.removeState));
    removeFade_->setOn(current.showsRemove);
    // The preview, the ring and the warning come and go on the quick curve, from where they are
    // drawn; the ring turns until it has faded.
    if (const Look look = lookOf(current); look != to_) {
        from_ = drawnLook();
        to_ = look;
        level_ = 0;
        stopAnimations(*this);
        QPointer<NewTaskImageTile> self(this);
        const auto apply = [self](double level) {
            if (!self) return;
            self->level_ = level;
            if (level >= 1 && self->to_.ring == 0) self->spin_->stop();
            self->update();
        };
        if (built_ && isVisible())
            animate(this, motion(Animation::quick(), reducesMotion()), 0, 0, 1, apply);
        else
            apply(1);
    }
    if (to_.ring > 0 && spin_->state() != QAbstractAnimation::Running) spin_->start();
    update();
}

void NewTaskImageTile::enterEvent(QEnterEvent* event)
{
    setHovered(true);
    QWidget::enterEvent(event);
}

void NewTaskImageTile::leaveEvent(QEvent* event)
{
    setHovered(false);
    QWidget::leaveEvent(event);
}

void NewTaskImageTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF frame(rect());
    QPainterPath shape;
    shape.addRoundedRect(frame, 6, 6);
    painter.save();
    painter.setClipPath(shape);
    painter.fillRect(frame, resolve(P::sunken, *this));
    const Look look = drawnLook();
    if (image_.preview && !image_.preview->isNull() && look.preview > 0) {
        const QSizeF picture = image_.preview->size();
        const QSizeF filled = picture.scaled(frame.size(), Qt::KeepAspectRatioByExpanding);
        const QRectF target(frame.center().x() - filled.width() / 2, frame.center().y() - filled.height() / 2,
                            filled.width(), filled.height());
        painter.setOpacity(look.preview);
        painter.drawImage(target, *image_.preview);
        painter.setOpacity(1);
    }
    const QPointF centre = frame.center();
    if (look.ring > 0) {
        painter.setOpacity(look.ring);
        const QRectF ring(centre.x() - 7, centre.y() - 7, 14, 14);
        QPen track(withOpacity(resolve(P::text1, *this), 0.18), 2);
        painter.setPen(track);
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(ring);
        QPen arc(resolve(P::text2, *this), 2);
        arc.setCapStyle(Qt::RoundCap);
        painter.setPen(arc);
        painter.drawArc(ring, static_cast<int>((90 - spinAngle_) * 16), 100 * 16);
    }
    if (look.failed > 0) {
        painter.setOpacity(look.failed);
        drawSymbol(painter, "exclamationmark.triangle.fill", QRectF(centre.x() - 8, centre.y() - 8, 16, 16),
                   resolve(P::attention, *this));
    }
    painter.setOpacity(1);
    painter.restore();
    QPainterPath edge;
    edge.addRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 5.5, 5.5);
    painter.setPen(QPen(mixedColour(resolve(P::lineSoft, *this), resolve(P::attention, *this), look.failed), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(edge);
}

// ---- Add tile

NewTaskAddImageTile::NewTaskAddImageTile(std::function<void()> choose, std::function<void()> paste, QWidget* parent)
    : QAbstractButton(parent), choose_(std::move(choose)), paste_(std::move(paste))
{
    new FocusMarkOver(*this, 6);
    setFixedSize(newTaskTileWidth, newTaskTileHeight);
    setCursor(Qt::PointingHandCursor);
    setToolTip(qt(Copy::Images::acceptedFormats));
    setAccessibleName(qt(Copy::Images::addImages));
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (choose_) choose_();
    });
    connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { popUpMenu(at); });
    // A screen reader reaches the menu's two items as the pointer's right click does.
    AccessibleActions::attach(*this, [this] {
        return std::vector<AccessibleAction>{
            {QAccessibleActionInterface::showMenuAction(), [this] { popUpMenu(QPoint(0, height())); }}};
    });
}

void NewTaskAddImageTile::popUpMenu(const QPoint& at)
{
    auto* menu = makeMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(mapToGlobal(at));
}

void NewTaskAddImageTile::setShowsWord(bool shows)
{
    if (shows == showsWord_) return;
    showsWord_ = shows;
    stopAnimations(*this);
    const double target = shows ? 1 : 0;
    if (!isVisible()) {
        wordLevel_ = target;
        update();
        return;
    }
    const bool reduce = reducesMotion();
    symbolFades_ = standsStill(Animation::standard(), reduce);
    QPointer<NewTaskAddImageTile> self(this);
    animate(this, motion(Animation::standard(), reduce), 0, wordLevel_, target, [self](double level) {
        if (!self) return;
        self->wordLevel_ = level;
        self->update();
    });
}

QMenu* NewTaskAddImageTile::makeMenu(QWidget* parent) const
{
    auto* menu = new QMenu(parent);
    auto* choose = menu->addAction(qt(Copy::Images::chooseImages));
    connect(choose, &QAction::triggered, menu, [choose = choose_] {
        if (choose) choose();
    });
    auto* paste = menu->addAction(qt(Copy::Images::pasteImage));
    paste->setEnabled(canPasteImages());
    connect(paste, &QAction::triggered, menu, [paste = paste_] {
        if (paste) paste();
    });
    return menu;
}

QSize NewTaskAddImageTile::sizeHint() const
{
    return {newTaskTileWidth, newTaskTileHeight};
}

void NewTaskAddImageTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    QPainterPath shape;
    shape.addRoundedRect(frame, 6, 6);
    painter.fillPath(shape, resolve(P::sunken, *this));
    if (isDown()) painter.fillPath(shape, resolve(P::pressed, *this));
    else if (underMouse()) painter.fillPath(shape, resolve(P::hover, *this));
    QPen dashed(resolve(P::lineStrong, *this), 1);
    dashed.setDashPattern({4, 3});
    painter.setPen(dashed);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), 5.5, 5.5);

    const QColor ink = resolve(P::text2, *this);
    const QFont word = systemFont(11, QFont::Medium);
    const double wordHeight = QFontMetricsF(word).height();
    const double symbol = 17;
    // The column is centred: the symbol stands higher by half the word's room as far as it shows.
    const auto topFor = [&](double shown) { return (frame.height() - symbol - shown * (4 + wordHeight)) / 2; };
    const auto drawSymbolAt = [&](double top, double opacity) {
        if (opacity <= 0) return;
        painter.setOpacity(opacity);
        drawSymbol(painter, "photo.badge.plus", QRectF((frame.width() - symbol) / 2, top, symbol, symbol), ink);
    };
    if (symbolFades_) {
        drawSymbolAt(topFor(1), wordLevel_);
        drawSymbolAt(topFor(0), 1 - wordLevel_);
    } else {
        drawSymbolAt(topFor(wordLevel_), 1);
    }
    if (wordLevel_ > 0) {
        const double top = topFor(symbolFades_ ? 1 : wordLevel_);
        painter.setOpacity(wordLevel_);
        painter.setFont(word);
        painter.setPen(ink);
        painter.drawText(QRectF(0, top + symbol + 4, frame.width(), wordHeight), Qt::AlignHCenter | Qt::AlignTop,
                         qt(Copy::Images::add));
    }
    painter.setOpacity(1);
}

} // namespace kestrove::app
