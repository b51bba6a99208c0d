#pragma once

// The turn of a new code card's counts: blank tiles until the card first comes into view, then a
// riffle that lands on the digits, cards of one page starting one after another, each card once.

#include "KestroveKit/Async/Executor.h"
#include "KestroveKit/Design/Character.h"
#include "KestroveKit/Design/CountRiffle.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QWidget;

namespace kestrove {
class WorkspaceStore;
}

namespace kestrove::app {

// The stagger the code cards of one page share. The page makes it on its scrolled content (or
// the scroll area): `TimelineCardMotion::on(*scrollArea->widget())`; a card finds the nearest one
// above it, and a card without one never turns. Changing it redraws nothing.
class TimelineCardMotion final : public QObject {
    Q_OBJECT

public:
    explicit TimelineCardMotion(QObject* parent = nullptr) : QObject(parent) {}

    // The scope's object, made on first use; it goes with the scope.
    static TimelineCardMotion& on(QWidget& scope);
    // The nearest object at or above `card`.
    static TimelineCardMotion* find(const QWidget& card);

    // The start of the next card's turn: now, or 0.12 s after the previous start when that is
    // later. Returns the wait in seconds.
    double claimStart(TimePoint now);
    // None stands for the distant past.
    const std::optional<TimePoint>& lastStart() const noexcept { return lastStart_; }

private:
    std::optional<TimePoint> lastStart_;
};

// The keys of the cards that have had their turn, for the whole run of the app.
std::set<std::string>& turnedCodeCards();
// Tells store objects apart for the run of the app: a new store gets a new number even where it
// reuses the memory of one that is gone. 0 for none.
std::uint64_t storeIdentity(const std::shared_ptr<WorkspaceStore>& store);
std::string codeCardTurnKey(const std::shared_ptr<WorkspaceStore>& store, std::int64_t taskId);

using CodeTileRows = std::vector<std::vector<Character>>;

// What a card's turn asks of the card around it, each time it needs it.
struct CodeCardTurnHost {
    std::function<std::shared_ptr<Executor>()> clock;
    std::function<TimelineCardMotion*()> motion;
    // Split-flap motion is off or Reduce Motion on.
    std::function<bool()> still;
    std::function<std::string()> key;
};

class CodeCardTurn final : public QObject {
    Q_OBJECT

public:
    // A card that never hears whether it is in view counts as in view after this wait.
    static constexpr double fallbackWait = 0.4;
    static constexpr double frameInterval = 1.0 / 60;

    explicit CodeCardTurn(CodeCardTurnHost host, QObject* parent = nullptr);
    ~CodeCardTurn() override;

    void setInputs(std::vector<CountRiffle::Count> counts, bool isNew, std::optional<CodeTileRows> frozen);

    // A turn will run when the card comes into view.
    bool pendingTurn() const;
    // The tiles' characters at `at`; none for the counts' own.
    std::optional<CodeTileRows> shownTiles(TimePoint at) const;
    std::optional<CodeTileRows> shownTiles() const;

    // The card is shown: a card that hears nothing counts as in view after the fallback wait.
    void appeared();
    // The card is hidden: a running turn ends.
    void disappeared();
    // A visibility report.
    void report(bool visible);
    // A tap anywhere on the card ends a running turn.
    void tapped();

    const std::optional<TimePoint>& turnedAt() const noexcept { return turnedAt_; }
    bool visible() const noexcept { return visible_; }
    bool turnedOver() const noexcept { return turnedOver_; }
    bool heardVisibility() const noexcept { return heardVisibility_; }
    // The frames of a turn are being drawn.
    bool ticking() const noexcept { return frame_.pending(); }

signals:
    // The tiles' characters may have changed: after every change of state and every frame.
    // `atOnce` when a turn is cut short: the tiles land on their values without a flip.
    void tilesChanged(bool atOnce = false);

private:
    void setVisible(bool visible);
    void beginTurn();
    void endTurn();
    void scheduleFrame();
    void tick();

    CodeCardTurnHost host_;
    std::vector<CountRiffle::Count> counts_;
    bool isNew_ = false;
    std::optional<CodeTileRows> frozen_;

    std::optional<TimePoint> turnedAt_;
    bool visible_ = false;
    bool turnedOver_ = false;
    bool heardVisibility_ = false;

    TimerHandle fallback_;
    TimerHandle frame_;
};

} // namespace kestrove::app
