/*
 * Plays a card's code tiles once as a riffle: blanks while the turn is pending, then frames worked
 * out from the time since its start, then none. Becoming visible begins the turn; a tap or going
 * out of sight ends it. Cards under one scope share a TimelineCardMotion that spaces their starts,
 * and a process-wide set of keys keeps a card from turning again when its object is made anew.
 * Timers on the host's clock drive the frames, and tilesChanged tells listeners to read
 * shownTiles() again.
 */
#include "Kestrove/ProjectPages/CodeCardTurn.h"

#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <chrono>

namespace kestrove::app {

namespace {

Duration codeCardTurnSeconds(double value)
{
    return std::chrono::duration_cast<Duration>(std::chrono::duration<double>(value));
}

double secondsFrom(TimePoint from, TimePoint to)
{
    return std::chrono::duration<double>(to - from).count();
}

} // namespace

// ---- The page's stagger --------------------------------------------------------------------------

TimelineCardMotion& TimelineCardMotion::on(QWidget& scope)
{
    // The motion is a direct child of the scope, so it is deleted with it and later calls find the
    // same one.
    if (auto* motion = scope.findChild<TimelineCardMotion*>(QString(), Qt::FindDirectChildrenOnly)) return *motion;
    return *new TimelineCardMotion(&scope);
}

TimelineCardMotion* TimelineCardMotion::find(const QWidget& card)
{
    // The nearest scope wins, the card itself included.
    for (const QWidget* at = &card; at != nullptr; at = at->parentWidget())
        if (auto* motion = at->findChild<TimelineCardMotion*>(QString(), Qt::FindDirectChildrenOnly)) return motion;
    return nullptr;
}

double TimelineCardMotion::claimStart(TimePoint now)
{
    // lastStart_ may lie ahead of now, which makes the difference negative and the delay longer.
    // If the spacing were 0.1 s, three claims at one moment would get 0, 0.1 and 0.2 s.
    const double delay =
        lastStart_ ? std::max(0.0, CountRiffle::startSpacing - secondsFrom(*lastStart_, now)) : 0.0;
    lastStart_ = now + codeCardTurnSeconds(delay);
    return delay;
}

// ---- Cards that have turned ----------------------------------------------------------------------

std::set<std::string>& turnedCodeCards()
{
    static std::set<std::string> turned;
    return turned;
}

std::uint64_t storeIdentity(const std::shared_ptr<WorkspaceStore>& store)
{
    if (!store) return 0;
    // A held weak pointer keeps its control block, so no live store can share an entry with a
    // store that is gone; entries of gone stores are dropped.
    struct Known {
        std::weak_ptr<WorkspaceStore> store;
        std::uint64_t identity = 0;
    };
    static std::vector<Known> known;
    // Numbers are never given twice, so keys left by a gone store cannot match a new one; 0 is
    // kept for no store.
    static std::uint64_t last = 0;
    std::erase_if(known, [](const Known& entry) { return entry.store.expired(); });
    // Neither ordered before the other means both share one control block: this compares
    // ownership, not addresses.
    for (const Known& entry : known)
        if (!entry.store.owner_before(store) && !store.owner_before(entry.store)) return entry.identity;
    known.push_back({store, ++last});
    return last;
}

std::string codeCardTurnKey(const std::shared_ptr<WorkspaceStore>& store, std::int64_t taskId)
{
    // Task ids may repeat between stores, so the store's number sets them apart: task 42 of the
    // second store seen gives "2-42".
    return std::to_string(storeIdentity(store)) + "-" + std::to_string(taskId);
}

// ---- One card's turn -----------------------------------------------------------------------------

CodeCardTurn::CodeCardTurn(CodeCardTurnHost host, QObject* parent) : QObject(parent), host_(std::move(host)) {}

CodeCardTurn::~CodeCardTurn()
{
    fallback_.cancel();
    frame_.cancel();
}

void CodeCardTurn::setInputs(std::vector<CountRiffle::Count> counts, bool isNew, std::optional<CodeTileRows> frozen)
{
    // A turn under way keeps its start time and goes on with the new counts.
    counts_ = std::move(counts);
    isNew_ = isNew;
    frozen_ = std::move(frozen);
    emit tilesChanged();
}

bool CodeCardTurn::pendingTurn() const
{
    return isNew_ && !frozen_ && !turnedOver_ && host_.motion() != nullptr && !turnedCodeCards().contains(host_.key());
}

std::optional<CodeTileRows> CodeCardTurn::shownTiles(TimePoint at) const
{
    // Frozen rows come before everything else, even a turn under way.
    if (frozen_) return frozen_;
    if (!turnedAt_) {
        if (!pendingTurn()) return std::nullopt;
        CodeTileRows blanks;
        // One blank for each tile, so the rows already have the shape of the counts they turn to.
        for (const CountRiffle::Count& count : counts_)
            blanks.emplace_back(CountRiffle::tiles(count).size(), Character(" "));
        return blanks;
    }
    // The seconds are negative while a staggered start is still ahead: with a delay of 0.2 s the
    // first reading is at about -0.2.
    return CountRiffle::frame(counts_, secondsFrom(*turnedAt_, at));
}

std::optional<CodeTileRows> CodeCardTurn::shownTiles() const
{
    return shownTiles(host_.clock()->now());
}

void CodeCardTurn::appeared()
{
    fallback_.cancel();
    // Without any report by then, the card is taken as visible. Once a report has come, the
    // fallback does nothing, even after a later appeared().
    fallback_ = host_.clock()->postAfter(codeCardTurnSeconds(fallbackWait), [turn = QPointer<CodeCardTurn>(this)] {
        if (turn && !turn->heardVisibility_) turn->setVisible(true);
    });
}

void CodeCardTurn::disappeared()
{
    fallback_.cancel();
    endTurn();
}

void CodeCardTurn::report(bool visible)
{
    heardVisibility_ = true;
    setVisible(visible);
}

void CodeCardTurn::tapped()
{
    endTurn();
}

void CodeCardTurn::setVisible(bool visible)
{
    if (visible == visible_) return;
    visible_ = visible;
    if (visible)
        beginTurn();
    else
        endTurn();
}

void CodeCardTurn::beginTurn()
{
    TimelineCardMotion* motion = host_.motion();
    if (!motion || !visible_ || !pendingTurn() || turnedAt_) return;
    const std::shared_ptr<Executor> clock = host_.clock();
    // Claimed only after the checks above, so a card that will not turn takes no place in the
    // stagger.
    const double delay = motion->claimStart(clock->now());
    // A card that may not move still takes its place in the stagger, and goes straight to its values.
    if (!host_.still()) {
        turnedAt_ = clock->now() + codeCardTurnSeconds(delay);
        scheduleFrame();
    }
    // Recorded as the turn begins, so one cut short is not played again. It also has to come
    // before the signal: a still card would otherwise count as pending and show blanks.
    turnedCodeCards().insert(host_.key());
    turnedOver_ = true;
    emit tilesChanged();
}

void CodeCardTurn::endTurn()
{
    frame_.cancel();
    if (!turnedAt_) return;
    turnedAt_.reset();
    // True marks a turn cut short; tick() signals a turn that ran out without it.
    emit tilesChanged(true);
}

void CodeCardTurn::scheduleFrame()
{
    frame_.cancel();
    frame_ = host_.clock()->postAfter(codeCardTurnSeconds(frameInterval), [turn = QPointer<CodeCardTurn>(this)] {
        if (turn) turn->tick();
    });
}

void CodeCardTurn::tick()
{
    if (!turnedAt_) return;
    // The riffle is over: the tiles keep the counts' own characters.
    if (!shownTiles()) {
        // turnedOver_ stays set, so shownTiles() goes on giving none and does not fall back to
        // blanks.
        turnedAt_.reset();
        emit tilesChanged();
        return;
    }
    // Each tick asks for the next one. Frames follow the clock and not a count of ticks, so a late
    // tick skips ahead and does not lengthen the riffle.
    scheduleFrame();
    emit tilesChanged();
}

} // namespace kestrove::app
