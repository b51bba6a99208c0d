#include "Kestrove/Controls/RowButton.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SelectionHighlight.h"
#include "Kestrove/Controls/UpdateThroughLooks.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace kestrove::app {

GlideNamespace::GlideNamespace(QWidget& space)
    : QObject(&space)
    , space_(space)
{
    space_.installEventFilter(this);
}

void GlideNamespace::join(RowButton& row, double radius)
{
    rows_.erase(std::remove(rows_.begin(), rows_.end(), nullptr), rows_.end());
    rows_.emplace_back(&row);
    radius_ = radius;
}

void GlideNamespace::leave(RowButton& row)
{
    rows_.erase(std::remove_if(rows_.begin(), rows_.end(),
                               [&row](const QPointer<RowButton>& held) { return held == nullptr || held == &row; }),
                rows_.end());
}

bool GlideNamespace::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &space_ || event->type() != QEvent::Paint) return false;
    // A glide that ended on a row still fading in goes on being drawn beneath it, whole, until it
    // is in: the highlight does not dip to the row's opacity as it arrives.
    if (!sliding_ && carried_ != nullptr && carried_ == last_ && carried_->selected() && space_.isAncestorOf(carried_)) {
        QPainter painter(&space_);
        painter.setClipRegion(static_cast<QPaintEvent*>(event)->region());
        // At the row's place, which it drops into as it fades in.
        paintSelectionHighlight(painter, frameOf(*carried_), radius_, space_);
        // Once it is in, it draws the highlight itself from the next turn on, the space and it
        // drawing it by turns, never both.
        if (!drawnFaded(*carried_))
            QMetaObject::invokeMethod(this, [this, row = carried_] {
                if (row == nullptr || row != carried_) return;
                carried_ = nullptr;
                updateThroughLooks(*row);
            }, Qt::QueuedConnection);
        return false;
    }
    carried_ = nullptr;
    if (!sliding_) return false;
    // Each row draws its share of the sliding highlight; the space draws what lies between them
    // (the gaps between rows, the room a leaving row gives back), behind whatever is there, so
    // the highlight moves as one piece.
    QRegion between(sliding_->toAlignedRect());
    for (const auto& row : rows_)
        if (row != nullptr && space_.isAncestorOf(row) && row->isVisibleTo(&space_) && !drawnFaded(*row))
            between -= frameOf(*row).translated(drawnShiftOf(*row)).toRect();
    between &= static_cast<QPaintEvent*>(event)->region();
    if (between.isEmpty()) return false;
    QPainter painter(&space_);
    painter.setClipRegion(between);
    paintSelectionHighlight(painter, *sliding_, radius_, space_);
    return false;
}

QRectF GlideNamespace::frameOf(const RowButton& row) const
{
    // One on its way out may stand outside the space, where it fades.
    if (!space_.isAncestorOf(&row))
        return QRectF(QRect(row.mapTo(row.window(), QPoint()) - space_.mapTo(space_.window(), QPoint()), row.size()));
    return QRectF(QRect(row.mapTo(&space_, QPoint(0, 0)), row.size()));
}

bool GlideNamespace::carries(const RowButton& row) const
{
    return carried_ == &row && row.selected();
}

bool GlideNamespace::drawnFaded(const QWidget& row) const
{
    // A row fading in or out would fade its share of the highlight with it: the space draws that
    // share beneath it, whole, so that the highlight glides as one piece onto a row that comes.
    double opacity = 1;
    for (const QWidget* at = &row; at != nullptr && at != &space_; at = at->parentWidget())
        opacity *= motionLookOf(*at).opacity;
    return opacity < 0.999;
}

QPointF GlideNamespace::drawnShiftOf(const QWidget& row) const
{
    // A row that glides into its place is drawn off its layout place by its own look or one of
    // its holders'; the highlight is seen where the row is drawn.
    QPointF shift;
    for (const QWidget* at = &row; at != nullptr && at != &space_; at = at->parentWidget())
        shift += motionLookOf(*at).offset;
    return shift;
}

void GlideNamespace::selected(RowButton& row, bool slide)
{
    const auto previous = last_;
    last_ = &row;
    carried_ = nullptr;
    if (!slide || previous == nullptr || previous == &row) {
        if (animation_ != nullptr) animation_->stop();
        sliding_.reset();
        repaintRows();
        return;
    }
    // From where the old highlight is seen to where the new row comes to rest, which a change that
    // moves the rows (one that went above it) gives only once they are laid out again.
    from_ = sliding_.value_or(frameOf(*previous).translated(drawnShiftOf(*previous)));
    target_ = &row;
    to_ = frameOf(row);
    if (animation_ == nullptr) {
        animation_ = new QVariantAnimation(this);
        animation_->setStartValue(0.0);
        animation_->setEndValue(1.0);
        connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            if (target_ != nullptr && space_.isAncestorOf(target_)) to_ = frameOf(*target_);
            const double t = value.toDouble();
            const auto between = [t](double a, double b) { return a + (b - a) * t; };
            sliding_ = QRectF(QPointF(between(from_.left(), to_.left()), between(from_.top(), to_.top())),
                              QSizeF(between(from_.width(), to_.width()), between(from_.height(), to_.height())));
            repaintRows();
        });
        connect(animation_, &QVariantAnimation::finished, this, [this] {
            carried_ = target_ != nullptr && space_.isAncestorOf(target_) && drawnFaded(*target_) ? target_ : nullptr;
            sliding_.reset();
            repaintRows();
        });
    }
    animation_->stop();
    if (choice_ != nullptr) {
        animation_->setDuration(durationMs(*choice_));
        animation_->setEasingCurve(easingCurve(*choice_));
    } else {
        const auto& transition = ControlTransitions::standard;
        animation_->setDuration(static_cast<int>(std::lround(transition.duration * 1000)));
        animation_->setEasingCurve(easingCurve(transition.curve));
    }
    sliding_ = from_;
    animation_->start();
    repaintRows();
}

void GlideNamespace::repaintRows()
{
    // Only the rows under the highlight change: where it was drawn last and where it is now. A
    // long list (the sidebar) would otherwise be drawn whole on every step of every slide. A step
    // that leaves the highlight where it was drawn (a slide to the same place) changes no row.
    // A row not yet placed in the space (still being made) has no frame there; it is drawn whole
    // once it is shown.
    const auto placed = [this](const RowButton* row) { return row != nullptr && space_.isAncestorOf(row); };
    // A row drawn off its place moves under the highlight, so its share changes even where the
    // highlight stays.
    const bool moving = sliding_ && std::any_of(rows_.begin(), rows_.end(), [&](const QPointer<RowButton>& row) {
        return placed(row) && !drawnShiftOf(*row).isNull();
    });
    if (!moving && sliding_ && drawn_ && *sliding_ == *drawn_) return;
    QRectF changed = sliding_.value_or(QRectF());
    if (drawn_) changed = changed.united(*drawn_);
    if (!sliding_ && placed(last_)) changed = changed.united(frameOf(*last_));
    // The space draws the highlight between the rows, where it was and where it is.
    QRegion between;
    if (sliding_) between += sliding_->toAlignedRect();
    if (drawn_) between += drawn_->toAlignedRect();
    if (!between.isEmpty()) space_.update(between);
    drawn_ = sliding_;
    if (changed.isEmpty()) return;
    // The highlight draws inside its frame, so a row it only touches keeps its pixels.
    for (const auto& row : rows_) {
        if (!placed(row)) continue;
        const QRectF frame = frameOf(*row);
        if (frame.intersects(changed) || frame.translated(drawnShiftOf(*row)).intersects(changed))
            updateThroughLooks(*row);
    }
}

ControlLook rowButtonLook(bool pressed, bool hovered, bool selected)
{
    ControlLook look;
    look.fill = pressed                 ? ControlPalette::pressWash
                : hovered && !selected ? ControlPalette::hoverWash
                                       : ControlPalette::clear;
    return look;
}

RowButton::RowButton(RowButtonStyle style, QWidget* parent)
    : ControlButton<QAbstractButton>(parent)
    , style_(style)
    , highlight_(style.selected ? 1 : 0)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (style_.choice) readAsSelectable(*this, [this] { return selected(); }, style_.reads);
    followState();
    // Laid over the row, its ring stands out past content whose words reach the row's edges.
    new FocusMarkOver(*this, style_.radius);
    if (style_.glide != nullptr) {
        style_.glide->join(*this, style_.radius);
        if (style_.selected) style_.glide->selected(*this, false);
    }
}

void RowButton::setContent(QWidget* content)
{
    // The old content goes at once and the new one shows at once, in its place: left in the layout
    // until it is deleted, the old one would stand beside the new, the row laying both out at half
    // its width.
    if (content_ != nullptr) {
        layout()->removeWidget(content_);
        content_->hide();
        content_->deleteLater();
    }
    content_ = content;
    if (content_ == nullptr) return;
    content_->setParent(this);
    content_->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout()->addWidget(content_);
    layout()->setAlignment(content_, Qt::AlignCenter);
    if (isVisible()) content_->show();
    updateGeometry();
}

void RowButton::setSelected(bool selected, const Animation* change)
{
    if (style_.selected == selected) return;
    style_.selected = selected;
    AccessibleActions::selectionChanged(*this);
    if (selected && style_.glide != nullptr) style_.glide->selected(*this, !reducesMotion());
    refresh(ControlChange::hover);
    delete highlightChange_;
    const double target = selected ? 1 : 0;
    if (change == nullptr) {
        highlight_ = target;
    } else {
        // While a glide slides, it draws the highlight; the rows' own levels meet it at its end.
        highlightChange_ = new QObject(this);
        animate(highlightChange_, *change, 0, highlight_, target, [this](double level) {
            highlight_ = level;
            updateThroughLooks(*this);
        });
    }
    update();
}

void RowButton::leaveGlide()
{
    if (style_.glide != nullptr) style_.glide->leave(*this);
    style_.glide = nullptr;
    update();
}

ControlLook RowButton::lookNow() const
{
    return rowButtonLook(isDown(), hovered(), style_.selected);
}

double RowButton::cornerRadius() const
{
    return style_.radius;
}

QSize RowButton::sizeHint() const
{
    return layout()->sizeHint();
}

QSize RowButton::minimumSizeHint() const
{
    return layout()->minimumSize();
}

void RowButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bounds(rect());
    paintRoundedBody(painter, bounds, style_.radius, *this, fade().current().fill, ControlPalette::clear, 0);
    const auto sliding = style_.glide != nullptr ? style_.glide->sliding() : std::nullopt;
    // Fading under a sliding highlight, or a glide having ended on it as it fades in: the space
    // draws its highlight beneath it, whole.
    const bool drawnBeneath =
        style_.glide != nullptr && ((sliding && style_.glide->drawnFaded(*this)) || style_.glide->carries(*this));
    if (drawnBeneath) {
        // Nothing of the highlight here.
    } else if (sliding) {
        // Every row of the list draws its share of the sliding highlight, where the row is drawn.
        const QPointF offset =
            QPointF(mapTo(&style_.glide->space(), QPoint(0, 0))) + style_.glide->drawnShiftOf(*this);
        paintSelectionHighlight(painter, sliding->translated(-offset), style_.radius, *this);
    } else if (highlight_ > 0) {
        painter.setOpacity(highlight_);
        paintSelectionHighlight(painter, bounds, style_.radius, *this);
    }
}

} // namespace kestrove::app
