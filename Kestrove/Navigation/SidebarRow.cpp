/*
 * Builds the parts of a sidebar row and the small controls around it: the row button, its count
 * badge, the dot that turns into a chevron, a symbol button, the dots of folded routes and the
 * hint for an empty category. A row is handed a whole look, and apply() compares it with the last
 * one before it touches its children. The badge can keep a zero on screen for a while; a coroutine
 * times this on state it shares with the badge, and its end makes the row renew its spoken name.
 * Return is recognised by one predicate for both SymbolButton and pressOnReturn().
 */
#include "Kestrove/Navigation/SidebarRow.h"

#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Controls/CountBadge.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/SteadyGeometry.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/UpdateThroughLooks.h"
#include "KestroveKit/Async/Sleep.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyGuests.h"
#include "KestroveKit/Copy/CopySidebar.h"
#include "KestroveKit/Design/Tokens.h"

#include <QFontMetrics>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace kestrove::app {

namespace {

namespace P = Tokens::Palette;

constexpr int sidebarRowHeight = 30;
// Rows, their leading control and the empty hint all measure from this column, which keeps their
// symbols and dots in one line.
constexpr int sidebarSymbolColumn = 18;

QString sidebarText(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

// The keypad's Enter carries KeypadModifier, so that flag is masked out first. Shift+Return or
// Ctrl+Return is not a press.
bool pressesControl(const QKeyEvent& event)
{
    const auto modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return modifiers == Qt::NoModifier && (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter);
}

// Qt sends ShortcutOverride before it looks for a matching shortcut. Accepting it makes the key
// arrive as an ordinary KeyPress, which the caller then handles; for that KeyPress itself this
// returns false.
bool claimsPress(QEvent& event)
{
    if (event.type() != QEvent::ShortcutOverride || !pressesControl(static_cast<const QKeyEvent&>(event))) return false;
    event.accept();
    return true;
}

namespace {

class PressesOnReturn final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (claimsPress(*event)) return true;
        if (event->type() == QEvent::KeyPress && pressesControl(static_cast<const QKeyEvent&>(*event))) {
            // The cast holds because pressOnReturn() alone installs this filter, and on buttons
            // only.
            static_cast<QAbstractButton*>(watched)->click();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// The button owns the filter, so both go together. After a second call a press still clicks once,
// as the first filter that returns true ends the event.
void pressOnReturn(QAbstractButton& button)
{
    button.installEventFilter(new PressesOnReturn(&button));
}

// ---- Badge ---------------------------------------------------------------------------------------

bool BadgeHold::countChanged(std::int64_t old, std::int64_t now, bool flips, bool reduceMotion, bool flapMotion)
{
    // Only a fall to zero is held. From 3 to 0 last_ stays 3 and the result is true; from 3 to 2,
    // or to 0 without flipping or motion, last_ takes the new count and the result is false.
    if (old > 0 && now == 0 && flips && !reduceMotion && flapMotion) {
        last_ = old;
        return true;
    }
    last_ = now;
    return false;
}

bool BadgeHold::visible(std::int64_t count, bool flips) const
{
    // A zero shows only while last_ still remembers a positive count: after a held fall from 3 it
    // does, after a fall that was not held last_ is 0 and the badge hides.
    return count > 0 || (flips && count == 0 && last_.value_or(0) > 0);
}

// Shared by the badge and its running hold, so the hold can finish after the badge has gone;
// `view` then reads null.
struct SidebarBadge::Memory {
    BadgeHold hold;
    QPointer<SidebarBadge> view;
    // Each fade replaces the one before.
    int fade = 0;
};

SidebarBadge::SidebarBadge(std::int64_t count, bool flips, QWidget* parent)
    : QWidget(parent), memory_(std::make_shared<Memory>(Memory{BadgeHold(count), this, 0})), count_(count), flips_(flips)
{
    setObjectName(QStringLiteral("sidebarBadge"));
    auto* stack = new QHBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    badge_ = new CountBadge(static_cast<int>(count), true, flips, this);
    stack->addWidget(badge_, 0, Qt::AlignCenter);
    settle(false);
}

SidebarBadge::~SidebarBadge() = default;

void SidebarBadge::setCount(std::int64_t count, bool flips)
{
    if (count == count_ && flips == flips_) return;
    const auto old = count_;
    // Both members are stored before settle() runs, since showing() reads them.
    count_ = count;
    // A badge told to flip from now on turns over from the count it shows, in its place.
    flips_ = flips;
    badge_->setFlips(flips);
    const bool holds = memory_->hold.countChanged(old, count, flips_, reducesMotion(), flapMotionEnabled(*this));
    badge_->setCount(static_cast<int>(count));
    if (holds) {
        if (auto executor = motionExecutor(*this)) spawn(executor, hold(memory_));
    }
    settle(false);
}

// The pointer is taken by value so that the coroutine's frame owns a share across the wait; the
// badge itself is reached only through `view`.
Task<void> SidebarBadge::hold(std::shared_ptr<Memory> memory)
{
    try {
        co_await sleepFor(std::chrono::milliseconds(static_cast<int>(BadgeHold::holdSeconds * 1000)));
    } catch (const Cancelled&) {
        // A cut-short hold ends all the same.
    }
    memory->hold.holdEnded();
    if (memory->view) {
        memory->view->settle(true);
        // Checked again in case the badge went away during settle().
        if (memory->view && memory->view->onHoldEnded_) memory->view->onHoldEnded_();
    }
}

// Whether the badge ought to show, not whether the widget is visible: during the fade the widget
// is still visible while this is already false.
bool SidebarBadge::showing() const
{
    return memory_->hold.visible(count_, flips_);
}

void SidebarBadge::settle(bool animated)
{
    // A new number ends an older fade. If a fade started as 4 and a new count arrives, the counter
    // becomes 5, and the next step of fade 4 returns before it can dim or hide the badge.
    const int fade = ++memory_->fade;
    if (showing()) {
        badge_->setOpacity(1);
        setVisible(true);
        return;
    }
    if (!animated || isHidden()) {
        setVisible(false);
        return;
    }
    // A held zero fades out once the hold is over.
    QPointer<SidebarBadge> self(this);
    // The widget is hidden only at the last step, once its opacity has reached 0.
    animate(this, motion(Animation::standard(), reducesMotion()), 0, badge_->opacity(), 0,
            [self, fade](double opacity) {
                if (!self || self->memory_->fade != fade) return;
                self->badge_->setOpacity(opacity);
                if (opacity <= 0) self->setVisible(false);
            });
}

QSize SidebarBadge::sizeHint() const
{
    return badge_->sizeHint();
}

// ---- Row -----------------------------------------------------------------------------------------

SidebarRow::SidebarRow(const SidebarRowLook& look, GlideNamespace* selection, QWidget* leading, QWidget* parent)
    : RowButton(RowButtonStyle{look.selected, 7, selection}, parent), look_(look), leading_(leading)
{
    setObjectName(QStringLiteral("sidebarRow"));
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    content_ = new QWidget;
    content_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    content_->setFixedHeight(sidebarRowHeight);
    auto* row = new QHBoxLayout(content_);
    row->setSpacing(8);
    // The slot keeps its width without a symbol, so titles line up and a leading control has room.
    // It has to be the row's first item, because apply() finds it with itemAt(0).
    auto* slot = new QWidget(content_);
    slot->setFixedSize(sidebarSymbolColumn, sidebarRowHeight);
    auto* slotStack = new QHBoxLayout(slot);
    slotStack->setContentsMargins(0, 0, 0, 0);
    row->addWidget(slot);
    title_ = new ThemedLabel(QString(), P::text1, content_);
    title_->setObjectName(QStringLiteral("rowTitle"));
    static_cast<ThemedLabel*>(title_)->setElided(true);
    title_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(title_, 1);
    badge_ = new SidebarBadge(look.badge.value_or(0), look.badgeFlips, content_);
    // The end of a hold changes showing() without a call to apply(), so the name is renewed from
    // here.
    badge_->setOnHoldEnded([this] { tellName(); });
    row->addWidget(badge_);
    trailing_ = new ThemedLabel(QString(), P::text3, content_);
    trailing_->setObjectName(QStringLiteral("rowTrailing"));
    trailing_->setFont(systemFont(10.5, QFont::Medium, FontDesign::monospaced));
    row->addWidget(trailing_);
    // A count that rolls to a number of another width takes it on the roll's curve, the title
    // beside it giving or taking the room as it goes.
    new LayoutMotion(*content_, {2});
    setContent(content_);
    // The row's content fills it; the row style centres what it is given.
    layout()->setAlignment(content_, Qt::Alignment());
    if (leading_ != nullptr) {
        // The leading control stands outside the layout, as a child of the row raised above the
        // content; placeLeading() gives it its position.
        leading_->setParent(this);
        leading_->raise();
    }
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action_) action_();
    });
    // An equal look would return at once from apply(), so one field is made to differ.
    look_.selected = !look.selected; // apply everything once
    apply(look);
}

void SidebarRow::apply(const SidebarRowLook& look, const Animation* selectionChange)
{
    // The sidebar places every row again on each change of the workspace: a row whose look stayed
    // must not be laid out and drawn again with it.
    if (look == look_) return;
    // Worked out before look_ is overwritten. A null symbol_ counts as a change, which gets the
    // first symbol built and does nothing for a row that has none.
    const bool symbolChanged = look.symbol != look_.symbol || symbol_ == nullptr;
    look_ = look;
    auto* row = static_cast<QHBoxLayout*>(content_->layout());
    // The indent is rounded to whole pixels: an indent of 12 gives a left margin of 20.
    row->setContentsMargins(static_cast<int>(std::lround(look.indent)) + 8, 0, 8, 0);

    auto* slot = row->itemAt(0)->widget();
    // The same symbol only takes the selection's ink: the row keeps what it shows.
    if (!symbolChanged && symbol_) symbol_->setColour(look.selected ? P::accentInk : P::text2);
    if (symbolChanged) {
        delete symbol_;
        symbol_ = nullptr;
        if (look.symbol) {
            symbol_ = new SymbolView(*look.symbol, 13, look.selected ? P::accentInk : P::text2, slot);
            symbol_->setWeight(1.15);
            slot->layout()->addWidget(symbol_);
            slot->layout()->setAlignment(symbol_, Qt::AlignCenter);
        }
    }

    title_->setText(sidebarText(look.title));
    title_->setFont(systemFont(13, look.selected ? QFont::DemiBold : QFont::Normal));

    // The badge keeps its own visibility while it has a count: it may hold a zero.
    if (look.badge)
        badge_->setCount(*look.badge, look.badgeFlips);
    else
        badge_->hide();
    // A badge wins over trailing text, even when its count is 0.
    const bool trailing = !look.badge && look.trailingText;
    trailing_->setVisible(trailing);
    trailing_->setText(trailing ? sidebarText(*look.trailingText) : QString());
    trailing_->setAccessibleName(trailing ? sidebarText(look.trailingMeaning.value_or(*look.trailingText)) : QString());

    setToolTip(look.trailingMeaning ? sidebarText(*look.trailingMeaning) : QString());
    // Comes after the badge and the trailing label are set, because the spoken name is read from
    // both.
    tellName();
    setSelected(look.selected, selectionChange);
    placeLeading();
    update();
}

void SidebarRow::tellName()
{
    QString spoken = sidebarText(look_.title);
    // A count of 3 is spoken as the title, a comma and "3". A held zero is spoken as 0 until the
    // hold ends, then the title stands alone.
    if (look_.badge && badge_->showing())
        spoken += QStringLiteral(", ") + QString::number(*look_.badge);
    else if (!look_.badge && look_.trailingText)
        spoken += QStringLiteral(", ") + trailing_->accessibleName();
    if (accessibleName() != spoken) setAccessibleName(spoken);
}

QSize SidebarRow::sizeHint() const
{
    return {RowButton::sizeHint().width(), sidebarRowHeight};
}

QSize SidebarRow::minimumSizeHint() const
{
    return {RowButton::minimumSizeHint().width(), sidebarRowHeight};
}

void SidebarRow::resizeEvent(QResizeEvent* event)
{
    RowButton::resizeEvent(event);
    placeLeading();
}

void SidebarRow::placeLeading()
{
    if (leading_ == nullptr) return;
    const QSize size = leading_->sizeHint();
    // Centres the control in the symbol column. With no indent a 16-pixel control lands at 8 + (18
    // - 16) / 2 = 9 from the left and, in a 30-pixel row, 7 from the top.
    const int left = static_cast<int>(std::lround(look_.indent)) + 8 + (sidebarSymbolColumn - size.width()) / 2;
    setGeometryIfChanged(*leading_, QRect(left, (height() - size.height()) / 2, size.width(), size.height()));
}

// ---- Expand control ------------------------------------------------------------------------------

ExpandControl::ExpandControl(RouteColour route, std::string projectName, bool expanded, QWidget* parent)
    : QAbstractButton(parent), route_(route), name_(std::move(projectName)), expanded_(expanded),
      turn_(expanded ? 1 : 0)
{
    setObjectName(QStringLiteral("expandControl"));
    setFixedSize(16, 16);
    setCursor(Qt::ArrowCursor);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(sidebarText(Copy::Sidebar::expandLabel(name_, expanded_)));
}

void ExpandControl::apply(RouteColour route, std::string projectName, bool expanded, const Animation& turning)
{
    if (route == route_ && projectName == name_ && expanded == expanded_) return;
    route_ = route;
    name_ = std::move(projectName);
    // Uses the argument, as expanded_ still has the old value here.
    setAccessibleName(sidebarText(Copy::Sidebar::expandLabel(name_, expanded)));
    if (expanded != expanded_) {
        expanded_ = expanded;
        QPointer<ExpandControl> self(this);
        // Starts from the present turn_, so a change halfway turns back from where the drawing
        // stands instead of jumping. expanded_ has already switched, and only the drawing lags
        // behind.
        animate(this, motion(turning, reducesMotion()), 0, turn_, expanded ? 1 : 0,
                [self](double turn) {
                    if (!self) return;
                    self->turn_ = turn;
                    updateThroughLooks(*self);
                });
    }
    update();
}

void ExpandControl::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = toQColor(Tokens::Route::color(route_));
    const QRectF bounds(rect());
    // Dot and chevron cross-fade: at a turn_ of 0.25 the dot has opacity 0.75 and the chevron
    // 0.25. At 0 or 1 only one of them is drawn.
    if (turn_ < 1) {
        painter.setOpacity(1 - turn_);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(bounds.center() - QPointF(4.5, 4.5), QSizeF(9, 9)));
    }
    if (turn_ > 0) {
        painter.setOpacity(turn_);
        drawSymbol(painter, "chevron.down", QRectF(bounds.center() - QPointF(4.5, 4.5), QSizeF(9, 9)), colour, 1.5);
    }
}

// ---- Symbol button -------------------------------------------------------------------------------

SymbolButton::SymbolButton(std::string symbol, double size, double weight, ThemedColor colour, QSize frame,
                           QWidget* parent)
    : QAbstractButton(parent), symbol_(std::move(symbol)), size_(size), weight_(weight), colour_(colour), frame_(frame)
{
    setFixedSize(frame);
    // Tab reaches the button, but a click does not take the focus from where it is.
    setFocusPolicy(Qt::TabFocus);
}

void SymbolButton::setSymbol(std::string symbol)
{
    if (symbol_ == symbol) return;
    symbol_ = std::move(symbol);
    update();
}

void SymbolButton::setColour(ThemedColor colour)
{
    if (colour_ == colour) return;
    colour_ = colour;
    update();
}

void SymbolButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF box(QPointF(width() / 2.0 - size_ / 2, height() / 2.0 - size_ / 2), QSizeF(size_, size_));
    drawSymbol(painter, symbol_, box, resolve(colour_, *this), weight_);
    if (focusShown_(*this)) paintFocusMark(painter, *this, QRectF(rect()), 6);
}

void SymbolButton::focusInEvent(QFocusEvent* event)
{
    focusShown_.focusIn(*event);
    QAbstractButton::focusInEvent(event);
}

bool SymbolButton::event(QEvent* event)
{
    // A claimed ShortcutOverride stops here; the key press that follows arrives in
    // keyPressEvent().
    return claimsPress(*event) || QAbstractButton::event(event);
}

void SymbolButton::keyPressEvent(QKeyEvent* event)
{
    // Other keys, Space among them, keep the behaviour of QAbstractButton.
    if (!pressesControl(*event)) return QAbstractButton::keyPressEvent(event);
    click();
}

// ---- Folded routes and the empty hint ------------------------------------------------------------

FoldedRoutesLook foldedRoutes(const std::vector<RouteColour>& routes)
{
    FoldedRoutesLook look;
    // Seven routes give four dots and moreRoutes(3); exactly four give four dots and no text. The
    // minimum also keeps the end iterator in range for shorter lists.
    const auto shown = std::min<std::size_t>(routes.size(), 4);
    look.dots.assign(routes.begin(), routes.begin() + static_cast<std::ptrdiff_t>(shown));
    if (routes.size() >= 5) look.more = Copy::Sidebar::moreRoutes(static_cast<std::int64_t>(routes.size() - 4));
    return look;
}

namespace {

// Shared so that sizeHint() measures the text in the font paintEvent() draws it with.
QFont foldedRoutesFont()
{
    return systemFont(10, QFont::Medium, FontDesign::monospaced);
}

} // namespace

FoldedRoutes::FoldedRoutes(const std::vector<RouteColour>& routes, QWidget* parent)
    : QWidget(parent), look_(foldedRoutes(routes))
{
    setObjectName(QStringLiteral("foldedRoutes"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The category header's label already tells how many Projects it holds.
    AccessibleActions::on(*this).hidden();
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize FoldedRoutes::sizeHint() const
{
    const int dots = static_cast<int>(look_.dots.size());
    // Dots are 6 wide with gaps of 3, so four take 24 + 9 = 33; text adds a gap of 4 and its own
    // width. paintEvent() has to step by the same numbers or the text is cut off.
    int width = dots > 0 ? dots * 6 + (dots - 1) * 3 : 0;
    if (look_.more)
        width += (dots > 0 ? 3 + 1 : 0) +
                 QFontMetrics(foldedRoutesFont()).horizontalAdvance(sidebarText(*look_.more));
    return {width, 14};
}

void FoldedRoutes::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    double x = 0;
    const double middle = height() / 2.0;
    for (const auto route : look_.dots) {
        painter.setBrush(toQColor(Tokens::Route::color(route)));
        painter.drawEllipse(QRectF(x, middle - 3, 6, 6));
        x += 6 + 3;
    }
    if (look_.more) {
        // The loop has already left 3 after the last dot, and this makes it the 4 that sizeHint()
        // counts.
        if (!look_.dots.empty()) x += 1;
        painter.setFont(foldedRoutesFont());
        painter.setPen(resolve(P::text3, *this));
        painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter,
                         sidebarText(*look_.more));
    }
}

EmptyCategoryHint::EmptyCategoryHint(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("emptyCategoryHint"));
    setFixedHeight(sidebarRowHeight);
    auto* row = new QHBoxLayout(this);
    // 8 + 18 + 8 = 34, where the title of a row without indent starts.
    row->setContentsMargins(8 + sidebarSymbolColumn + 8, 0, 0, 0);
    auto* text = new ThemedLabel(sidebarText(std::string(Copy::Categories::dragProjectHere)), P::text3, this);
    text->setFont(systemFont(13));
    row->addWidget(text);
}

void EmptyCategoryHint::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen dashes(resolve(P::text4, *this), 1.2);
    // Dash lengths are in units of the pen's width, so dividing by 1.2 gives dashes and gaps 2
    // pixels long.
    dashes.setDashPattern({2 / 1.2, 2 / 1.2});
    painter.setPen(dashes);
    painter.setBrush(Qt::NoBrush);
    // Drawn inside its 9-point bounds, centred in the symbol column.
    const QPointF centre(8 + sidebarSymbolColumn / 2.0, height() / 2.0);
    // The path is inset by half the pen, 0.6 on each side: 7.8 across, with the stroke's outer
    // edge at 9.
    painter.drawEllipse(QRectF(centre - QPointF(4.5 - 0.6, 4.5 - 0.6), QSizeF(9 - 1.2, 9 - 1.2)));
}

} // namespace kestrove::app
