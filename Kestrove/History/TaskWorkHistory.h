#pragma once

// The Work History section of the Task page: everything that happened to one Task, told as a
// story. Under the Task's code card come the latest hand-off (as a card, while the code has no
// written summary), what it left open and the human updates, then the steps: a quiet-stretch
// note, the header with its fold button and, unfolded, the steps by day with "Load earlier"
// above the oldest. It loads pages through the store and draws what the store holds.

#include "Kestrove/History/WorkHistoryModel.h"
#include "KestroveKit/Async/Executor.h"
#include "KestroveKit/Records/SharedEnums.h"
#include "KestroveKit/Records/TaskHistoryStory.h"

#include <QWidget>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QAbstractButton;
class QVBoxLayout;

namespace kestrove {
struct HistoryScope;
}

namespace kestrove::app {

struct Animation;
class AppModel;
class CodeSummaryCard;
class HandOffCard;
class KeyedRows;
class KeyedTaskBase;
class LayoutMotion;
class LeftOpenLine;
class QuietLine;
class StepRow;
class StepsHeader;
class UpdateLine;

class TaskWorkHistory final : public QWidget {
public:
    struct Inputs {
        std::int64_t taskId = 0;
        StageCategory stage = StageCategory::unknown;
        std::string projectName;
        std::optional<std::string> repository;
        RouteColour route = RouteColour::unknown;

        friend bool operator==(const Inputs&, const Inputs&) = default;
    };

    TaskWorkHistory(AppModel& model, Inputs inputs, QWidget* parent = nullptr);
    ~TaskWorkHistory() override;

    // The Task is the view's identity: another Task starts its view state afresh and loads.
    void setInputs(Inputs inputs);
    const Inputs& inputs() const noexcept { return inputs_; }

    std::optional<bool> stepsOpen() const noexcept { return stepsOpen_; }
    bool open() const noexcept { return workHistoryStepsOpen(stepsOpen_, inputs_.stage); }
    bool loadingEarlier() const noexcept { return loading_; }
    const TaskHistoryStory& story() const noexcept { return frame_.story; }
    WorkHistoryBody body() const noexcept { return frame_.body; }

    // The header's fold button and "Load earlier", as clicks run them.
    void toggleSteps();
    void loadEarlier();

    // Views, for tests; null when not shown.
    CodeSummaryCard* codeCard() const noexcept { return codeCard_; }
    HandOffCard* handOffCard() const noexcept { return handOffCard_; }
    QWidget* loadingRow() const noexcept { return loadingRow_; }
    QWidget* emptyState() const noexcept { return empty_; }
    StepsHeader* stepsHeader() const noexcept { return header_; }
    QuietLine* quietStretch() const noexcept { return quiet_; }
    LeftOpenLine* leftOpenLine() const noexcept { return leftOpen_; }
    const std::vector<UpdateLine*>& updateLines() const noexcept { return updates_; }
    QAbstractButton* loadEarlierButton() const noexcept { return frame_.hasEarlier ? loadEarlier_ : nullptr; }
    const std::vector<StepRow*>& stepRows() const noexcept { return rows_; }
    // The day headings shown, in order.
    std::vector<std::string> dayHeadings() const;

private:
    // Everything the drawing depends on; a change redraws.
    struct Frame {
        TaskHistoryStory story;
        WorkHistoryBody body = WorkHistoryBody::loading;
        bool open = true;
        bool loading = false;
        bool handOffAtTop = false;
        bool cardShowsPullRequest = true;
        bool hasEarlier = false;
        std::optional<std::string> quiet;
        Instant quietSince;
        std::vector<std::optional<std::string>> days;
        std::vector<std::int64_t> entryIds;
        std::set<std::int64_t> reading;
        TimeReference reference = TimeReference::local;
        std::optional<std::int64_t> you;

        friend bool operator==(const Frame&, const Frame&) = default;
    };

    Frame makeFrame() const;
    void refresh();
    void rebuild(bool foldChanged, bool entriesChanged);
    void place(bool foldChanged, bool entriesChanged);
    // Holds the entrances of the parts that came until their room is clear.
    void comeWhole();
    void buildSteps(QVBoxLayout& column, bool foldChanged, bool entriesChanged);
    // "Load earlier" or "Loading", busy while loading.
    void showEarlierWords(const Animation& change, bool animated);
    void dropSteps();
    void placeHandOffCard(std::vector<QWidget*>& shown);
    void placeLines(std::vector<QWidget*>& shown);
    void scheduleMinute();
    void toggleReading(std::int64_t entryId);
    void fixFold();
    HistoryScope scope() const;

    AppModel& model_;
    Inputs inputs_;
    std::optional<bool> stepsOpen_;
    bool loading_ = false;
    // Tells an earlier-page load that ends after the Task changed that its flag is gone.
    std::uint64_t generation_ = 0;
    Frame frame_;
    bool built_ = false;
    // The next drawing shows another Task: at once, without motion.
    bool afresh_ = false;
    // The drawing being made moves from what was drawn.
    bool redrawing_ = false;
    KeyedTaskBase* firstPage_ = nullptr;
    TimerHandle minute_;

    QVBoxLayout* column_ = nullptr;
    CodeSummaryCard* codeCard_ = nullptr;
    QWidget* content_ = nullptr;
    // Plays every redraw of what stands under the code card.
    LayoutMotion* contentMotion_ = nullptr;
    HandOffCard* handOffCard_ = nullptr;
    QWidget* lines_ = nullptr;
    QWidget* loadingRow_ = nullptr;
    QWidget* empty_ = nullptr;
    StepsHeader* header_ = nullptr;
    QuietLine* quiet_ = nullptr;
    Instant quietShownSince_;
    LeftOpenLine* leftOpen_ = nullptr;
    std::vector<UpdateLine*> updates_;
    // The entry each update line shows, in the lines' order.
    std::vector<std::int64_t> updateIds_;
    QWidget* stepsSection_ = nullptr;
    QWidget* stepsList_ = nullptr;
    KeyedRows* stepRows_ = nullptr;
    QAbstractButton* loadEarlier_ = nullptr;
    std::vector<StepRow*> rows_;
};

} // namespace kestrove::app
