/*
 * Shows a hold notice as a small card with a heading, a title, detail, chips for what it waits on
 * and up to two action buttons. HoldCalloutLook::of turns the notice and the working state into
 * plain values, and rebuild makes the views from them, while refreshLook changes the offer's words
 * in place. A press goes through run, which marks the callout working, spawns the screen's action
 * and clears the mark when that ends. A timer keyed by the notice's id asks the owner to dismiss
 * it, but waits while the pointer, the keyboard or a running action holds it. The callout does not
 * remove itself: it calls back with the notice's id and leaves the rest to its owner.
 */
#include "Kestrove/Board/HoldCallout.h"
#include "Kestrove/Controls/FocusMark.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Platform/BusyHold.h"
#include "Kestrove/Platform/FocusHandOn.h"
#include "Kestrove/Controls/HoverFade.h"
#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Look/AppFonts.h"
#include "Kestrove/Views/FirstFit.h"
#include "Kestrove/Views/FlowLayout.h"
#include "Kestrove/Views/KeyedTask.h"
#include "KestroveKit/Async/Sleep.h"
#include "KestroveKit/Async/TaskHandle.h"
#include "KestroveKit/Copy/CopyHolds.h"
#include "Platform/Text.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QEnterEvent>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace kestrove::app {

namespace {

constexpr double calloutRadius = 10;
// The pointer's frame: 14 by 7, its left 22 points in, standing 6.5 points above the top edge.
constexpr double pointerLeft = 22;
constexpr double pointerWidth = 14;
constexpr double pointerHeight = 7;
constexpr double pointerRise = 6.5;
// Whole points, as layout margins are integers. With the body's half-point inset the card's top
// edge lies at 7.5, so the pointer's tip comes to 7.5 - 6.5 = 1 and stays inside the widget.
constexpr int calloutPointerReserve = 7;

// The dismiss cross: a plain button, only its glyph.
class HoldDismissButton final : public QAbstractButton {
public:
    explicit HoldDismissButton(QWidget* parent) : QAbstractButton(parent)
    {
        new FocusMarkOver(*this, 6);
        setCursor(Qt::PointingHandCursor);
        // Tab reaches it, but a click leaves the focus where it was.
        setFocusPolicy(Qt::TabFocus);
    }
    QSize sizeHint() const override { return {14, 14}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRectF glyph(QPointF(rect().center()) - QPointF(4.5, 4.5), QSizeF(9, 9));
        drawSymbol(painter, "xmark", glyph, resolve(ViewColor::text3, *this), 1.4);
    }
};

// A prerequisite: an hourglass and its identifier on a washed capsule.
class HoldPrerequisiteChip final : public QAbstractButton {
public:
    HoldPrerequisiteChip(const std::string& name, QWidget* parent) : QAbstractButton(parent)
    {
        new FocusMarkOver(*this, 9);
        setLiteralText(*this, qt(name));
        setFont(systemFont(10.5, QFont::DemiBold, FontDesign::monospaced));
        setCursor(Qt::PointingHandCursor);
    }
    QSize sizeHint() const override
    {
        const int textWidth = fontMetrics().horizontalAdvance(text());
        // Padding, glyph, gap, text, padding: a name 40 points wide gives 67. paintEvent starts
        // the text at 7 + 9 + 4 = 20, so these numbers must change together there and here.
        return {7 + 9 + 4 + textWidth + 7, 20};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-point inset keeps the one-point outline within the widget. At the hinted height
        // of 20 the body is 19 high and its ends have a radius of 9.5.
        const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        painter.setPen(QPen(resolve(ViewColor::line, *this), 1));
        painter.setBrush(resolve(ViewColor::wash, *this));
        painter.drawRoundedRect(body, body.height() / 2, body.height() / 2);
        const QColor ink = resolve(ViewColor::text1, *this);
        drawSymbol(painter, "hourglass", QRectF(7, (height() - 9) / 2.0, 9, 9), ink, 1.2);
        painter.setPen(ink);
        painter.setFont(font());
        painter.drawText(QRectF(7 + 9 + 4, 0, width() - 20, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
    }
};

ThemedLabel* holdWrappedLabel(const std::string& text, const QFont& font, ThemedColor colour, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(font);
    label->setWordWrap(true);
    // Words from a notice are shown as written; with Qt's automatic format, text that looks like
    // markup would be rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// ---- What it shows -------------------------------------------------------------------------------

HoldCalloutLook HoldCalloutLook::of(const HoldNotice& notice, bool offersOpenTask, bool working)
{
    HoldCalloutLook look;
    look.tone = notice.tone;
    look.symbol = notice.symbol;
    look.heading = notice.heading;
    look.title = notice.title;
    look.detail = notice.detail;
    // The same sentence becomes the chip's tooltip and its accessible name, since the chip itself
    // shows just the bare identifier.
    for (const auto& name : notice.waitingOn) look.chips.push_back({name, Copy::Holds::open(name)});
    look.spoken = notice.spoken();
    // An action without a label, or a label without an action, gives no button. Returning here
    // leaves the row as a new look has it.
    if (!notice.action || !notice.actionLabel) return look;
    if (*notice.action == HoldNotice::Action::openTask) {
        // Where the screen cannot open the Task, a notice whose one action is to open it gets no
        // row at all.
        if (!offersOpenTask) return look;
        look.row = Row::openTask;
        look.mainLabel = *notice.actionLabel;
        return look;
    }
    look.row = Row::offer;
    // The working state changes this row alone, so for the other rows a look made while working
    // equals the one made before, and refreshLook stops at its comparison.
    look.mainLabel = working ? std::string(Copy::Holds::working) : *notice.actionLabel;
    look.mainBusy = working;
    if (offersOpenTask) look.openLabel = Copy::Holds::open(notice.identifier);
    return look;
}

// ---- The callout ---------------------------------------------------------------------------------

HoldCallout::Setup HoldCallout::boardSetup()
{
    // The callbacks are not set here; the code that uses them tests for an empty one first, so a
    // screen may leave out what it does not handle.
    Setup setup;
    setup.showsPointer = true;
    setup.offersOpenTask = true;
    return setup;
}

HoldCallout::Setup HoldCallout::pageSetup()
{
    return Setup{};
}

HoldCallout::HoldCallout(HoldNotice notice, Setup setup, std::shared_ptr<Executor> executor, QWidget* parent)
    : QWidget(parent), notice_(std::move(notice)), setup_(std::move(setup)), executor_(std::move(executor))
{
    setAttribute(Qt::WA_Hover);
    column_ = new QVBoxLayout(this);
    // The top margin grows by the pointer's room, 12 + 7 = 19 with a pointer and 12 without.
    // paintEvent lowers the card by the same reserve, which keeps the padding inside it even.
    column_->setContentsMargins(12, 12 + pointerReserve(), 12, 12);
    column_->setSpacing(0);
    // The effect works from what the widget paints, so the shadow follows the rounded card and its
    // pointer. An alpha of 41 out of 255 is about 16 percent.
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 41));
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 4);
    setGraphicsEffect(shadow);
    rebuild();
    timer_ = new KeyedTask<std::string>(
        *this, executor_, notice_.id,
        [callout = QPointer<HoldCallout>(this), wait = setup_.lifetime](const std::string&) {
            return HoldCallout::lifetime(callout, wait);
        });
}

HoldCallout::~HoldCallout() = default;

int HoldCallout::pointerReserve() const
{
    return setup_.showsPointer ? calloutPointerReserve : 0;
}

void HoldCallout::setNotice(HoldNotice notice)
{
    // The same notice again keeps what it shows: made anew, it would be measured without its
    // content for a turn, and the cards below it would jump.
    if (notice == notice_) return;
    // Compared before the move below replaces the old id. New words under the same id keep the
    // hover and working states, so a running action still shows as working after the rebuild.
    const bool fresh = notice.id != notice_.id;
    notice_ = std::move(notice);
    if (fresh) {
        hovered_ = false;
        working_ = false;
    }
    rebuild();
    timer_->setKey(notice_.id);
}

namespace {

// A picture a change before left fading fades on by itself.
bool leftFading(const QWidget& part)
{
    return part.objectName() == QLatin1String("leavingPicture");
}

} // namespace

// Returns the parts it faded, for fadeInWhatItShowsNow to compare with after the notice has
// changed. Direct children are enough, because rebuild puts the whole notice under the one
// content_ widget.
std::vector<QWidget*> HoldCallout::fadeOutWhatItShows(const Animation& animation)
{
    std::vector<QWidget*> showing;
    for (QWidget* part : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (part->isVisible() && !leftFading(*part)) showing.push_back(part);
    for (QWidget* part : showing) fadeOutWhereItStood(*part, QSizeF(0, 0), animation, this);
    return showing;
}

// Fades in what was not there before. A rebuild makes a new content_, which is therefore faded,
// while an unchanged notice keeps its widget and is passed over. The pointers in before are
// compared and not followed, so a part deleted meanwhile does no harm.
void HoldCallout::fadeInWhatItShowsNow(const std::vector<QWidget*>& before, const Animation& animation)
{
    const Animation& fade = motion(animation, reducesMotion());
    for (QWidget* part : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (part->isVisible() && !leftFading(*part) && std::find(before.begin(), before.end(), part) == before.end())
            changeLook(*part, {0, {}}, {}, fade);
}

void HoldCallout::rebuild()
{
    // Comes first, since the views below and the accessible name are all made from look_.
    look_ = HoldCalloutLook::of(notice_, setup_.offersOpenTask, working_);
    setAccessibleName(qt(look_.spoken));
    // Which of its buttons the keyboard is on, to be on the one in its place in what is made now.
    QWidget* was = content_;
    // Asked before the members below are cleared, because heldButton recognises the focused button
    // by comparing it with them.
    const auto held = was ? heldButton() : std::nullopt;
    mainButton_ = nullptr;
    openButton_ = nullptr;
    stackedMain_ = nullptr;
    stackedOpen_ = nullptr;
    actionsFit_ = nullptr;
    chipButtons_.clear();

    content_ = new QWidget(this);
    auto* stack = new QVBoxLayout(content_);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    const ThemedColor ink = toneColor(look_.tone);

    auto* header = new QHBoxLayout();
    header->setSpacing(6);
    auto* symbol = new SymbolView(look_.symbol, 11, ink, content_);
    symbol->setWeight(1.3);
    // The heading takes the row's spare width, which keeps the dismiss cross at the trailing edge,
    // and a long heading is shortened instead of pushing it out.
    header->addWidget(symbol, 0, Qt::AlignVCenter);
    auto* heading = new ThemedLabel(QString(), ink, content_);
    setCapitalsText(*heading, look_.heading);
    heading->setFont(spacedBrandFont(BrandFace::medium, 9, 1.98));
    heading->setElided(true);
    header->addWidget(heading, 1, Qt::AlignVCenter);
    header->addSpacing(4);
    auto* dismiss = new HoldDismissButton(content_);
    dismiss->setAccessibleName(qt(Copy::Holds::dismiss));
    dismiss->setToolTip(qt(Copy::Holds::dismiss));
    // Which notice it drops is heard just before it, as the focus comes into the callout's group.
    connect(dismiss, &QAbstractButton::clicked, this, [this] {
        // The callout stays as it is after this call; taking it away is up to the owner, who gets
        // the id to tell which notice was meant.
        if (setup_.dismiss) setup_.dismiss(notice_.id);
    });
    dismissButton_ = dismiss;
    header->addWidget(dismiss, 0, Qt::AlignVCenter);
    stack->addLayout(header);

    auto* title = holdWrappedLabel(look_.title, systemFont(13, QFont::DemiBold), ViewColor::text1, content_);
    stack->addWidget(title);
    auto* detail = holdWrappedLabel(look_.detail, systemFont(12), ViewColor::text2, content_);
    stack->addWidget(detail);
    // One group named by what the notice says, whose words are not read again; the chips and the
    // buttons are read inside it.
    AccessibleActions::on(*this).group({heading, title, detail});

    if (!look_.chips.empty()) {
        auto* chips = new QWidget(content_);
        auto* flow = new FlowLayout(chips, 6, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        for (const auto& chip : look_.chips) {
            auto* button = new HoldPrerequisiteChip(chip.name, chips);
            button->setToolTip(qt(chip.help));
            button->setAccessibleName(qt(chip.help));
            // The name is copied into the handler, because chip refers to an element of look_,
            // which refreshLook and rebuild replace.
            connect(button, &QAbstractButton::clicked, this, [this, name = chip.name] {
                if (setup_.openPrerequisite) setup_.openPrerequisite(name);
            });
            flow->addWidget(button);
            chipButtons_.push_back(button);
        }
        stack->addWidget(chips);
    }

    if (look_.row != HoldCalloutLook::Row::none) {
        auto* actions = new QHBoxLayout();
        actions->setContentsMargins(0, 2, 0, 0);
        actions->setSpacing(6);
        if (look_.row == HoldCalloutLook::Row::openTask) {
            auto* open = new StyledButton(SecondaryButtonStyle{ControlSize::small, false}, content_);
            open->setText(qt(look_.mainLabel));
            connect(open, &QAbstractButton::clicked, this, [this] { run(HoldNotice::Action::openTask); });
            mainButton_ = open;
            actions->addWidget(open);
        } else if (!look_.openLabel) {
            auto* main = offerButton(content_);
            mainButton_ = main;
            actions->addWidget(main);
        } else {
            // Side by side while both whole texts fit, else one under the other.
            auto* fit = new FirstFit(Qt::Horizontal, content_);
            // Each arrangement gets its own pair of buttons, so two offer buttons exist at once.
            // Whatever changes an offer's words or busy state must reach both, or the other would
            // show old words after a resize.
            const auto arrange = [&](QBoxLayout::Direction direction, QAbstractButton*& main, QAbstractButton*& open) {
                auto* holder = new QWidget;
                auto* line = new QBoxLayout(direction, holder);
                line->setContentsMargins(0, 0, 0, 0);
                line->setSpacing(6);
                main = offerButton(holder);
                open = openTaskButton(holder);
                line->addWidget(main, 0, Qt::AlignLeft);
                line->addWidget(open, 0, Qt::AlignLeft);
                line->addStretch(1);
                fit->addArrangement(holder);
            };
            // The order matters: the first arrangement has index 0 and the second index 1, and
            // mainButton, openButton and actionsStacked read index 1 as stacked.
            arrange(QBoxLayout::LeftToRight, mainButton_, openButton_);
            arrange(QBoxLayout::TopToBottom, stackedMain_, stackedOpen_);
            actionsFit_ = fit;
            actions->addWidget(fit, 1);
        }
        // Keeps a lone button at its own width on the leading side; the fitted pair already takes
        // the spare width through its stretch of 1.
        if (!actionsFit_) actions->addStretch(1);
        stack->addLayout(actions);
    }
    if (was) column_->removeWidget(was);
    column_->addWidget(content_);
    // Shown now, not on the layout's next turn, so that it is measured with what it holds.
    if (isVisible()) content_->show();
    // The focus moves before the old content is hidden, since Qt would otherwise pass it on to the
    // next widget in the tab order, which may lie outside the callout.
    if (was && held && holdsFocus(*was))
        if (QAbstractButton* heir = heirOf(*held)) heir->setFocus(movedFocusReason());
    // Held once the keyboard is on it, which a disabled button could not take.
    for (QAbstractButton* main : {mainButton_, stackedMain_})
        if (main) setBusy(*main, look_.mainBusy);
    if (was) {
        // Later: one of its buttons may be the one that led here.
        was->hide();
        was->deleteLater();
    }
    // The stripe, rim and border are painted by the callout itself in the notice's tone, so new
    // content alone would not recolour them.
    update();
}

// Names the focused button by its role and not its pointer, as the pointer means nothing once the
// content is made anew. The two arrangements of a button give the same role, so it does not matter
// which one is showing.
std::optional<HoldCallout::Held> HoldCallout::heldButton() const
{
    const QWidget* focused = window()->focusWidget();
    // Past this test focused is not null, so members left null for buttons the notice lacks cannot
    // match it.
    if (!focused) return std::nullopt;
    if (focused == dismissButton_) return Held{Held::Kind::dismiss, 0};
    if (focused == mainButton_ || focused == stackedMain_) return Held{Held::Kind::offer, 0};
    if (focused == openButton_ || focused == stackedOpen_) return Held{Held::Kind::open, 0};
    for (std::size_t i = 0; i < chipButtons_.size(); ++i)
        if (focused == chipButtons_[i]) return Held{Held::Kind::chip, i};
    return std::nullopt;
}

QAbstractButton* HoldCallout::heirOf(const Held& held) const
{
    // The same button where the new notice has one, the chip in its place or the last, else Dismiss,
    // which every notice has.
    QAbstractButton* heir = nullptr;
    switch (held.kind) {
    case Held::Kind::offer: heir = mainButton(); break;
    case Held::Kind::open: heir = openButton() ? openButton() : mainButton(); break;
    case Held::Kind::chip:
        // With the focus on the third chip, place 2, and two chips in the new notice, this takes
        // min(2, 1) = 1, the last one. The test for empty must come first, as size() - 1 would
        // wrap round on an empty list.
        if (!chipButtons_.empty()) heir = chipButtons_[std::min(held.place, chipButtons_.size() - 1)];
        break;
    case Held::Kind::dismiss: break;
    }
    return heir ? heir : dismissButton_;
}

QAbstractButton* HoldCallout::offerButton(QWidget* parent)
{
    auto* main = new StyledButton(PrimaryButtonStyle{ControlSize::small, false}, parent);
    main->setText(qt(look_.mainLabel));
    // "Working" stands in the offer's own room: neither it nor "Open" beside it moves.
    if (notice_.actionLabel) keepWidestWordsWidth(*main, {*notice_.actionLabel, Copy::Holds::working});
    connect(main, &QAbstractButton::clicked, this, [this] {
        if (notice_.action) run(*notice_.action);
    });
    return main;
}

QAbstractButton* HoldCallout::openTaskButton(QWidget* parent)
{
    auto* open = new StyledButton(GhostButtonStyle{ControlSize::small}, parent);
    open->setText(qt(look_.openLabel.value_or(std::string())));
    connect(open, &QAbstractButton::clicked, this, [this] { run(HoldNotice::Action::openTask); });
    return open;
}

QAbstractButton* HoldCallout::mainButton() const noexcept
{
    // Picks the button of the arrangement now showing. Without a fitted pair it is mainButton_,
    // which is null when the notice has no action row.
    return actionsFit_ && actionsFit_->currentIndex() == 1 ? stackedMain_ : mainButton_;
}

QAbstractButton* HoldCallout::openButton() const noexcept
{
    return actionsFit_ && actionsFit_->currentIndex() == 1 ? stackedOpen_ : openButton_;
}

bool HoldCallout::actionsStacked() const noexcept
{
    return actionsFit_ && actionsFit_->currentIndex() == 1;
}

// Changes the words without a rebuild, because it runs inside the click of the very button it
// changes; that button, its focus and its place in the layout all stay.
void HoldCallout::refreshLook()
{
    const auto next = HoldCalloutLook::of(notice_, setup_.offersOpenTask, working_);
    if (next == look_) return;
    look_ = next;
    if (look_.row != HoldCalloutLook::Row::offer) return;
    for (QAbstractButton* main : {mainButton_, stackedMain_}) {
        if (!main) continue;
        setLiteralText(*main, qt(look_.mainLabel));
        // Working on its own press: the keyboard that pressed it stays on it.
        setBusy(*main, look_.mainBusy);
    }
}

void HoldCallout::setWorking(bool working)
{
    if (working_ == working) return;
    working_ = working;
    refreshLook();
}

void HoldCallout::run(HoldNotice::Action action)
{
    if (!setup_.perform) return;
    // Marked before the action is spawned, so that the setWorking(false) at its end cannot come
    // first and leave the button busy. The mark also keeps the timer from dismissing the notice,
    // even for opening a Task, where no label changes.
    setWorking(true);
    spawn(executor_, running(QPointer<HoldCallout>(this), setup_.perform, action));
}

// The coroutine has its own copy of perform and reaches the callout through the QPointer, so the
// action can run to its end after the callout has gone. A failure is caught here so that the
// working state is cleared either way.
Task<void> HoldCallout::running(QPointer<HoldCallout> callout, Perform perform, HoldNotice::Action action)
{
    try {
        co_await perform(action);
    } catch (...) {
        // The screen's own action reports its failures.
    }
    if (callout) callout->setWorking(false);
}

// Past the lifetime it looks again once a second. With a lifetime of 8 seconds and the pointer
// leaving after 10.5, it checks at 8, 9 and 10 and dismisses at 11. The callout is tested anew
// after each sleep, as it may have been deleted meanwhile.
Task<void> HoldCallout::lifetime(QPointer<HoldCallout> callout, std::chrono::milliseconds lifetime)
{
    co_await sleepFor(lifetime);
    // The keyboard resting in it keeps it, as the pointer does: what a screen reader is reading
    // does not go from under it.
    while (callout && (callout->hovered_ || callout->working_ || keyboardIsIn(*callout)))
        co_await sleepFor(std::chrono::seconds(1));
    if (callout && callout->setup_.dismiss) callout->setup_.dismiss(callout->notice_.id);
}

void HoldCallout::enterEvent(QEnterEvent* event)
{
    hovered_ = true;
    QWidget::enterEvent(event);
}

void HoldCallout::leaveEvent(QEvent* event)
{
    hovered_ = false;
    QWidget::leaveEvent(event);
}

void HoldCallout::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Colours are resolved while painting, so a repaint is enough to follow a change of
    // appearance.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) update();
}

void HoldCallout::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor surface = resolve(ViewColor::surface, *this);
    const QColor ink = resolve(toneColor(look_.tone), *this);
    const QColor fill = resolve(toneFill(look_.tone), *this);
    const QColor border = withOpacity(ink, 0.45);
    // Half a point in from the edges, so the one-point border, centred on this outline, covers
    // whole points instead of blurring across two.
    const QRectF body = QRectF(rect()).adjusted(0.5, 0.5 + pointerReserve(), -0.5, -0.5);

    // A thin rim of the tone's fill around the surface.
    QPainterPath rim;
    // Half a point larger than the card, with a radius of 10.5 to its 10, so the rim keeps an even
    // width round the corners.
    rim.addRoundedRect(body.adjusted(-0.5, -0.5, 0.5, 0.5), calloutRadius + 0.5, calloutRadius + 0.5);
    painter.fillPath(rim, fill);
    QPainterPath card;
    card.addRoundedRect(body, calloutRadius, calloutRadius);
    painter.fillPath(card, surface);

    // The tone's stripe down the leading edge, following the card's rounded corners.
    painter.save();
    painter.setClipPath(card);
    painter.fillRect(QRectF(body.left(), body.top(), 3, body.height()), ink);
    // The clip has to end here: it would cut off the outer half of the border, and the pointer,
    // which stands above the card.
    painter.restore();

    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(card);

    if (setup_.showsPointer) {
        // With the body's top at 7.5 the frame runs from 1 to 8. Its foot reaches half a point
        // below the edge, so the fill covers the card's border between the pointer's feet and the
        // two read as one shape.
        const QRectF frame(body.left() + pointerLeft, body.top() - pointerRise, pointerWidth, pointerHeight);
        QPainterPath pointer;
        pointer.moveTo(frame.bottomLeft());
        pointer.lineTo(frame.center().x(), frame.top());
        pointer.lineTo(frame.bottomRight());
        // The closed copy is for filling; the stroke uses the open path, which draws the two
        // slopes and no line across the base.
        QPainterPath closed = pointer;
        closed.closeSubpath();
        painter.fillPath(closed, surface);
        painter.setPen(QPen(border, 1));
        painter.drawPath(pointer);
    }
}

} // namespace kestrove::app
