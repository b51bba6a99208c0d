#pragma once

// The last setup stop: waits for the first Task to land on the journey's Project and says so.

#include "KestroveKit/Async/Task.h"
#include "KestroveKit/Async/TaskHandle.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>

class QAbstractButton;
class QHBoxLayout;
class QLabel;

namespace kestrove {
class WorkspaceStore;
struct TaskSummary;
}

namespace kestrove::app {

class AppModel;
class KeyedTaskBase;
class FlapDisplay;
class LayoutMotion;
class LimitedLines;
class SetupPage;

class FirstTaskStop final : public QWidget {
public:
    explicit FirstTaskStop(AppModel& model, QWidget* parent = nullptr);
    ~FirstTaskStop() override;

    const std::optional<std::set<std::int64_t>>& baseline() const noexcept { return baseline_; }
    const std::string& shownKey() const noexcept { return shownKey_; }
    const std::optional<std::string>& addedByName() const noexcept { return addedBy_; }
    bool adding() const noexcept { return adding_; }
    std::optional<TaskSummary> landed() const;
    // "Add to the backlog": creates the typed Task on the stop's Project.
    void add();

private:
    std::optional<std::int64_t> projectId() const;
    void refresh();
    void build();
    void rebuild();
    QWidget* makeTaskField();
    QWidget* makeInstructions();
    void makeBoardSection();
    void placeBoard(const std::optional<std::string>& projectKey, const std::optional<TaskSummary>& task, bool agent);
    // Gives the landed card's display the identifier to flip to.
    void flipInKey();
    // The landed card's title and facts, in place under its display; "added by" fades in.
    void showLandedFacts(const TaskSummary& task, bool animated);
    void leave();
    void startLanding();

    static Task<void> waitForFirstTask(QPointer<FirstTaskStop> self, std::shared_ptr<WorkspaceStore> store,
                                       std::optional<std::int64_t> projectId);
    static Task<void> land(QPointer<FirstTaskStop> self, std::shared_ptr<WorkspaceStore> store);
    static Task<void> create(QPointer<FirstTaskStop> self, AppModel* model, std::int64_t projectId, std::string title);

    AppModel& model_;
    std::optional<std::set<std::int64_t>> baseline_;
    std::string title_;
    bool adding_ = false;
    std::string shownKey_;
    // What the landed card's display was last given; it flips from there to `shownKey_`.
    std::string flippedKey_;
    QPointer<FlapDisplay> landedKey_;
    QPointer<LimitedLines> landedTitle_;
    QHBoxLayout* landedFacts_ = nullptr;
    QLabel* stage_ = nullptr;
    QLabel* owner_ = nullptr;
    QWidget* addedByDot_ = nullptr;
    QLabel* addedByLabel_ = nullptr;
    std::optional<std::string> addedBy_;
    std::optional<std::int64_t> landedId_;
    // The landed Task the board section drew last; none before the first drawing.
    std::optional<std::optional<std::int64_t>> drawnLanded_;
    // The waiting task has taken its baseline and looked for a landed Task once.
    bool begun_ = false;
    SetupPage* page_ = nullptr;
    QWidget* parts_ = nullptr;
    LayoutMotion* partsMotion_ = nullptr;
    QWidget* noProject_ = nullptr;
    QWidget* field_ = nullptr;
    QWidget* instructions_ = nullptr;
    QWidget* section_ = nullptr;
    QWidget* board_ = nullptr;
    QWidget* emptyBoard_ = nullptr;
    QWidget* landedCard_ = nullptr;
    QWidget* landedMark_ = nullptr;
    QWidget* waiting_ = nullptr;
    QAbstractButton* skip_ = nullptr;
    QAbstractButton* primary_ = nullptr;
    // The primary button adds the typed Task; otherwise it opens Where work stands.
    bool offersAdding_ = false;
    KeyedTaskBase* wait_ = nullptr;
    TaskHandle<void> landing_;
    TaskHandle<void> creating_;
};

} // namespace kestrove::app
