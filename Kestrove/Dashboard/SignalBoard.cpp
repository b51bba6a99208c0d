/*
 * Draws the signal counts and an agents cell on one dark rounded board, with a bar under the cell
 * in focus. setBoard passes each cell its count, and the cell derives digits, caption and colours
 * from it through signalCellFace. A click only calls focusChosen; the focus moves when
 * setFocusSignal is called. The board owns the bar's position and opacity and animates them, but
 * the cells paint it, each the part that crosses its own area, so every change of the bar must be
 * followed by updateCells.
 */
#include "Kestrove/Dashboard/SignalBoard.h"
#include "Kestrove/Controls/FocusMark.h"
#include "KestroveKit/Design/Tokens.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/FlapDisplay.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Dashboard/AgentsCell.h"
#include "Kestrove/Look/AppFonts.h"
#include "KestroveKit/Copy/CopyBoard.h"
#include "KestroveKit/Copy/CopyOverview.h"
#include "KestroveKit/Records/Overview.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace kestrove::app {
namespace {

constexpr double signalCellPadding = 16;
constexpr double barHeight = 3;
const QColor ink(255, 255, 255);

QColor inkAt(double opacity)
{
    QColor colour = ink;
    colour.setAlphaF(static_cast<float>(opacity));
    return colour;
}

QString qs(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFont signalNameFont()
{
    return spacedBrandFont("HaasGrotTextTrial-65Medium", 10.5, 2.31);
}

QFont captionFont()
{
    return systemFont(12);
}

} // namespace

void drawFitted(QPainter& painter, QFont font, const QRectF& box, const QString& text, double minimum)
{
    // Brand faces are sized in pixels, the system font in points.
    const bool points = font.pointSizeF() > 0;
    const double base = points ? font.pointSizeF() : font.pixelSize();
    // Tries full size, then steps of 5 percent down to `minimum`: 0.8 allows 1, 0.95, 0.9, 0.85
    // and 0.8. The small tolerance keeps the last step, which repeated subtraction may leave a
    // hair below the minimum. If none fits, the font stays at the smallest size and the text is
    // elided below.
    for (double scale = 1; scale >= minimum - 1e-9; scale -= 0.05) {
        if (points) font.setPointSizeF(base * scale);
        else font.setPixelSize(std::max(1, static_cast<int>(base * scale)));
        if (QFontMetricsF(font).horizontalAdvance(text) <= box.width()) break;
    }
    painter.setFont(font);
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, box.width());
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, shown);
}

std::string_view rawValue(OverviewSignal signal) noexcept
{
    switch (signal) {
    case OverviewSignal::decisions: return "decisions";
    case OverviewSignal::inReview: return "inReview";
    case OverviewSignal::blocked: return "blocked";
    case OverviewSignal::unconfirmed: return "unconfirmed";
    }
    return "decisions";
}

std::optional<OverviewSignal> overviewSignalFromRawValue(std::string_view raw) noexcept
{
    // Looks the name up through rawValue itself, so the two directions cannot disagree. The match
    // is exact: "inReview" is found, "inreview" gives nullopt.
    for (const auto signal : overviewSignals)
        if (rawValue(signal) == raw) return signal;
    return std::nullopt;
}

// Without a board the count is unknown, not zero: nullopt makes the cell show loading, while 0
// makes it show a dimmed zero.
std::optional<std::int64_t> signalCount(const std::optional<Board>& board, OverviewSignal signal)
{
    if (!board) return std::nullopt;
    switch (signal) {
    case OverviewSignal::decisions: return board->decisions;
    case OverviewSignal::inReview: return board->inReview;
    case OverviewSignal::blocked: return board->blocked;
    case OverviewSignal::unconfirmed: return board->unconfirmed;
    }
    return std::nullopt;
}

SignalCellFace signalCellFace(OverviewSignal signal, std::optional<std::int64_t> count)
{
    namespace O = Copy::Overview;
    SignalCellFace face;
    // False for a zero and for a count still loading, so in both cases blocked and unconfirmed
    // take their captions for none.
    const bool some = count && *count != 0;
    switch (signal) {
    case OverviewSignal::decisions:
        face.name = drawnInCapitals(Copy::Board::decisions).toStdString();
        face.label = std::string(Copy::Board::decisions);
        face.caption = std::string(O::waitingOnYou);
        face.colour = RGBA("#F2C43A", 1);
        break;
    case OverviewSignal::inReview:
        face.name = drawnInCapitals(Copy::Board::inReview).toStdString();
        face.label = std::string(Copy::Board::inReview);
        face.caption = std::string(O::awaitingReview);
        face.colour = RGBA("#FF8A50", 1);
        break;
    case OverviewSignal::blocked:
        face.name = drawnInCapitals(Copy::Board::blocked).toStdString();
        face.label = std::string(Copy::Board::blocked);
        face.caption = std::string(some ? O::withOpenBlockers : O::noneOpen);
        face.colour = RGBA("#FF6A61", 1);
        break;
    case OverviewSignal::unconfirmed:
        face.name = drawnInCapitals(Copy::Board::unconfirmed).toStdString();
        face.label = std::string(Copy::Board::unconfirmed);
        face.caption = std::string(some ? O::needConfirmation : O::allConfirmed);
        face.colour = RGBA("#6EA2FF", 1);
        break;
    }
    // A count of 12 gives digits "12" and length 2; 0 gives "0", length 1 and zero set; no count
    // gives no digits, loading set, and length 1 so that one place is still kept.
    face.digits = count ? std::to_string(*count) : std::string();
    face.length = count ? face.digits.size() : 1;
    face.loading = !count;
    face.zero = count && *count == 0;
    return face;
}

void fadeHover(QWidget& cell, double& hover, double to)
{
    // A child of the cell owns the fade, so `hover` outlives every step; a new fade takes over from
    // the one running, from where it stood, never beside it.
    static const QString name = QStringLiteral("cellHoverFade");
    QObject* owner = cell.findChild<QObject*>(name, Qt::FindDirectChildrenOnly);
    if (!owner) {
        owner = new QObject(&cell);
        owner->setObjectName(name);
    }
    stopAnimations(*owner);
    animate(owner, Animation::quick(), 0, hover, to, [&cell, &hover](double value) {
        hover = value;
        cell.update();
    });
}

// ---- Cell -------------------------------------------------------------------------------------

SignalCell::SignalCell(OverviewSignal signal, SignalBoard& board)
    : QAbstractButton(&board), board_(board), signal_(signal), face_(signalCellFace(signal, std::nullopt))
{
    setObjectName(QStringLiteral("signalCell-") + qs(rawValue(signal)));
    setCursor(Qt::PointingHandCursor);
    setAccessibleDescription(QString::fromUtf8(Copy::Overview::showsItemsBelow.data()));
    setCheckable(false);
    // One element: the count its tiles show and the caption it paints are in its name.
    AccessibleActions::on(*this).oneElement(QAccessible::Button).selectable([this] { return selected_; });
    display_ = new FlapDisplay({}, this);
    // Comes after display_ is made, because setCount writes to it. The cell is not visible yet, so
    // it takes its first width at once, without a glide.
    setCount(std::nullopt);
}

void SignalCell::setCount(std::optional<std::int64_t> count)
{
    face_ = signalCellFace(signal_, count);
    FlapDisplayContent content;
    content.value = face_.digits;
    content.length = face_.length;
    content.size = FlapSize::medium;
    content.loading = face_.loading;
    content.dimmed = face_.zero;
    content.label = face_.label;
    display_->setContent(std::move(content));
    // Heard as label, count, caption, with "Loading" in place of the digits while there is no
    // count. It is built anew with each count, since the name is where the painted texts are
    // heard.
    setAccessibleName(qs(face_.label + ", " + (face_.loading ? std::string("Loading") : face_.digits) + ", " + face_.caption));
    // A tile that comes or goes fades in the display as its row takes the new width on the curve:
    // the name and caption beside it glide with its edge, where they moved a tile's width at once.
    // Under Reduce Motion they take their place as the change is made.
    static const QString name = QStringLiteral("displayWidthGlide");
    QObject* owner = findChild<QObject*>(name, Qt::FindDirectChildrenOnly);
    if (!owner) {
        owner = new QObject(this);
        owner->setObjectName(name);
    }
    // This owner is separate from the one fadeHover uses, so a new count replaces a running glide
    // without ending a hover fade.
    stopAnimations(*owner);
    // Read after setContent, as the hint depends on the digits just given.
    const double to = display_->sizeHint().width();
    if (isVisible() && displayWidth_ > 0 && displayWidth_ != to && !reducesMotion()) {
        animate(owner, Animation::standard(), 0, displayWidth_, to, [this](double width) {
            displayWidth_ = width;
            placeDisplay();
            update();
        });
    } else {
        displayWidth_ = to;
        placeDisplay();
    }
    // sizeHint depends on the digits and the caption, so the layout has to ask for it again.
    updateGeometry();
    update();
}

void SignalCell::placeDisplay()
{
    // The height comes from the display's hint but the width from displayWidth_, which during a
    // glide lies between the old and the new hint. The painted texts start from the same value and
    // so stay beside the display's edge.
    const QSize hint = display_->sizeHint();
    display_->setGeometry(static_cast<int>(signalCellPadding), (height() - hint.height()) / 2,
                          static_cast<int>(std::lround(displayWidth_)), hint.height());
}

void SignalCell::resizeEvent(QResizeEvent* event)
{
    QAbstractButton::resizeEvent(event);
    placeDisplay();
}

void SignalCell::setSelected(bool selected)
{
    if (selected == selected_) return;
    selected_ = selected;
    AccessibleActions::selectionChanged(*this);
    update();
}

// Kept apart from setSelected: the selection changes at once and is announced, while the board
// fades this value from 0 to 1 or back over the following frames.
void SignalCell::showSelectedWash(double shown)
{
    if (shown == selectedWash_) return;
    selectedWash_ = shown;
    update();
}

QSize SignalCell::sizeHint() const
{
    const QSize flap = display_->sizeHint();
    // The cast drops the fraction of the measured width; the 2 added makes up for it, so that the
    // caption is not elided at its preferred size.
    const int text = static_cast<int>(QFontMetricsF(captionFont()).horizontalAdvance(qs(face_.caption))) + 2;
    // Worked through: a display 50 by 30 and a caption 100.4 wide give 32 + 50 + 12 + 102 = 196
    // across and 36 + 32 = 68 down.
    const int content = std::max(flap.height(), 36);
    return {static_cast<int>(signalCellPadding * 2) + flap.width() + 12 + text, content + static_cast<int>(signalCellPadding * 2)};
}

void SignalCell::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    fadeHover(*this, hover_, 1);
}

void SignalCell::focusInEvent(QFocusEvent* event)
{
    focusShown_.focusIn(*event);
    QAbstractButton::focusInEvent(event);
}

void SignalCell::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    fadeHover(*this, hover_, 0);
}

void SignalCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The cells lie over the board's rounded corners, so each clips to the board's outline;
    // otherwise the washes and the bar of an outer cell would paint square corners.
    painter.setClipPath(board_.outlineFor(*this));
    // The hover wash gives way as the selected one grows: hovered only is 0.03, selected is 0.05
    // with or without hover, and halfway between them is 0.025 + 0.015 = 0.04.
    const double wash = 0.05 * selectedWash_ + 0.03 * hover_ * (1 - selectedWash_);
    if (wash > 0) painter.fillRect(rect(), inkAt(wash));
    // The keyboard's mark lies under the selection bar, so that the bar is seen on the cell the
    // keyboard is on, as it glides there.
    if (focusShown_(*this)) {
        painter.setClipping(false);
        paintFocusMark(painter, *this, QRectF(rect()), 12, Tokens::Palette::signBoard);
        painter.setClipPath(board_.outlineFor(*this));
    }
    const auto paintBar = [this, &painter](const QRectF& where, double opacity) {
        // The bar is in board coordinates, so it is shifted by the cell's position and cut to its
        // area. A bar from 150 to 350 over cells at 0 and 201, each 200 wide, is painted 50 wide
        // by the first and 149 by the second; the remaining point lies in the gap.
        const QRectF bar = where.translated(-QPointF(pos())).intersected(QRectF(rect()));
        if (!bar.isEmpty()) painter.fillRect(bar, QColor(0xF2, 0xC4, 0x3A, static_cast<int>(std::lround(255 * opacity))));
    };
    // There is a leaving bar only in the reduced-motion change. Its opacity and the new bar's add
    // up to 1: at 0.3 for the new one, the old one is painted at 0.7.
    if (const auto leaving = board_.leavingBar()) paintBar(*leaving, 1 - board_.barOpacity());
    paintBar(board_.shownBar(), board_.barOpacity());
    painter.setClipping(false);

    // Uses the gliding width, not the display's hint, which is why each step of the glide also
    // repaints the cell.
    const double left = signalCellPadding + displayWidth_ + 12;
    const double right = width() - signalCellPadding;
    const QFontMetricsF nameMetrics(signalNameFont());
    const QFontMetricsF captionMetrics(captionFont());
    // Name, a gap of 5 and caption are centred as one block, whatever heights the two fonts have.
    const double block = nameMetrics.height() + 5 + captionMetrics.height();
    const double top = (height() - block) / 2;

    // The dot: hollow for a zero count, filled otherwise (a count still loading included).
    const QColor signalColour = toQColor(face_.colour);
    const QRectF dot(left, top + (nameMetrics.height() - 7) / 2, 7, 7);
    if (face_.zero) {
        painter.setPen(QPen(signalColour, 1.5));
        // The inset is half the pen's width, so the outer edge of the ring has the same diameter
        // of 7 as the filled dot.
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(dot.adjusted(0.75, 0.75, -0.75, -0.75));
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(signalColour);
        painter.drawEllipse(dot);
    }
    painter.setPen(inkAt(face_.zero ? 0.62 : 0.95));
    // The 14 is the dot's 7 and a gap of 7. In a cell too narrow for any text the width is held at
    // 0 rather than going negative.
    drawFitted(painter, signalNameFont(), QRectF(left + 14, top, std::max(0.0, right - left - 14), nameMetrics.height()),
               qs(face_.name), 0.8);
    painter.setPen(inkAt(0.62));
    drawFitted(painter, captionFont(),
               QRectF(left, top + nameMetrics.height() + 5, std::max(0.0, right - left), captionMetrics.height()),
               qs(face_.caption), 0.85);
}

// ---- Board ------------------------------------------------------------------------------------

SignalBoard::SignalBoard(AppModel& model, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("signalBoard"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1); // the dividers are painted in the gaps
    for (const auto signal : overviewSignals) {
        auto* cell = new SignalCell(signal, *this);
        cell->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // The slot is the enum's value while the place in the row is the order of overviewSignals.
        // paintEvent draws no divider before slot 0, so the two orders must agree. The wash arrays
        // have four places, one for each slot, and must grow with a new signal.
        cells_[static_cast<std::size_t>(signal)] = cell;
        row->addWidget(cell, 1);
        // The board does not move its own focus here; whoever sets focusChosen answers with
        // setFocusSignal. The callback is looked up at the click, so it may be set or replaced
        // after construction.
        connect(cell, &QAbstractButton::clicked, this, [this, signal] {
            if (focusChosen) focusChosen(signal);
        });
    }
    agents_ = new AgentsCell(model, this);
    agents_->setFixedWidth(agentsWidth);
    row->addWidget(agents_);
    // Set directly, because setFocusSignal returns early for the signal already in focus and would
    // leave the first cell unmarked.
    cell(focus_)->setSelected(true);
    cell(focus_)->showSelectedWash(1);
}

void SignalBoard::setBoard(const std::optional<Board>& board)
{
    for (auto* each : cells_) each->setCount(signalCount(board, each->signal()));
}

QRectF SignalBoard::barRect(OverviewSignal signal) const
{
    // QRect's bottom() is the last row inside the rectangle, hence the 1 added: a cell 68 high
    // from 0 has bottom 67, and its bar runs from 65 to 68.
    const QRect cellRect = cell(signal)->geometry();
    return QRectF(cellRect.left(), cellRect.bottom() + 1 - barHeight, cellRect.width(), barHeight);
}

QRectF SignalBoard::shownBar() const
{
    // bar_ holds a value only during a glide. At rest the bar is worked out from the cell's
    // present geometry, so it follows a resize by itself.
    return bar_.value_or(barRect(focus_));
}

QPainterPath SignalBoard::outlineFor(const QWidget& child) const
{
    // Gives the board's rounded shape in the child's own coordinates: for a child at x 201 the
    // shape starts at -201.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).translated(-QPointF(child.mapTo(this, QPoint(0, 0)))), 12, 12);
    return shape;
}

void SignalBoard::updateCells()
{
    for (auto* each : cells_) each->update();
}

void SignalBoard::fadeWashes(const std::array<double, 4>& from, double t)
{
    for (std::size_t index = 0; index < cells_.size(); ++index) {
        // The goals are read from the cells, so the selection must be switched before this is
        // called. From 0.4 towards 1, t of 0.5 shows 0.7; from t 1 on the goal itself is set,
        // without rounding.
        const double to = cells_[index]->selected() ? 1 : 0;
        cells_[index]->showSelectedWash(t >= 1 ? to : from[index] + (to - from[index]) * t);
    }
}

void SignalBoard::setFocusSignal(OverviewSignal signal, bool animated)
{
    if (signal == focus_) return;
    // Taken before focus_ changes, since barRect(focus_) would then give the new cell. In the
    // middle of a glide it is the bar as last drawn.
    const QRectF from = bar_.value_or(barRect(focus_));
    // A bar at rest belongs to a cell and can follow it through a resize; one caught in a glide
    // lies under no single cell, so none is kept for it.
    const std::optional<OverviewSignal> stoodUnder = bar_ ? std::nullopt : std::optional(focus_);
    cell(focus_)->setSelected(false);
    focus_ = signal;
    cell(focus_)->setSelected(true);
    // The washes fade from where they stand, a change in the middle of another included.
    std::array<double, 4> washes{};
    for (std::size_t index = 0; index < cells_.size(); ++index) washes[index] = cells_[index]->selectedWash();
    leavingBar_.reset();
    leavingUnder_.reset();
    // Nobody would see the change, or the caller wants none: the running animation stops and bar,
    // opacity and washes go straight to their final state. At t 1 fadeWashes ignores the starting
    // values.
    if (!animated || !isVisible()) {
        stopAnimations(*this);
        bar_.reset();
        barOpacity_ = 1;
        fadeWashes(washes, 1);
        updateCells();
        return;
    }
    stopAnimations(*this);
    if (reducesMotion()) {
        // The bar that stood fades out where it was drawn as the new one fades in, with the washes.
        bar_.reset();
        // With bar_ empty, shownBar() is already the new cell's place, so the old place has to be
        // kept here for the cells to paint it while it fades.
        leavingBar_ = from;
        leavingUnder_ = stoodUnder;
        animate(this, Animation::reducedMotion(), 0, 0, 1, [this, washes](double opacity) {
            barOpacity_ = opacity;
            if (opacity >= 1) {
                leavingBar_.reset();
                leavingUnder_.reset();
            }
            fadeWashes(washes, opacity);
            updateCells();
        });
        return;
    }
    // A reduced-motion fade stopped part way may have left this below 1, and the glide itself
    // never changes it.
    barOpacity_ = 1;
    glideFrom_ = from;
    glideTo_ = barRect(signal);
    glideAt_ = 0;
    animate(this, Animation::brisk(), 0, 0, 1, [this, washes](double t) {
        fadeWashes(washes, t);
        // Aims again at where the focused cell is now. It must run before glideAt_ takes the new
        // t, because glideOnTo works from the bar drawn at the previous one.
        glideOnTo(barRect(focus_));
        glideAt_ = t;
        if (t >= 1) {
            // From here shownBar() falls back to the cell's own geometry.
            bar_.reset();
        } else {
            // Only the left edge and the width glide; top and height are the target's from the
            // first step.
            bar_ = QRectF(glideFrom_.left() + (glideTo_.left() - glideFrom_.left()) * t, glideTo_.top(),
                          glideFrom_.width() + (glideTo_.width() - glideFrom_.width()) * t, glideTo_.height());
        }
        updateCells();
    });
}

void SignalBoard::glideOnTo(const QRectF& to)
{
    // Nothing to do without a glide or when the target stands still. At 1 the division below would
    // be by zero.
    if (!bar_ || to == glideTo_ || glideAt_ >= 1) return;
    // The start moves so that the rest of the curve passes through the bar as drawn now.
    const double t = glideAt_;
    // Solves drawn = start * (1 - t) + end * t for the start. A bar on its way from 0 to 200 is at
    // 100 when t is 0.5; if the end becomes 180, the start becomes (100 - 90) / 0.5 = 20. The same
    // t still gives 100, and 0.75 then gives 140.
    const auto start = [t](double drawn, double end) { return (drawn - end * t) / (1 - t); };
    glideFrom_ = QRectF(start(bar_->left(), to.left()), to.top(), start(bar_->width(), to.width()), to.height());
    glideTo_ = to;
}

void SignalBoard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The page's scroll bar can come or go as a signal is chosen, resizing the cells under a bar
    // on its way or fading out: neither jumps.
    glideOnTo(barRect(focus_));
    // A bar fading out moves with the cell it stood under; one without such a cell stays where it
    // was drawn.
    if (leavingBar_ && leavingUnder_) leavingBar_ = barRect(*leavingUnder_);
}

void SignalBoard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 12, 12);
    painter.setClipPath(shape);
    painter.fillPath(shape, QColor(0x14, 0x14, 0x14));
    // Dividers sit in the one-point gaps between the cells.
    for (std::size_t index = 1; index < cells_.size(); ++index)
        painter.fillRect(QRect(cells_[index]->geometry().left() - 1, 0, 1, height()), inkAt(0.08));
    // The agents cell is not in cells_, so its divider is drawn apart from the loop.
    painter.fillRect(QRect(agents_->geometry().left() - 1, 0, 1, height()), inkAt(0.08));
    painter.setClipping(false);
    painter.setPen(inkAt(0.07));
    painter.setBrush(Qt::NoBrush);
    // The half-point inset puts the one-point line wholly inside the board, and the radius shrinks
    // by the same half, from 12 to 11.5, to stay parallel to the edge.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 11.5, 11.5);
}

} // namespace kestrove::app
