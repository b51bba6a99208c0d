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
    void rebuild();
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
    QPointer<QLabel> landedTitle_;
    QHBoxLayout* landedFacts_ = nullptr;
    // What the facts show: the Task's stage and owner and who added it.
    std::string shownFacts_;
    std::optional<std::string> addedBy_;
    std::optional<std::int64_t> landedId_;
    // The landed Task the board section drew last; none before the first drawing.
    std::optional<std::optional<std::int64_t>> drawnLanded_;
    // The waiting task has taken its baseline and looked for a landed Task once.
    bool begun_ = false;
    std::string shape_;
    SetupPage* page_ = nullptr;
    KeyedTaskBase* wait_ = nullptr;
    TaskHandle<void> landing_;
    TaskHandle<void> creating_;
};

} // namespace kestrove::app
