/*
 * Shows the stages hidden from a board as a strip of rows, and lists one stage's cards in a peek
 * opened from its row. Plain functions turn stages and Tasks into models and looks, which the
 * widgets then draw. HiddenStrip::apply matches rows to stages by id and gives them new models,
 * and a row passes the change to its open peek. A click only sets a row's peeking flag; a
 * KeyedTask keyed by it opens the peek and clears the flag when the peek closes. Requests to the
 * board go through the executor when there is one.
 */
#include "Kestrove/Board/HiddenStages.h"

#include "Kestrove/Controls/ScrolledContent.h"
#include "Kestrove/Controls/LiteralText.h"
#include "Kestrove/Look/Appearance.h"
#include "Kestrove/Look/CapitalsText.h"
#include "Kestrove/Controls/ControlLook.h"
#include "Kestrove/Controls/FocusMark.h"
#include "Kestrove/Controls/KeyedRows.h"
#include "Kestrove/Controls/LayoutMotion.h"
#include "Kestrove/Look/ControlText.h"
#include "Kestrove/Controls/Motion.h"
#include "Kestrove/Controls/StyledButton.h"
#include "Kestrove/Controls/Tones.h"
#include "Kestrove/Views/DragTypes.h"
#include "Kestrove/Platform/AccessibleActions.h"
#include "Kestrove/Views/KeyedTask.h"
#include "Kestrove/Views/Presentation.h"
#include "KestroveKit/Async/Executor.h"
#include "KestroveKit/Copy/CopyProjectBoard.h"
#include "Platform/Text.h"

#include <QAccessible>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <variant>

namespace kestrove::app {

namespace {

namespace HiddenStageText = Copy::ProjectBoard;

// HiddenRow::paintEvent lays these out from both ends: the ring from the left, the count and then
// the badge from the right, and the name in what is left. In a row W wide the count's slot starts
// at W - 8 - 26 = W - 34, and the badge's at W - 34 - 8 - 26 = W - 68.
constexpr int hiddenRowPadding = 8;
constexpr int hiddenRowGap = 8;
constexpr int hiddenSlot = 26;
constexpr int hiddenRingSlot = 14;
constexpr int peekLineHeight = 30;
constexpr int peekIdentifierSlot = 44;

QFont hiddenSpacedFont(double points, QFont::Weight weight, double spacing)
{
    QFont font = systemFont(points, weight);
    font.setLetterSpacing(QFont::AbsoluteSpacing, spacing);
    return font;
}

// A one-line text cut at the end to `width`.
QString hiddenElided(const QString& text, const QFont& font, double width)
{
    // Callers subtract fixed slots from a widget's width, so a narrow widget can give a negative
    // number here; it counts as 0.
    return QFontMetricsF(font).elidedText(text, Qt::ElideRight, std::max(0.0, width));
}

// The reduced-motion setting goes into motion() here, so a fade started with this transition takes
// its duration and curve from that choice and not straight from the animation passed in.
ControlTransition hiddenTransition(const Animation& animation)
{
    const auto& shown = motion(animation, reducesMotion());
    return {shown.duration, shown.curve};
}

// A 1-point line across its width.
class HiddenHairline final : public QWidget {
public:
    explicit HiddenHairline(QWidget* parent) : QWidget(parent)
    {
        setFixedHeight(1);
        AccessibleActions::on(*this).hidden();
    }

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), resolve(ViewColor::line, *this)); }
};

ThemedLabel* hiddenLabel(const std::string& text, ThemedColor colour, QFont font, QWidget* parent)
{
    auto* label = new ThemedLabel(qt(text), colour, parent);
    label->setFont(font);
    return label;
}

} // namespace

// ---- What the strip shows ------------------------------------------------------------------------

std::vector<HiddenRowModel> hiddenRows(const std::vector<Stage>& stages, const std::vector<TaskSummary>& tasks,
                                       const std::unordered_set<std::int64_t>& inboxTaskIds,
                                       std::int64_t omittedComplete)
{
    std::vector<HiddenRowModel> rows;
    rows.reserve(stages.size());
    // One row per stage, in the order given, even for a stage without Tasks. The Tasks are gone
    // through once for each stage, so the work grows with stages times Tasks.
    for (const auto& stage : stages) {
        HiddenRowModel row;
        row.stage = stage;
        std::vector<TaskSummary> inStage;
        for (const auto& task : tasks)
            if (task.stage.id == stage.id) inStage.push_back(task);
        row.cards = TaskSummary::inColumnOrder(std::move(inStage));
        // Tasks left out of the list are counted on a stage of the complete category; a stage of
        // another category gets 0.
        row.omitted = stage.category == StageCategory::complete ? omittedComplete : 0;
        // The waiting cards are a part of row.cards in the same order, not taken out of it: cards
        // 5, 7 and 9 with 7 in the inbox give waiting = 7 while cards keeps the three.
        // hiddenPeekLook relies on this when it separates the two groups.
        for (const auto& card : row.cards)
            if (inboxTaskIds.count(card.id) != 0) row.waiting.push_back(card);
        rows.push_back(std::move(row));
    }
    return rows;
}

HiddenRowLook hiddenRowLook(const HiddenRowModel& row)
{
    HiddenRowLook look;
    // The ring and the name's colour go by the cards held in the row, while the number shown comes
    // from row.count().
    const bool hasCards = !row.cards.empty();
    look.name = row.stage.name;
    look.dashedRing = !hasCards;
    look.ringColour = hasCards ? ViewColor::lineStrong : ViewColor::text4;
    look.nameColour = hasCards ? ViewColor::text1 : ViewColor::text3;
    // The badge stays unset when nothing waits, and paintEvent then draws no capsule; a "0" never
    // appears.
    if (!row.waiting.empty()) look.badge = std::to_string(row.waiting.size());
    look.count = std::to_string(row.count());
    look.label = HiddenStageText::hiddenColumnRow(row.stage.name, row.count(), static_cast<std::int64_t>(row.waiting.size()));
    return look;
}

HiddenRowLight hiddenRowLight(bool targeted, bool peeking, bool hovered)
{
    // The order decides which light wins: a row that is hovered while it peeks or has a drag over
    // it gets the tint and the edge, not the wash. The second value is the edge's opacity, which
    // HiddenRow::lookNow applies to the border.
    if (targeted || peeking) return {ViewColor::accentTint, 1};
    if (hovered) return {ViewColor::wash, 0};
    return {ControlPalette::clear, 0};
}

// Splits a stage into waiting cards, shown in full, and the rest, shown as at most `lines` lines.
// With 12 cards, 2 of them waiting, and lines = 6, the rest is 10: six become lines and `more`
// speaks of 4. Fields left unset get no widget in HiddenPeek::fill.
HiddenPeekLook hiddenPeekLook(const HiddenRowModel& row, std::size_t lines)
{
    HiddenPeekLook look;
    look.title = row.stage.name;
    look.countLine = HiddenStageText::hiddenCount(row.count());
    std::unordered_set<std::int64_t> waitingIds;
    // Looked up by id, so a waiting card is not listed a second time among the lines.
    for (const auto& task : row.waiting) waitingIds.insert(task.id);
    std::vector<TaskSummary> rest;
    for (const auto& card : row.cards)
        if (waitingIds.count(card.id) == 0) rest.push_back(card);
    if (!row.waiting.empty()) {
        look.waitingLabel = std::string(HiddenStageText::waitsOnYou);
        look.waiting = row.waiting;
    }
    // The rest needs a label of its own only when a waiting group stands above it; alone, its
    // lines follow the heading directly.
    if (!rest.empty()) {
        if (!row.waiting.empty())
            look.restLabel = HiddenStageText::everythingElse(static_cast<std::int64_t>(rest.size()));
        const auto shown = std::min(lines, rest.size());
        look.lines.assign(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(shown));
        if (rest.size() > lines)
            look.more = HiddenStageText::moreInFullColumn(static_cast<std::int64_t>(rest.size() - lines));
    }
    if (row.cards.empty()) look.empty = HiddenStageText::noTasksHere;
    return look;
}

// ---- Drops ---------------------------------------------------------------------------------------

HiddenRowDrop::HiddenRowDrop(bool enabled, HiddenStageDrag drag, std::function<void(bool)> targeted,
                             std::function<void(std::vector<std::int64_t>)> drop)
    : enabled_(enabled), drag_(std::move(drag)), targeted_(std::move(targeted)), drop_(std::move(drop))
{
}

bool HiddenRowDrop::isValid(const QMimeData& data) const
{
    // Tested from left to right, so `pending` is known to be set before it is called; calling an
    // empty std::function throws.
    return enabled_ && drag_.pending && drag_.pending() && carries(data, DragKind::task);
}

// Reports the answer either way, so a drag this row cannot take also puts out a highlight that was
// left on.
bool HiddenRowDrop::entered(const QMimeData& data) const
{
    const bool valid = isValid(data);
    if (targeted_) targeted_(valid);
    return valid;
}

void HiddenRowDrop::left() const
{
    if (targeted_) targeted_(false);
}

bool HiddenRowDrop::dropped(const QMimeData& data) const
{
    // A drop ends the drag over the row without a leave event, so the highlight has to be put out
    // here, before any early return.
    if (targeted_) targeted_(false);
    if (!enabled_ || !drag_.receive) return false;
    // The ids are read before receive() is called and kept in the callback. The drop then concerns
    // the Tasks dragged at this moment, even if the callback runs after the drag's state has
    // changed. The callback's own argument is not used.
    std::vector<std::int64_t> ids = drag_.taskIds ? drag_.taskIds() : std::vector<std::int64_t>{};
    return drag_.receive(data, [drop = drop_, ids = std::move(ids)](std::int64_t) {
        if (drop) drop(ids);
    });
}

// ---- Dashed stop ---------------------------------------------------------------------------------

HiddenKestrove::HiddenKestrove(QWidget* parent) : QWidget(parent)
{
    setFixedSize(24, 24);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    AccessibleActions::on(*this).hidden();
}

void HiddenKestrove::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // With a pen 2 wide, the pattern below gives dashes and gaps of 1.25 x 2 = 2.5 points. Flat
    // caps keep them so: square caps would add 1 point at each end of a dash and leave gaps of
    // only 0.5.
    QPen pen(resolve(ViewColor::lineStrong, *this), 2, Qt::CustomDashLine, Qt::FlatCap);
    // Dash lengths are in line widths.
    pen.setDashPattern({1.25, 1.25});
    painter.setPen(pen);
    painter.setBrush(resolve(ViewColor::canvas, *this));
    // The pen straddles the path, so a 10-point circle at 7 paints from 6 to 18, which is centred
    // in the 24-point widget.
    painter.drawEllipse(QRectF(7, 7, 10, 10));
}

// ---- Peek line -----------------------------------------------------------------------------------

PeekLine::PeekLine(const TaskSummary& task, QWidget* parent) : ControlButton(parent), taskId_(task.id)
{
    setLiteralText(*this, qt(task.title));
    setObjectName(QStringLiteral("peekLine"));
    // paintEvent reads the identifier back from this property, so the name must be the same in
    // both places. The title is kept as the button's text.
    setProperty("identifier", qt(task.identifier));
    setToolTip(qt(task.title));
    // The identifier and the title are heard as two parts, as a card says them.
    setAccessibleName(joinSpoken({qt(task.identifier), qt(task.title)}, QStringLiteral(", ")));
    setCursor(Qt::PointingHandCursor);
    // A button will not shrink below its size hint otherwise, and the peek's scroll bar needs room.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    followState();
}

QSize PeekLine::sizeHint() const
{
    // The 24 is the peek's smallest side margin of 12, taken on both sides.
    return {HiddenPeek::peekWidth - 24, peekLineHeight};
}

QSize PeekLine::minimumSizeHint() const
{
    // A width of 0 lets a line give way when a wider scroll bar margin leaves less room; the
    // painted texts are then cut to fit.
    return {0, peekLineHeight};
}

ControlLook PeekLine::lookNow() const
{
    ControlLook look;
    look.fill = hovered() ? ViewColor::wash : ControlPalette::clear;
    return look;
}

void PeekLine::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto& shown = fade().current();
    paintRoundedBody(painter, QRectF(rect()), cornerRadius(), *this, shown.fill, shown.border, 1);
    const QRectF identifier(4, 0, peekIdentifierSlot, height());
    const QFont identifierFont = systemFont(11, QFont::Medium, FontDesign::monospaced);
    painter.setFont(identifierFont);
    painter.setPen(resolve(ViewColor::text3, *this));
    painter.drawText(identifier, Qt::AlignLeft | Qt::AlignVCenter,
                     hiddenElided(property("identifier").toString(), identifierFont, identifier.width()));
    // The identifier's slot ends at 4 + 44 = 48, so titles start at 58. The "peekMore" label in
    // HiddenPeek::fill has a left margin of 58 to stand under them, and the two must change
    // together.
    const double titleLeft = identifier.right() + 10;
    const QRectF title(titleLeft, 0, width() - 4 - titleLeft, height());
    const QFont titleFont = systemFont(13);
    painter.setFont(titleFont);
    painter.setPen(resolve(ViewColor::text1, *this));
    painter.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, hiddenElided(text(), titleFont, title.width()));
    paintShownFocusMark(painter);
}

// ---- Peek ----------------------------------------------------------------------------------------

HiddenPeek::HiddenPeek(const HiddenPeekLook& look, std::function<QWidget*(const TaskSummary&, QWidget*)> card,
                       std::function<void()> show, std::function<void(std::int64_t)> open, QWidget* parent)
    : QWidget(parent), look_(look), card_(std::move(card)), show_(std::move(show)), open_(std::move(open))
{
    setObjectName(QStringLiteral("hiddenPeek"));
    setFixedWidth(peekWidth);
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    auto* heading = new QWidget(this);
    auto* headingRow = new QHBoxLayout(heading);
    headingRow->setContentsMargins(16, 12, 16, 12);
    headingRow->setSpacing(12);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    title_ = hiddenLabel(look.title, ViewColor::text1, systemFont(15, QFont::DemiBold), heading);
    title_->setObjectName(QStringLiteral("peekTitle"));
    title_->setElided(true);
    countLine_ = hiddenLabel(look.countLine, ViewColor::text3, systemFont(12), heading);
    countLine_->setObjectName(QStringLiteral("peekCount"));
    titles->addWidget(title_);
    titles->addWidget(countLine_);
    // Named by its stage and told what it holds where the focus comes in: its heading is not read
    // again inside it.
    setAccessibleName(qt(look.title));
    setAccessibleDescription(qt(look.countLine));
    AccessibleActions::on(*this).group({title_, countLine_}).readAs(QAccessible::Dialog);
    // The row's 12 points between the titles and the button cover the spacer's 8.
    headingRow->addLayout(titles, 1);
    auto* showButton = new StyledButton(SecondaryButtonStyle{ControlSize::small, false}, heading);
    showButton->setObjectName(QStringLiteral("peekShowColumn"));
    showButton->setText(qt(HiddenStageText::showColumn));
    connect(showButton, &QAbstractButton::clicked, this, [this] {
        if (show_) show_();
    });
    headingRow->addWidget(showButton, 0, Qt::AlignVCenter);
    stack->addWidget(heading);
    stack->addWidget(new HiddenHairline(this));

    // Kept in list_ under a more general type and cast back here and in fill() without a check, so
    // it must stay a QScrollArea.
    list_ = new QScrollArea(this);
    auto* scroll = static_cast<QScrollArea*>(list_);
    scroll->setObjectName(QStringLiteral("peekList"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content follows the viewport's width, and with the horizontal bar off a long title is
    // cut instead of scrolled sideways.
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    layScrollBarOverContent(*scroll);
    stack->addWidget(scroll);
    stopOnlyWhileItScrolls(*scroll);
    // Comes last because it needs the scroll area in list_ and finishes by sizing the whole peek,
    // heading included.
    fill();
}

// Brings an open peek up to date. An unchanged look stops before any widget is touched, which
// matters because the row calls this on each of its own updates, whether or not this stage
// changed.
void HiddenPeek::apply(const HiddenPeekLook& look)
{
    const bool same = look.title == look_.title && look.countLine == look_.countLine &&
                      look.waitingLabel == look_.waitingLabel && look.restLabel == look_.restLabel &&
                      look.more == look_.more && look.empty == look_.empty &&
                      look.waiting == look_.waiting && look.lines == look_.lines;
    // look_ must hold the new look before fill() runs, since fill() builds from it. The old look
    // is handed over separately, so that rows whose Task is the same can be told from those to be
    // made again.
    const HiddenPeekLook was = std::exchange(look_, look);
    if (same) return;
    title_->setText(qt(look.title));
    countLine_->setText(qt(look.countLine));
    setAccessibleName(qt(look.title));
    setAccessibleDescription(qt(look.countLine));
    fill(&was);
}

namespace {

// What the peek lists, each by a key of its own: a waiting card by its Task's id, a line by its
// Task's id among the lines, the labels by their names.
RowKey peekLineKey(std::int64_t taskId)
{
    return "line " + std::to_string(taskId);
}

const TaskSummary* peekTaskIn(const std::vector<TaskSummary>& tasks, std::int64_t id)
{
    // The result points into the vector passed in and holds only while that vector is unchanged;
    // null means that no Task has the id.
    const auto found = std::find_if(tasks.begin(), tasks.end(), [id](const TaskSummary& task) { return task.id == id; });
    return found == tasks.end() ? nullptr : &*found;
}

} // namespace

// Works in two steps: it lists the keys of what should be shown, from top to bottom, then lets
// KeyedRows bring the layout in line with them through `make` and `update`. `was` is the look
// shown before, null on the first fill, when there is nothing to compare with.
void HiddenPeek::fill(const HiddenPeekLook* was)
{
    auto* scroll = static_cast<QScrollArea*>(list_);
    // A live change refills the lists in place: a card or line whose Task is as it was stays, with
    // the pointer's hover and the keyboard on it; what goes is deleted later, as it may still be
    // delivering the event that led here.
    const bool refills = body_ != nullptr;
    if (!refills) {
        body_ = new QWidget;
        body_->setAutoFillBackground(false);
        auto* lists = new QVBoxLayout(body_);
        // As far from either side, clear of the bar laid over the trailing one.
        const int side = std::max(12, clearOfLaidOverBar(*scroll));
        lists->setContentsMargins(side, 12, side, 12);
        lists->setSpacing(6);
        lists->addStretch(1);
        rows_ = new KeyedRows(*lists);
    }
    auto* lists = static_cast<QVBoxLayout*>(body_->layout());
    const QFont sectionFont = hiddenSpacedFont(11, QFont::DemiBold, 0.9);
    // A label of the lists: made once, its words set anew.
    struct PeekLabel {
        std::string text;
        ThemedColor colour;
        QFont font;
        bool capitals;
        QMargins margins;
        int height = 0;
    };
    // Holds only the labels shown this time. The key "peekWaitingGap" is left out of it on
    // purpose: that is how `make` comes to its last case and builds a gap.
    std::map<std::string, PeekLabel> labels;
    std::vector<RowKey> keys;
    const auto addLabel = [&](const char* name, const std::optional<std::string>& text, ThemedColor colour,
                              const QFont& font, bool capitals, QMargins margins, int height = 0) {
        if (!text) return;
        labels[name] = {*text, colour, font, capitals, margins, height};
        keys.emplace_back(std::string(name));
    };
    addLabel("peekWaitingLabel", look_.waitingLabel, ViewColor::accentInk, sectionFont, true, {4, 0, 0, 2});
    // Without a card maker the waiting cards get no keys at all, so `make` never reaches a call of
    // an empty card_.
    if (look_.waitingLabel && card_) {
        for (const auto& task : look_.waiting) keys.emplace_back(task.id);
        // A little more room after the cards.
        if (!look_.waiting.empty()) keys.emplace_back(std::string("peekWaitingGap"));
    }
    addLabel("peekRestLabel", look_.restLabel, ViewColor::text3, sectionFont, true, {4, 4, 0, 2});
    for (const auto& task : look_.lines) keys.push_back(peekLineKey(task.id));
    addLabel("peekMore", look_.more, ViewColor::text3, systemFont(12), false, {58, 0, 0, 0}, 28);
    addLabel("peekEmpty", look_.empty, ViewColor::text3, systemFont(12), false, {});

    const auto setLabelText = [](ThemedLabel& label, const PeekLabel& shown) {
        if (shown.capitals)
            setCapitalsText(label, shown.text);
        else
            label.setText(qt(shown.text));
    };
    // Only a waiting card has a number for a key; a text key gives null here, and the caller goes
    // on to try lines and labels.
    const auto cardTask = [this](const RowKey& key) -> const TaskSummary* {
        const auto* id = std::get_if<std::int64_t>(&key);
        return id ? peekTaskIn(look_.waiting, *id) : nullptr;
    };
    // Takes the lines as an argument because `update` asks the same question of the old look and
    // of the new one.
    const auto lineTask = [](const std::vector<TaskSummary>& lines, const RowKey& key) -> const TaskSummary* {
        for (const auto& task : lines)
            if (peekLineKey(task.id) == key) return &task;
        return nullptr;
    };
    const auto make = [&](const RowKey& key, std::size_t) -> QWidget* {
        if (const TaskSummary* task = cardTask(key)) {
            QWidget* card = card_(*task, body_);
            card->setObjectName(QStringLiteral("peekCard"));
            // A card is not a button, so its clicks and keys are caught in eventFilter(), which
            // knows it by its entry in cardIds_.
            card->installEventFilter(this);
            card->setCursor(Qt::PointingHandCursor);
            // Opened from the keyboard and by assistive technologies as by a click.
            card->setFocusPolicy(Qt::TabFocus);
            // A card's edge lies a little inside its view: the mark rounds about it.
            new FocusMarkOver(*card, 12);
            // The id is captured, not the Task: `task` points into look_, which the next apply()
            // replaces while this card may stay.
            AccessibleActions::on(*card).pressable([this, id = task->id] {
                if (open_) open_(id);
            });
            return card;
        }
        if (const TaskSummary* task = lineTask(look_.lines, key)) {
            auto* line = new PeekLine(*task, body_);
            connect(line, &QAbstractButton::clicked, this, [this, id = task->id] {
                if (open_) open_(id);
            });
            return line;
        }
        // A number key was taken from look_.waiting, so cardTask() has already found it above.
        // Only text keys come this far, and std::get does not throw.
        const auto& name = std::get<std::string>(key);
        if (const auto found = labels.find(name); found != labels.end()) {
            const PeekLabel& shown = found->second;
            auto* label = hiddenLabel({}, shown.colour, shown.font, body_);
            label->setObjectName(qt(name));
            label->setContentsMargins(shown.margins);
            if (shown.height > 0) label->setFixedHeight(shown.height);
            setLabelText(*label, shown);
            return label;
        }
        // The gap after the cards: with the list's spacing on each side of it.
        auto* gap = new QWidget(body_);
        // Even at height 0 it counts as an item of the layout, so the spacing of 6 falls twice: 12
        // points between the last card and what follows, instead of 6.
        gap->setFixedHeight(0);
        return gap;
    };
    // A card or a line shows its Task as it was, else it is made again; a label takes its new words.
    const auto update = [&](const RowKey& key, QWidget& row, std::size_t) {
        if (const TaskSummary* task = cardTask(key)) {
            const TaskSummary* before = was ? peekTaskIn(was->waiting, task->id) : nullptr;
            return before && *before == *task;
        }
        if (const TaskSummary* task = lineTask(look_.lines, key)) {
            const TaskSummary* before = was ? lineTask(was->lines, key) : nullptr;
            return before && *before == *task;
        }
        // A row under one of these names was made by hiddenLabel(), which is what the unchecked
        // cast to ThemedLabel rests on. Only the words are set again here; colour, font and
        // margins stay as `make` gave them.
        if (const auto found = labels.find(std::get<std::string>(key)); found != labels.end())
            setLabelText(static_cast<ThemedLabel&>(row), found->second);
        return true;
    };
    rows_->setRows(keys, make, update, false);
    // Built anew after each fill, since rows may have been replaced. A card that is gone but not
    // yet deleted is no longer found here, so a late event on it opens nothing.
    cardIds_.clear();
    for (const auto& task : look_.waiting)
        if (QWidget* card = rows_->row(task.id)) cardIds_[card] = task.id;
    // The peek's own background shows through.
    if (!refills) setScrolledContent(*scroll, body_, qt(Copy::ProjectBoard::columnCards));
    // As high as its content, at most 460 points.
    const int content = lists->hasHeightForWidth() ? lists->totalHeightForWidth(peekWidth) : lists->totalSizeHint().height();
    // Content 300 high gives a list of 300 without a bar, and content 700 high gives 460 with one.
    // At exactly 460 everything still fits and the bar stays off.
    scroll->setFixedHeight(std::min(content, maxListHeight));
    scroll->setVerticalScrollBarPolicy(content > maxListHeight ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // The list's height may just have changed, and the peek has to grow or shrink with it while it
    // is open.
    adjustSize();
}

QSize HiddenPeek::sizeHint() const
{
    // The width is fixed, so only the height is asked of the layout.
    return {peekWidth, QWidget::sizeHint().height()};
}

// Opens a waiting card by Return, Enter, Space or a left click. Lines are not in cardIds_: they
// are buttons and report through clicked. Returning true keeps the event from the card, and
// whatever is not handled goes on as usual.
bool HiddenPeek::eventFilter(QObject* watched, QEvent* event)
{
    const auto found = cardIds_.find(watched);
    if (found != cardIds_.end()) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                if (open_) open_(found->second);
                return true;
            }
        }
    }
    // Acts on the release, as a button does. The position is in the card's own coordinates, so a
    // press that is dragged off the card and let go outside its rect opens nothing.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto found = cardIds_.find(watched);
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* card = qobject_cast<QWidget*>(watched);
        if (found != cardIds_.end() && card != nullptr && mouse->button() == Qt::LeftButton &&
            card->rect().contains(mouse->position().toPoint())) {
            if (open_) open_(found->second);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void HiddenPeek::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), resolve(ViewColor::raised, *this));
    painter.setPen(resolve(ViewColor::line, *this));
    // A 1-point pen is centred on its path, so the half-point inset keeps the frame inside the
    // widget: at a width of 100 the path runs from 0.5 to 99.5 and the line covers 0 to 100.
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

// ---- Row -----------------------------------------------------------------------------------------

namespace {

// The peek stays open while the row peeks; the key turning false (or the row going) takes it down.
Task<void> runHiddenPeek(bool peeking, QPointer<HiddenRow> row)
{
    // The key starts out false and returns to false after each peek; those runs have nothing to
    // open.
    if (!peeking || !row) co_return;
    HiddenPeek* peek = row->openPeek();
    // The coroutine waits here until the popover is done, and the row may be deleted in the
    // meantime, which is why it is held by a QPointer and tested again afterwards.
    co_await presentPopover(peek, row.data(), PopoverEdge::leading);
    // Needed when the peek was dismissed from outside the row: with the flag still true,
    // setPeeking(true) would return early and the next click would open nothing.
    if (row) row->setPeeking(false);
}

} // namespace

// Members are initialised in the order the class declares them, whatever the order written here.
// look_ is computed from row_, and makeDrop() reads row_, drag_ and actions_, so these must be
// declared before look_ and drop_.
HiddenRow::HiddenRow(HiddenRowModel row, bool acceptsDrops, HiddenStageDrag drag, HiddenStripActions actions,
                     std::shared_ptr<Executor> executor, QWidget* parent)
    : ControlButton(parent), row_(std::move(row)), look_(hiddenRowLook(row_)), drag_(std::move(drag)),
      actions_(std::move(actions)), executor_(std::move(executor)), drop_(makeDrop(acceptsDrops))
{
    setObjectName(QStringLiteral("hiddenRow"));
    setFixedHeight(rowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAcceptDrops(acceptsDrops);
    setToolTip(qt(look_.label));
    setAccessibleName(qt(look_.label));
    // Sets the state only; the peek opens because the key of peekTask_ changes with it.
    connect(this, &QAbstractButton::clicked, this, [this] { setPeeking(true); });
    // The context menu's command is within a screen reader's reach too.
    AccessibleActions::attach(*this, [this] {
        return std::vector<AccessibleAction>{{qt(HiddenStageText::showColumn), [this] { showColumn(); }}};
    });
    peekTask_ = new KeyedTask<bool>(*this, executor_, false, [this](bool peeking) {
        return runHiddenPeek(peeking, QPointer<HiddenRow>(this));
    });
    followState();
}

HiddenRow::~HiddenRow() = default;

// The highlight goes to the row through a QPointer, while the drop action and the stage are
// copied. A drop that is delivered after the row has gone therefore still reaches the board with
// its stage.
HiddenRowDrop HiddenRow::makeDrop(bool acceptsDrops)
{
    const QPointer<HiddenRow> self(this);
    auto drop = actions_.drop;
    auto stage = row_.stage;
    return HiddenRowDrop(
        acceptsDrops, drag_,
        [self](bool targeted) {
            if (self) self->setTargeted(targeted);
        },
        [drop, stage](std::vector<std::int64_t> ids) {
            if (drop) drop(std::move(ids), stage);
        });
}

void HiddenRow::apply(HiddenRowModel row, bool acceptsDrops)
{
    row_ = std::move(row);
    look_ = hiddenRowLook(row_);
    // Must follow the change of row_: the stage is copied into the drop's callback, so the old one
    // would go on delivering the old stage record.
    drop_ = makeDrop(acceptsDrops);
    setAcceptDrops(acceptsDrops);
    // Drops may be turned off while a drag is over the row, and the highlight must not wait for a
    // leave event.
    if (!acceptsDrops) setTargeted(false);
    setToolTip(qt(look_.label));
    setAccessibleName(qt(look_.label));
    if (peek_) peek_->apply(hiddenPeekLook(row_));
    update();
}

// Without an executor the action runs in place, before the caller continues. Actions passed here
// copy the callback and the stage or id they need and do not refer to the row, which may be gone
// when they run.
void HiddenRow::later(std::function<void()> action) const
{
    if (!action) return;
    if (executor_)
        executor_->post(std::move(action));
    else
        action();
}

void HiddenRow::showColumn()
{
    later([show = actions_.show, stage = row_.stage] {
        if (show) show(stage);
    });
}

void HiddenRow::setPeeking(bool peeking)
{
    // The flag is often cleared twice: first by a choice made in the peek, then by runHiddenPeek()
    // when the popover ends. The second call stops here.
    if (peeking_ == peeking) return;
    peeking_ = peeking;
    peekTask_->setKey(peeking);
    // peeking_ is one of the inputs of lookNow(), so the row's light has to be brought up to date
    // just as when the hover changes.
    refresh(ControlChange::hover);
}

// Makes the peek for the row as it is now. Both of its callbacks hold the row by QPointer, take
// the peek down first and only then pass the request on, so that the board does not change under
// an open peek.
HiddenPeek* HiddenRow::openPeek()
{
    const QPointer<HiddenRow> self(this);
    auto show = [self] {
        if (!self) return;
        self->setPeeking(false);
        // The stage is read when the button is pressed, not when the peek was opened, so changes
        // brought by apply() in between are included.
        self->later([show = self->actions_.show, stage = self->row_.stage] {
            if (show) show(stage);
        });
    };
    auto open = [self](std::int64_t taskId) {
        if (!self) return;
        self->setPeeking(false);
        self->later([open = self->actions_.open, taskId] {
            if (open) open(taskId);
        });
    };
    peek_ = new HiddenPeek(hiddenPeekLook(row_), actions_.card, std::move(show), std::move(open));
    return peek_;
}

void HiddenRow::setTargeted(bool targeted)
{
    // apply() calls this with false on rows that were never targeted; without the test each such
    // call would start a fade to the look already shown.
    if (targeted_ == targeted) return;
    targeted_ = targeted;
    fade().moveTo(lookNow(), hiddenTransition(Animation::brisk()));
}

ControlLook HiddenRow::lookNow() const
{
    const auto light = hiddenRowLight(targeted_, peeking_, hovered());
    ControlLook look;
    look.fill = light.fill;
    // Unlit, the border keeps its colour at opacity 0 instead of becoming another colour, so the
    // edge fades in and out without a change of hue.
    look.border = withOpacity(ViewColor::accentLine, light.edgeOpacity);
    return look;
}

QSize HiddenRow::sizeHint() const
{
    return {HiddenStrip::stripWidth, rowHeight};
}

void HiddenRow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The fade's present state, not lookNow(): during a transition the colours lie between the old
    // look and the new one.
    const auto& shown = fade().current();
    paintRoundedBody(painter, QRectF(rect()), cornerRadius(), *this, shown.fill, shown.border, 1);

    double x = hiddenRowPadding;
    const double middle = rowHeight / 2.0;
    // The ring: 10 across in a 14-point slot, its 2-point border inside.
    QPen ring(resolve(look_.ringColour, *this), 2);
    // A stage without cards has a broken ring. In units of the 2-point pen, the pattern of 1 and 1
    // gives dashes and gaps of 2 points.
    if (look_.dashedRing) {
        ring.setStyle(Qt::CustomDashLine);
        ring.setCapStyle(Qt::FlatCap);
        ring.setDashPattern({1, 1});
    }
    painter.setPen(ring);
    painter.setBrush(Qt::NoBrush);
    // The slot starts at 8, so the ring's 10 points run from 10 to 20. The path is drawn 1 point
    // further in, from 11 to 19, because half of the pen lies outside it.
    painter.drawEllipse(QRectF(x + 2 + 1, middle - 5 + 1, 8, 8));
    x += hiddenRingSlot + hiddenRowGap;

    const double right = width() - hiddenRowPadding;
    const QRectF countSlot(right - hiddenSlot, 0, hiddenSlot, rowHeight);
    const QRectF badgeSlot(countSlot.left() - hiddenRowGap - hiddenSlot, 0, hiddenSlot, rowHeight);
    const QFont countFont = systemFont(12, QFont::Medium, FontDesign::monospaced);
    painter.setFont(countFont);
    painter.setPen(resolve(ViewColor::text3, *this));
    painter.drawText(countSlot, Qt::AlignRight | Qt::AlignVCenter, qt(look_.count));

    if (look_.badge) {
        const QFont badgeFont = systemFont(11, QFont::Bold);
        const QString number = qt(*look_.badge);
        // 6 points of room on either side of the number, and never narrower than the capsule is
        // high: a number 5 wide would give 17 and gets 18, a circle, while one 14 wide gives 26,
        // the full slot.
        const double wide = std::max(18.0, QFontMetricsF(badgeFont).horizontalAdvance(number) + 12);
        const QRectF capsule(badgeSlot.left(), middle - 9, wide, 18);
        painter.setPen(Qt::NoPen);
        painter.setBrush(resolve(ViewColor::accent, *this));
        painter.drawRoundedRect(capsule, 9, 9);
        painter.setFont(badgeFont);
        painter.setPen(resolve(ViewColor::onAccent, *this));
        painter.drawText(capsule, Qt::AlignCenter, number);
    }

    // The name takes what is left before the spacer's 4 points.
    const QFont nameFont = systemFont(13, QFont::Medium);
    // Runs from 8 + 14 + 8 = 30 to W - 68 - 8 - 4 - 8 = W - 88: in a row 240 wide, from 30 to 152.
    // The badge's slot is kept free even without a badge, so names are cut at the same place in
    // every row.
    const QRectF name(x, 0, badgeSlot.left() - hiddenRowGap - 4 - hiddenRowGap - x, rowHeight);
    painter.setFont(nameFont);
    painter.setPen(resolve(look_.nameColour, *this));
    painter.drawText(name, Qt::AlignLeft | Qt::AlignVCenter, hiddenElided(qt(look_.name), nameFont, name.width()));
    paintShownFocusMark(painter);
}

void HiddenRow::contextMenuEvent(QContextMenuEvent* event)
{
    auto* menu = new QMenu(this);
    // popup() returns while the menu is still open, so it cannot be deleted at the end of this
    // method; it deletes itself when it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    auto* show = menu->addAction(qt(HiddenStageText::showColumn));
    connect(show, &QAction::triggered, this, &HiddenRow::showColumn);
    menu->addSeparator();
    // A note to read in the menu, not a command, hence disabled.
    menu->addAction(qt(HiddenStageText::hidingIsPersonal))->setEnabled(false);
    menu->popup(event->globalPos());
    event->accept();
}

void HiddenRow::dragEnterEvent(QDragEnterEvent* event)
{
    if (drop_.entered(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void HiddenRow::dragMoveEvent(QDragMoveEvent* event)
{
    // Asked again on each move, because apply() can put another drop_ in place while the drag is
    // still over the row.
    if (drop_.moved(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void HiddenRow::dragLeaveEvent(QDragLeaveEvent* event)
{
    drop_.left();
    event->accept();
}

void HiddenRow::dropEvent(QDropEvent* event)
{
    // The answer is that of the drag's receiver, and accepting or ignoring tells the drag's source
    // whether the Tasks were taken.
    if (drop_.dropped(*event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// ---- Strip ---------------------------------------------------------------------------------------

HiddenStrip::HiddenStrip(const HiddenStripInput& input, HiddenStageDrag drag, HiddenStripActions actions,
                         std::shared_ptr<Executor> executor, QWidget* parent)
    : QWidget(parent), drag_(std::move(drag)), actions_(std::move(actions)), executor_(std::move(executor))
{
    setObjectName(QStringLiteral("hiddenStrip"));
    setFixedWidth(stripWidth);
    setAccessibleName(qt(HiddenStageText::hidden));
    // The heading's help is told by the strip, where the focus comes in: the heading itself is
    // never reached.
    setAccessibleDescription(qt(HiddenStageText::hiddenColumnsNote));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(12);
    stack->addWidget(new HiddenKestrove(this), 0, Qt::AlignLeft);

    auto* heading = new QWidget(this);
    heading->setObjectName(QStringLiteral("hiddenHeading"));
    heading->setFixedHeight(22);
    heading->setToolTip(qt(HiddenStageText::hiddenColumnsNote));
    auto* headingRow = new QHBoxLayout(heading);
    headingRow->setContentsMargins(0, 0, 0, 0);
    headingRow->setSpacing(0);
    auto* title = hiddenLabel({}, ViewColor::text3, hiddenSpacedFont(11, QFont::DemiBold, 2.2), heading);
    setCapitalsText(*title, HiddenStageText::hidden);
    headingRow->addWidget(title);
    headingRow->addSpacerItem(new QSpacerItem(4, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    headingRow->addWidget(hiddenLabel(std::string(HiddenStageText::onlyYou), ViewColor::text3, systemFont(12), heading));
    stack->addWidget(heading);
    // One group named "Hidden" holding its rows: its title says that name and is not read again.
    AccessibleActions::on(*this).group({title});

    rowsBox_ = new QWidget(this);
    rowsLayout_ = new QVBoxLayout(rowsBox_);
    rowsLayout_->setContentsMargins(0, 8, 0, 0);
    rowsLayout_->setSpacing(2);
    stack->addWidget(rowsBox_);

    foot_ = new QWidget(this);
    auto* footStack = new QVBoxLayout(foot_);
    footStack->setContentsMargins(0, 0, 0, 0);
    footStack->setSpacing(4);
    footStack->addWidget(new HiddenHairline(foot_));
    auto* showAll = new StyledButton(GhostButtonStyle{ControlSize::small}, foot_);
    showAll->setObjectName(QStringLiteral("showAllColumns"));
    showAll->setText(qt(HiddenStageText::showAllColumns));
    connect(showAll, &QAbstractButton::clicked, this, [this] {
        // Tested at the click, because an empty function must neither be posted nor called. As in
        // HiddenRow::later, the action goes through the executor when there is one and runs at
        // once otherwise.
        if (!actions_.showAll) return;
        if (executor_)
            executor_->post(actions_.showAll);
        else
            actions_.showAll();
    });
    showAll_ = showAll;
    footStack->addWidget(showAll, 0, Qt::AlignLeft);
    stack->addWidget(foot_);
    stack->addStretch(1);
    // Rows come and go as the board's hidden columns change, on that change's curve: the foot
    // glides to where the rows end.
    motion_ = new LayoutMotion(*this, {2});
    // The first fill takes the same path as later changes, so the rows' layout and motion_ must
    // exist by now.
    apply(input);
}

// Brings the rows in line with the input while keeping the widget of each stage that stays, so an
// open peek or a drag over it survives a live change. With rows for stages 1, 2 and 3 and an input
// of 2 and 4, row 2 is updated, row 4 is made, and rows 1 and 3 are taken down.
void HiddenStrip::apply(const HiddenStripInput& input)
{
    auto models = hiddenRows(input.stages, input.tasks, input.inboxTaskIds, input.omittedComplete);
    // The changes to the rows are made inside this call, so that the layout motion covers them
    // together as one change.
    motion_->play(Animation::standard(), [&] {
        std::map<std::int64_t, HiddenRow*> byStage;
        for (auto* row : rows_) byStage[row->row().stage.id] = row;
        std::vector<HiddenRow*> next;
        for (auto& model : models) {
            const auto found = byStage.find(model.stage.id);
            if (found != byStage.end()) {
                found->second->apply(std::move(model), input.acceptsDrops);
                next.push_back(found->second);
                // What is still in the map after the loop are the rows whose stage is no longer
                // hidden. The model was moved from above and must not be read after that.
                byStage.erase(found);
            } else {
                next.push_back(new HiddenRow(std::move(model), input.acceptsDrops, drag_, actions_, executor_, rowsBox_));
            }
        }
        // A stage shown again leaves the strip as the change is made; its row may be the one whose
        // action is running.
        for (auto& [stageId, row] : byStage) {
            rowsLayout_->removeWidget(row);
            // Hidden at once, since deleteLater() leaves the widget alive, and otherwise visible,
            // until control returns to the event loop.
            row->hide();
            row->deleteLater();
        }
        // Taking each row out and putting it back at its index also follows a change in the
        // stages' order. The rows that left are already out of the layout, so the indexes count
        // only the rows of `next`.
        for (std::size_t index = 0; index < next.size(); ++index) {
            rowsLayout_->removeWidget(next[index]);
            rowsLayout_->insertWidget(static_cast<int>(index), next[index]);
            next[index]->show();
        }
        rows_ = std::move(next);
    });
}

void HiddenStrip::paintEvent(QPaintEvent*)
{
    // The rows' top edge carries a hairline.
    QPainter painter(this);
    // The strip draws the line itself, at the top of the rows' box and beneath it; the layout's
    // top margin of 8 keeps the first row clear of it.
    const QRect rows = rowsBox_->geometry();
    painter.fillRect(QRect(rows.left(), rows.top(), rows.width(), 1), resolve(ViewColor::line, *this));
}

// ---- Keyboard after a column is shown ----------------------------------------------------------

namespace {

// The first view inside `within` that Tab stops at, in the order Tab takes them, and that a screen
// reader names: not a list's bare scroll area.
QWidget* firstHeardTabStop(QWidget& within)
{
    // Qt's focus chain is a ring through the whole window, so the walk ends when it comes round to
    // `within` again. Widgets outside it are skipped and do not end the search, as the chain may
    // leave the column and return.
    for (QWidget* at = within.nextInFocusChain(); at && at != &within; at = at->nextInFocusChain()) {
        if (!within.isAncestorOf(at) || !(at->focusPolicy() & Qt::TabFocus) || !at->isEnabled() ||
            !at->isVisibleTo(within.window()))
            continue;
        // A widget may have no accessible interface at all, and one whose name is empty or only
        // spaces would be announced as nothing; both are passed over.
        const QAccessibleInterface* face = QAccessible::queryAccessibleInterface(at);
        if (face && !face->text(QAccessible::Name).trimmed().isEmpty()) return at;
    }
    return nullptr;
}

} // namespace

QWidget* keyboardAfterShownColumn(QWidget& column, const HiddenStrip* strip, std::optional<std::int64_t> nextRow,
                                  QWidget& board)
{
    // Three choices in order: the first named stop in the shown column, then the row of the stage
    // `nextRow`, then the board. The result is never null, so the keyboard always has a place to
    // go.
    if (QWidget* stop = firstHeardTabStop(column)) return stop;
    // Both may be missing: the strip when there is none to go to, and the id when no row is to
    // follow. A row that is not visible within the board's window is passed over, since it could
    // not take the focus.
    if (strip && nextRow)
        for (HiddenRow* row : strip->rows())
            if (row->row().stage.id == *nextRow && row->isVisibleTo(board.window())) return row;
    return &board;
}

} // namespace kestrove::app
