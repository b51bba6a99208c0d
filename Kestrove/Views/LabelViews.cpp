/*
 * Draws task labels as dots, badges and selectable chips, and fills menus with them.
 * LabelDot::paint() and paintCapsule() are the shared drawing steps, and each widget's sizeHint()
 * adds up the same measures its paintEvent() uses. A click on a chip goes to LabelChips, which
 * holds the selection, passes it to the chips through setSelection() and then tells its listener.
 * A chip keeps its checked state apart from chosenLevel_, the 0 to 1 level its colours are blended
 * by, so the state changes at once while the colours follow.
 */
#include "Kestrove/Views/LabelViews.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Views/FlowLayout.h"
#include "KestroveKit/Copy/CopyLabels.h"
#include "KestroveKit/Design/Tokens.h"

#include <QAction>
#include <QFontMetricsF>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>
#include <map>

namespace kestrove::app {
namespace {

namespace P = Tokens::Palette;

QColor labelColour(RouteColour colour)
{
    return toQColor(Tokens::Route::color(colour));
}

// Fill, then a 1-point outline inside the same capsule.
void paintCapsule(QPainter& painter, const QRectF& frame, const QColor& fill, const QColor& outline)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(capsulePath(frame), fill);
    painter.setPen(QPen(outline, 1));
    painter.setBrush(Qt::NoBrush);
    // Half a unit in, the outline of a 28 high capsule runs from 0.5 to 27.5 and its 1 wide pen
    // covers 0 to 28 without spilling over the fill.
    painter.drawPath(capsulePath(frame.adjusted(0.5, 0.5, -0.5, -0.5)));
}

// LabelChip's sizeHint() and paintEvent() both read these; a text 40 wide makes a chip of 10 + 8 +
// 6 + 40 + 10 = 74.
constexpr double chipDot = 8;
constexpr double chipSpacing = 6;
constexpr double chipPadding = 10;
constexpr double chipHeight = 28;

QFont chipFont() { return systemFont(12, QFont::Medium); }

QColor mix(const QColor& from, const QColor& to, double level)
{
    // Each channel, alpha included, moves in a straight line: from 0.2 to 0.6 at level 0.25 gives
    // 0.3. Level 0 is the first colour, 1 the second.
    const auto blend = [level](double a, double b) { return a + (b - a) * level; };
    return QColor::fromRgbF(static_cast<float>(blend(from.redF(), to.redF())),
                            static_cast<float>(blend(from.greenF(), to.greenF())),
                            static_cast<float>(blend(from.blueF(), to.blueF())),
                            static_cast<float>(blend(from.alphaF(), to.alphaF())));
}

} // namespace

// ---- Dot ----------------------------------------------------------------------------------------

LabelDot::LabelDot(RouteColour colour, qreal size, QWidget* parent) : QWidget(parent), colour_(colour), size_(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Clicks and hovering pass to the widget beneath, so a dot on a clickable row does not block
    // it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The label's name beside it says which label; the colour is named where it can be changed.
    AccessibleActions::on(*this).hidden();
}

QSize LabelDot::sizeHint() const
{
    // Rounded up so a fractional dot is not cut off: 7.5 gets a box of 8 and is still drawn 7.5
    // wide.
    const int side = static_cast<int>(std::ceil(size_));
    return {side, side};
}

void LabelDot::paint(QPainter& painter, const QRectF& frame, RouteColour colour)
{
    // Badges and chips go on drawing with the same painter, so its pen, brush and hints are put
    // back afterwards.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(labelColour(colour));
    painter.drawEllipse(frame);
    painter.restore();
}

void LabelDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, QRectF(0, 0, size_, size_), colour_);
}

QIcon LabelDot::menuImage(RouteColour colour)
{
    // Only the main thread draws menus; the table lives as long as the process.
    static std::map<RouteColour, QIcon> made;
    // An icon is drawn once for each colour; later calls return a copy that shares its picture.
    if (const auto found = made.find(colour); found != made.end()) return found->second;
    constexpr int side = 12;
    constexpr qreal scale = 2;
    // 24 by 24 pixels at a ratio of 2, so the drawing below works in 12 by 12 units and stays
    // sharp on dense screens. The dot is 8 wide with 2 clear on each side.
    QPixmap pixmap(QSize(side, side) * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    {
        // Has its own scope because painting must have ended before the pixmap is handed to the
        // icon.
        QPainter painter(&pixmap);
        paint(painter, QRectF(2, 2, side - 4, side - 4), colour);
    }
    QIcon icon;
    // The same picture in every state, so a selected or disabled item keeps the label's colour.
    for (const auto mode : {QIcon::Normal, QIcon::Active, QIcon::Selected, QIcon::Disabled})
        icon.addPixmap(pixmap, mode);
    return made.emplace(colour, icon).first->second;
}

// ---- Badge --------------------------------------------------------------------------------------

LabelBadgeLook labelBadgeLook(bool compact)
{
    // The full size uses the default values of the struct's members.
    if (compact) return {.spacing = 5, .dotSize = 7, .fontSize = 11, .leadingPadding = 6, .trailingPadding = 7, .height = 18};
    return {};
}

LabelBadge::LabelBadge(TaskLabel label, bool compact, QWidget* parent)
    : QWidget(parent), label_(std::move(label)), look_(labelBadgeLook(compact))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(qt(Copy::Labels::labelNamed(label_.name)));
}

void LabelBadge::setLabel(TaskLabel label)
{
    // An equal label costs no new layout or repaint.
    if (label == label_) return;
    label_ = std::move(label);
    setAccessibleName(qt(Copy::Labels::labelNamed(label_.name)));
    // The size policy is fixed, so a name of another length gets its width only when the layout
    // asks sizeHint() again.
    updateGeometry();
    update();
}

QSize LabelBadge::sizeHint() const
{
    // In the compact look this is 6 + 7 + 5 + the text + 7, so a text 40 wide gives 65.
    const double width = look_.leadingPadding + look_.dotSize + look_.spacing +
                         textAdvance(systemFont(look_.fontSize, QFont::Medium), qt(label_.name)) + look_.trailingPadding;
    return {static_cast<int>(std::ceil(width)), static_cast<int>(look_.height)};
}

void LabelBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF frame(0, 0, width(), look_.height);
    paintCapsule(painter, frame, resolve(P::hover, *this), resolve(P::lineSoft, *this));
    const double middle = look_.height / 2;
    LabelDot::paint(painter, QRectF(look_.leadingPadding, middle - look_.dotSize / 2, look_.dotSize, look_.dotSize),
                    label_.colour);
    const QFont font = systemFont(look_.fontSize, QFont::Medium);
    painter.setFont(font);
    painter.setPen(resolve(P::text2, *this));
    const double textLeft = look_.leadingPadding + look_.dotSize + look_.spacing;
    // The rectangle runs on through the trailing padding to the badge's edge, so the text is not
    // held to its exact measured width.
    painter.drawText(QRectF(textLeft, 0, width() - textLeft, look_.height), Qt::AlignLeft | Qt::AlignVCenter,
                     qt(label_.name));
}

// ---- Chips --------------------------------------------------------------------------------------

LabelChip::LabelChip(TaskLabel label, QWidget* parent) : QAbstractButton(parent), label_(std::move(label))
{
    new FocusMarkOver(*this, 6);
    setCheckable(true);
    // Exclusive choice is kept by LabelChips::setSelection(), which also allows no chip to be
    // chosen; Qt's own exclusivity would not let the last one go.
    setAutoExclusive(false);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setLiteralText(*this, qt(label_.name));
    setAccessibleName(qt(label_.name));
    readAsSelectable(*this, [this] { return isChecked(); });
    hover_ = new HoverFade(this, [this] { update(); });
}

QSize LabelChip::sizeHint() const
{
    const QFontMetricsF metrics(chipFont());
    const double width = chipPadding + chipDot + chipSpacing + metrics.horizontalAdvance(text()) + chipPadding;
    return {static_cast<int>(std::ceil(width)), static_cast<int>(chipHeight)};
}

bool LabelChip::hitButton(const QPoint& position) const
{
    // The corners outside the capsule do not count as the button, so a press there does not click
    // the chip.
    return capsulePath(QRectF(rect())).contains(position);
}

void LabelChip::enterEvent(QEnterEvent* event)
{
    hover_->setOn(true);
    QAbstractButton::enterEvent(event);
}

void LabelChip::leaveEvent(QEvent* event)
{
    hover_->setOn(false);
    QAbstractButton::leaveEvent(event);
}

void LabelChip::setChosen(bool chosen, bool animated)
{
    // The check and its announcement come first and do not wait for the fade, so a reader of
    // isChecked() gets the new state at once.
    setChecked(chosen);
    AccessibleActions::selectionChanged(*this);
    const double target = chosen ? 1 : 0;
    if (!animated) {
        chosenLevel_ = target;
        update();
        return;
    }
    // Starts from the present level, not from the opposite end: a chip unchosen when its fade has
    // reached 0.4 goes back from 0.4 without a jump.
    animate(this, motion(Animation::brisk(), reducesMotion()), 0, chosenLevel_, target, [this](double level) {
        chosenLevel_ = level;
        update();
    });
}

void LabelChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const double chosen = chosenLevel_;
    // Hover is blended first and the chosen look laid over it. At a chosen level of 0.5 half of
    // the hover colour still shows, at 1 none of it, so a fully chosen chip does not react to the
    // pointer.
    const QColor rest = mix(resolve(P::hover, *this), resolve(P::pressed, *this), hover_->level());
    paintCapsule(painter, QRectF(rect()), mix(rest, resolve(P::accentTint, *this), chosen),
                 mix(resolve(P::lineSoft, *this), resolve(P::accentLine, *this), chosen));
    const double middle = height() / 2.0;
    LabelDot::paint(painter, QRectF(chipPadding, middle - chipDot / 2, chipDot, chipDot), label_.colour);
    painter.setFont(chipFont());
    painter.setPen(mix(resolve(P::text2, *this), resolve(P::text1, *this), chosen));
    const double textLeft = chipPadding + chipDot + chipSpacing;
    painter.drawText(QRectF(textLeft, 0, width() - textLeft, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

LabelChips::LabelChips(std::vector<TaskLabel> labels, QWidget* parent) : QWidget(parent)
{
    setAccessibleName(qt(Copy::Labels::label));
    AccessibleActions::on(*this).group();
    auto* flow = new FlowLayout(this, 6, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    for (TaskLabel& label : labels) {
        auto* chip = new LabelChip(std::move(label), this);
        flow->addWidget(chip);
        chips_.push_back(chip);
        // Read from the chip because the label has been moved into it and the loop's variable no
        // longer holds it.
        const std::int64_t id = chip->label().id;
        // The button's own toggling is replaced by the choice, which only ever sets.
        connect(chip, &QAbstractButton::clicked, this, [this, id, chip] {
            // Clicking toggled the button; a chosen chip stays chosen.
            chip->setChecked(!chip->isChecked());
            // Relies on the toggle having been undone: setSelection() skips chips whose check
            // already fits, so a newly clicked chip left checked would get neither its fade nor
            // its announcement.
            setSelection(id);
            // Runs on each click, also on the chip already chosen.
            if (select_) select_(id);
        });
    }
}

void LabelChips::setSelection(std::optional<std::int64_t> labelId)
{
    // Does not call select_, so an owner can set the selection without hearing it back. No id, or
    // one that no chip has, leaves every chip unchosen.
    selection_ = labelId;
    for (LabelChip* chip : chips_) {
        const bool chosen = labelId && chip->label().id == *labelId;
        // Only chips whose state changes are touched, and one not on screen takes its new look
        // without a fade.
        if (chip->isChecked() != chosen) chip->setChosen(chosen, chip->isVisible());
    }
}

// ---- Menu ---------------------------------------------------------------------------------------

void addLabelMenuItems(QMenu& menu, const std::vector<TaskLabel>& labels, const std::optional<TaskLabel>& current,
                       std::function<void(const TaskLabel&)> pick)
{
    for (const TaskLabel& label : labels) {
        QAction* item = menu.addAction(LabelDot::menuImage(label.colour), literalMenuText(qt(label.name)));
        item->setCheckable(true);
        // Settled when the menu is filled, so the items must be made anew once the current label
        // has changed.
        const bool isCurrent = current && current->id == label.id;
        item->setChecked(isCurrent);
        // Set on the item itself, as some platforms leave icons out of menus by default.
        item->setIconVisibleInMenu(true);
        // The label and the callback are copied into the handler, so the caller's list need not
        // outlive this call. With the item as context, the connection ends with it.
        QObject::connect(item, &QAction::triggered, item, [item, label, isCurrent, pick] {
            if (isCurrent) {
                // Triggering a checkable item has already flipped its tick off; this puts it back,
                // and pick is not called since nothing changes.
                item->setChecked(true);
                return;
            }
            if (pick) pick(label);
        });
    }
}

} // namespace kestrove::app
