/*
 * Draws a hub's lines as clickable rows under a heading and updates both while keeping the rows
 * that stand. Inputs arrive through the constructor or setInputs, and both lead to rebuild, which
 * writes the heading, compares a string of what the body would show with the last one, and goes on
 * to the rows or message only when they differ. When the inputs carry a clock, followClock
 * refreshes the times and posts itself again for the next minute, and painting the heading or a
 * row reads the clock too. A click on a row comes back through its closure to openLine, which asks
 * the model for a task or a request.
 */
#include "Kestrove/Dashboard/OverviewMoved.h"

#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/KestroveClock.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/SymbolGlyph.h"
#include "Kestrove/Controls/TextFade.h"
#include "Kestrove/Platform/ReduceMotion.h"
#include "Kestrove/Model/AppModel.h"
#include "Kestrove/Dashboard/OverviewHeading.h"
#include "KestroveKit/Copy/CopyProjectOverview.h"
#include "KestroveKit/Design/Tokens.h"
#include "Platform/DateFormatting.h"
#include "KestroveKit/Wire/RecordCoder.h"
#include "Platform/Text.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>
#include <string>

namespace kestrove::app {

namespace P = Tokens::Palette;
namespace PO = Copy::ProjectOverview;

namespace {

// Shared by the badge and the time, so the two differ in weight alone. The spacing is absolute:
// ten letters come out about 4.4 pixels wider than without it.
QFont movedCapsFont(QFont::Weight weight)
{
    QFont font = systemFont(11, weight, FontDesign::monospaced);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.44);
    return font;
}

} // namespace

// ---- MovedRow ------------------------------------------------------------------------------------

MovedRow::MovedRow(const HubLine& line, bool quiet, platform::Instant now, std::function<void()> open,
                   QWidget* parent)
    : ControlButton<QAbstractButton>(parent)
    , line_(line)
    , quiet_(quiet)
    , content_(movedRowContent(line, quiet, now, platform::userLocale()))
    , open_(std::move(open))
{
    setObjectName(QStringLiteral("movedRow"));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(rowHeight);
    // The handler reads open_ at the click, so setLine can swap the action without connecting
    // again.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (open_) open_();
    });

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(bleed, 0, bleed, 0);
    row->setSpacing(12);

    auto* badge = new QWidget(this);
    // A fixed width starts the headlines of all rows at the same place: 8 of margin, 108 of badge
    // and 12 of spacing put them at 128.
    badge->setFixedWidth(108);
    auto* badgeRow = new QHBoxLayout(badge);
    badgeRow->setContentsMargins(0, 0, 0, 0);
    badgeRow->setSpacing(8);
    symbol_ = new SymbolView(content_.badge.symbol, 13, P::text3, badge);
    symbol_->setFixedSize(15, 15);
    badgeRow->addWidget(symbol_, 0, Qt::AlignVCenter);
    // The labels start without words. showContent fills them at the end of the constructor, by the
    // same path setLine takes later.
    auto* kind = kind_ = new ThemedLabel(QString(), P::text3, badge);
    kind->setObjectName(QStringLiteral("movedKind"));
    kind->setFont(movedCapsFont(QFont::Medium));
    badgeRow->addWidget(kind, 0, Qt::AlignVCenter);
    badgeRow->addStretch(1);
    row->addWidget(badge, 0, Qt::AlignVCenter);

    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(3);
    // With the stretch below, this centres the headline and detail as a pair, or the headline
    // alone when the detail is hidden.
    texts->addStretch(1);
    auto* headline = headline_ = new ThemedLabel(QString(), P::text1, this);
    headline->setObjectName(QStringLiteral("movedHeadline"));
    headline->setFont(systemFont(14, QFont::Medium));
    headline->setElided(true);
    texts->addWidget(headline);
    auto* detail = detail_ = new ThemedLabel(QString(), P::text3, this);
    detail->setObjectName(QStringLiteral("movedDetail"));
    detail->setFont(systemFont(12));
    detail->setElided(true);
    texts->addWidget(detail);
    texts->addStretch(1);
    row->addLayout(texts, 1);

    auto* time = new ThemedLabel(QString(), P::text3, this);
    time->setObjectName(QStringLiteral("movedTime"));
    time->setFont(movedCapsFont(QFont::Normal));
    // At least the column's width; a longer relative date widens it rather than being cut.
    time->setMinimumWidth(72);
    time->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(time, 0, Qt::AlignVCenter);
    time_ = time;

    // Hover, press and click must land on the row, which is the button, and not on its labels.
    // This has to follow the making of the last child, since findChildren finds only those that
    // exist.
    for (QWidget* child : findChildren<QWidget*>()) child->setAttribute(Qt::WA_TransparentForMouseEvents);
    showContent();
    followState();
}

void MovedRow::setLine(const HubLine& line, bool quiet, platform::Instant now, std::function<void()> open)
{
    // Replaced even when the words turn out the same, because the new action may carry a changed
    // record of the line.
    open_ = std::move(open);
    auto content = movedRowContent(line, quiet, clock_ ? clock_() : now, platform::userLocale());
    // Stored before the early return: refreshTime works out later times from line_ and quiet_, so
    // they must be current even if nothing drawn changes now.
    line_ = line;
    quiet_ = quiet;
    if (content == content_) return;
    content_ = std::move(content);
    // The row stays, with the pointer over it and its hover: its words cross-fade in place on the
    // row's own short animation.
    crossFadeWords(*this, [this] { showContent(); }, motion(Animation::quick(), reducesMotion()));
}

// Brings every label in line with content_ and quiet_, so both must be set before the call. A
// quiet row gives up its badge colour for text3 and its headline drops from text1 to text2.
void MovedRow::showContent()
{
    const ThemedColor badgeColour = quiet_ ? P::text3 : content_.badge.colour;
    symbol_->setName(content_.badge.symbol);
    symbol_->setColour(badgeColour);
    kind_->setColour(badgeColour);
    setCapitalsText(*kind_, content_.badge.label);
    headline_->setText(qt(content_.headline));
    headline_->setColour(quiet_ ? P::text2 : P::text1);
    detail_->setText(qt(content_.detail));
    detail_->setVisible(!content_.detail.empty());
    setCapitalsText(*time_, content_.timeText);
    setAccessibleName(qt(content_.spoken));
    setEnabled(content_.enabled);
}

// The constructor worked out the time from its `now`, so the row is brought up to the clock at
// once.
void MovedRow::setClock(std::function<platform::Instant()> clock)
{
    clock_ = std::move(clock);
    refreshTime();
}

// Runs inside paintEvent, so it must settle: once the time text matches, further calls change
// nothing. Only the time and the spoken name are written, as the other words do not follow the
// clock. Without a clock the row keeps the time it was given.
void MovedRow::refreshTime()
{
    if (!clock_) return;
    auto content = movedRowContent(line_, quiet_, clock_(), platform::userLocale());
    if (content.timeText == content_.timeText) return;
    content_ = std::move(content);
    setCapitalsText(*time_, content_.timeText);
    setAccessibleName(qt(content_.spoken));
}

void MovedRow::setShowsHairline(bool shows)
{
    if (hairline_ == shows) return;
    hairline_ = shows;
    update();
}

QSize MovedRow::sizeHint() const { return {layout()->sizeHint().width(), rowHeight}; }

QSize MovedRow::minimumSizeHint() const { return {layout()->minimumSize().width(), rowHeight}; }

ControlLook MovedRow::lookNow() const
{
    ControlLook look;
    // Press is tested before hover because a pressed row usually has the pointer over it too. A
    // disabled row gets neither fill.
    if (isEnabled() && isDown())
        look.fill = P::pressed;
    else if (isEnabled() && hovered())
        look.fill = P::hover;
    return look;
}

double MovedRow::cornerRadius() const { return Tokens::Radius::r6; }

void MovedRow::paintEvent(QPaintEvent*)
{
    refreshTime();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRoundedBody(painter, QRectF(rect()), cornerRadius(), *this, fade().current().fill, ControlPalette::clear, 0);
    if (hairline_) {
        // Smoothing is turned off so that the line fills exactly one row of pixels. It is inset
        // like the content: a row 400 wide draws it from 8 for 384 pixels, and one narrower than
        // 16 gets a width of zero, not a negative one.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(QRectF(bleed, height() - 1, std::max(0, width() - 2 * bleed), 1),
                         resolve(P::lineSoft, *this));
    }
    paintShownFocusMark(painter);
}

// ---- OverviewMoved ---------------------------------------------------------------------------

OverviewMoved::OverviewMoved(AppModel& model, Inputs inputs, QWidget* parent)
    : QWidget(parent), model_(model), inputs_(std::move(inputs))
{
    setObjectName(QStringLiteral("overviewMoved"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Made without a parent, since the heading adopts it as its trailing element.
    auto* timeline = new StyledButton(GhostButtonStyle{ControlSize::small});
    timeline->setObjectName(QStringLiteral("seeTheTimeline"));
    timeline->setText(qt(PO::seeTimeline));
    timeline->setTrailingSymbol("arrow.right");
    timeline->setTrailingSymbolLook(6, 1, 10);
    connect(timeline, &QAbstractButton::clicked, this, [this] {
        // Looked up at the click, so a callback brought by a later setInputs is the one that runs.
        if (inputs_.showTimeline) inputs_.showTimeline();
    });
    heading_ = new OverviewHeading(std::string(PO::whatMoved), std::nullopt, timeline, this);
    auto* headingRow = new QHBoxLayout;
    headingRow->setContentsMargins(bleed, 0, bleed, 0);
    headingRow->addWidget(heading_);
    column->addLayout(headingRow);
    StaggeredAppear::apply(*heading_, 2);
    heading_->installEventFilter(this);

    body_ = new QWidget(this);
    layout_ = new QVBoxLayout(body_);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    column->addWidget(body_);
    rows_ = new KeyedRows(*layout_);
    // Comes last because it needs the heading, the body's layout and the keyed rows in place.
    rebuild(false);
}

OverviewMoved::~OverviewMoved()
{
    // The heading is a child and lives until the QWidget base deletes it, after this class's
    // members are gone. The timer and the filter are therefore detached first, so that neither
    // reaches a half-destroyed panel.
    minute_.cancel();
    heading_->removeEventFilter(this);
}

void OverviewMoved::setInputs(Inputs inputs, bool animated)
{
    inputs_ = std::move(inputs);
    rebuild(animated);
}

// The heading knows nothing of the clock, so its texts are corrected here just before it paints.
// The event is then passed on, and the painting goes ahead.
bool OverviewMoved::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == heading_ && event->type() == QEvent::Paint && inputs_.clock) showHeading(inputs_.clock());
    return QWidget::eventFilter(watched, event);
}

// Writes only what differs, because it also runs during the heading's own painting, where setting
// the same words each time could ask for yet another paint.
void OverviewMoved::showHeading(platform::Instant now)
{
    const MovedHeading heading = movedHeading(inputs_.hub, now, inputs_.calendar);
    if (heading.text != heading_->text()) heading_->setText(heading.text);
    // No animation is passed, so a note that stays changes its words at once, while one that comes
    // or goes still fades by the heading's own motion.
    if (heading.note != heading_->note()) heading_->setNote(heading.note);
}

void OverviewMoved::followClock()
{
    // Each call drops the timer before it, so at most one is pending however often the inputs
    // change. Inputs without a clock leave none running.
    minute_.cancel();
    if (!inputs_.clock) return;
    const platform::Instant now = inputs_.clock();
    showHeading(now);
    for (auto* row : rows()) row->refreshTime();
    // The wait is worked out afresh from the clock each round, so late callbacks do not add up.
    minute_ = model_.executor()->postAfter(untilNextMinute(now), [view = QPointer<OverviewMoved>(this)] {
        if (view) view->followClock();
    });
}

void OverviewMoved::openLine(const HubLine& line)
{
    const MovedTarget target = movedTarget(line);
    if (target.taskId)
        model_.openTask(*target.taskId);
    else if (target.requestId)
        model_.openRequest(inputs_.project.id, *target.requestId);
}

std::vector<MovedRow*> OverviewMoved::rows() const
{
    std::vector<MovedRow*> rows;
    // The cast holds because rebuild alone fills rows_, and with nothing but MovedRow.
    for (QWidget* row : rows_->rows()) rows.push_back(static_cast<MovedRow*>(row));
    return rows;
}

void OverviewMoved::rebuild(bool animated)
{
    // Done before the comparison below, as the heading also depends on the time and calendar,
    // which the string may not cover. If there is a clock, followClock puts its time in place of
    // `now` at the end.
    showHeading(inputs_.now);

    const MovedBody body = movedBody(inputs_.hub, inputs_.unavailable, inputs_.hasTasks);
    // Stands for what the body shows. Rows marked latest, without a clock, give the body's number,
    // "|latest|", the lines as JSON, "|" and the tick count of `now`. With a clock `now` is left
    // out, so a later one does not rebuild the rows; without one it must, since their times come
    // from it. A message is its number alone.
    std::string shown = std::to_string(static_cast<int>(body));
    if (body == MovedBody::rows)
        shown += (inputs_.hub->latest ? "|latest|" : "|") + encodeJSON(inputs_.hub->lines) +
                 (inputs_.clock ? std::string() : "|" + std::to_string(inputs_.now.time_since_epoch().count()));
    if (!shownBody_.empty() && shown == shownBody_) {
        // The rows stand, but the timer must still be set by the clock of the new inputs.
        followClock();
        return;
    }
    shownBody_ = std::move(shown);

    if (message_) {
        // Taken out and hidden at once, because deleteLater leaves it alive until the event loop
        // runs and it would go on taking up room.
        layout_->removeWidget(message_);
        message_->hide();
        message_->deleteLater();
        message_ = nullptr;
    }
    // The hub may be absent when the body is not rows, so an empty list stands in and setRows is
    // given no ids.
    const std::vector<HubLine> none;
    const std::vector<HubLine>& lines = body == MovedBody::rows ? inputs_.hub->lines : none;
    const bool quiet = body == MovedBody::rows && inputs_.hub->latest;
    std::vector<RowKey> ids;
    for (const HubLine& line : lines) ids.emplace_back(line.id());
    rows_->setRows(
        ids,
        [this, &lines, quiet](const RowKey&, std::size_t index) -> QWidget* {
            const HubLine& line = lines[index];
            // The closure copies the line: the original belongs to inputs_, which the next
            // setInputs replaces while the row may stay.
            auto* row = new MovedRow(line, quiet, inputs_.now, [this, line] { openLine(line); }, body_);
            if (inputs_.clock) row->setClock(inputs_.clock);
            row->setShowsHairline(index + 1 < lines.size());
            // It rises in as a kept row does, whichever motion plays the change.
            LayoutMotion::setTransition(*row, KeyedRowsMotion{}.transition);
            // The heading has step 2, so the first row takes 3 and the second 4.
            StaggeredAppear::apply(*row, static_cast<int>(index) + 3);
            return row;
        },
        [this, &lines, quiet](const RowKey&, QWidget& shownRow, std::size_t index) {
            auto& row = static_cast<MovedRow&>(shownRow);
            const HubLine& line = lines[index];
            // A line that says something else is told by the row that stands; without a clock its
            // time is `now`'s.
            row.setLine(line, quiet, inputs_.now, [this, line] { openLine(line); });
            // Set again because lines that come or go can change which row is last. Of three rows,
            // indexes 0 and 1 carry the hairline and index 2 does not.
            row.setShowsHairline(index + 1 < lines.size());
            return true;
        },
        animated);

    const auto message = [this](std::string_view text) {
        auto* label = sheetLabel(text, "movedMessage", systemFont(13), P::text3, body_, true);
        label->setContentsMargins(bleed, 16, bleed, 0);
        layout_->addWidget(label);
        message_ = label;
    };
    switch (body) {
    case MovedBody::unavailable: message(PO::serverTooOld); break;
    case MovedBody::nothingMoved: message(PO::nothingMovedThirtyDays); break;
    case MovedBody::nothing:
    case MovedBody::rows: break;
    }
    // The heading standing alone keeps room below it for its rise into place, which the panel's
    // edge and the column's would cut off, its rule with it.
    const int riseRoom = body == MovedBody::nothing ? static_cast<int>(std::ceil(StaggeredAppear::rise)) : 0;
    // Written even when zero, so the room left for a lone heading goes once rows or a message
    // return.
    layout()->setContentsMargins(0, 0, 0, riseRoom);
    followClock();
}

} // namespace kestrove::app
